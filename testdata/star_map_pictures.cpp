#include "testdata/star_map_pictures.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>

#include "testdata/font.h"

namespace testdata {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// Demo palette: 1..15 greys, then ramps of 16 shades per hue from 16 up.
constexpr int shade(int hue_row, int s) { return 16 * (1 + hue_row) + s; }
constexpr int kYellow = 1, kRed = 2, kGreen = 3, kBlue = 4, kOrange = 5, kPurple = 6, kCyan = 7;

struct Canvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);
    void set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) pixels[size_t(y * kWidth + x)] = uint8_t(c);
    }
    void fill(int x0, int y0, int x1, int y1, int c) {  // inclusive
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
    void frame(int x0, int y0, int x1, int y1, int c) {
        fill(x0, y0, x1, y0, c);
        fill(x0, y1, x1, y1, c);
        fill(x0, y0, x0, y1, c);
        fill(x1, y0, x1, y1, c);
    }
    // A raised button: light edge above and left, dark below and right.
    void button(int x0, int y0, int x1, int y1, int hue) {
        fill(x0, y0, x1, y1, shade(hue, 5));
        fill(x0, y0, x1, y0, shade(hue, 11));
        fill(x0, y0, x0, y1, shade(hue, 11));
        fill(x0, y1, x1, y1, shade(hue, 1));
        fill(x1, y0, x1, y1, shade(hue, 1));
    }
    // A box sunk into the panel, its inside black.
    void sunk(int x0, int y0, int x1, int y1) {
        fill(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 3);
        fill(x0 - 1, y1 + 1, x1 + 2, y1 + 2, 12);
        fill(x1 + 1, y0 - 1, x1 + 2, y1 + 2, 12);
        fill(x0, y0, x1, y1, 0);
    }
    void disc(double cx, double cy, double r, int c0, int c1) {
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
                double d = std::hypot(x - cx, y - cy) / r;
                if (d <= 1.0) set(x, y, c1 - int((c1 - c0) * d));
            }
    }
    void triangle(int cx, int cy, int size, int dx, int dy, int c) {  // pointing along (dx, dy)
        for (int k = 0; k <= size; ++k) {
            int half = size - k;
            for (int t = -half; t <= half; ++t)
                set(cx + dx * (k - size / 2) + dy * t, cy + dy * (k - size / 2) + dx * t, c);
        }
    }
    void text(const char* s, int x, int y, int c, GameFont which = GameFont::Small) {
        static const std::vector<uint8_t> fonts[3] = {game_font(GameFont::Large12x22), game_font(GameFont::Medium7x12),
                                                      game_font(GameFont::Small)};
        const std::vector<uint8_t>& f = fonts[int(which)];
        auto word = [&](size_t at) { return int(f[at] | f[at + 1] << 8); };
        int height = word(0);
        for (; *s; ++s) {
            int k = static_cast<unsigned char>(*s) - 0x20;
            int offset = word(2 + 4 * size_t(k)), w = word(4 + 4 * size_t(k));
            for (int row = 0; row < height; ++row)
                for (int col = 0; col < w; ++col)
                    if (f[size_t(offset + row * w + col)]) set(x + col, y + row, c);
            x += w + 1;
        }
    }
    int text_width(const char* s, GameFont which = GameFont::Small) {
        static const std::vector<uint8_t> fonts[3] = {game_font(GameFont::Large12x22), game_font(GameFont::Medium7x12),
                                                      game_font(GameFont::Small)};
        const std::vector<uint8_t>& f = fonts[int(which)];
        int width = 0;
        for (; *s; ++s) width += (f[size_t(4 + 4 * (static_cast<unsigned char>(*s) - 0x20))] | 0) + 1;
        return width;
    }
    void label(const char* s, int x0, int y0, int x1, int y1, int c) {
        text(s, (x0 + x1 + 1 - text_width(s)) / 2, (y0 + y1 + 1) / 2 - 5, c);
    }
    void blit(const std::vector<uint8_t>& tile, int x, int y) {
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 16; ++col) set(x + col, y + row, tile[size_t(row * 16 + col)]);
    }
};

std::vector<uint8_t> tile_of(const auto& draw) {
    Canvas c;
    draw(c);
    std::vector<uint8_t> tile(256);
    for (int row = 0; row < 16; ++row) std::memcpy(&tile[size_t(row * 16)], &c.pixels[size_t(row * kWidth)], 16);
    return tile;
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
        tiles.push_back(tile_of([&](Canvas& c) { c.disc(7, 7, 4.5, 16 * cls + 9, 16 * cls + 15); }));
    for (int p = 0; p < 16; ++p)
        tiles.push_back(tile_of([&](Canvas& c) {
            int hue = p % 8;
            c.disc(7, 7, 3.0 + p % 4, shade(hue, 4), shade(hue, 13));
            if (p >= 8) c.fill(2, 7, 12, 7, shade(hue, 15));  // a ring
        }));
    // The 41st: the bridge's mark of the hero's destination, a cross in a ring.
    tiles.push_back(tile_of([](Canvas& c) {
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                double d = std::hypot(x - 7, y - 7);
                if (d <= 6.5 && d >= 5.3) c.set(x, y, shade(kGreen, 12));
            }
        c.fill(7, 2, 7, 12, shade(kGreen, 15));
        c.fill(2, 7, 12, 7, shade(kGreen, 15));
    }));
    return tiles;
}

std::vector<uint8_t> star_map_screen_pixels() {
    Canvas c;
    c.fill(0, 0, kWidth - 1, kHeight - 1, shade(kBlue, 2));
    for (int y = 0; y < kHeight; y += 4) c.fill(0, y, kWidth - 1, y, shade(kBlue, 3));
    c.sunk(16, 29, 399, 343);                    // the map
    c.sunk(416, 12, 623, 255);                   // the system's panel
    c.sunk(416, 288, 623, 440);                  // the course panel
    c.sunk(44, 13, 371, 24);                     // the remaining count
    c.fill(24, 432, 268, 464, shade(kBlue, 6));  // the status line's button
    c.sunk(36, 435, 259, 455);
    // Tiles of the markers, stars and planets, cut out by the game.
    auto tiles = star_map_tiles();
    for (int t = 0; t < kStarMapTiles; ++t) c.blit(tiles[size_t(t)], 16 + 16 * (t < 24 ? t : t - 24), t < 24 ? 48 : 64);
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
        c.button(b.x0, b.y0, b.x1, b.y1, kCyan);
        c.label(b.text, b.x0, b.y0, b.x1, b.y1, 15);
    }
    // The view's buttons: turn, lift, zoom.
    c.button(320, 364, 347, 395, kPurple);
    c.triangle(333, 379, 8, 0, -1, shade(kPurple, 15));  // pitch -
    c.button(320, 424, 347, 456, kPurple);
    c.triangle(333, 440, 8, 0, 1, shade(kPurple, 15));  // pitch +
    c.button(292, 396, 319, 423, kPurple);
    c.triangle(305, 409, 8, -1, 0, shade(kPurple, 15));  // yaw +
    c.button(348, 396, 376, 423, kPurple);
    c.triangle(362, 409, 8, 1, 0, shade(kPurple, 15));  // yaw -
    c.button(357, 361, 386, 389, kOrange);
    c.label("Up", 357, 361, 386, 389, 15);
    c.button(357, 430, 386, 458, kOrange);
    c.label("Dn", 357, 430, 386, 458, 15);
    c.button(281, 361, 310, 389, kOrange);
    c.label("In", 281, 361, 310, 389, 15);
    c.button(281, 430, 310, 458, kOrange);
    c.label("Out", 281, 430, 310, 458, 15);
    // The jump button in hue 2, whose shades the jump gauge raises.
    for (int y = 447; y <= 461; ++y)
        for (int x = 449; x <= 591; ++x) c.set(x, y, 0x20 + 2 + (y - 447) / 4 + ((x - 449) % 24 == 0));
    c.label("JUMP", 449, 447, 591, 461, 0x29);
    return c.pixels;
}

std::vector<uint8_t> bridge_screen_pixels() {
    Canvas c;
    c.fill(0, 0, kWidth - 1, kHeight - 1, shade(kOrange, 2));
    for (int y = 336; y < kHeight; y += 4) c.fill(0, y, kWidth - 1, y, shade(kOrange, 3));
    c.sunk(16, 12, 623, 331);  // the system view
    // The buttons that leave the bridge.
    struct Labelled {
        int x0, y0, x1, y1;
        const char* text;
    };
    const Labelled commands[] = {
        {24, 400, 79, 479, "Engage"}, {88, 400, 143, 479, "Map"}, {152, 400, 207, 479, "Scan"}};
    for (const auto& b : commands) {
        c.button(b.x0, b.y0, b.x1 - 2, b.y1 - 4, kCyan);
        c.label(b.text, b.x0, b.y0, b.x1 - 2, b.y1 - 4, 15);
    }
    c.sunk(144, 362, 191, 380);  // the hull
    c.text("Hull", 150, 348, 15);
    c.sunk(224, 356, 323, 455);  // the device panel
    c.sunk(352, 350, 400, 394);  // the Stasis units
    c.text("Stasis", 360, 398, 15);
    c.sunk(468, 348, 607, 384);  // the Nova bomb's parts
    c.text("Nova", 420, 360, 15);
    c.sunk(552, 388, 575, 399);  // its lamp
    // The throttle's trough under its bar.
    c.sunk(344, 443, 435, 453);
    c.text("Throttle", 344, 428, 15);
    // The time factor: five boxes whose hues D and 2 the mark brightens.
    const char* factors[5] = {"1", "2", "4", "8", "16"};
    for (int k = 0; k < 5; ++k) {
        int x = 458 + 32 * k;
        c.fill(x, 410, x + 26, 425, 0xD0 + 2);
        c.fill(x + 1, 411, x + 25, 424, 0xD0 + 4);
        c.label(factors[k], x, 410, x + 26, 425, 0x20 + 3);
    }
    c.text("Time", 420, 414, 15);
    // The jump strip in hue 2, whose shades the jump gauge raises.
    for (int y = 443; y <= 457; ++y)
        for (int x = 465; x <= 603; ++x) c.set(x, y, 0x20 + 2 + (y - 443) / 4 + ((x - 465) % 23 == 0));
    c.label("JUMP", 465, 443, 603, 457, 0x2A);
    return c.pixels;
}

std::vector<uint8_t> star_editor_pixels() {
    Canvas c;
    c.fill(0, 0, kWidth - 1, kHeight - 1, shade(kPurple, 2));
    c.frame(0, 0, 319, 319, 0x3A);  // top view
    c.fill(320, 80, 639, 239, 0);
    c.frame(320, 80, 639, 239, 0x3B);                                                     // side view
    for (int k = 0; k < 16; ++k) c.fill(320 + 20 * k, 0, 339 + 20 * k, 23, 16 * k + 12);  // colour bar
    struct Labelled {
        int x0, y0, x1, y1;
        const char* text;
    };
    const Labelled buttons[] = {{324, 28, 375, 43, "Add"},    {384, 28, 435, 43, "Delete"},
                                {446, 28, 495, 43, "Link"},   {572, 416, 639, 459, "Save"},
                                {196, 454, 232, 479, "Find"}, {424, 380, 505, 395, "Strength"},
                                {320, 50, 326, 76, ""}};
    for (const auto& b : buttons) {
        c.button(b.x0, b.y0, b.x1, b.y1, kCyan);
        c.label(b.text, b.x0, b.y0, b.x1, b.y1, 15);
    }
    c.button(572, 24, 639, 43, kCyan);
    c.text("Links", 576, 29, 15);
    // The two pictures of the links button, shown (a linked pair) and hidden.
    auto links_picture = [&](int x, int y, bool hidden) {
        c.fill(x, y, x + 15, y + 15, shade(kBlue, 3));
        c.disc(x + 3.5, y + 11.5, 2.5, shade(kYellow, 10), shade(kYellow, 15));
        c.disc(x + 11.5, y + 3.5, 2.5, shade(kYellow, 10), shade(kYellow, 15));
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
        c.button(x, y, x + 15, y + 15, hue);
        if (type == 15) c.disc(x + 7.5, y + 7.5, 5, shade(kBlue, 8), shade(kBlue, 14));
        else c.triangle(x + 7, y + 8, 2 + (type < 12 ? type % 4 : 3), 0, -1, shade(hue, 15));
    }
    c.text("Ships", 252, 370, 15);
    // Races: a swatch of each beside its row of marks.
    const int race_hue[4] = {kYellow, kGreen, kOrange, kPurple};
    const char* race_label[4] = {"Imp", "Varg", "Pir", "Mix"};
    for (int r = 0; r < 4; ++r) {
        c.fill(322, 395 + 16 * r, 388, 395 + 16 * r + 15, shade(race_hue[r], 6));
        c.text(race_label[r], 326, 397 + 16 * r, 15);
    }
    c.text("Stars", 200, 322, 15);
    c.text("Links of the star", 330, 258, 15);
    return c.pixels;
}

}  // namespace testdata
