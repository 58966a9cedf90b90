#include "spell_icons.h"

#include <algorithm>
#include <cmath>

#include "images.h"

namespace testdata {
namespace {

// A round badge in the ability's own hue, shaded from a bright top left to a
// dark rim, with a mark of as many bars as the ability's id has in base 4,
// on a transparent ground.
Picture icon(int id, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    const int hue_row = id % 14;  // colours 16 * (1 + row) .. + 15 of the game palette, never 0xF0..0xFF
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0, radius = std::min(cx, cy);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d > 1.0) {
                p.pixels.push_back(-1);
                continue;
            }
            int shade = static_cast<int>(15 - 9 * d - 3 * (dx + dy) / (2 * radius));
            shade = std::max(1, std::min(15, shade));
            // Bars across the middle: the id's digits in base 4.
            int bar = (x * 4) / width;
            int digit = (id >> (2 * bar)) & 3;
            bool on_bar = std::abs(dy) < radius * 0.12 * (1 + digit) && std::abs(dx) < radius * 0.7;
            p.pixels.push_back(on_bar ? 0x10 + 15 : 16 * (1 + hue_row) + shade);
        }
    return p;
}

// A timer icon: an hourglass ring in the hue of the timed ability, filled
// for the quarters of time left (0: the dark ring of a timer that is off).
Picture timer_icon(int ability, int quarters) {
    Picture p;
    p.width = 32;
    p.height = 30;
    const double cx = 15.5, cy = 14.5, pi = std::acos(-1.0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy) / 14.0;
            // Clockwise from the top: the part of the turn this pixel lies at.
            double turn = std::fmod(std::atan2(dx, -dy) / (2 * pi) + 1.0, 1.0);
            int colour = -1;
            if (d <= 1.0 && d > 0.8)
                colour = quarters ? 16 * (1 + ability % 14) + 12 : 6;
            else if (d <= 0.8)
                colour = turn < quarters / 4.0 ? 16 * (1 + ability % 14) + 9 : 3;
            p.pixels.push_back(colour);
        }
    return p;
}

}  // namespace

std::vector<uint8_t> demo_spell_icon_bank() {
    std::vector<Picture> icons;
    for (int id = 0; id < 15; ++id) icons.push_back(icon(id, 48, 40));
    for (int id = 0; id < 15; ++id) icons.push_back(icon(id, 24, 20));
    icons.push_back(timer_icon(0, 0));
    // 31 + t + 4q: timer t with quarter q running (q + 1 quarters left).
    const int timed[4] = {0, 1, 5, 6};
    for (int q = 0; q < 4; ++q)
        for (int t = 0; t < 4; ++t) icons.push_back(timer_icon(timed[t], q + 1));
    return bif_bank(icons);
}

}  // namespace testdata
