/*
 * Draws the ship screens' test art with Canvas in palette indexes and packs it: the cockpit and
 * scanner backgrounds as raw 640 x 480 bytes, bif banks of ship pictures and panel images, an
 * offset bank of rotating ship sprites and one of space effects. The helpers in the anonymous
 * namespace compose each image from fills, discs, lines and triangles, with -1 as the pixel left
 * unpainted: pasting skips it and the raw screens turn it into 0. A colour is a hue constant plus
 * a shade from 0 to 15. The script functions return headless input in absolute ticks; those that
 * start on the bridge prepend BRIDGE_TERMINAL_WALK, so their own lines must start after its last
 * tick, 181.
 */
#include "ship_screens.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "canvas.h"
#include "device_screens.h"
#include "images.h"

namespace testdata {
namespace {

// Palette hues by their high nibble (the demo palette's ramps).
constexpr int kWhite = 0x10, kPale = 0x20, kRed = 0x30, kGreen = 0x40, kBlue = 0x50, kOrange = 0x60, kPurple = 0x70,
              kCyan = 0x80, kPink = 0x90, kBrown = 0xA0, kLime = 0xB0, kSlate = 0xC0, kYellow = 0xD0, kDarkRed = 0xE0,
              kTeal = 0xF0;
constexpr double kPi = 3.14159265358979323846;

// A raised button: bright rim above and left, dark below and right.
void button(Canvas& c, int x, int y, int w, int h, int hue) {
    // The face is hue + 5. The dark rims (hue + 2) are filled after the bright ones (hue + 11), so
    // they win the top-right and bottom-left corners where the two meet.
    c.fill(x, y, w, h, hue + 5);
    c.fill(x, y, w, 2, hue + 11);
    c.fill(x, y, 2, h, hue + 11);
    c.fill(x, y + h - 2, w, 2, hue + 2);
    c.fill(x + w - 2, y, 2, h, hue + 2);
}
// n is the longer axis span plus one, and i runs from 0 to n inclusive, so each step moves at most
// one pixel and both ends are set. A zero-length line gives n = 1 and sets its one point twice.
void line(Canvas& c, double x0, double y0, double x1, double y1, int colour) {
    int n = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i)
        c.set(static_cast<int>(std::lround(x0 + (x1 - x0) * i / n)),
              static_cast<int>(std::lround(y0 + (y1 - y0) * i / n)), colour);
}
// A filled triangle.
void triangle(Canvas& c, double ax, double ay, double bx, double by, double cx, double cy, int colour) {
    // The sign of this cross product tells on which side of the edge from p to q the point lies.
    auto edge = [](double px, double py, double qx, double qy, double x, double y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    // Every pixel of the canvas is tested, so each triangle costs width x height edge checks,
    // however small it is.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            double e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y), e2 = edge(cx, cy, ax, ay, x, y);
            // Inside means all three signs agree in either direction, so either vertex winding
            // fills. Points exactly on an edge count as inside.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) c.set(x, y, colour);
        }
}

// A small mark that tells images of a kind apart: bars counting n.
void count_marks(Canvas& c, int n, int x, int y, int colour) {
    // Draws n % 6 bars, each 2 x 2 and 3 pixels apart, so n = 6 draws none. Callers pass 1 to 4.
    for (int k = 0; k < n % 6; ++k) c.fill(x + 3 * k, y, 2, 2, colour);
}

// The device's own symbol, in a hue by slot.
int slot_hue(int slot) {
    // Indexed directly, so slot must be 0-17. Some hues repeat, for example kRed for slots 8 and
    // 14.
    static const int hues[18] = {kPurple,  kCyan,  kTeal,  kOrange, kLime,   kBlue, kPink, kBrown,  kRed,
                                 kDarkRed, kWhite, kGreen, kSlate,  kYellow, kRed,  kCyan, kOrange, kPurple};
    return hues[slot];
}

void device_symbol(Canvas& c, int slot, double cx, double cy, double r, int brightness) {
    int hue = slot_hue(slot);
    int col = hue + brightness;
    // The shape is picked by slot % 6: ring, upward triangle, plus, full disc, right-pointing
    // triangle, square. The bars drawn below the shape tell the three slots that share a shape
    // apart. For example, slot 7 is an upward triangle in kBrown with 7 / 6 + 1 = 2 bars.
    switch (slot % 6) {
    // Only pixels whose disc value is above 0.6 are painted; the rest return -1 and stay
    // unpainted, which leaves a ring.
    case 0: c.disc(cx, cy, r, [&](double d) { return d > 0.6 ? col : -1; }); break;
    case 1: triangle(c, cx, cy - r, cx + r, cy + r, cx - r, cy + r, col); break;
    case 2:
        c.fill(static_cast<int>(cx - r), static_cast<int>(cy - r / 3), static_cast<int>(2 * r),
               static_cast<int>(2 * r / 3), col);
        c.fill(static_cast<int>(cx - r / 3), static_cast<int>(cy - r), static_cast<int>(2 * r / 3),
               static_cast<int>(2 * r), col);
        break;
    case 3: c.disc(cx, cy, r, [&](double) { return col; }); break;
    case 4: triangle(c, cx - r, cy - r, cx + r, cy, cx - r, cy + r, col); break;
    default:
        c.fill(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(2 * r), static_cast<int>(2 * r),
               col);
        break;
    }
    // The bars sit one pixel below the shape's bounding square, in the hue's brightest shade (hue
    // + 15).
    count_marks(c, slot / 6 + 1, static_cast<int>(cx - r), static_cast<int>(cy + r + 1), hue + 15);
}

// The 40 x 40 device icon: a filled background in colour 2 with a frame and the symbol at shade 9.
// For slot 0 that is 0x70 + 9 = 0x79.
Picture plain_icon(int slot) {
    Canvas c(40, 40, -1);
    c.fill(0, 0, 40, 40, 2);
    c.frame(0, 0, 40, 40, slot_hue(slot) + 6);
    device_symbol(c, slot, 19.5, 18, 10, 9);
    return c.picture();
}

// A 24 x 24 version with the symbol at full shade 15, used for the active icons at panel indexes
// 20-37.
Picture active_icon(int slot) {
    Canvas c(24, 24, -1);
    c.fill(0, 0, 24, 24, 1);
    device_symbol(c, slot, 11.5, 10.5, 8, 15);
    return c.picture();
}

// A diagonal of 2 x 2 blocks from (2, 2) to (22, 22). With `cross`, a second diagonal starts at
// (21, 2) and runs to the bottom left.
Picture small_icon(int colour, bool cross) {
    Canvas c(24, 24, -1);
    c.fill(0, 0, 24, 24, 1);
    for (int i = 2; i < 22; ++i) {
        c.fill(i, i, 2, 2, colour);
        if (cross) c.fill(23 - i, i, 2, 2, colour);
    }
    return c.picture();
}

// A 26 x 26 raised button. With `close` it carries an X of single pixels in colour 15; otherwise
// it carries a right-pointing triangle.
Picture button_image(int hue, bool close) {
    Canvas c(26, 26, -1);
    button(c, 0, 0, 26, 26, hue);
    if (close) {
        for (int i = 7; i < 19; ++i) {
            c.set(i, i, 15);
            c.set(25 - i, i, 15);
        }
    } else {
        triangle(c, 9, 6, 19, 13, 9, 20, 15);
    }
    return c.picture();
}

Picture lamp(int hue) {
    Canvas c(52, 22, -1);
    button(c, 0, 0, 52, 22, kSlate);
    // The shade falls from 15 by 9 for each unit of d and is clamped to 5-15, so the lamp's middle
    // is brightest.
    c.disc(25.5, 10.5, 8, [&](double d) { return hue + std::clamp(15 - static_cast<int>(9 * d), 5, 15); });
    return c.picture();
}

Picture type_picture(int type, int w, int h) {
    Canvas c(w, h, -1);
    int hue = type >= 12 ? (type == 12 ? kDarkRed : kWhite) : (type < 4 ? kBlue : type < 8 ? kRed : kOrange);
    double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) / 2.0 - 1;
    if ((type & 3) == 3 && type < 12) c.disc(cx, cy, r, [&](double d) { return d > 0.5 ? hue + 10 : hue + 5; });
    else triangle(c, cx + r * 1.4, cy, cx - r * 1.2, cy - r, cx - r * 1.2, cy + r, hue + 10);
    count_marks(c, (type & 3) + 1, 1, h - 2, 15);
    return c.picture();
}

// A 6 x 6 yellow dot. Panel indexes 68-83 pass brightness 15 down to 0.
Picture light(int brightness) {
    Canvas c(6, 6, -1);
    c.disc(2.5, 2.5, 3, [&](double) { return kYellow + brightness; });
    return c.picture();
}

// Two nested frames, the inner one three shades darker than `hue`, on a background of colour 1.
Picture frame_image(int hue) {
    Canvas c(40, 40, -1);
    c.fill(0, 0, 40, 40, 1);
    c.frame(0, 0, 40, 40, hue);
    c.frame(1, 1, 38, 38, hue - 3);
    return c.picture();
}

Picture charging_overlay() {
    Canvas c(40, 40, -1);
    // Dots every 4 pixels. Each second dot row is shifted by 2: row y = 6 has (6 / 4) % 2 * 2 = 2,
    // so its dots start at x = 4. This gives a checkerboard that leaves most of the icon below
    // visible.
    for (int y = 2; y < 38; y += 4)
        for (int x = 2 + (y / 4) % 2 * 2; x < 38; x += 4) c.set(x, y, kCyan + 12);
    return c.picture();
}

// Frame k of 8 puts one red dot at k x 45 degrees on a radius of 12. Because x uses sin and y uses
// -cos, k = 0 is at the top and the dot moves clockwise on screen; k = 2 is at (27.5, 15.5).
Picture disabled_animation(int k) {
    Canvas c(32, 32, -1);
    double a = k * kPi / 4;
    c.disc(15.5 + 12 * std::sin(a), 15.5 - 12 * std::cos(a), 2.5, [](double) { return kRed + 15; });
    return c.picture();
}

// An 88 x 44 framed picture of the device with a larger symbol (radius 15) at shade 12. Panel
// indexes 93-102 use it for slots 0-9.
Picture device_picture(int slot) {
    Canvas c(88, 44, -1);
    c.fill(0, 0, 88, 44, 1);
    c.frame(0, 0, 88, 44, slot_hue(slot) + 8);
    device_symbol(c, slot, 43.5, 20, 15, 12);
    return c.picture();
}

// The remote panel's middle while an attack runs: a frame around the
// contest's bars.
Picture attack_frame(int hue) {
    // The inside is filled with 0 rather than left at -1, so it covers what lies beneath it.
    Canvas c(92, 48, -1);
    c.frame(0, 0, 92, 48, hue + 10);
    c.frame(2, 2, 88, 44, hue + 5);
    c.fill(3, 3, 86, 42, 0);
    return c.picture();
}

// The contest's result: a tick for a win, a cross for a loss.
Picture result_picture(bool won) {
    // The canvas starts at 0, so the whole 92 x 48 picture is opaque. Each stroke is drawn five
    // times, offset by -2 to 2 pixels, to make it five pixels thick.
    Canvas c(92, 48, 0);
    c.frame(0, 0, 92, 48, won ? kGreen + 12 : kRed + 12);
    for (int t = -2; t <= 2; ++t) {
        if (won) {
            line(c, 30, 24 + t, 42, 36 + t, kGreen + 14);
            line(c, 42, 36 + t, 64, 10 + t, kGreen + 14);
        } else {
            line(c, 32 + t, 10, 60 + t, 38, kRed + 14);
            line(c, 60 + t, 10, 32 + t, 38, kRed + 14);
        }
    }
    return c.picture();
}

Picture range_frame() {
    Canvas c(143, 71, 0);
    c.frame(0, 0, 143, 71, kSlate + 8);
    // Ticks every 24 pixels from x = 12 along the bottom: 12, 36, 60, 84, 108 and 132, six in all.
    for (int x = 12; x < 143; x += 24) c.fill(x, 64, 1, 6, kSlate + 5);
    return c.picture();
}

// The four parts of the Nova bomb, each shaped for its place on the panel:
// the core, the long tail, the cap, the fins; the joint of parts 3 and 0.
Picture nova_part(int part) {
    // `part` indexes the size table, so it must be 0-3. Part 3 is drawn by the default branch.
    static const int sizes[4][2] = {{20, 18}, {48, 20}, {24, 22}, {20, 24}};
    Canvas c(sizes[part][0], sizes[part][1], -1);
    int w = c.width, h = c.height;
    switch (part) {
    case 0:
        c.disc((w - 1) / 2.0, (h - 1) / 2.0, 8.5, [](double d) { return kOrange + 15 - static_cast<int>(8 * d); });
        break;
    case 1:
        triangle(c, 0, 2, w - 1, h / 2.0, 0, h - 3, kSlate + 10);
        c.fill(0, h / 2 - 1, 12, 3, kOrange + 14);
        break;
    case 2: triangle(c, w - 1, 0, w - 1, h - 1, 0, h / 2.0, kRed + 11); break;
    default:
        c.fill(4, 0, w - 8, h, kSlate + 8);
        c.fill(0, h - 6, w, 6, kSlate + 12);
        break;
    }
    return c.picture();
}

Picture nova_joint() {
    Canvas c(20, 10, -1);
    c.fill(0, 0, 20, 10, kSlate + 6);
    c.fill(2, 3, 16, 4, kOrange + 13);
    return c.picture();
}

// The launch lamp: dark red outside the launch area, bright green inside.
Picture nova_lamp(bool in_range) {
    Canvas c(24, 12, -1);
    c.fill(0, 0, 24, 12, kSlate + 3);
    c.disc(11.5, 5.5, 4.5, [&](double d) { return (in_range ? kGreen : kDarkRed) + 15 - static_cast<int>(8 * d); });
    return c.picture();
}

// The mode menu over the whole panel: four mode buttons in hue 2 (the chosen
// one turns to hue 5), and on the right the launch (top) and close (bottom).
Picture nova_menu() {
    Canvas c(140, 37, -1);
    c.fill(0, 0, 140, 37, kSlate + 2);
    c.frame(0, 0, 140, 37, kSlate + 9);
    // The four mode buttons' top-left corners in a 2 x 2 grid. Mode k is marked with k + 1 small
    // bars.
    static const int places[4][2] = {{16, 9}, {45, 9}, {16, 24}, {45, 24}};
    for (int mode = 0; mode < 4; ++mode) {
        auto [x, y] = places[mode];
        c.fill(x, y, 26, 13, kPale + 4);
        c.frame(x, y, 26, 13, kPale + 9);
        for (int k = 0; k <= mode; ++k) c.fill(x + 5 + 5 * k, y + 4, 3, 5, kPale + 12);
    }
    button(c, 76, 3, 60, 17, kRed);
    triangle(c, 98, 6, 114, 11.5, 98, 17, kRed + 15);
    button(c, 76, 21, 60, 14, kSlate);
    // Eight single pixels on each diagonal make the close button's X, from (102, 24) to (109, 31)
    // and back.
    for (int i = 0; i < 8; ++i) {
        c.set(102 + i, 24 + i, 15);
        c.set(109 - i, 24 + i, 15);
    }
    return c.picture();
}

// A Stasis unit: a cyan crystal, each a little different.
Picture stasis_icon(int i) {
    Canvas c(14, 14, -1);
    // The two halves differ in shade by i % 3, so the look repeats every three icons: 0 and 3 are
    // alike.
    triangle(c, 6.5, 0, 13, 6.5, 6.5, 13, kCyan + 9 + i % 3);
    triangle(c, 6.5, 0, 0, 6.5, 6.5, 13, kCyan + 13 - i % 3);
    return c.picture();
}

// A gate's marker, 48 x 36 around the gate: a ring of eight lights. Images
// 121-124 turn it while the gate is idle, 125-131 open it.
Picture gate_marker(int k) {
    // For k = 0-3 (idle), lit = k and the lights with i % 4 == lit are bright. These are the two
    // opposite lights i and i + 4, so the bright pair turns by 45 degrees per image. For k = 4-10
    // (opening), lit = 0-6. The ring then widens from radius 10 to 22, all eight lights brighten
    // together, and a centre disc of radius 1 + lit grows. For example, k = 6 gives lit 2, radius
    // 14 and a centre disc of radius 3.
    Canvas c(48, 36, -1);
    bool opening = k >= 4;
    int lit = opening ? k - 4 : k;
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        double r = opening ? 10 + 2 * lit : 12;
        int colour = opening ? kLime + 9 + std::min(6, lit) : (i % 4 == lit ? kCyan + 14 : kCyan + 6);
        // The vertical offset is scaled by 0.7, so the ring is an ellipse that fits the 36-pixel
        // height. At radius 22 the lights reach y = 17.5 +/- 15.4.
        c.disc(23.5 + r * std::sin(a), 17.5 - 0.7 * r * std::cos(a), 2, [&](double) { return colour; });
    }
    if (opening) c.disc(23.5, 17.5, 1.0 + lit, [](double d) { return kLime + 15 - static_cast<int>(6 * d); });
    return c.picture();
}

Picture plain(int w, int h, int colour) {
    Canvas c(w, h, -1);
    c.fill(0, 0, w, h, colour);
    return c.picture();
}

}  // namespace

std::vector<uint8_t> cockpit_screen_pixels() {
    // The background colour is 3. A sparse speckle of colour 4 falls where (3x + 7y) % 29 == 0.
    Canvas c(640, 480, 3);
    // Brushed panels with a rim.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x * 3 + y * 7) % 29 == 0) c.set(x, y, 4);
    c.fill(0, 0, 640, 2, 9);
    // The space view and its status line, sunk into the panel.
    c.fill(14, 10, 436, 336, 8);
    c.fill(16, 12, 432, 332, 0);
    // The hero's running devices under the view and the target's above it.
    c.fill(14, 350, 424, 43, 1);
    // Right column: hull readout, the share sliders with their percentages,
    // the throttle lever.
    c.fill(562, 25, 52, 23, 1);
    c.fill(476, 27, 80, 18, kTeal + 4);
    for (int i = 0; i < 3; ++i) {
        static const int hues[3] = {kYellow, kPale, kGreen};
        c.fill(486, 79 + 18 * i, 30, 13, hues[i] + 6);
        c.fill(518, 80 + 18 * i, 64, 10, 1);
        c.fill(583, 81 + 18 * i, 30, 9, 1);
    }
    c.fill(462, 77, 20, 54, 1);
    c.fill(464, 79, 16, 50, 0);
    // Weapon selector and its label.
    c.fill(470, 140, 148, 46, 1);
    // Auto-fire on and off, the charge bar in hue 4 and the fire button.
    button(c, 474, 191, 42, 26, kGreen);
    c.fill(488, 210, 15, 5, kRed + 2);
    button(c, 572, 191, 44, 26, kRed);
    c.fill(581, 210, 23, 5, kRed + 2);
    c.fill(479, 198, 39, 9, kGreen + 3);
    c.fill(569, 198, 39, 9, kGreen + 3);
    c.fill(516, 187, 56, 30, 1);
    // Throttle slider and speed.
    c.fill(456, 224, 48, 16, kGreen + 6);
    c.fill(506, 226, 80, 11, 1);
    c.fill(588, 226, 32, 11, 1);
    // Approach and evasive buttons: hue D0 in the frame, hue 2 in the field.
    for (int y : {249, 272}) {
        c.fill(473, y, 141, 15, kYellow + 3);
        c.fill(502, y == 249 ? 252 : 272, 83, y == 249 ? 10 : 15, kPale + 3);
    }
    // The target's name, the range diagram, its stats.
    c.fill(470, 296, 149, 16, 1);
    c.fill(472, 318, 143, 71, 0);
    c.fill(526, 397, 90, 65, 1);
    // Bridge and scanner buttons, the device panel.
    button(c, 24, 404, 56, 60, kBlue);
    triangle(c, 38, 446, 52, 414, 66, 446, kBlue + 14);
    button(c, 88, 404, 56, 60, kGreen);
    c.disc(115.5, 433.5, 14, [](double d) { return d > 0.7 ? kGreen + 14 : -1; });
    c.fill(158, 406, 276, 56, 8);
    c.fill(160, 408, 272, 52, 0);
    std::vector<uint8_t> out;
    // A pixel still at -1 becomes 0. The bytes are palette indexes in the canvas's row-major
    // order, the layout the paste in ship_picture_bank reads with y * width + x.
    for (int p : c.pixels) out.push_back(static_cast<uint8_t>(std::max(p, 0)));
    return out;
}

std::vector<uint8_t> scanner_screen_pixels() {
    Canvas c(640, 480, 3);
    // The same kind of speckle as the cockpit's, on a different lattice ((5x + 3y) % 31), so the
    // two screens differ even where their panels overlap.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x * 5 + y * 3) % 31 == 0) c.set(x, y, 4);
    c.fill(0, 0, 640, 2, kGreen + 9);
    // The device rows: slots 0-9 down the left, 10-13 and 14-17 on the right,
    // each an icon's place and a text field.
    c.fill(30, 34, 156, 324, 1);
    c.fill(458, 66, 148, 132, 1);
    c.fill(458, 226, 148, 132, 1);
    // Slot rows are 32 pixels apart. Slot i's icon frame starts at y = 39 + 32i, so the tenth row
    // (slot 9) starts at y 327.
    for (int i = 0; i < 10; ++i) c.frame(35, 39 + 32 * i, 34, 30, kGreen + 4);
    for (int i = 0; i < 4; ++i) {
        c.frame(459, 71 + 32 * i, 34, 30, kGreen + 4);
        c.frame(459, 231 + 32 * i, 34, 30, kGreen + 4);
    }
    // The target's picture, its name below it, the minimap.
    c.fill(198, 22, 244, 140, kGreen + 6);
    c.fill(200, 24, 240, 136, 0);
    c.fill(202, 180, 236, 26, 1);
    c.fill(202, 226, 236, 140, kGreen + 6);
    c.fill(204, 228, 233, 136, 0);
    // The arrows to the previous and the next object.
    button(c, 208, 340, 52, 20, kGreen);
    triangle(c, 222, 350, 244, 343, 244, 357, kGreen + 14);
    button(c, 381, 340, 51, 20, kGreen);
    triangle(c, 417, 350, 395, 343, 395, 357, kGreen + 14);
    // The exit for the cockpit, and beside the minimap the bridge's, which
    // the scanner moves into place when it is opened from the bridge.
    button(c, 24, 400, 56, 60, kBlue);
    triangle(c, 38, 442, 52, 410, 66, 442, kBlue + 14);
    button(c, 212, 236, 56, 60, kOrange);
    c.disc(239.5, 265.5, 14, [](double d) { return d > 0.6 ? kOrange + 14 : -1; });
    // The remote panels and the hero's own ship.
    c.fill(98, 402, 208, 56, kGreen + 6);
    c.fill(100, 404, 204, 52, 0);
    c.fill(334, 402, 208, 56, kCyan + 6);
    c.fill(336, 404, 204, 52, 0);
    button(c, 560, 400, 56, 60, kSlate);
    triangle(c, 600, 430, 572, 414, 572, 446, kWhite + 12);
    std::vector<uint8_t> out;
    for (int p : c.pixels) out.push_back(static_cast<uint8_t>(std::max(p, 0)));
    return out;
}

std::vector<uint8_t> ship_picture_bank() {
    std::vector<Picture> pictures;
    for (int type = 0; type < 16; ++type) {
        Canvas c(240, 136, 0);
        // Sixty stars are placed by stepping modulo the canvas size, with offsets taken from the
        // type, so each type's starfield differs. Their shades, 6 + k % 8, cycle through eight
        // values.
        for (int k = 0; k < 60; ++k) c.set((k * 97 + type * 13) % 240, (k * 53 + type * 7) % 136, kWhite + 6 + k % 8);
        // The 200 x 110 ship is centred: (240 - 200) / 2 = 20 and (136 - 110) / 2 = 13 are the
        // offsets of the paste below.
        Picture ship = type_picture(type, 200, 110);
        for (int y = 0; y < ship.height; ++y)
            for (int x = 0; x < ship.width; ++x)
                if (int p = ship.pixels[static_cast<size_t>(y * ship.width + x)]; p >= 0) c.set(20 + x, 13 + y, p);
        pictures.push_back(c.picture());
    }
    return bif_bank(pictures);
}

std::vector<uint8_t> ship_panel_bank() {
    std::vector<Picture> images;
    for (int n = 0; n < SHIP_PANEL_IMAGES; ++n) {
        // The images by index are: 0-17 plain icons, 18-19 small icons, 20-37 active icons, 38-39
        // buttons, 40-48 small parts, 48-63 type pictures, 64-84 frames and lights, 85-92 the
        // disabled animation, 93-106 device pictures and contest pictures, 107-114 the Nova bomb,
        // 115-120 Stasis units, 121-131 gate markers, 132-147 small type pictures, and 148 the
        // range frame. Above 148 the images come from ship_bank_device_image.
        if (n < 18) {
            images.push_back(plain_icon(n));
        } else if (n == 18 || n == 19) {
            // Index 18 is red with the cross; index 19 is orange with a single diagonal.
            images.push_back(small_icon(n == 18 ? kRed + 13 : kOrange + 13, n == 18));
        } else if (n < 38) {
            images.push_back(active_icon(n - 20));
        } else if (n == 38 || n == 39) {
            images.push_back(button_image(n == 38 ? kRed : kGreen, n == 38));
        } else if (n == 40 || n == 41) {
            images.push_back(plain(10, 10, n == 40 ? kOrange + 12 : kCyan + 12));
        } else if (n == 43) {
            Canvas c(216, 16, -1);
            c.frame(0, 0, 216, 16, kSlate + 6);
            images.push_back(c.picture());
        } else if (n == 44) {
            images.push_back(charging_overlay());
        } else if (n >= 45 && n <= 47) {
            static const int hues[3] = {kGreen, kYellow, kRed};
            images.push_back(lamp(hues[n - 45]));
        } else if (n >= 48 && n < 64) {
            images.push_back(type_picture(n - 48, 48, 28));
        } else if (n == 64 || n == 65) {
            Canvas c(48, 8, -1);
            c.fill(0, n == 64 ? 6 : 0, 48, 2, kSlate + 9);
            c.fill(0, 0, 2, 8, kSlate + 9);
            images.push_back(c.picture());
        } else if (n == 66 || n == 67) {
            images.push_back(frame_image(n == 66 ? kSlate + 8 : kYellow + 12));
        } else if (n >= 68 && n < 84) {
            // Index 68 gets brightness 15 and index 83 gets 0.
            images.push_back(light(15 - (n - 68)));
        } else if (n == 42) {
            images.push_back(plain(24, 3, kSlate + 2));
        } else if (n == 84) {
            Canvas c(32, 32, -1);
            c.frame(0, 0, 32, 32, kRed + 8);
            images.push_back(c.picture());
        } else if (n == 103 || n == 104) {
            images.push_back(attack_frame(n == 103 ? kGreen : kCyan));
        } else if (n == 105 || n == 106) {
            // Index 106 is the win (the tick) and 105 is the loss (the cross).
            images.push_back(result_picture(n == 106));
        } else if (n >= 85 && n < 93) {
            images.push_back(disabled_animation(n - 85));
        } else if (n >= 93 && n < 107) {
            images.push_back(device_picture(n - 93));
        } else if (n >= 107 && n < 111) {
            images.push_back(nova_part(n - 107));
        } else if (n == 111) {
            images.push_back(nova_joint());
        } else if (n == 112 || n == 113) {
            images.push_back(nova_lamp(n == 113));
        } else if (n == 114) {
            images.push_back(nova_menu());
        } else if (n >= 115 && n < 121) {
            images.push_back(stasis_icon(n - 115));
        } else if (n >= 121 && n < 132) {
            images.push_back(gate_marker(n - 121));
        } else if (n >= 132 && n < 148) {
            images.push_back(type_picture(n - 132, 24, 12));
        } else if (n == 148) {
            images.push_back(range_frame());
        } else if (n > 148) {
            // The bank index itself is passed on, not an offset from 149.
            images.push_back(ship_bank_device_image(n));
        } else {
            images.push_back(plain(24, 24, kSlate + 4));
        }
    }
    return bif_bank(images);
}

std::vector<uint8_t> ship_sprite_bank() {
    std::vector<Bytes> entries;
    for (int type = 0; type < 16; ++type) {
        // Type 12 is 48 pixels, 15 is 12 and 14 is 8. The disc types 3, 7 and 11 are 40. The
        // others are 24 + 4 x (type & 3), so type 5 and type 13 are both 28.
        int size = type == 12 ? 48 : type == 15 ? 12 : type == 14 ? 8 : (type & 3) == 3 ? 40 : 24 + 4 * (type & 3);
        int hue = type == 12   ? kDarkRed
                  : type == 13 ? kWhite
                  : type >= 14 ? kPale
                  : type < 4   ? kBlue
                  : type < 8   ? kRed
                               : kOrange;
        std::vector<Picture> frames;
        // Sixty-four headings, each 2pi / 64 apart. Frame 16 has a = pi / 2, nx = 1 and ny = 0, so
        // its nose points right.
        for (int f = 0; f < 64; ++f) {
            Canvas c(size, size, -1);
            double cx = (size - 1) / 2.0, cy = (size - 1) / 2.0, r = size / 2.0 - 1;
            // Heading 0 looks along +z, away from the viewer (up on the
            // screen); headings grow toward +x (to the right).
            double a = f * 2 * kPi / 64;
            double nx = std::sin(a), ny = -std::cos(a);
            // Only types 3, 7 and 11 are discs: type 15 also has low bits 3 but fails type < 12. A
            // disc ship shows its heading as a bright line from the centre to the rim.
            if ((type & 3) == 3 && type < 12) {
                c.disc(cx, cy, r, [&](double d) { return d > 0.55 ? hue + 9 : hue + 4; });
                line(c, cx, cy, cx + nx * r, cy + ny * r, hue + 15);
            } else {
                // (px, py) is the heading turned a quarter turn, so the two back corners sit 0.8 r
                // behind the centre and 0.8 r to either side. The bright dot halfway to the tip
                // marks the nose.
                double px = -ny, py = nx;
                triangle(c, cx + nx * r, cy + ny * r, cx - nx * r * 0.8 + px * r * 0.8,
                         cy - ny * r * 0.8 + py * r * 0.8, cx - nx * r * 0.8 - px * r * 0.8,
                         cy - ny * r * 0.8 - py * r * 0.8, hue + 8);
                c.disc(cx + nx * r * 0.5, cy + ny * r * 0.5, std::max(1.0, r / 5), [&](double) { return hue + 15; });
            }
            frames.push_back(c.picture());
        }
        // Every one of the 64 frames of a sprite has the same size, taken from the type, and the
        // sixteen sprites go into the offset bank in type order.
        entries.push_back(lif_sprite(size, size, frames));
    }
    return offset_bank(entries);
}

std::vector<uint8_t> space_effect_bank() {
    std::vector<Picture> dying, drain;
    // The explosion sprite's radius grows from 2 to 11.5, which still fits the 24-pixel canvas.
    // The k / 3 term darkens later frames, and the clamp keeps the shade at 2-15.
    for (int k = 0; k < 20; ++k) {
        Canvas c(24, 24, -1);
        double r = 2 + k * 0.5;
        c.disc(11.5, 11.5, r,
               [&](double d) { return kOrange + std::clamp(15 - static_cast<int>(8 * d) - k / 3, 2, 15); });
        dying.push_back(c.picture());
    }
    for (int k = 0; k < 20; ++k) {
        Canvas c(40, 40, -1);
        // In the drain sprite, twelve dots move in from radius 18 to 2.8 at k = 19 and turn by 0.2
        // radians per frame.
        double r = 18 - k * 0.8;
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6 + k * 0.2;
            c.disc(19.5 + r * std::cos(a), 19.5 + r * std::sin(a), 1.5, [](double) { return kLime + 14; });
        }
        drain.push_back(c.picture());
    }
    return offset_bank({lif_sprite(24, 24, dying), lif_sprite(40, 40, drain)});
}

// The walk from the start to the bridge's terminal, which the scripts that
// begin on the bridge share.
const std::string BRIDGE_TERMINAL_WALK = R"(# Across the hall from the automap's terminal: the bridge's. Strafe left,
# step back, turn round and use it.
60 key down Z
71 key up Z
80 key down X
87 key up X
100 key down Left
166 key up Left
180 key down Space
181 key up Space
)";

// Appends the engage lines to the bridge walk. Their first tick, 260, follows the walk's last,
// 181, because every line's tick is absolute and the ticks must keep rising.
std::string engage_script() {
    return BRIDGE_TERMINAL_WALK + R"(260 capture fight-bridge.png
# A course at the imperial scout (the blue ship right of the centre) at
# time factor 16: the scout comes to meet the hero's ship.
270 pointer-at 488 174
272 button left down
273 button left up
290 pointer-at 600 415
292 button left down
293 button left up
380 capture fight-near.png
# Engage: the cockpit, with the ships within reach.
400 key down C
401 key up C
)";
}

// Continues engage_script from tick 430, after its last event at 401, and ends with quit.
std::string cockpit_fight_script() {
    return engage_script() + R"(430 capture cockpit-open.png
# The device panel: the shield's status under the pointer, then its page:
# an enemy's disabler has switched it off (the ring of lamps); a click
# closes the page.
440 pointer-at 204 420
450 capture cockpit-status.png
452 button left down
453 button left up
460 capture cockpit-device.png
470 pointer-at 300 445
472 button left down
473 button left up
480 capture cockpit-closed.png
# Click the scout: fly at it. Fire by hand; auto-fire keeps firing.
510 pointer-at 118 150
512 button left down
513 button left up
520 pointer-at 544 200
522 button left down
523 button left up
530 capture cockpit-target.png
# Throttle: drag the slider from the left to the right.
540 pointer-at 512 231
542 button left down
545 pointer-at 540 231
548 pointer-at 570 231
551 pointer-at 600 231
554 button left up
# Approach the target.
560 pointer-at 544 254
562 button left down
563 button left up
620 capture cockpit-fight.png
# Turn the view with A, and a screenshot.
630 key down A
680 key up A
690 key down F2
691 key up F2
700 capture cockpit-turned.png
# A course clicked into the plane, then evasive.
710 pointer-at 230 250
712 button left down
713 button left up
720 pointer-at 544 279
722 button left down
723 button left up
800 capture cockpit-later.png
# Esc: back at the terminal.
820 key down Esc
821 key up Esc
860 capture cockpit-back.png
870 quit
)";
}

// Shares the walk to the bridge terminal, then sets a course and time factor and switches between
// the cockpit and the bridge.
std::string bridge_tour_script() {
    return BRIDGE_TERMINAL_WALK + R"(260 capture bridge-open.png
# A course to the upper right, where the gate of the first link lies.
270 pointer-at 420 110
272 button left down
273 button left up
# Time factor 16: sixteen steps a frame.
290 pointer-at 600 415
292 button left down
293 button left up
330 capture bridge-course.png
# Engage: the cockpit; P hands back to the bridge.
340 key down C
341 key up C
390 capture bridge-engaged.png
400 key down P
401 key up P
460 capture bridge-again.png
# Esc: back at the terminal.
480 key down Esc
481 key up Esc
530 capture bridge-back.png
540 quit
)";
}

// Starts at the combat terminal right ahead, not on the bridge, so it has no prepended walk and
// its first event is at tick 110.
const char* scanner_script() {
    return R"(# Walk to the combat terminal ahead of the start and use it.
110 key down W
150 key up W
160 key down Space
161 key up Space
# S opens the scanner on the cockpit's target.
200 key down S
201 key up S
230 capture scanner-open.png
# The next ship with Right, the one before with the arrow under the minimap.
240 key down Right
241 key up Right
270 capture scanner-next.png
280 pointer-at 232 350
282 button left down
283 button left up
310 capture scanner-previous.png
# The hero's own ship, in full.
320 pointer-at 586 430
322 button left down
323 button left up
350 capture scanner-own.png
# Left from the hero's own ship wraps to the last object (the starbase),
# once more to the ship before it; then back to the cockpit with Esc.
360 key down Left
361 key up Left
390 capture scanner-last.png
400 key down Left
401 key up Left
430 capture scanner-before-last.png
440 key down Esc
441 key up Esc
470 capture scanner-cockpit.png
480 key down Esc
481 key up Esc
510 capture scanner-back.png
520 quit
)";
}

// After the course is set at 293, nothing happens until tick 2480. That gap is the time the ships
// need to reach the hero's ship and board it before the first capture.
std::string boarding_script() {
    return BRIDGE_TERMINAL_WALK + R"(# A course toward the ships on the left, time factor 16.
270 pointer-at 144 196
272 button left down
273 button left up
290 pointer-at 600 415
292 button left down
293 button left up
# In reach their beams break the hull; then they board.
2480 capture board-bridge.png
# The scanner from the bridge, on the hero's own ship.
2500 key down S
2501 key up S
2540 capture board-scanner.png
2550 pointer-at 586 430
2552 button left down
2553 button left up
2590 capture board-scanner-own.png
# Esc: back to the bridge; Esc again: the terminal.
2600 key down Esc
2601 key up Esc
2650 capture board-bridge-again.png
2660 key down Esc
2661 key up Esc
2710 capture board-back.png
# Turn round, along the hall to the automap's terminal: the boarders' dots.
2720 key down Left
2786 key up Left
2800 key down W
2855 key up W
2870 key down Space
2871 key up Space
2950 capture board-automap.png
2960 key down Esc
2961 key up Esc
3000 quit
)";
}

// Starts by loading a save from the menu rather than walking, so its ticks begin at 60 with no
// prepended walk.
const char* remote_warfare_script() {
    return R"(# The menu (Backspace): the save of the hero's ship at home, armed, loaded.
60 key down Backspace
61 key up Backspace
90 pointer-at 280 180
92 button left down
93 button left up
120 pointer-at 450 150
122 button left down
123 button left up
140 pointer-at 500 150
142 button left down
143 button left up
210 key down Esc
211 key up Esc
# The combat terminal ahead; S opens the scanner on the hero's own ship.
260 key down W
300 key up W
310 key down Space
311 key up Space
360 key down S
361 key up S
390 capture remote-own.png
# Right twice: the scout, then the starbase, whose disabler holds a device
# of the hero's.
400 key down Right
401 key up Right
420 key down Right
421 key up Right
450 capture remote-open.png
# Panel A: choose, the starbase's disabler (row 8), start: the contest.
460 pointer-at 150 430
462 button left down
463 button left up
480 capture remote-a-choose.png
490 pointer-at 100 300
492 button left down
493 button left up
510 capture remote-a-chosen.png
520 pointer-at 290 440
522 button left down
523 button left up
560 capture remote-contest.png
760 capture remote-a-result.png
# Panel B: choose, the starbase's hull, start: 20 frames later it holds.
780 pointer-at 400 430
782 button left down
783 button left up
800 capture remote-b-choose.png
810 pointer-at 500 75
812 button left down
813 button left up
830 capture remote-b-chosen.png
840 pointer-at 525 440
842 button left down
843 button left up
860 capture remote-b-delay.png
950 capture remote-b-holding.png
# Esc: the cockpit, the holds go on; Esc: the terminal.
960 key down Esc
961 key up Esc
1000 capture remote-cockpit.png
1010 key down Esc
1011 key up Esc
1050 capture remote-back.png
1060 quit
)";
}

}  // namespace testdata
