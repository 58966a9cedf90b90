// The substitute PC as one object: memory, the extender's bookkeeping, DOS
// files, ports, interrupts, the keyboard controller, the pump and the host.
// One machine is current at a time; tests boot a fresh one for each case.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena.h"
#include "dos.h"
#include "dpmi.h"
#include "host/host.h"
#include "input.h"
#include "keyboard.h"
#include "memory.h"
#include "ports.h"
#include "pump.h"

namespace pc {

struct Config {
    MemoryConfig memory;
    std::filesystem::path root = ".";  // the game directory
    std::filesystem::path cd_sheet;    // the disc image's CUE sheet; empty: no CD drive
};

struct OpenFile;
class VideoCard;

class Machine {
public:
    Machine(const Config& config, std::unique_ptr<Host> host);
    ~Machine();

    const uint64_t generation;  // counts boots: state kept by upper layers can tell machines apart
    Memory memory;
    Arena dos_arena;       // conventional memory, 16-byte paragraphs
    Arena extended_arena;  // DPMI linear blocks and the C heap
    uint32_t program_data_top;
    std::map<uint32_t, uint32_t> linear_handles;  // handle -> address
    uint32_t next_linear_handle = 1;
    std::map<uint32_t, uint32_t> heap_blocks;      // C heap blocks -> size

    std::array<InterruptService, 256> services;
    std::array<RealVector, 256> real_vectors{};
    std::array<IrqHandler, 256> pm_vectors{};
    std::map<uint16_t, std::pair<PortReader, PortWriter>> ports;

    std::filesystem::path root;
    std::vector<std::unique_ptr<OpenFile>> handles;  // index = DOS handle
    DosFaultHook dos_fault_hook;                     // tests' fault injection

    std::deque<uint8_t> keyboard_queue;
    uint8_t keyboard_latch = 0;
    std::deque<BiosKey> bios_keys;
    std::optional<uint8_t> pending_scan;
    struct BiosKeyboard {
        bool shift = false;
        bool extended = false;
    } bios_keyboard;  // getch's second half of an extended key

    struct Timer {
        TimerCallback callback;
        uint32_t period_us = 0;
        bool running = false;
        bool released = false;
        uint64_t next_due = 0;
    };
    std::vector<Timer> timers;
    bool in_timer = false;
    bool quit = false;
    std::function<void()> quit_handler;

    std::unique_ptr<VideoCard> video;
    MouseInput mouse;
    JoystickInput joystick;

    uint32_t rand_next = 1;
    bool capture_console = false;
    std::string console;

    std::unique_ptr<Host> host;
};

// Makes a new machine current (the previous one is discarded).
Machine& boot(const Config& config, std::unique_ptr<Host> host);
void shutdown();
Machine& machine();
bool booted();
uint64_t boot_generation();

// Static storage of the program (its data object): zeroed, 16-byte aligned,
// at the same address on every run, kept for the life of the machine. A
// program that outgrows the object is a build fault and stops.
uint32_t program_data(uint32_t bytes);

// Typed access to records in PC memory.
inline uint8_t* lin(uint32_t address, uint32_t length = 1) { return machine().memory.bytes(address, length); }
template <class T>
T* at(uint32_t address) {
    return reinterpret_cast<T*>(lin(address, sizeof(T)));
}
inline uint32_t address_of(const void* p) { return machine().memory.address_of(p); }

}  // namespace pc
