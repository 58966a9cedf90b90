// The PC's memory as the DOS extender showed it to the game: one flat space
// of 32-bit linear addresses. Conventional memory lies below 0xA0000, the
// 64 KiB video window at 0xA0000 is a view of the card's selected bank, and
// extended memory starts at 1 MiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace pc {

inline constexpr uint32_t kVideoWindow = 0xA0000;
inline constexpr uint32_t kVideoWindowSize = 0x10000;
inline constexpr uint32_t kExtendedBase = 0x100000;

// Zero pages that the host supplies on first touch: memory never used costs
// neither start-up time nor resident memory, whatever its size.
class ZeroPages {
public:
    explicit ZeroPages(size_t size);
    ~ZeroPages();
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    uint8_t* data() const { return bytes_; }
    size_t size() const { return size_; }
    // Every byte back to zero; the pages are given back to the host.
    void clear();

private:
    uint8_t* bytes_;
    size_t size_;
};

struct MemoryConfig {
    uint32_t conventional_kib = 640;  // top of DOS memory
    uint32_t dos_free_kib = 64;       // where free DOS memory starts (DOS, drivers, extender below)
    uint32_t extended_kib = 32 * 1024;
    uint32_t program_data_kib = 1024;  // the program image's data object, at the start of extended memory
};

class Memory {
public:
    explicit Memory(const MemoryConfig& config);

    uint32_t size() const { return size_; }
    uint32_t conventional_end() const { return conventional_end_; }
    uint32_t dos_free_start() const { return dos_free_start_; }
    uint32_t extended_end() const { return size(); }
    uint32_t program_data_end() const { return program_data_end_; }

    // Host pointer to `len` bytes at linear `addr`. A range may not straddle the
    // video window's edges. Checked builds stop on any address outside memory.
    uint8_t* bytes(uint32_t addr, uint32_t len);
    bool valid(uint32_t addr, uint32_t len) const;

    // The card points the window at its selected bank; nullptr restores plain memory.
    void map_window(uint8_t* window) { window_ = window ? window : bytes_.data() + kVideoWindow; }

    // Whether a pointer into the video window was handed out since the last
    // call: the card's picture can only have changed through one.
    bool take_window_touched() { return std::exchange(window_touched_, false); }

    // Linear address of a host pointer into ordinary memory (not the window), or 0.
    uint32_t address_of(const void* p) const;

private:
    uint32_t size_;
    ZeroPages bytes_;
    uint8_t* window_;
    bool window_touched_ = true;
    uint32_t conventional_end_;
    uint32_t dos_free_start_;
    uint32_t program_data_end_;
};

[[noreturn]] void memory_fault(uint32_t addr, uint32_t len);

}  // namespace pc
