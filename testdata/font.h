// Writer of the game's bitmap fonts (PACS\f_12X22.PRF, PACS\f_7X12.PRF,
// PACS\f_SMALL.PRF): a u16 glyph height, a table of {u16 bitmap offset, u16
// width} for the codes from 20h up, then the bitmaps, one byte a pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testdata {

struct Glyph {
    uint16_t width = 0;
    std::vector<uint8_t> pixels;  // height x width, row by row; 0 = background
};

// Glyphs for the codes 20h, 21h, ... in order. Throws when the offsets do not fit 16 bits.
std::vector<uint8_t> font_file(uint16_t height, const std::vector<Glyph>& glyphs);

// The three fonts of the game for the codes 20h-FFh of code page 866, rendered
// from DejaVu Sans with FreeType; the small font's printable ASCII is drawn by
// hand, three pixels wide and five high, as the 320-wide strip's boxes need.
enum class GameFont { Large12x22, Medium7x12, Small };
const char* game_font_name(GameFont font);  // "f_12X22.PRF"...
std::vector<uint8_t> game_font(GameFont font);

// The free font the game fonts are rendered from.
std::filesystem::path free_font_path(bool bold);

}  // namespace testdata
