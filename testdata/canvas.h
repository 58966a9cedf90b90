// A picture being drawn by the demo's art writers: pixels of the demo palette
// (-1 for transparent where a picture has holes), boxes, discs and text in
// the game's own fonts. Each writer adds its own shapes as free functions.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "testdata/font.h"
#include "testdata/images.h"

namespace testdata {

struct Canvas {
    int width, height;
    std::vector<int> pixels;

    Canvas(int w, int h, int fill) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}

    // Pixels outside the canvas are dropped.
    void set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y * width + x)] = c;
    }
    int get(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    void fill(int x, int y, int w, int h, int c);
    void frame(int x, int y, int w, int h, int c);  // a one-pixel outline of the box
    // The pixels within `r` of the centre, coloured by their distance from it (0 at the centre, 1 at the rim).
    void disc(double cx, double cy, double r, const std::function<int(double d)>& colour);

    Picture picture() const { return {width, height, pixels}; }
    Bytes bytes() const;  // transparent pixels become 0
};

// Text in one of the game's fonts (codes from 20h up), one blank column between glyphs.
void draw_text(Canvas& c, std::string_view s, int x, int y, int colour, GameFont which);
int text_width(std::string_view s, GameFont which);

}  // namespace testdata
