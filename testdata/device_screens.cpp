#include "device_screens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "canvas.h"
#include "font.h"

namespace testdata {
namespace {

constexpr int kWidth = 640, kHeight = 480;
// Hue bases of the demo palette (colour = base + shade 0..15).
constexpr int kWhite = 0x10, kPale = 0x20, kRed = 0x30, kGreen = 0x40, kBlue = 0x50, kOrange = 0x60, kPurple = 0x70,
              kCyan = 0x80, kPink = 0x90, kBrown = 0xA0, kLime = 0xB0, kSlate = 0xC0, kYellow = 0xD0, kTeal = 0xF0;

// A panel sunk into the metal: dark rim above and left, light below and right.
void sunk(Canvas& c, int x, int y, int w, int h, int hue) {
    c.fill(x - 2, y - 2, w + 4, h + 4, hue + 2);
    c.fill(x, y + h, w + 2, 2, hue + 9);
    c.fill(x + w, y, 2, h + 2, hue + 9);
    c.fill(x, y, w, h, 0);
}
void text(Canvas& c, std::string_view s, int x, int y, int colour, GameFont which = GameFont::Medium7x12) {
    draw_text(c, s, x, y, colour, which);
}
void centred(Canvas& c, std::string_view s, int left, int w, int y, int colour, GameFont which = GameFont::Medium7x12) {
    draw_text(c, s, left + (w - text_width(s, which)) / 2, y, colour, which);
}

// Brushed metal in a hue, the screens' ground.
void metal(Canvas& c, int hue) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.set(x, y, hue + 2 + ((x / 3 + y) % 11 == 0) + ((x + 2 * y) % 29 == 0));
}

// The hue of a device kind, for its pictures.
int kind_hue(int kind) {
    static const int hues[18] = {kPurple, kCyan, kTeal,  kOrange, kLime,   kBlue, kPink, kBrown,  kRed,
                                 kRed,    kPale, kGreen, kSlate,  kYellow, kRed,  kCyan, kOrange, kPurple};
    return hues[kind];
}

// A device as the hold shows it: a crate with the device's emblem.
Picture device_picture(int kind) {
    Canvas c(48, 72, -1);
    const int hue = kind_hue(kind);
    c.fill(2, 10, 44, 60, hue + 4);
    c.frame(2, 10, 44, 60, hue + 12);
    c.fill(6, 2, 36, 10, hue + 7);
    c.disc(24, 38, 14, [&](double d) { return hue + std::clamp(15 - int(9 * d), 6, 15); });
    for (int k = 0; k <= kind % 6; ++k) c.fill(8 + 6 * k, 60, 4, 4, kWhite + 15);
    if (kind >= 14) c.fill(10, 34, 28, 8, kWhite + 14);  // a weapon's barrel
    return c.picture();
}

Picture option_lamp(bool on) {
    Canvas c(12, 10, -1);
    c.fill(0, 0, 12, 10, kSlate + 3);
    c.fill(2, 2, 8, 6, on ? kGreen + 14 : kRed + 5);
    return c.picture();
}

// A button of the info box: its action's word in the second font.
Picture action_button(const char* word, int hue) {
    Canvas c(79, 21, 0);
    c.fill(0, 0, 79, 21, hue + 5);
    c.fill(0, 0, 79, 2, hue + 11);
    c.fill(0, 0, 2, 21, hue + 11);
    c.fill(0, 19, 79, 2, hue + 2);
    c.fill(77, 0, 2, 21, hue + 2);
    centred(c, word, 0, 79, 4, kWhite + 15);
    return c.picture();
}

Picture info_box() {
    Canvas c(256, 118, kSlate + 1);
    c.frame(0, 0, 256, 118, kSlate + 9);
    c.fill(4, 36, 56, 78, 0);
    c.fill(64, 30, 188, 84, kSlate + 2);
    return c.picture();
}

// The question box the menu and the pod share: the question on top, NO on
// the left (from x 4), YES on the right (to x 221), so that each answer lies
// where both screens take it.
Picture question_box() {
    constexpr int kPink8 = kPink;
    Canvas c(232, 64, kPink8 + 3);
    c.fill(0, 0, 232, 2, kPink8 + 10);
    c.fill(0, 62, 232, 2, kPink8 + 10);
    c.fill(2, 4, 228, 26, 0);
    c.fill(6, 34, 56, 26, kRed + 4);
    centred(c, "NO", 6, 56, 41, kRed + 14);
    c.fill(100, 34, 122, 26, kGreen + 4);
    centred(c, "YES", 100, 122, 41, kGreen + 14);
    return c.picture();
}

// A planet tile: a lit ball with bands in the tile's hue.
Picture planet(int tile, int size) {
    Canvas c(size, size, -1);
    static const int hues[16] = {kOrange, kBlue, kGreen, kRed,   kPale,   kCyan,  kBrown,  kPurple,
                                 kLime,   kTeal, kPink,  kSlate, kYellow, kWhite, kOrange, kBlue};
    const int hue = hues[tile];
    const double r = size / 2.0 - 1;
    c.disc(size / 2.0 - 0.5, size / 2.0 - 0.5, r, [&](double d) { return hue + std::clamp(14 - int(10 * d), 2, 14); });
    for (int band = 1; band <= tile % 4; ++band)
        c.fill(size / 5, size * (2 + 2 * band) / 12, size * 3 / 5, std::max(1, size / 24), hue + 3);
    return c.picture();
}

}  // namespace

std::vector<uint8_t> teleport_screen_pixels() {
    Canvas c(kWidth, kHeight, 0);
    metal(c, kTeal);
    // The strip of boxes: black wells the frames are drawn around.
    c.fill(8, 4, 624, 84, kTeal + 1);
    for (int i = 0; i < 5; ++i) c.fill(16 + 122 * i, 12, 120, 68, 0);
    // The two sides: title, picture well, the ship's plan with its slots, status.
    for (int o : {0, 312}) {
        sunk(c, 28 + o, 100, 272, 32, kTeal);
        sunk(c, 36 + o, 140, 256, 156, kTeal);
        sunk(c, 36 + o, 300, 256, 126, kTeal);
        sunk(c, 36 + o, 432, 256, 18, kTeal);
        // The hull's outline under the device icons.
        for (int k = 0; k < 4; ++k) c.frame(40 + o + 6 * k, 304 + 3 * k, 248 - 12 * k, 118 - 6 * k, kTeal + 4);
    }
    centred(c, "DESTINATION", 28, 272, 90, kTeal + 12);
    centred(c, "YOUR SHIP", 340, 272, 90, kTeal + 12);
    centred(c, "LEFT / RIGHT OR CLICK A BOX - ESC TO LEAVE", 0, 640, 462, kTeal + 10, GameFont::Small);
    return c.bytes();
}

std::vector<uint8_t> pod_screen_pixels() {
    Canvas c(kWidth, kHeight, 0);
    metal(c, kBrown);
    // The ship's plan on the left, with a well at every slot.
    sunk(c, 8, 8, 340, 416, kBrown);
    for (int k = 0; k < 3; ++k) c.frame(60 + 8 * k, 100 + 8 * k, 240 - 16 * k, 320 - 16 * k, kBrown + 5 + k);
    c.fill(150, 60, 60, 40, kBrown + 4);
    const int slots[18][2] = {{16, 259},  {308, 331}, {16, 223},  {16, 331},  {308, 295}, {308, 259},
                              {308, 223}, {16, 295},  {128, 327}, {200, 327}, {164, 327}, {144, 119},
                              {180, 119}, {164, 391}, {164, 239}, {164, 299}, {164, 211}, {164, 271}};
    for (const auto& s : slots) c.frame(s[0], s[1], 36, 26, kBrown + 7);
    text(c, "YOUR SHIP", 16, 16, kBrown + 13);
    // The hold: twelve places in three rows.
    sunk(c, 356, 8, 274, 296, kBrown);
    const int hold_x[4] = {360, 424, 492, 560};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 4; ++col) c.frame(hold_x[col], 12 + 96 * r, 66, 96, kBrown + 6);
    // The info box, the buttons' row and the options under it.
    sunk(c, 360, 312, 264, 116, kBrown);
    for (int x : {366, 450, 542}) c.fill(x - 2, 431, x == 450 ? 87 : 79, 21, kBrown + 1);
    text(c, "AUTO-REPLACE", 365, 455, kBrown + 12, GameFont::Small);
    text(c, "SKIP CONFIRM", 493, 455, kBrown + 12, GameFont::Small);
    // Energy, hull and the repair button along the bottom.
    text(c, "ENERGY", 30, 449, kBrown + 12);
    sunk(c, 81, 449, 36, 10, kBrown);
    text(c, "HULL", 262, 449, kBrown + 12);
    sunk(c, 297, 449, 32, 10, kBrown);
    c.fill(135, 434, 89, 34, kYellow + 5);
    c.frame(135, 434, 89, 34, kYellow + 11);
    centred(c, "REPAIR", 135, 89, 445, kWhite + 15);
    return c.bytes();
}

std::vector<uint8_t> pod_image_bank() {
    std::vector<Picture> images;
    for (int kind = 0; kind < 18; ++kind) images.push_back(device_picture(kind));
    images.push_back(option_lamp(true));
    images.push_back(option_lamp(false));
    const char* words[5] = {"SCRAP", "CONVERT", "INSTALL", "TAKE OUT", "EXCHANGE"};
    const int hues[5] = {kRed, kYellow, kGreen, kBlue, kCyan};
    for (int a = 0; a < 5; ++a) images.push_back(action_button(words[a], hues[a]));
    images.push_back(info_box());
    images.push_back(question_box());
    return bif_bank(images);
}

std::vector<uint8_t> automap_frame_bank() {
    std::vector<Bytes> entries;
    for (int hue : {kBlue, kRed, kOrange}) {
        Canvas c(kWidth, kHeight, 0);
        for (int side : {0, kWidth - 32}) {
            c.fill(side, 0, 32, kHeight, hue + 6);
            for (int y = 8; y < kHeight; y += 24) c.fill(side + 6, y, 20, 12, hue + 3);
            c.fill(side + (side ? 0 : 30), 0, 2, kHeight, hue + 12);
        }
        entries.push_back(pair_pack(c.bytes(), 16384));
    }
    return offset_bank(entries);
}

std::vector<uint8_t> planet_bank(int size) {
    std::vector<Picture> images;
    for (int tile = 0; tile < 16; ++tile) images.push_back(planet(tile, size));
    return bif_bank(images);
}

Picture ship_bank_device_image(int n) {
    if (n >= 149 && n <= 156) {
        // A level mark: the level in bars under a small plate.
        Canvas c(8, 20, -1);
        c.fill(0, 0, 8, 20, kSlate + 3);
        for (int k = 0; k < n - 148; ++k) c.fill(1, 18 - 2 * k, 6, 1, kGreen + 13);
        return c.picture();
    }
    if (n == 157) {
        Canvas c(360, 84, kSlate + 2);
        c.frame(0, 0, 360, 84, kSlate + 10);
        c.frame(2, 2, 356, 80, kSlate + 6);
        c.fill(160, 8, 44, 44, 0);    // the device's well
        c.fill(100, 58, 160, 20, 0);  // the title's line
        return c.picture();
    }
    if (n == 158 || n == 159) {
        // The buttons in hue D, which the dialog brightens step by step.
        Canvas c(88, 23, kYellow + 4);
        c.frame(0, 0, 88, 23, kYellow + 8);
        centred(c, n == 158 ? "ENERGY" : "SEND HOME", 0, 88, 5, kYellow + 11);
        return c.picture();
    }
    if (n >= 168 && n < 186) {
        // A slot's tag beside its icon on the teleport screen.
        Canvas c(6, 14, -1);
        c.fill(0, 0, 6, 14, kind_hue(n - 168) + 9);
        return c.picture();
    }
    Canvas c(24, 24, kSlate + 4);
    return c.picture();
}

const char* start_map_walk_script() {
    return R"(# A step right, a quarter turn right: the pod's terminal in the hall's top wall.
20 key down C
28 key up C
40 key down Right
73 key up Right
90 key down W
120 key up W
130 key down Space
131 key up Space
190 capture walk-pod.png
200 key down Esc
201 key up Esc
# Back a step, a step left: the teleport's terminal beside it.
270 key down X
276 key up X
290 key down Z
296 key up Z
310 key down W
330 key up W
340 key down Space
341 key up Space
400 capture walk-teleport.png
410 key down Esc
411 key up Esc
# Back, a quarter turn left, two steps left: the automap's terminal in the
# hall's right wall.
480 key down X
486 key up X
500 key down Left
533 key up Left
540 key down Z
557 key up Z
580 key down W
620 key up W
630 key down Space
631 key up Space
690 capture walk-automap.png
700 key down Esc
701 key up Esc
770 key down X
776 key up X
# Two steps left into the bottom row, then along it through the half-open
# door, up the two steps and across the pad room into the device bay.
800 key down Z
815 key up Z
850 key down W
928 key up W
940 capture walk-bay.png
# Space in the reactor's room: the dialog offers it; Esc leaves it fitted.
950 key down Space
951 key up Space
990 capture walk-dialog.png
1000 key down Esc
1001 key up Esc
1040 capture walk-bay-again.png
1050 quit
)";
}

const char* hall_terminals_script() {
    return R"(# The walk through the hall, from the start facing the wall ahead.
# Ahead to the wall in front of the start: the cockpit's terminal.
60 key down W
100 key up W
104 key down Space
105 key up Space
169 capture hall-cockpit.png
169 key down Esc
170 key up Esc
# A step back, a step left, ahead to the wall: the automap's terminal.
234 key down X
240 key up X
244 key down Z
248 key up Z
252 key down W
282 key up W
286 key down Space
287 key up Space
351 capture hall-automap.png
351 key down Esc
352 key up Esc
# Again, with a longer step back (the hero stands pressed against the
# automap's terminal, and a short one leaves him at the star map's edge,
# where walking on slides him past it): the star map's terminal.
416 key down X
426 key up X
430 key down Z
434 key up Z
434 key down W
464 key up W
468 key down Space
469 key up Space
533 capture hall-star-map.png
533 key down Esc
534 key up Esc
# A step back, a step right (the automap's row), a half turn and across the
# hall to its left wall: the bridge's terminal.
598 key down X
604 key up X
608 key down C
618 key up C
622 key down Left
688 key up Left
692 key down W
752 key up W
756 key down Space
757 key up Space
821 capture hall-bridge.png
821 key down Esc
822 key up Esc
# A step back, a quarter turn left, a step left, ahead to the hall's bottom
# wall: the pod's terminal.
886 key down X
892 key up X
896 key down Left
929 key up Left
933 key down Z
941 key up Z
945 key down W
1005 key up W
1009 key down Space
1010 key up Space
1074 capture hall-pod.png
1074 key down Esc
1075 key up Esc
# A step back, a step left, ahead: the teleport's terminal.
1139 key down X
1145 key up X
1149 key down Z
1157 key up Z
1161 key down W
1191 key up W
1195 key down Space
1196 key up Space
1260 capture hall-teleport.png
1260 key down Esc
1261 key up Esc
1325 quit
)";
}

}  // namespace testdata
