// A first-fit allocator over a range of linear addresses. DOS memory (in
// paragraphs) and extended memory (DPMI linear blocks and the C heap) are
// each one arena.
#pragma once

#include <cstdint>
#include <map>

namespace pc {

class Arena {
public:
    Arena(uint32_t base, uint32_t end, uint32_t align) : base_(base), end_(end), align_(align) {}

    // Start of a new block of `size` bytes (rounded up to the alignment), or 0.
    uint32_t allocate(uint32_t size);
    bool release(uint32_t start);
    uint32_t block_size(uint32_t start) const;
    uint32_t largest_free() const;
    uint32_t total_free() const;
    uint32_t base() const { return base_; }
    uint32_t end() const { return end_; }

private:
    uint32_t round(uint32_t size) const { return (size + align_ - 1) / align_ * align_; }
    uint32_t base_, end_, align_;
    std::map<uint32_t, uint32_t> used_;  // start -> size
};

}  // namespace pc
