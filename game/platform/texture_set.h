// Texture sets (TEXAS\*.TEX): 128 x 128 texels of one byte per texture,
// back to back with no header; both coordinates wrap at 128.
#pragma once

#include <cstdint>

inline constexpr uint32_t TEXTURE_SIZE = 128;
inline constexpr uint32_t TEXTURE_BYTES = TEXTURE_SIZE * TEXTURE_SIZE;  // 16,384
inline constexpr uint32_t TEXTURE_SET_MAX = 70;

// Whole textures in a set of `size` bytes, at most 70; a trailing part of a
// texture is not one.
inline uint32_t texture_count(uint32_t size) {
    uint32_t n = size / TEXTURE_BYTES;
    return n < TEXTURE_SET_MAX ? n : TEXTURE_SET_MAX;
}

// Byte offset of texture `number` in a set of `count` textures. A number the
// set does not hold gets texture 0; -1 when the set holds none at all.
inline int32_t texture_offset(uint32_t number, uint32_t count) {
    if (count == 0) return -1;
    return static_cast<int32_t>((number < count ? number : 0) * TEXTURE_BYTES);
}

// The texel at column u and row v of a texture.
inline uint32_t texel_offset(uint32_t u, uint32_t v) { return ((v * TEXTURE_SIZE) & 0x3FFF) | (u & 0x7F); }
