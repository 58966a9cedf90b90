#include "star_map_tiles.h"

#include <cmath>

namespace testdata {
namespace {

constexpr int kCentre = 7;  // the pixel that lands on the point drawn at

void disc(Tile& t, double r, int (*colour)(double d, int x, int y, int arg), int arg) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double d = std::hypot(x - kCentre, y - kCentre);
            if (d <= r)
                t[static_cast<size_t>(y * 16 + x)] = static_cast<uint8_t>(colour(d / (r > 0 ? r : 1), x, y, arg));
        }
}

// A diamond of the given half-size with a bright rim: the markers.
Tile marker(int half, int hue_base) {
    Tile t{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int d = std::abs(x - kCentre) + std::abs(y - kCentre);
            if (d <= half) t[static_cast<size_t>(y * 16 + x)] = static_cast<uint8_t>(hue_base + (d == half ? 15 : 9));
        }
    return t;
}

}  // namespace

std::vector<Tile> star_map_tiles() {
    std::vector<Tile> tiles;
    const int sizes[4] = {7, 5, 4, 3};                     // nearest first
    for (int s : sizes) tiles.push_back(marker(s, 0x70));  // the hero: hue of cyan
    for (int s : sizes) tiles.push_back(marker(s, 0x30));  // the Dark Beings: red
    // Stars: a white-hot core in the colour class's ramp with a glow.
    for (int k = 0; k < 16; ++k) {
        Tile t{};
        disc(
            t, 4.5, [](double d, int, int, int base) { return base + (d < 0.35  ? 15
                                                                      : d < 0.7 ? 12
                                                                                : 9); }, k * 16);
        for (int i = 5; i <= 6; ++i)  // rays to the sides
            t[static_cast<size_t>(kCentre * 16 + kCentre + i)] = t[static_cast<size_t>(kCentre * 16 + kCentre - i)] =
                static_cast<uint8_t>(k * 16 + 10);
        tiles.push_back(t);
    }
    // Planets: discs of four sizes in thirteen hues, lit from the upper left.
    for (int k = 0; k < 16; ++k) {
        Tile t{};
        double r = 3.0 + (k % 4);
        int hue = 0x20 + 16 * ((k * 5) % 13);
        disc(
            t, r,
            [](double, int x, int y, int base) {
                int light = 13 - (x + y - 2 * kCentre) / 2;
                return base + (light < 3 ? 3 : light > 15 ? 15 : light);
            },
            hue);
        tiles.push_back(t);
    }
    Tile ring{};
    disc(
        ring, 6.0, [](double d, int, int, int) { return d > 0.8 ? 0x6C : 0; }, 0);
    tiles.push_back(ring);
    return tiles;
}

}  // namespace testdata
