// Writer of texture sets (TEXAS\*.TEX): 128 x 128 texels of one byte each,
// back to back, no header. Our own procedural textures.
#pragma once

#include <cstdint>
#include <vector>

namespace testdata {

inline constexpr int kTextureSide = 128;
inline constexpr int kTextureBytes = kTextureSide * kTextureSide;

// `count` textures (at most 70); `seed` chooses colours and patterns, so each
// set has its own look.
std::vector<uint8_t> texture_set(int count, uint32_t seed);

}  // namespace testdata
