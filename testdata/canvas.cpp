/*
 * Implements the palette canvas's boxes, outlines, discs and byte export, and text drawing and
 * measuring in the game's fonts. Every shape goes through set, so anything off the canvas is
 * dropped. Each font is built once, then read as a little-endian table: the glyph height, then an
 * offset and a width for each character from 20h up.
 */
#include "testdata/canvas.h"

#include <algorithm>
#include <cmath>

namespace testdata {

void Canvas::fill(int x, int y, int w, int h, int c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::frame(int x, int y, int w, int h, int c) {
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
}

void Canvas::disc(double cx, double cy, double r, const std::function<int(double d)>& colour) {
    // The box is scanned with a one-pixel margin so that truncating cx - r and cx + r never cuts
    // off the rim.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            double d = std::hypot(x - cx, y - cy) / r;
            if (d <= 1.0) set(x, y, colour(d));
        }
}

Bytes Canvas::bytes() const {
    Bytes out;
    out.reserve(pixels.size());
    for (int p : pixels) out.push_back(static_cast<uint8_t>(std::max(p, 0)));
    return out;
}

namespace {

const std::vector<uint8_t>& font(GameFont which) {
    // Built on the first call. The array is indexed by the enum's value, so its order must follow
    // GameFont's.
    static const std::vector<uint8_t> fonts[3] = {game_font(GameFont::Large12x22), game_font(GameFont::Medium7x12),
                                                  game_font(GameFont::Small)};
    return fonts[static_cast<int>(which)];
}

int word(const std::vector<uint8_t>& f, size_t at) { return f[at] | f[at + 1] << 8; }

}  // namespace

void draw_text(Canvas& c, std::string_view s, int x, int y, int colour, GameFont which) {
    const std::vector<uint8_t>& f = font(which);
    const int height = word(f, 0);
    for (unsigned char ch : s) {
        // Each character's entry is 4 bytes at 2 + 4 * (ch - 20h), the offset and then the width,
        // so 'A' (41h) is at 134 and its width at 136.
        const size_t entry = 2 + 4 * size_t(ch - 0x20u);
        const int offset = word(f, entry), width = word(f, entry + 2);
        // Glyphs are one byte per pixel, row after row; zero bytes are skipped and the canvas
        // shows through them.
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                if (f[size_t(offset + row * width + col)]) c.set(x + col, y + row, colour);
        x += width + 1;
    }
}

int text_width(std::string_view s, GameFont which) {
    const std::vector<uint8_t>& f = font(which);
    int width = 0;
    // Each glyph adds its width plus one blank column, the trailing one included, which matches
    // draw_text's advance: widths 7 and 8 give 17.
    for (unsigned char ch : s) width += word(f, 4 + 4 * size_t(ch - 0x20u)) + 1;
    return width;
}

}  // namespace testdata
