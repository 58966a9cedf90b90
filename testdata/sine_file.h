// Writer of PACS\DUM_SINE.BIN: the quarter-wave sine table in 2.30 fixed
// point (4,097 entries), then the palette picture, a small IFF ILBM whose
// CMAP is the game palette and whose chunks serve as the screenshot header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testdata {

inline constexpr size_t kSineEntries = 4097;
inline constexpr size_t kSineFileSize = 17216;
inline constexpr size_t kPalettePictureOffset = kSineEntries * 4;

using Palette = std::array<uint8_t, 768>;  // 256 x red, green, blue

// Our own game palette: black, a grey ramp, then ramps of fourteen hues.
Palette game_palette();
// FORM ILBM with BMHD, a 256-entry CMAP and a tiny BODY (2 x 2 pixels): 828 bytes.
std::vector<uint8_t> palette_picture(const Palette& palette);
// round(sin(i / 4096 x pi / 2) x 2^30) for i = 0..4096, little-endian.
std::vector<uint8_t> sine_table_bytes();
// The whole file, 17,216 bytes.
std::vector<uint8_t> sine_file(const Palette& palette = game_palette());

}  // namespace testdata
