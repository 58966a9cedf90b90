/*
 * Draws run-length-coded images from banks in PC memory into a clipped target, and indexes two
 * kinds of bank. In a BIF bank, a table of BifEntry records is bounded by its first 32-bit word.
 * blit_bif_image looks up an entry and decodes its rows with rle_unpack_row, which draws through
 * put_span in a transparent, opaque or tinted mode. The blit_rle_image family resolves a pool
 * handle with handle_block and splits a linear offset into x and y on the back buffer. Offset
 * banks are tables of 32-bit offsets that the smallest offset ends.
 */
#include "platform/image_banks.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"

namespace {

uint32_t read32(const uint8_t* p) {
    uint32_t v;
    // Reads in host byte order through memcpy, so an unaligned address is fine.
    std::memcpy(&v, p, 4);
    return v;
}

// Writes n pixels at column x of a row, only those inside the clip columns.
// `source` null: a run of `value`; otherwise a literal from `source`.
void put_span(uint8_t* row, int64_t x, int64_t n, int32_t clip_left, int32_t clip_right, const uint8_t* source,
              uint8_t value, RleMode mode, uint8_t hue) {
    // A null row is the measuring pass: nothing is drawn, but the caller still steps over the
    // data.
    if (!row) return;
    // Example: x = -3 and n = 10 with clip columns 0..319 give from 0 and to 7, so 7 pixels are
    // written, starting at source + 3.
    int64_t from = std::max<int64_t>(x, clip_left);
    int64_t to = std::min<int64_t>(x + n, int64_t{clip_right} + 1);
    if (from >= to) return;
    uint8_t* out = row + from;
    size_t count = static_cast<size_t>(to - from);
    if (!source) {
        // Tinting keeps the low four bits of each pixel under the hue: hue 0x30 with pixel 0x5A
        // gives 0x3A.
        std::memset(out, mode == RleMode::tinted ? (hue | (value & 0x0F)) : value, count);
    } else if (mode == RleMode::tinted) {
        const uint8_t* in = source + (from - x);
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(hue | (in[i] & 0x0F));
    } else {
        std::memcpy(out, source + (from - x), count);
    }
}

}  // namespace

const uint8_t* rle_unpack_row(const uint8_t* source, const uint8_t* source_end, uint8_t* row, int64_t x,
                              int32_t clip_left, int32_t clip_right, RleMode mode, uint8_t hue) {
    const uint8_t* p = source;
    for (;;) {
        // Every byte read is bounds-checked, and running past source_end returns null to mark the
        // data as damaged.
        if (p >= source_end) return nullptr;
        uint8_t c = *p++;
        // 00 nn skips nn pixels, which are filled with 0 only in opaque mode, and 00 00 ends the
        // row. 01..7F repeat the next byte c+1 times. 81..FF are literals of 256-c bytes, and 80
        // nn is a literal of 256-nn bytes.
        if (c == 0x00) {
            if (p >= source_end) return nullptr;
            uint8_t n = *p++;
            if (n == 0) return p;
            if (mode == RleMode::opaque) put_span(row, x, n, clip_left, clip_right, nullptr, 0, mode, hue);
            x += n;
        } else if (c <= 0x7F) {
            if (p >= source_end) return nullptr;
            uint8_t v = *p++;
            put_span(row, x, c + 1, clip_left, clip_right, nullptr, v, mode, hue);
            x += c + 1;
        } else {
            int64_t n;
            if (c == 0x80) {
                if (p >= source_end) return nullptr;
                uint8_t count = *p++;
                n = 256 - count;  // a count of 0 gives 256
            } else {
                n = 256 - c;
            }
            // A literal must lie wholly inside the source before any of it is copied.
            if (source_end - p < n) return nullptr;
            put_span(row, x, n, clip_left, clip_right, p, 0, mode, hue);
            p += n;
            x += n;
        }
    }
}

uint32_t bif_image_count(uint32_t bank, uint32_t size) {
    if (bank == 0 || size < sizeof(BifEntry)) return 0;
    uint32_t first = read32(pc::lin(bank, 4));
    // A first word larger than the bank is cut to the bank's size, so the count never reaches past
    // the bank.
    return std::min(first, size) / sizeof(BifEntry);
}

bool blit_bif_image(const BlitTarget& target, uint32_t bank, uint32_t size, uint32_t index, int32_t x,
                    int32_t y, RleMode mode, uint8_t hue) {
    if (index >= bif_image_count(bank, size) || target.address == 0) return false;
    // A target whose rectangle is negative or inverted is refused.
    if (target.left < 0 || target.top < 0 || target.right < target.left || target.bottom < target.top) return false;
    const uint8_t* data = pc::lin(bank, size);
    BifEntry entry;
    std::memcpy(&entry, data + index * sizeof(BifEntry), sizeof entry);
    if (entry.offset >= size) return false;

    // Every row is checked before any is drawn, so a damaged image draws
    // nothing rather than a part of itself.
    const uint8_t* end = data + size;
    auto walk = [&](uint8_t* pixels) {
        uint32_t position = entry.offset;
        for (int64_t r = 0; r < entry.height; ++r) {
            int64_t row_y = int64_t{y} + r;
            // In the drawing pass, decoding stops below the bottom row. Rows above the top are
            // decoded with a null row, so the data position still advances.
            if (pixels && row_y > target.bottom) break;
            uint8_t* row = pixels && row_y >= target.top ? pixels + row_y * target.pitch : nullptr;
            if (position >= size) return false;
            const uint8_t* next = rle_unpack_row(data + position, end, row, x, target.left, target.right, mode, hue);
            if (!next) return false;
            // Every row starts at an even offset of the file.
            position = static_cast<uint32_t>(next - data);
            // An odd end is rounded up: a row that ends at offset 101 makes the next one start at
            // 102.
            position += position & 1;
        }
        return true;
    };
    if (!walk(nullptr)) return false;
    // The mapped span reaches the last pixel of the bottom row at the right clip column.
    return walk(pc::lin(target.address, static_cast<uint32_t>(target.bottom) * target.pitch + target.right + 1));
}

bool handle_block(PoolHandle handle, uint32_t* address, uint32_t* size) {
    if (handle == 0) return false;
    const PoolEntry* entry = pc::at<PoolEntry>(handle);
    // A zero address or the freed flag rejects the handle; the flag bits are masked off the size
    // that is returned.
    if (entry->address == 0 || (entry->size & POOL_FREED)) return false;
    *address = entry->address;
    *size = entry->size & POOL_SIZE_MASK;
    return true;
}

namespace {

bool blit_to_back_buffer(uint32_t index, PoolHandle bank, uint32_t offset, RleMode mode, uint8_t hue) {
    uint32_t address;
    uint32_t size;
    if (!handle_block(bank, &address, &size)) return false;
    // The offset is linear in the back buffer, y * SCREEN_WIDTH + x.
    int32_t x = static_cast<int32_t>(offset % SCREEN_WIDTH);
    int32_t y = static_cast<int32_t>(offset / SCREEN_WIDTH);
    return blit_bif_image(back_buffer_target(), address, size, index, x, y, mode, hue);
}

}  // namespace

bool blit_rle_image(uint32_t index, PoolHandle bank, uint32_t offset) {
    return blit_to_back_buffer(index, bank, offset, RleMode::transparent, 0);
}
bool blit_rle_image_opaque(uint32_t index, PoolHandle bank, uint32_t offset) {
    return blit_to_back_buffer(index, bank, offset, RleMode::opaque, 0);
}
bool blit_rle_image_tinted(uint32_t index, PoolHandle bank, uint32_t offset, uint8_t hue) {
    return blit_to_back_buffer(index, bank, offset, RleMode::tinted, hue);
}
bool c_draw_bank_image(uint32_t index, PoolHandle bank, uint32_t offset) {
    return blit_rle_image_opaque(index, bank, offset);
}
bool c_draw_bank_image_transparent(uint32_t index, PoolHandle bank, uint32_t offset) {
    return blit_rle_image(index, bank, offset);
}

// Data cannot start inside the table, so each offset read can shorten it. Example: offsets 12, 20
// and 16 in a 40-byte bank end the table at 12 bytes, with three entries.
uint32_t offset_bank_count(uint32_t bank, uint32_t size) {
    if (bank == 0) return 0;
    const uint8_t* data = pc::lin(bank, size);
    uint32_t table_end = size;
    uint32_t n = 0;
    while (n * 4 + 4 <= table_end) {
        table_end = std::min(table_end, read32(data + n * 4));
        ++n;
    }
    // The entry whose offset cut the table short may itself lie inside it.
    while (n > 0 && n * 4 > table_end) --n;
    return n;
}

bool offset_bank_entry(uint32_t bank, uint32_t size, uint32_t n, uint32_t* entry, uint32_t* entry_size) {
    if (n >= offset_bank_count(bank, size)) return false;
    uint32_t offset = read32(pc::lin(bank + n * 4, 4));
    if (offset >= size) return false;
    *entry = bank + offset;
    *entry_size = size - offset;
    return true;
}
