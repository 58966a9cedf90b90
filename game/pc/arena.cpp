/*
 * Hands out blocks of an address range first-fit, keeping used blocks in a map ordered by start,
 * so every scan walks the gaps in address order.
 */
#include "arena.h"

#include <algorithm>

namespace pc {

uint32_t Arena::allocate(uint32_t size) {
    if (size == 0 || size > end_ - base_) return 0;
    uint32_t want = round(size);
    uint32_t pos = base_;
    // Example with align 16 and blocks at 0 (32) and 64 (16): allocate(20) wants 32, passes the
    // first block and fits the gap at 32.
    for (auto [start, len] : used_) {
        if (start - pos >= want) break;
        pos = start + len;
    }
    if (pos > end_ || end_ - pos < want) return 0;
    used_[pos] = want;
    return pos;
}

bool Arena::release(uint32_t start) { return used_.erase(start) == 1; }

uint32_t Arena::block_size(uint32_t start) const {
    auto it = used_.find(start);
    return it == used_.end() ? 0 : it->second;
}

uint32_t Arena::largest_free() const {
    uint32_t best = 0, pos = base_;
    for (auto [start, len] : used_) {
        best = std::max(best, start - pos);
        pos = start + len;
    }
    return std::max(best, end_ - pos);
}

uint32_t Arena::total_free() const {
    uint32_t used = 0;
    for (auto [start, len] : used_) used += len;
    return (end_ - base_) - used;
}

}  // namespace pc
