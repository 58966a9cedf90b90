/*
 * Backs PC memory with anonymous zero-filled mappings and turns linear addresses into host
 * pointers, sending the 64 KiB video window to whatever bank the card selected. A mapping given
 * back is zeroed and kept in a small pool guarded by a mutex, so the next Memory of the same size
 * reuses it. Memory's constructor clamps the configured regions so that conventional memory ends
 * at or below the window and free DOS memory starts within it.
 */
#include "memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace pc {

namespace {

// Mappings given back, kept zeroed for the next of the same size: a machine
// booted after another (each test, each fuzz input) then takes no new pages
// from the host, whose first touch of a page costs far more than the page's
// bytes.
struct Spare {
    uint8_t* bytes = nullptr;
    size_t size = 0;
};
std::mutex spares_lock;
// Four slots; once all are filled, further released mappings are unmapped.
std::array<Spare, 4> spares;

uint8_t* map_zero_pages(size_t size) {
    {
        std::lock_guard lock(spares_lock);
        // Only an exact size match is reused; std::exchange empties the slot, so one mapping is
        // never handed to two owners.
        for (Spare& spare : spares)
            if (spare.bytes && spare.size == size) return std::exchange(spare.bytes, nullptr);
    }
    // MAP_NORESERVE reserves no swap, so a large extended size costs nothing until its pages are
    // touched.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
}

// Zeroes only the pages the host has supplied: the rest read as zero already.
bool zero_resident_pages(uint8_t* bytes, size_t size) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    // mincore sets bit 0 of each page's byte when the page is resident; when it fails, the caller
    // unmaps the mapping instead of keeping it.
    if (mincore(bytes, size, resident.data()) != 0) return false;
    for (size_t n = 0; n < resident.size();) {
        if (!(resident[n] & 1)) {
            ++n;
            continue;
        }
        size_t end = n + 1;
        while (end < resident.size() && (resident[end] & 1)) ++end;
        // Each run of resident pages is cleared with one memset; std::min trims the last page when
        // size is not a multiple of the page size.
        std::memset(bytes + n * page, 0, std::min(end * page, size) - n * page);
        n = end;
    }
    return true;
}

void unmap_zero_pages(uint8_t* bytes, size_t size) {
    {
        std::lock_guard lock(spares_lock);
        for (Spare& spare : spares)
            if (!spare.bytes) {
                // A mapping that cannot be zeroed is not pooled: break leaves the loop and it is
                // unmapped.
                if (!zero_resident_pages(bytes, size)) break;
                spare = {bytes, size};
                return;
            }
    }
    munmap(bytes, size);
}

}  // namespace

ZeroPages::ZeroPages(size_t size) : bytes_(map_zero_pages(size)), size_(size) {}

ZeroPages::~ZeroPages() { unmap_zero_pages(bytes_, size_); }

void ZeroPages::clear() {
    // A private anonymous mapping reads as zero again once its pages are dropped.
    if (madvise(bytes_, size_, MADV_DONTNEED) != 0) std::fill_n(bytes_, size_, uint8_t(0));
}

// extended_kib is capped at (UINT32_MAX - 0x100000) / 1024 so that size_ fits in 32 bits; program
// data is capped at the extended size.
Memory::Memory(const MemoryConfig& config)
    : size_(kExtendedBase + std::min<uint32_t>(config.extended_kib, (UINT32_MAX - kExtendedBase) / 1024) * 1024),
      bytes_(size_),
      window_(bytes_.data() + kVideoWindow),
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
    // A range must lie wholly inside the window or wholly outside it. For example, 0x9FFF0 for
    // 0x20 bytes ends inside the window and fails, and a range from below the window to above it
    // fails on the next line.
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
    // Unsigned subtraction wraps for addresses below the window, so one compare checks both ends;
    // for example, 0x9FFFF - 0xA0000 wraps to 0xFFFFFFFF.
    if (addr - kVideoWindow < kVideoWindowSize) {
        window_touched_ = true;
        return window_ + (addr - kVideoWindow);
    }
    return bytes_.data() + addr;
}

uint32_t Memory::address_of(const void* p) const {
    auto* b = static_cast<const uint8_t*>(p);
    // Any pointer outside the backing block, such as one into a card bank, yields 0.
    if (b < bytes_.data() || b >= bytes_.data() + size_) return 0;
    return static_cast<uint32_t>(b - bytes_.data());
}

void memory_fault(uint32_t addr, uint32_t len) {
    std::fprintf(stderr, "drune: access to PC memory outside its bounds: %#x, %u bytes\n", addr, len);
    std::abort();
}

}  // namespace pc
