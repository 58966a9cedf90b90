#include "platform/lif_sprite.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/machine.h"
#include "platform/image_banks.h"

bool lif_sprite_open(uint32_t address, uint32_t size, LifSprite* sprite) {
    if (address == 0 || size < sizeof(LifSpriteHeader)) return false;
    LifSpriteHeader header;
    std::memcpy(&header, pc::lin(address, sizeof header), sizeof header);
    if (header.frame_count > (size - LIF_FRAME_TABLE) / 4) return false;
    *sprite = {address, size, header.width, header.height, header.frame_count};
    return true;
}

uint32_t lif_frame_rows(const LifSprite& sprite, uint32_t frame) {
    if (frame >= sprite.frame_count) return 0;
    const uint8_t* data = pc::lin(sprite.address, sprite.size);
    uint32_t offset;
    std::memcpy(&offset, data + LIF_FRAME_TABLE + 4 * frame, 4);
    uint64_t start = uint64_t{LIF_FRAME_TABLE} + offset;
    uint64_t position = start;
    for (uint32_t r = 0; r < sprite.height; ++r) {
        if (position >= sprite.size) return 0;
        uint8_t length = data[position];
        if (length == 0) return 0;
        position += length;
    }
    if (position > sprite.size) return 0;
    return sprite.address + static_cast<uint32_t>(start);
}

namespace {

// Walks a row's codes over `width` pixels, handing every coded span to
// `put(x, n, source, value)` (source null for a run of `value`); returns the
// row's length, or 0 when the length byte or a code runs past the row or past
// `available`.
template <class Put>
uint32_t walk_row(const uint8_t* row, size_t available, uint32_t width, Put put) {
    if (available == 0 || row[0] == 0 || row[0] > available) return 0;
    const uint32_t length = row[0];
    const uint8_t* p = row + 1;
    const uint8_t* end = row + length;
    uint64_t x = 0;
    while (x < width) {
        if (p >= end) return 0;
        uint8_t c = *p++;
        if (c == 0x00) {
            if (p >= end) return 0;
            x += *p++;
        } else if (c <= 0x7F) {
            if (p >= end) return 0;
            put(x, c + 1u, nullptr, *p++);
            x += c + 1u;
        } else {
            uint64_t n = 256u - c;  // 80h: 128 pixels, no count byte
            if (static_cast<uint64_t>(end - p) < n) return 0;
            put(x, n, p, 0);
            p += n;
            x += n;
        }
    }
    return length;
}

}  // namespace

uint32_t lif_decode_row(const uint8_t* row, size_t available, uint32_t width, uint8_t* pixels, uint8_t* opaque) {
    // A sprite of width 0 draws nothing: its callers' row buffers may be null.
    if (width) {
        std::memset(pixels, 0, width);
        std::memset(opaque, 0, width);
    }
    return walk_row(row, available, width, [&](uint64_t x, uint64_t n, const uint8_t* source, uint8_t value) {
        uint64_t to = std::min<uint64_t>(x + n, width);
        for (uint64_t i = x; i < to; ++i) {
            pixels[i] = source ? source[i - x] : value;
            opaque[i] = 1;
        }
    });
}

namespace {

// True when the codes from p up to end reach `width` pixels without running
// past end: the check of walk_row, without a span to hand over. Every code
// takes two bytes at least (a literal one more for each pixel past its first).
inline bool codes_cover(const uint8_t* p, const uint8_t* end, uint64_t width) {
    uint64_t x = 0;
    while (x < width) {
        const ptrdiff_t left = end - p;
        if (left < 2) return false;
        const uint32_t c = p[0];
        if (c < 0x80) {
            x += c != 0 ? c + 1 : p[1];
            p += 2;
        } else {
            const uint32_t n = 256 - c;  // 80h: 128 pixels
            if (left <= ptrdiff_t{n}) return false;
            x += n;
            p += n + 1;
        }
    }
    return true;
}

}  // namespace

uint32_t lif_row_length(const uint8_t* row, size_t available, uint32_t width) {
    if (available == 0 || row[0] == 0 || row[0] > available) return 0;
    return codes_cover(row + 1, row + row[0], width) ? row[0] : 0;
}

const char* lif_sprite_check(uint32_t address, uint32_t size) {
    LifSprite sprite;
    if (!lif_sprite_open(address, size, &sprite)) return "its header or frame table leaves the file";
    if (sprite.width == 0 || sprite.height == 0 || sprite.width > LIF_MAX_SIDE || sprite.height > LIF_MAX_SIDE)
        return "its size is out of range";
    if (sprite.frame_count == 0) return "it has no frames";
    const uint8_t* data = pc::lin(address, size);
    for (uint32_t frame = 0; frame < sprite.frame_count; ++frame) {
        uint32_t rows = lif_frame_rows(sprite, frame);
        if (rows == 0) return "a frame's rows leave the file";
        // The rows lie in the block with lengths of 1 and more: only their codes are left.
        const uint8_t* row = data + (rows - address);
        for (uint32_t r = 0; r < sprite.height; row += row[0], ++r)
            if (!codes_cover(row + 1, row + row[0], sprite.width)) return "a row's codes leave the row";
    }
    return nullptr;
}

const char* lif_bank_check(uint32_t bank, uint32_t size) {
    uint32_t count = offset_bank_count(bank, size);
    if (count == 0) return "it holds no sprites";
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t entry, entry_size;
        if (!offset_bank_entry(bank, size, n, &entry, &entry_size)) return "a sprite lies outside the file";
        if (const char* why = lif_sprite_check(entry, entry_size)) return why;
    }
    return nullptr;
}
