#include "platform/pair_packed.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "pc/machine.h"
#include "platform/image_banks.h"

namespace {

// One block with its pair table resolved. Expanding a byte looks it up among
// the codes of index `limit` and below, taking the highest match; since every
// half of pair i is looked up with the limit i - 1 and every packed byte with
// the limit N, those lookups are resolved once per block by one pass in index
// order. -1 means the byte stands for itself.
struct Block {
    const uint8_t* packed;
    uint32_t packed_count;
    std::array<int16_t, 256> top;  // pair of each packed byte value
    std::array<int16_t, PAIR_TABLE_SIZE> left_pair, right_pair;
    std::array<uint8_t, PAIR_TABLE_SIZE> left, right;
    std::array<uint64_t, PAIR_TABLE_SIZE> length;  // bytes a pair expands to, saturated
};

constexpr uint64_t kLengthCap = uint64_t{1} << 40;

// Reads the block at `p` (`available` bytes); false when it does not fit.
bool read_block(const uint8_t* p, uint64_t available, Block& b, bool* more, uint64_t* block_size) {
    if (available < 4) return false;
    uint32_t head = (p[0] << 8) | p[1];
    uint32_t n = head & 0x7FFF;
    uint32_t m = (p[2] << 8) | p[3];
    *more = (head & PAIR_MORE_BLOCKS) != 0;
    if (n >= PAIR_TABLE_SIZE) return false;  // more pairs than the 256-entry tables hold
    uint64_t size = 4 + 3 * uint64_t{n + 1} + m + 1;
    if (size > available) return false;
    *block_size = size;
    const uint8_t* code = p + 4;
    const uint8_t* right = code + n + 1;
    const uint8_t* left = right + n + 1;
    b.packed = left + n + 1;
    b.packed_count = m + 1;
    std::array<int16_t, 256> last;
    last.fill(-1);
    for (uint32_t i = 0; i <= n; ++i) {
        b.left[i] = left[i];
        b.right[i] = right[i];
        b.left_pair[i] = last[left[i]];
        b.right_pair[i] = last[right[i]];
        auto half = [&](int16_t pair) { return pair < 0 ? uint64_t{1} : b.length[pair]; };
        b.length[i] = std::min(half(b.left_pair[i]) + half(b.right_pair[i]), kLengthCap);
        last[code[i]] = static_cast<int16_t>(i);
    }
    b.top = last;
    return true;
}

uint64_t expanded_size(const Block& b) {
    uint64_t total = 0;
    for (uint32_t k = 0; k < b.packed_count; ++k) {
        int16_t pair = b.top[b.packed[k]];
        total = std::min(total + (pair < 0 ? 1 : b.length[pair]), kLengthCap);
    }
    return total;
}

// Expands one block. A pair already written once in this block is copied
// from where it went the first time; the bytes are the same either way.
uint8_t* expand(const Block& b, uint8_t* out) {
    std::array<uint8_t*, PAIR_TABLE_SIZE> first{};
    // Each pushed half has a lower index than its pair, so the stack holds
    // at most one pending right half per level: 256 entries and the root.
    std::array<int16_t, PAIR_TABLE_SIZE + 1> stack;
    std::array<uint8_t, PAIR_TABLE_SIZE + 1> literal;
    for (uint32_t k = 0; k < b.packed_count; ++k) {
        uint8_t value = b.packed[k];
        int16_t root = b.top[value];
        if (root < 0) {
            *out++ = value;
            continue;
        }
        int depth = 0;
        stack[depth] = root;
        literal[depth] = value;
        ++depth;
        while (depth > 0) {
            --depth;
            int16_t pair = stack[depth];
            if (pair < 0) {
                *out++ = literal[depth];
                continue;
            }
            if (first[pair]) {
                std::memcpy(out, first[pair], b.length[pair]);
                out += b.length[pair];
                continue;
            }
            // The right half waits below the left one. A pair met again later
            // has been written whole by then: its halves have lower indices,
            // so it cannot lie inside itself.
            first[pair] = out;
            stack[depth] = b.right_pair[pair];
            literal[depth] = b.right[pair];
            ++depth;
            stack[depth] = b.left_pair[pair];
            literal[depth] = b.left[pair];
            ++depth;
        }
    }
    return out;
}

}  // namespace

int64_t pair_packed_size(uint32_t source, uint32_t source_size, uint32_t capacity) {
    if (source == 0) return -1;
    const uint8_t* data = pc::lin(source, source_size);
    auto block = std::make_unique<Block>();
    uint64_t total = 0;
    uint64_t position = 0;
    for (bool more = true; more;) {
        uint64_t size;
        if (!read_block(data + position, source_size - position, *block, &more, &size)) return -1;
        position += size;
        total += expanded_size(*block);
        if (total > capacity) return -1;
    }
    return static_cast<int64_t>(total);
}

const char* pair_packed_screen_bank_check(uint32_t bank, uint32_t size) {
    uint32_t count = offset_bank_count(bank, size);
    if (count == 0) return "it holds no pictures";
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t entry, entry_size;
        if (!offset_bank_entry(bank, size, n, &entry, &entry_size)) return "a picture lies outside the file";
        if (pair_packed_size(entry, entry_size, BACK_BUFFER_SIZE) < 0)
            return "a picture is damaged or larger than the screen";
    }
    return nullptr;
}

int64_t unpack_pairs(uint32_t source, uint32_t source_size, uint32_t destination, uint32_t capacity) {
    if (destination == 0) return -1;
    // Two walks over the chain: the first checks and measures, the second
    // expands. Holding one block at a time keeps the work space fixed however
    // many blocks a file claims.
    int64_t total = pair_packed_size(source, source_size, capacity);
    if (total < 0) return -1;
    const uint8_t* data = pc::lin(source, source_size);
    auto block = std::make_unique<Block>();
    uint8_t* start = pc::lin(destination, static_cast<uint32_t>(total));
    uint8_t* out = start;
    uint64_t position = 0;
    for (bool more = true; more;) {
        uint64_t size;
        read_block(data + position, source_size - position, *block, &more, &size);
        position += size;
        out = expand(*block, out);
    }
    return out - start;
}

int64_t c_unpack_pairs(PoolHandle handle, uint32_t destination, uint32_t capacity) {
    uint32_t address;
    uint32_t size;
    if (!handle_block(handle, &address, &size)) return -1;
    return unpack_pairs(address, size, destination, capacity);
}
