// Image banks (.BIF) with their run-length rows, the three row decoders and
// the blitters of the 2D screens, and offset banks (.WSP, .WAC, .WIF).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/blit_target.h"
#include "platform/memory_pool.h"

// BifBank index entry, 8 bytes per image at the start of the file; the data
// of the first image follow the index, so its offset / 8 is the image count.
#pragma pack(push, 1)
struct BifEntry {
    uint32_t offset;  // from the start of the file
    uint16_t width;   // informative: the row codes end each row
    uint16_t height;
};
#pragma pack(pop)
static_assert(sizeof(BifEntry) == 8);
static_assert(offsetof(BifEntry, width) == 4 && offsetof(BifEntry, height) == 6);

// Images a bank of `size` bytes can hold: the first entry's offset / 8, and
// never more entries than the block has room for.
uint32_t bif_image_count(uint32_t bank, uint32_t size);

// How a decoded row treats its pixels: skips keep the target (transparent) or
// become colour 0 (opaque); tinted keeps skips and writes hue | (value & 0Fh).
enum class RleMode { transparent, opaque, tinted };

// Decodes one RowRle row that starts at `source` and may not read at or past
// `source_end`. Pixels land on the host row `row` from column `x` on; only
// columns clip_left..clip_right are written, and nothing when `row` is null
// (the row is only passed over). Returns the position after the row's end
// code, or null when the codes run out of the block first.
const uint8_t* rle_unpack_row(const uint8_t* source, const uint8_t* source_end, uint8_t* row, int64_t x,
                              int32_t clip_left, int32_t clip_right, RleMode mode, uint8_t hue);
inline const uint8_t* rle_unpack_opaque(const uint8_t* source, const uint8_t* source_end, uint8_t* row,
                                        int64_t x, int32_t clip_left, int32_t clip_right) {
    return rle_unpack_row(source, source_end, row, x, clip_left, clip_right, RleMode::opaque, 0);
}
inline const uint8_t* rle_unpack_transparent(const uint8_t* source, const uint8_t* source_end, uint8_t* row,
                                             int64_t x, int32_t clip_left, int32_t clip_right) {
    return rle_unpack_row(source, source_end, row, x, clip_left, clip_right, RleMode::transparent, 0);
}
inline const uint8_t* rle_unpack_tinted(const uint8_t* source, const uint8_t* source_end, uint8_t* row,
                                        int64_t x, int32_t clip_left, int32_t clip_right, uint8_t hue) {
    return rle_unpack_row(source, source_end, row, x, clip_left, clip_right, RleMode::tinted, hue);
}

// Draws image `index` of the bank (`size` bytes at linear `bank`) with its top
// left pixel at (x, y) of the target, clipped to the target's rectangle. A
// missing image, an index past the bank's count or rows whose codes leave the
// block draw nothing and give false.
bool blit_bif_image(const BlitTarget& target, uint32_t bank, uint32_t size, uint32_t index, int32_t x,
                    int32_t y, RleMode mode, uint8_t hue = 0);

// The blitters of the 2D screens: image `index` of the bank held by a pool
// handle, at `offset` = row x 640 + column of the back buffer, clipped to the
// back buffer. False when the image is missing or damaged (nothing drawn).
bool blit_rle_image(uint32_t index, PoolHandle bank, uint32_t offset);
bool blit_rle_image_opaque(uint32_t index, PoolHandle bank, uint32_t offset);
bool blit_rle_image_tinted(uint32_t index, PoolHandle bank, uint32_t offset, uint8_t hue);
// The pod screen's names for the opaque and transparent blitters.
bool c_draw_bank_image(uint32_t index, PoolHandle bank, uint32_t offset);
bool c_draw_bank_image_transparent(uint32_t index, PoolHandle bank, uint32_t offset);

// Address and size of the block a pool handle refers to; false for a null
// handle or an empty or freed entry.
bool handle_block(PoolHandle handle, uint32_t* address, uint32_t* size);

// OffsetBank: u32 offsets from the start of the file, with no count. The
// table ends where the earliest entry it has listed so far begins.
uint32_t offset_bank_count(uint32_t bank, uint32_t size);
// Linear address of entry n and the bytes from there to the end of the bank;
// false when n is not an entry or its offset lies outside the bank.
bool offset_bank_entry(uint32_t bank, uint32_t size, uint32_t n, uint32_t* entry, uint32_t* entry_size);
