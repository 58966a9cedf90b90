#include "testdata/star_map_pictures.h"

#include <algorithm>
#include <cmath>
#include <array>

#include "testdata/canvas.h"
#include "testdata/font.h"

namespace testdata {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// Demo palette: 1..15 greys, then ramps of 16 shades per hue from 16 up.
constexpr int shade(int hue_row, int s) { return 16 * (1 + hue_row) + s; }
constexpr int kYellow = 1, kRed = 2, kGreen = 3, kBlue = 4, kOrange = 5, kPurple = 6, kCyan = 7;

// The writers below place boxes by their corners, both inclusive.
void box(Canvas& c, int x0, int y0, int x1, int y1, int colour) { c.fill(x0, y0, x1 - x0 + 1, y1 - y0 + 1, colour); }
void outline(Canvas& c, int x0, int y0, int x1, int y1, int colour) {
    c.frame(x0, y0, x1 - x0 + 1, y1 - y0 + 1, colour);
}
// A raised button: light edge above and left, dark below and right.
void button(Canvas& c, int x0, int y0, int x1, int y1, int hue) {
    box(c, x0, y0, x1, y1, shade(hue, 5));
    box(c, x0, y0, x1, y0, shade(hue, 11));
    box(c, x0, y0, x0, y1, shade(hue, 11));
    box(c, x0, y1, x1, y1, shade(hue, 1));
    box(c, x1, y0, x1, y1, shade(hue, 1));
}
// A box sunk into the panel, its inside black.
void sunk(Canvas& c, int x0, int y0, int x1, int y1) {
    box(c, x0 - 2, y0 - 2, x1 + 2, y1 + 2, 3);
    box(c, x0 - 1, y1 + 1, x1 + 2, y1 + 2, 12);
    box(c, x1 + 1, y0 - 1, x1 + 2, y1 + 2, 12);
    box(c, x0, y0, x1, y1, 0);
}
// A disc shaded from `c1` at the centre to `c0` at the rim.
void disc(Canvas& c, double cx, double cy, double r, int c0, int c1) {
    c.disc(cx, cy, r, [&](double d) { return c1 - int((c1 - c0) * d); });
}
void triangle(Canvas& c, int cx, int cy, int size, int dx, int dy, int colour) {  // pointing along (dx, dy)
    for (int k = 0; k <= size; ++k) {
        int half = size - k;
        for (int t = -half; t <= half; ++t)
            c.set(cx + dx * (k - size / 2) + dy * t, cy + dy * (k - size / 2) + dx * t, colour);
    }
}
void text(Canvas& c, const char* s, int x, int y, int colour) { draw_text(c, s, x, y, colour, GameFont::Small); }
void label(Canvas& c, const char* s, int x0, int y0, int x1, int y1, int colour) {
    text(c, s, (x0 + x1 + 1 - text_width(s, GameFont::Small)) / 2, (y0 + y1 + 1) / 2 - 5, colour);
}
void blit(Canvas& c, const std::vector<uint8_t>& tile, int x, int y) {
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) c.set(x + col, y + row, tile[size_t(row * 16 + col)]);
}

std::vector<uint8_t> tile_of(const auto& draw) {
    Canvas c(16, 16, 0);
    draw(c);
    return c.bytes();
}

}  // namespace

std::vector<std::vector<uint8_t>> star_map_tiles() {
    std::vector<std::vector<uint8_t>> tiles;
    // The hero's marker: a green diamond; the Dark Beings': a red ring; the
    // nearer, the larger.
    for (int depth = 0; depth < 4; ++depth)
        tiles.push_back(tile_of([&](Canvas& c) {
            int r = 7 - depth;
            for (int k = -r; k <= r; ++k) {
                c.set(7 + k, 7 - (r - std::abs(k)), shade(kGreen, 14));
                c.set(7 + k, 7 + (r - std::abs(k)), shade(kGreen, 14));
            }
        }));
    for (int depth = 0; depth < 4; ++depth)
        tiles.push_back(tile_of([&](Canvas& c) {
            double r = 7 - depth;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x) {
                    double d = std::hypot(x - 7, y - 7);
                    if (d <= r && d >= r - 1.6) c.set(x, y, shade(kRed, 13));
                }
            c.set(7, 7, shade(kRed, 15));
        }));
    for (int cls = 0; cls < 16; ++cls)
        tiles.push_back(tile_of([&](Canvas& c) { disc(c, 7, 7, 4.5, 16 * cls + 9, 16 * cls + 15); }));
    for (int p = 0; p < 16; ++p)
        tiles.push_back(tile_of([&](Canvas& c) {
            int hue = p % 8;
            disc(c, 7, 7, 3.0 + p % 4, shade(hue, 4), shade(hue, 13));
            if (p >= 8) box(c, 2, 7, 12, 7, shade(hue, 15));  // a ring
        }));
    // The 41st: the bridge's mark of the hero's destination, a cross in a ring.
    tiles.push_back(tile_of([](Canvas& c) {
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                double d = std::hypot(x - 7, y - 7);
                if (d <= 6.5 && d >= 5.3) c.set(x, y, shade(kGreen, 12));
            }
        box(c, 7, 2, 7, 12, shade(kGreen, 15));
        box(c, 2, 7, 12, 7, shade(kGreen, 15));
    }));
    return tiles;
}

std::vector<uint8_t> star_map_screen_pixels() {
    Canvas c(kWidth, kHeight, 0);
    box(c, 0, 0, kWidth - 1, kHeight - 1, shade(kBlue, 2));
    for (int y = 0; y < kHeight; y += 4) box(c, 0, y, kWidth - 1, y, shade(kBlue, 3));
    sunk(c, 16, 29, 399, 343);                   // the map
    sunk(c, 416, 12, 623, 255);                  // the system's panel
    sunk(c, 416, 288, 623, 440);                 // the course panel
    sunk(c, 44, 13, 371, 24);                    // the remaining count
    box(c, 24, 432, 268, 464, shade(kBlue, 6));  // the status line's button
    sunk(c, 36, 435, 259, 455);
    // Tiles of the markers, stars and planets, cut out by the game.
    auto tiles = star_map_tiles();
    for (int t = 0; t < kStarMapTiles; ++t)
        blit(c, tiles[size_t(t)], 16 + 16 * (t < 24 ? t : t - 24), t < 24 ? 48 : 64);
    // The command buttons under the map.
    struct Labelled {
        int x0, y0, x1, y1;
        const char* text;
    };
    const Labelled commands[] = {{24, 364, 79, 421, "Links"},
                                 {88, 364, 143, 421, "Bridge"},
                                 {152, 364, 207, 421, "Find"},
                                 {216, 364, 271, 421, "Course"}};
    for (const auto& b : commands) {
        button(c, b.x0, b.y0, b.x1, b.y1, kCyan);
        label(c, b.text, b.x0, b.y0, b.x1, b.y1, 15);
    }
    // The view's buttons: turn, lift, zoom.
    button(c, 320, 364, 347, 395, kPurple);
    triangle(c, 333, 379, 8, 0, -1, shade(kPurple, 15));  // pitch -
    button(c, 320, 424, 347, 456, kPurple);
    triangle(c, 333, 440, 8, 0, 1, shade(kPurple, 15));  // pitch +
    button(c, 292, 396, 319, 423, kPurple);
    triangle(c, 305, 409, 8, -1, 0, shade(kPurple, 15));  // yaw +
    button(c, 348, 396, 376, 423, kPurple);
    triangle(c, 362, 409, 8, 1, 0, shade(kPurple, 15));  // yaw -
    button(c, 357, 361, 386, 389, kOrange);
    label(c, "Up", 357, 361, 386, 389, 15);
    button(c, 357, 430, 386, 458, kOrange);
    label(c, "Dn", 357, 430, 386, 458, 15);
    button(c, 281, 361, 310, 389, kOrange);
    label(c, "In", 281, 361, 310, 389, 15);
    button(c, 281, 430, 310, 458, kOrange);
    label(c, "Out", 281, 430, 310, 458, 15);
    // The jump button in hue 2, whose shades the jump gauge raises.
    for (int y = 447; y <= 461; ++y)
        for (int x = 449; x <= 591; ++x) c.set(x, y, 0x20 + 2 + (y - 447) / 4 + ((x - 449) % 24 == 0));
    label(c, "JUMP", 449, 447, 591, 461, 0x29);
    return c.bytes();
}

std::vector<uint8_t> bridge_screen_pixels() {
    Canvas c(kWidth, kHeight, 0);
    box(c, 0, 0, kWidth - 1, kHeight - 1, shade(kOrange, 2));
    for (int y = 336; y < kHeight; y += 4) box(c, 0, y, kWidth - 1, y, shade(kOrange, 3));
    sunk(c, 16, 12, 623, 331);  // the system view
    // The buttons that leave the bridge.
    struct Labelled {
        int x0, y0, x1, y1;
        const char* text;
    };
    const Labelled commands[] = {
        {24, 400, 79, 479, "Engage"}, {88, 400, 143, 479, "Map"}, {152, 400, 207, 479, "Scan"}};
    for (const auto& b : commands) {
        button(c, b.x0, b.y0, b.x1 - 2, b.y1 - 4, kCyan);
        label(c, b.text, b.x0, b.y0, b.x1 - 2, b.y1 - 4, 15);
    }
    sunk(c, 144, 362, 191, 380);  // the hull
    text(c, "Hull", 150, 348, 15);
    sunk(c, 224, 356, 323, 455);  // the device panel
    sunk(c, 352, 350, 400, 394);  // the Stasis units
    text(c, "Stasis", 360, 398, 15);
    sunk(c, 468, 348, 607, 384);  // the Nova bomb's parts
    text(c, "Nova", 420, 360, 15);
    sunk(c, 552, 388, 575, 399);  // its lamp
    // The throttle's trough under its bar.
    sunk(c, 344, 443, 435, 453);
    text(c, "Throttle", 344, 428, 15);
    // The time factor: five boxes whose hues D and 2 the mark brightens.
    const char* factors[5] = {"1", "2", "4", "8", "16"};
    for (int k = 0; k < 5; ++k) {
        int x = 458 + 32 * k;
        box(c, x, 410, x + 26, 425, 0xD0 + 2);
        box(c, x + 1, 411, x + 25, 424, 0xD0 + 4);
        label(c, factors[k], x, 410, x + 26, 425, 0x20 + 3);
    }
    text(c, "Time", 420, 414, 15);
    // The jump strip in hue 2, whose shades the jump gauge raises.
    for (int y = 443; y <= 457; ++y)
        for (int x = 465; x <= 603; ++x) c.set(x, y, 0x20 + 2 + (y - 443) / 4 + ((x - 465) % 23 == 0));
    label(c, "JUMP", 465, 443, 603, 457, 0x2A);
    return c.bytes();
}

std::vector<uint8_t> star_editor_pixels() {
    Canvas c(kWidth, kHeight, 0);
    box(c, 0, 0, kWidth - 1, kHeight - 1, shade(kPurple, 2));
    outline(c, 0, 0, 319, 319, 0x3A);  // top view
    box(c, 320, 80, 639, 239, 0);
    outline(c, 320, 80, 639, 239, 0x3B);                                                  // side view
    for (int k = 0; k < 16; ++k) box(c, 320 + 20 * k, 0, 339 + 20 * k, 23, 16 * k + 12);  // colour bar
    struct Labelled {
        int x0, y0, x1, y1;
        const char* text;
    };
    const Labelled buttons[] = {{324, 28, 375, 43, "Add"},    {384, 28, 435, 43, "Delete"},
                                {446, 28, 495, 43, "Link"},   {572, 416, 639, 459, "Save"},
                                {196, 454, 232, 479, "Find"}, {424, 380, 505, 395, "Strength"},
                                {320, 50, 326, 76, ""}};
    for (const auto& b : buttons) {
        button(c, b.x0, b.y0, b.x1, b.y1, kCyan);
        label(c, b.text, b.x0, b.y0, b.x1, b.y1, 15);
    }
    button(c, 572, 24, 639, 43, kCyan);
    text(c, "Links", 576, 29, 15);
    // The two pictures of the links button, shown (a linked pair) and hidden.
    auto links_picture = [&](int x, int y, bool hidden) {
        box(c, x, y, x + 15, y + 15, shade(kBlue, 3));
        disc(c, x + 3.5, y + 11.5, 2.5, shade(kYellow, 10), shade(kYellow, 15));
        disc(c, x + 11.5, y + 3.5, 2.5, shade(kYellow, 10), shade(kYellow, 15));
        for (int k = 4; k <= 11; ++k) c.set(x + k, y + 15 - k, shade(kGreen, 13));
        if (hidden)
            for (int k = 1; k <= 14; ++k) c.set(x + k, y + k, shade(kRed, 14));
    };
    links_picture(608, 464, false);
    links_picture(624, 464, true);
    links_picture(616, 28, false);
    // The 4 x 4 grid of ship types: a ship of its race's colour by class, the
    // Didoz Uraz, the hero's ship, an unknown ship and the base.
    for (int type = 0; type < 16; ++type) {
        int x = 252 + 16 * (type % 4), y = 384 + 16 * (type / 4);
        int hue = type < 12 ? std::array{kYellow, kGreen, kOrange}[size_t(type / 4)] : type == 12 ? kRed : kCyan;
        button(c, x, y, x + 15, y + 15, hue);
        if (type == 15) disc(c, x + 7.5, y + 7.5, 5, shade(kBlue, 8), shade(kBlue, 14));
        else triangle(c, x + 7, y + 8, 2 + (type < 12 ? type % 4 : 3), 0, -1, shade(hue, 15));
    }
    text(c, "Ships", 252, 370, 15);
    // Races: a swatch of each beside its row of marks.
    const int race_hue[4] = {kYellow, kGreen, kOrange, kPurple};
    const char* race_label[4] = {"Imp", "Varg", "Pir", "Mix"};
    for (int r = 0; r < 4; ++r) {
        box(c, 322, 395 + 16 * r, 388, 395 + 16 * r + 15, shade(race_hue[r], 6));
        text(c, race_label[r], 326, 397 + 16 * r, 15);
    }
    text(c, "Stars", 200, 322, 15);
    text(c, "Links of the star", 330, 258, 15);
    return c.bytes();
}

}  // namespace testdata
