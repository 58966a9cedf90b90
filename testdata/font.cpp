#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "bytes.h"
#include "pc/cp866.h"

namespace testdata {

namespace {

struct FontLook {
    const char* name;
    uint16_t height;
    uint32_t pixel_size;
    bool bold;
};

FontLook look(GameFont font) {
    switch (font) {
    case GameFont::Large12x22: return {"f_12X22.PRF", 22, 17, true};
    case GameFont::Medium7x12: return {"f_7X12.PRF", 12, 10, false};
    case GameFont::Small: return {"f_SMALL.PRF", 7, 7, false};
    }
    throw std::logic_error("unknown font");
}

// The small font's printable ASCII, drawn by hand: a blank top row, capitals
// five rows high (rows 1-5), descenders in row 6; rows are separated by '|',
// '#' is ink. Most glyphs are three columns wide, so a ten-letter name fits
// the 42-pixel boxes of the reduced status strip.
constexpr const char* SMALL_ASCII[95] = {
    "..|..|..|..|..",                 // space
    "#|#|#|.|#",                      // !
    "#.#|#.#|...|...|...",            // "
    "#.#|###|#.#|###|#.#",            // #
    ".##|##.|.#.|.##|##.",            // $
    "#.#|..#|.#.|#..|#.#",            // %
    ".#.|#.#|.#.|#.#|.##",            // &
    "#|#|.|.|.",                      // '
    ".#|#.|#.|#.|.#",                 // (
    "#.|.#|.#|.#|#.",                 // )
    "...|#.#|.#.|#.#|...",            // *
    "...|.#.|###|.#.|...",            // +
    "..|..|..|.#|.#|#.",              // ,
    "...|...|###|...|...",            // -
    ".|.|.|.|#",                      // .
    "..#|..#|.#.|#..|#..",            // /
    "###|#.#|#.#|#.#|###",            // 0
    ".#|##|.#|.#|.#",                 // 1
    "##.|..#|.#.|#..|###",            // 2
    "##.|..#|.#.|..#|##.",            // 3
    "#.#|#.#|###|..#|..#",            // 4
    "###|#..|##.|..#|##.",            // 5
    ".##|#..|###|#.#|###",            // 6
    "###|..#|.#.|.#.|.#.",            // 7
    "###|#.#|###|#.#|###",            // 8
    "###|#.#|###|..#|##.",            // 9
    ".|#|.|#|.",                      // :
    "..|.#|..|.#|#.",                 // ;
    "..#|.#.|#..|.#.|..#",            // <
    "...|###|...|###|...",            // =
    "#..|.#.|..#|.#.|#..",            // >
    "##.|..#|.#.|...|.#.",            // ?
    ".#.|#.#|###|#..|.##",            // @
    ".#.|#.#|###|#.#|#.#",            // A
    "##.|#.#|##.|#.#|##.",            // B
    ".##|#..|#..|#..|.##",            // C
    "##.|#.#|#.#|#.#|##.",            // D
    "###|#..|##.|#..|###",            // E
    "###|#..|##.|#..|#..",            // F
    ".##|#..|#.#|#.#|.##",            // G
    "#.#|#.#|###|#.#|#.#",            // H
    "#|#|#|#|#",                      // I
    "..#|..#|..#|#.#|.#.",            // J
    "#.#|#.#|##.|#.#|#.#",            // K
    "#..|#..|#..|#..|###",            // L
    "#...#|##.##|#.#.#|#...#|#...#",  // M
    "#..#|##.#|#.##|#..#|#..#",       // N
    ".#.|#.#|#.#|#.#|.#.",            // O
    "##.|#.#|##.|#..|#..",            // P
    ".#.|#.#|#.#|##.|.##",            // Q
    "##.|#.#|##.|#.#|#.#",            // R
    ".##|#..|.#.|..#|##.",            // S
    "###|.#.|.#.|.#.|.#.",            // T
    "#.#|#.#|#.#|#.#|###",            // U
    "#.#|#.#|#.#|#.#|.#.",            // V
    "#...#|#...#|#.#.#|##.##|#...#",  // W
    "#.#|#.#|.#.|#.#|#.#",            // X
    "#.#|#.#|.#.|.#.|.#.",            // Y
    "###|..#|.#.|#..|###",            // Z
    "##|#.|#.|#.|##",                 // [
    "#..|#..|.#.|..#|..#",            // backslash
    "##|.#|.#|.#|##",                 // ]
    ".#.|#.#|...|...|...",            // ^
    "...|...|...|...|...|###",        // _
    "#.|.#|..|..|..",                 // `
    "...|##.|.##|#.#|.##",            // a
    "#..|##.|#.#|#.#|##.",            // b
    "...|.##|#..|#..|.##",            // c
    "..#|.##|#.#|#.#|.##",            // d
    "...|.#.|###|#..|.##",            // e
    "..#|.#.|###|.#.|.#.",            // f
    "...|.##|#.#|#.#|.##|##.",        // g
    "#..|##.|#.#|#.#|#.#",            // h
    "#|.|#|#|#",                      // i
    ".#|..|.#|.#|.#|#.",              // j
    "#..|#.#|##.|#.#|#.#",            // k
    "#.|#.|#.|#.|.#",                 // l
    ".....|####.|#.#.#|#.#.#|#.#.#",  // m
    "...|##.|#.#|#.#|#.#",            // n
    "...|.#.|#.#|#.#|.#.",            // o
    "...|##.|#.#|#.#|##.|#..",        // p
    "...|.##|#.#|#.#|.##|..#",        // q
    "...|.##|#..|#..|#..",            // r
    "...|.##|##.|..#|##.",            // s
    ".#.|###|.#.|.#.|..#",            // t
    "...|#.#|#.#|#.#|.##",            // u
    "...|#.#|#.#|#.#|.#.",            // v
    ".....|#...#|#.#.#|#.#.#|.#.#.",  // w
    "...|#.#|.#.|.#.|#.#",            // x
    "...|#.#|#.#|.##|..#|##.",        // y
    "...|###|.##|#..|###",            // z
    ".##|.#.|#..|.#.|.##",            // {
    "#|#|#|#|#",                      // |
    "##.|.#.|..#|.#.|##.",            // }
    ".#.#|#.#.|....|....|....",       // ~
};

// A hand-drawn glyph in a cell of `height` rows, starting at row 1.
Glyph small_glyph(const char* rows, uint16_t height) {
    Glyph g;
    std::string_view text(rows);
    g.width = static_cast<uint16_t>(text.find('|'));
    g.pixels.assign(size_t(g.width) * height, 0);
    size_t row = 1;
    for (size_t start = 0; start <= text.size() && row < height; ++row) {
        size_t end = std::min(text.find('|', start), text.size());
        if (end - start != g.width) throw std::logic_error("small glyph rows of different widths");
        for (size_t x = 0; x < g.width; ++x)
            if (text[start + x] == '#') g.pixels[row * g.width + x] = 1;
        start = end + 1;
    }
    return g;
}

struct Library {
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
    }
    ~Library() { FT_Done_FreeType(lib); }
};

struct Face {
    FT_Face face = nullptr;
    Face(FT_Library lib, const std::filesystem::path& path) {
        if (FT_New_Face(lib, path.c_str(), 0, &face))
            throw std::runtime_error("cannot read the font " + path.string() + " (package fonts-dejavu-core)");
    }
    ~Face() { FT_Done_Face(face); }
};

// One glyph in a cell of `height` rows, on the face's baseline, monochrome.
Glyph render(FT_Face face, char32_t c, uint16_t height, int ascent) {
    Glyph g;
    // Grey rendering with light hinting, cut at a third of full coverage, keeps
    // thin strokes that monochrome hinting drops at small sizes.
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
        g.width = static_cast<uint16_t>(height / 3);
        g.pixels.assign(size_t(g.width) * height, 0);
        return g;
    }
    FT_GlyphSlot slot = face->glyph;
    int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // The drawing adds one column of spacing after every glyph.
    // Narrow glyphs keep their whole stroke even where it reaches into that column.
    const FT_Bitmap& bm = slot->bitmap;
    int left = std::max(0, slot->bitmap_left);
    int width = std::max({1, advance - 1, bm.width ? left + static_cast<int>(bm.width) : 0});
    g.width = static_cast<uint16_t>(width);
    g.pixels.assign(size_t(width) * height, 0);
    for (unsigned row = 0; row < bm.rows; ++row) {
        int y = ascent - slot->bitmap_top + static_cast<int>(row);
        if (y < 0 || y >= height) continue;
        for (unsigned col = 0; col < bm.width; ++col) {
            int x = left + static_cast<int>(col);
            if (x < 0 || x >= width) continue;
            const uint8_t* line = bm.buffer + static_cast<long>(row) * bm.pitch;
            if (line[col] >= 96) g.pixels[size_t(y) * width + x] = 1;
        }
    }
    return g;
}

}  // namespace

std::vector<uint8_t> font_file(uint16_t height, const std::vector<Glyph>& glyphs) {
    std::vector<uint8_t> out;
    put16(out, height);
    uint32_t offset = 2 + 4 * static_cast<uint32_t>(glyphs.size());
    for (const Glyph& g : glyphs) {
        if (g.pixels.size() != size_t(g.width) * height) throw std::invalid_argument("glyph of the wrong size");
        if (offset > 0xFFFF) throw std::length_error("font bitmaps past 64 KiB");
        put16(out, offset);
        put16(out, g.width);
        offset += static_cast<uint32_t>(g.pixels.size());
    }
    for (const Glyph& g : glyphs) out.insert(out.end(), g.pixels.begin(), g.pixels.end());
    return out;
}

std::filesystem::path free_font_path(bool bold) {
    return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

const char* game_font_name(GameFont font) { return look(font).name; }

std::vector<uint8_t> game_font(GameFont font) {
    FontLook l = look(font);
    const bool small = font == GameFont::Small;
    Library lib;
    Face face(lib.lib, free_font_path(l.bold));
    if (FT_Set_Pixel_Sizes(face.face, 0, l.pixel_size)) throw std::runtime_error("cannot size the font");
    int ascent = static_cast<int>((face.face->size->metrics.ascender + 63) >> 6);
    int descent = static_cast<int>((-face.face->size->metrics.descender + 63) >> 6);
    // Centre the face's lines in the cell.
    ascent += (l.height - (ascent + descent)) / 2;
    if (small) ascent = 6;  // the other codes on the hand-drawn glyphs' baseline
    std::vector<Glyph> glyphs;
    for (int code = 0x20; code <= 0xFF; ++code) {
        if (small && code < 0x7F) {
            glyphs.push_back(small_glyph(SMALL_ASCII[code - 0x20], l.height));
            continue;
        }
        char32_t c = pc::cp866_char(static_cast<unsigned char>(code));
        glyphs.push_back(render(face.face, c, l.height, ascent));
    }
    return font_file(l.height, glyphs);
}

}  // namespace testdata
