#include "memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace pc {

namespace {

uint8_t* map_zero_pages(size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
}

}  // namespace

void Memory::Unmap::operator()(uint8_t* p) const { munmap(p, size); }

Memory::Memory(const MemoryConfig& config)
    : size_(kExtendedBase + std::min<uint32_t>(config.extended_kib, (UINT32_MAX - kExtendedBase) / 1024) * 1024),
      bytes_(map_zero_pages(size_), Unmap{size_}),
      window_(bytes_.get() + kVideoWindow),
      conventional_end_(config.conventional_kib * 1024),
      dos_free_start_(config.dos_free_kib * 1024),
      program_data_end_(kExtendedBase + std::min(config.program_data_kib, config.extended_kib) * 1024) {
    if (conventional_end_ > kVideoWindow) conventional_end_ = kVideoWindow;
    if (dos_free_start_ > conventional_end_) dos_free_start_ = conventional_end_;
}

bool Memory::valid(uint32_t addr, uint32_t len) const {
    uint64_t end = uint64_t(addr) + len;
    if (end > size_) return false;
    bool starts_in_window = addr >= kVideoWindow && addr < kVideoWindow + kVideoWindowSize;
    bool ends_in_window = end > kVideoWindow && end <= kVideoWindow + kVideoWindowSize;
    if (len == 0) return true;
    if (starts_in_window != ends_in_window) return false;
    if (!starts_in_window && addr < kVideoWindow && end > kVideoWindow) return false;
    return true;
}

uint8_t* Memory::bytes(uint32_t addr, uint32_t len) {
#ifdef DRUNE_CHECKED
    if (!valid(addr, len)) memory_fault(addr, len);
#else
    (void)len;
#endif
    if (addr - kVideoWindow < kVideoWindowSize) {
        window_touched_ = true;
        return window_ + (addr - kVideoWindow);
    }
    return bytes_.get() + addr;
}

uint32_t Memory::address_of(const void* p) const {
    auto* b = static_cast<const uint8_t*>(p);
    if (b < bytes_.get() || b >= bytes_.get() + size_) return 0;
    return static_cast<uint32_t>(b - bytes_.get());
}

void memory_fault(uint32_t addr, uint32_t len) {
    std::fprintf(stderr, "drune: access to PC memory outside its bounds: %#x, %u bytes\n", addr, len);
    std::abort();
}

}  // namespace pc
