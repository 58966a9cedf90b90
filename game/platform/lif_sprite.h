// Creature and object sprites (LifSprite, a whole MONS\*.LIF file or an entry
// of an offset bank) and their rows (LifRow). The scaling and clipping
// drawers of the game world walk the rows; this unit checks a sprite against
// the block that holds it and decodes rows without leaving them.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LifSpriteHeader {
    uint32_t width;        // pixels
    uint32_t height;       // rows
    uint32_t frame_count;
    // then frame_count u32 frame offsets, each counted from the start of that table (offset 12)
};
#pragma pack(pop)
static_assert(sizeof(LifSpriteHeader) == 12);
static_assert(offsetof(LifSpriteHeader, height) == 4 && offsetof(LifSpriteHeader, frame_count) == 8);

inline constexpr uint32_t LIF_FRAME_TABLE = 12;

// A sprite whose header and frame table lie inside its block.
struct LifSprite {
    uint32_t address;  // linear address of the header
    uint32_t size;     // bytes from there to the end of the block
    uint32_t width;
    uint32_t height;
    uint32_t frame_count;
};

// Reads the header; false when the header or the frame table leave the block.
[[nodiscard]] bool lif_sprite_open(uint32_t address, uint32_t size, LifSprite* sprite);

// Linear address of the first row of frame `frame`, or 0 when there is no
// such frame or its `height` rows, walked by their length bytes, leave the
// block (a length byte of 0 counts as leaving it).
uint32_t lif_frame_rows(const LifSprite& sprite, uint32_t frame);

// Decodes the LifRow at `row` (its length byte first; `available` bytes may
// be read) into `width` pixels: opaque[i] is 1 where a pixel was coded and 0
// where it was skipped (pixels[i] then 0). Codes past `width` are cut; pixels
// the codes do not reach stay skipped. Returns the row's length, or 0 when the
// length byte or a code runs past the row or past `available`.
uint32_t lif_decode_row(const uint8_t* row, size_t available, uint32_t width, uint8_t* pixels, uint8_t* opaque);

// The length lif_decode_row would return for the row, found by walking its
// codes without drawing them.
uint32_t lif_row_length(const uint8_t* row, size_t available, uint32_t width);

// The largest width and height a sprite file may give.
inline constexpr uint32_t LIF_MAX_SIDE = 4096;

// Checks a whole sprite when its file is loaded: the header and frame table,
// a size of 1..LIF_MAX_SIDE each way, at least one frame, and every row of
// every frame inside the block with codes that cover the width within the
// row. Null when it is sound, else the reason.
[[nodiscard]] const char* lif_sprite_check(uint32_t address, uint32_t size);
// The same for every entry of an offset bank of sprites.
[[nodiscard]] const char* lif_bank_check(uint32_t bank, uint32_t size);
