#include "machine.h"

#include <cstdio>
#include <cstdlib>

#include "cd_drive.h"
#include "dos_internal.h"
#include "joystick_bios.h"
#include "mouse_driver.h"
#include "video_card.h"

namespace pc {

namespace {
std::unique_ptr<Machine> current;
uint64_t boots = 0;
}

Machine::Machine(const Config& config, std::unique_ptr<Host> h)
    : generation(++boots),
      memory(config.memory),
      dos_arena(memory.dos_free_start(), memory.conventional_end(), 16),
      extended_arena(memory.program_data_end(), memory.extended_end(), 16),
      program_data_top(kExtendedBase),
      root(config.root),
      host(std::move(h)) {
    pm_vectors[kKeyboardIrq] = &bios_keyboard_handler;
    ports[kKeyboardDataPort] = {[this] { return keyboard_latch; }, nullptr};
    ports[kKeyboardControlPort] = {[] { return uint8_t(0); }, [](uint8_t) {}};
    ports[kPicCommandPort] = {nullptr, [](uint8_t) {}};
}

Machine::~Machine() = default;

Machine& boot(const Config& config, std::unique_ptr<Host> host) {
    current.reset();
    current = std::make_unique<Machine>(config, std::move(host));
    install_video_card();
    install_mouse_driver();
    install_joystick_bios();
    install_cd_drive(config.cd_sheet);
    return *current;
}

void shutdown() { current.reset(); }

bool booted() { return current != nullptr; }
uint64_t boot_generation() { return machine().generation; }

Machine& machine() {
    if (!current) {
        std::fputs("drune: the PC is used before it was booted\n", stderr);
        std::abort();
    }
    return *current;
}

uint32_t program_data(uint32_t bytes) {
    auto& m = machine();
    uint32_t size = (bytes + 15) / 16 * 16;
    if (bytes == 0 || size > m.memory.program_data_end() - m.program_data_top) {
        std::fprintf(stderr, "drune: the program's data object is full (%u more bytes)\n", bytes);
        std::abort();
    }
    uint32_t address = m.program_data_top;
    m.program_data_top += size;
    return address;
}

MouseInput& mouse_input() { return machine().mouse; }
JoystickInput& joystick_input() { return machine().joystick; }

}  // namespace pc

#if defined(__SANITIZE_ADDRESS__)
// What libraries keep for the life of the process is not ours to free: the
// session bus library that SDL opens on a desktop keeps a buffer, and libcue
// keeps what it had built of a CUE sheet with a syntax error (a few hundred
// bytes once per refused sheet).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libcue.so\n"; }
#endif
