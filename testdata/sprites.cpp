/*
 * Draws the demo's creature and object sprites as palette-index pictures on canvases whose ground
 * is -1, using only filled ellipses and rectangles. creature_sprite places the walk frames, the
 * per-view states, the attacks and an eight-step collapse of each of 20 files where its kLayouts
 * row puts them, then packs them with lif_sprite. object_sprite_bank builds keys, stasis parts,
 * nova parts, energy cells, shots and debris as separate sprites and joins them with offset_bank
 * in a fixed order.
 */
#include "sprites.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "images.h"

namespace testdata {

namespace {

constexpr double kPi = 3.14159265358979;

// Fills the pixels whose centres (x + 0.5, y + 0.5) lie inside the ellipse, scanning its bounding
// box with a one-pixel margin. A zero or negative radius draws nothing. Colour -1 puts back the
// canvas's -1 ground.
void ellipse(Canvas& c, double cx, double cy, double rx, double ry, int colour) {
    for (int y = static_cast<int>(cy - ry) - 1; y <= cy + ry + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= cx + rx + 1; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (rx > 0 && ry > 0 && dx * dx + dy * dy <= 1) c.set(x, y, colour);
        }
}
// Half-open: for example rect(c, 20, 56, 23, 61) fills columns 20 to 22 and rows 56 to 60.
void rect(Canvas& c, double x0, double y0, double x1, double y1, int colour) {
    for (int y = static_cast<int>(std::floor(y0)); y < y1; ++y)
        for (int x = static_cast<int>(std::floor(x0)); x < x1; ++x) c.set(x, y, colour);
}

// Hue ramp of each creature file: the kinds look different.
constexpr int kCreatureRamp[20] = {13, 6, 8, 7, 3, 10, 4, 11, 2, 5, 12, 1, 9, 14, 0, 6, 3, 5, 8, 10};

// Frames of each file's states, as the kind tables reach them.
struct Layout {
    // The first frame of each state. Fire and melee give this many frames per view, and a count of
    // 0 means the file has no such attack.
    int stand, pain, dying, dead, fire, fire_count, melee, melee_count;
};
constexpr Layout kLayouts[20] = {
    {112, 120, 104, 111, 64, 2, 80, 3}, {136, 144, 128, 135, 64, 4, 96, 4}, {120, 128, 112, 119, 64, 2, 80, 4},
    {136, 144, 128, 135, 64, 4, 96, 4}, {88, 96, 80, 87, 64, 2, 0, 0},      {96, 104, 88, 95, 0, 0, 64, 3},
    {96, 104, 88, 95, 96, 1, 64, 3},    {104, 112, 96, 103, 80, 2, 64, 2},  {88, 96, 80, 87, 64, 2, 0, 0},
    {88, 96, 80, 87, 64, 2, 0, 0},      {88, 96, 80, 87, 64, 2, 0, 0},      {112, 120, 104, 111, 64, 2, 80, 3},
    {112, 120, 104, 111, 64, 2, 80, 3}, {88, 96, 80, 87, 64, 2, 0, 0},      {88, 96, 80, 87, 64, 2, 0, 0},
    {88, 96, 80, 87, 64, 2, 0, 0},      {88, 96, 80, 87, 64, 2, 0, 0},      {120, 128, 112, 119, 0, 0, 64, 6},
    {112, 120, 104, 111, 64, 2, 80, 3}, {88, 96, 80, 87, 64, 2, 0, 0},
};
constexpr int kAnchor[20] = {136, 136, 250, 120, 110, 110, 110, 105, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102};
// Fixed point with 0x4000 as 1: creature_sprite divides the world height by it, so a larger scale
// gives a shorter figure.
constexpr int kScale[20] = {0x5000, 0x5000, 0x1800, 0x3400, 0x2618, 0x2618, 0x3924, 0x3924, 0x3400, 0x3400,
                            0x3400, 0x3400, 0x3400, 0x3400, 0x3400, 0x3400, 0x3400, 0x3400, 0x3400, 0x3400};

enum class Pose { walk, stand, pain, fire, melee };

struct Figure {
    int ramp;
    int width, height, ground;  // the sprite and its ground row
    int body_rows;              // the figure's height in rows
};

// A standing figure seen from view index v (0 its back, 4 its face, 2 facing
// right on the screen, 6 left); `phase` moves the legs, arms and flashes.
Picture figure(const Figure& f, int v, Pose pose, int phase) {
    Canvas c(f.width, f.height, -1);
    // View 0 gives side 0 and toward -1 (the back). View 2 gives side about 1 and toward about 0.
    // View 4 gives toward 1 (the face).
    const double side = std::sin(v * kPi / 4), toward = -std::cos(v * kPi / 4);
    const double cx = f.width / 2.0, h = f.body_rows, top = f.ground - h;
    const int body = palette_colour(f.ramp, pose == Pose::pain ? 15 : 12);
    const int dark = palette_colour(f.ramp, 6);
    const int skin = pose == Pose::pain ? palette_colour(2, 15) : palette_colour(f.ramp, 15);
    const double bw = f.width * (0.22 + 0.08 * std::abs(toward));
    // Legs: two posts that swing while walking.
    double swing = pose == Pose::walk ? std::sin(phase * kPi / 4) * h * 0.08 : 0;
    for (int leg = -1; leg <= 1; leg += 2) {
        // The legs stand apart by |toward|, so they merge in profile, and the walk swing moves
        // them along the side axis in opposite directions.
        double lx = cx + leg * bw * 0.45 * std::abs(toward) + side * leg * swing;
        rect(c, lx - bw * 0.18, top + h * 0.62, lx + bw * 0.18, f.ground + 1, dark);
    }
    ellipse(c, cx, top + h * 0.45, bw * 0.55, h * 0.22, body);                     // trunk
    ellipse(c, cx + side * bw * 0.15, top + h * 0.14, bw * 0.36, h * 0.12, skin);  // head
    // The back: a dark pack, seen from behind and from the side.
    if (toward < 0.5) ellipse(c, cx - side * bw * 0.45, top + h * 0.42, bw * 0.32 * (1 - 0.5 * toward), h * 0.15, dark);
    // The front: eyes and a mouth, moved to the side it faces.
    if (toward > -0.2) {
        int eye = palette_colour(0, 15), pupil = 0;
        for (int k = -1; k <= 1; k += 2) {
            double ex = cx + side * bw * 0.32 + k * bw * 0.14 * std::max(toward, 0.25);
            if (std::abs(side) > 0.9 && k == -side) continue;  // in profile the far eye is hidden
            ellipse(c, ex, top + h * 0.12, bw * 0.08 + 1, h * 0.025 + 1, eye);
            c.set(static_cast<int>(ex + side * 1.5), static_cast<int>(top + h * 0.12), pupil);
        }
        rect(c, cx + side * bw * 0.32 - bw * 0.12, top + h * 0.19, cx + side * bw * 0.32 + bw * 0.12,
             top + h * 0.205 + 1, palette_colour(13, 4));
    }
    // Arms: forward (toward its heading) when striking or firing.
    bool reach = pose == Pose::melee || pose == Pose::fire;
    // phase % 3 steps the reach through 0.7, 0.95 and 1.2 body widths, so attack frames 0 to 2
    // thrust outward.
    double arm_out = reach ? bw * (0.7 + 0.25 * (phase % 3)) : bw * 0.2;
    double ay = top + h * (pose == Pose::melee ? 0.3 + 0.06 * (phase % 3) : 0.38);
    double ax = cx + side * (bw * 0.4 + arm_out);
    ellipse(c, (cx + ax) / 2, ay, std::abs(ax - cx) / 2 + bw * 0.12, h * 0.035 + 1, body);
    if (pose == Pose::fire) ellipse(c, ax + side * 3, ay, bw * 0.25 + 2, bw * 0.25 + 2, palette_colour(1, 15));
    if (pose == Pose::melee && phase % 2 == 1) ellipse(c, ax, ay, bw * 0.2 + 2, bw * 0.2 + 2, palette_colour(0, 15));
    return c.picture();
}

// Dying: the figure sinks and spreads; dead: a heap on the ground.
Picture collapse(const Figure& f, int step) {
    Canvas c(f.width, f.height, -1);
    // Step 0 is full height at 30% width. Step 8, the dead heap, is 1/9 of the height at 46%
    // width. The shade falls from 10 to 6.
    double h = f.body_rows * (1.0 - step / 9.0), w = f.width * (0.3 + step * 0.02);
    double cx = f.width / 2.0;
    ellipse(c, cx, f.ground - h / 2, w / 2, h / 2, palette_colour(f.ramp, 10 - step / 2));
    ellipse(c, cx, f.ground - h * 0.8, w / 4, h * 0.2 + 1, palette_colour(2, 12));
    return c.picture();
}

}  // namespace

std::vector<uint8_t> creature_sprite(int file) {
    const Layout& l = kLayouts[file];
    Figure f;
    f.ramp = kCreatureRamp[file];
    f.ground = kAnchor[file];
    f.height = kAnchor[file] + 2;
    // The figure stands 70 to 110 world units tall, whatever the kind's scale.
    int world = 70 + (file * 7) % 41;
    // For file 0 (world 70): 70 x 0x4000 / 0x5000 = 56 rows, and the width is max(24, 42) = 42, in
    // a 42 x 138 sprite. The height is capped at the ground row so the figure fits.
    f.body_rows = std::min(f.ground, world * 0x4000 / kScale[file]);
    f.width = std::min(250, std::max(24, f.body_rows * 3 / 4));
    // One past the last frame any state uses: for file 0 this is pain + 8 = 128.
    int frames = std::max({l.stand + 8, l.pain + 8, l.dying + 8, l.dead + 1, l.fire + 8 * l.fire_count,
                           l.melee + 8 * l.melee_count});
    // Every slot starts as the front standing pose, so an index no state reaches still holds a
    // picture.
    std::vector<Picture> pictures(static_cast<size_t>(frames), figure(f, 4, Pose::stand, 0));
    // Frames are first + v x count + k, with views outer and phases inner: set(0, 8, walk) fills
    // frames 0 to 63.
    auto set = [&](int first, int count, Pose pose) {
        for (int v = 0; v < 8; ++v)
            for (int k = 0; k < count; ++k) pictures[static_cast<size_t>(first + v * count + k)] = figure(f, v, pose, k);
    };
    set(0, 8, Pose::walk);
    set(l.stand, 1, Pose::stand);
    set(l.pain, 1, Pose::pain);
    if (l.fire_count) set(l.fire, l.fire_count, Pose::fire);
    if (l.melee_count) set(l.melee, l.melee_count, Pose::melee);
    // Every layout has dead = dying + 7, so the dead heap must be written after this loop, or the
    // last dying step would replace it.
    for (int k = 0; k < 8; ++k) pictures[static_cast<size_t>(l.dying + k)] = collapse(f, k);
    pictures[static_cast<size_t>(l.dead)] = collapse(f, 8);
    return lif_sprite(f.width, f.height, pictures);
}

namespace {

// Key colours in the order of their icons: red, yellow, green, blue, orange,
// violet, teal, lime.
constexpr int kKeyRamp[8] = {2, 1, 3, 4, 5, 6, 14, 10};

Picture key_frame(int colour, int frame, int variant) {
    Canvas c(40, 82, -1);
    // |cos| over 16 frames narrows the key from full width at frame 0 to 0.2 at frame 8 and back,
    // as if it were spinning.
    double squeeze = std::abs(std::cos(frame * kPi / 16)) * 0.8 + 0.2;
    int col = palette_colour(kKeyRamp[colour], 14);
    ellipse(c, 20, 14, 12 * squeeze, 12, col);
    ellipse(c, 20, 14, 6 * squeeze, 6, -1);
    rect(c, 20 - 3 * squeeze, 24, 20 + 3 * squeeze, 70, col);
    rect(c, 20, 56, 20 + 10 * squeeze, 61, col);
    rect(c, 20, 64, 20 + 8 * squeeze, 69, col);
    // The centre pixel, inside the hole, takes ramp variant x 3, so banks built with different
    // variants differ there.
    c.set(20, 14, palette_colour(variant * 3, 15));
    return c.picture();
}

Picture stasis_frame(int part, int frame, int frames) {
    Canvas c(48, 140, -1);
    int anchor[6] = {115, 100, 70, 120, 135, 135};
    // The frames spread over one full turn. A single-frame part gets cos(0) = 1, which is full
    // width.
    double turn = std::cos(frame * 2 * kPi / std::max(frames, 1));
    double g = anchor[part];
    ellipse(c, 24, g - 40, 14 * (0.4 + 0.6 * std::abs(turn)), 36, palette_colour(7, 13));
    ellipse(c, 24, g - 40, 5, 20, palette_colour(0, 15));
    rect(c, 10, g - 4, 38, g, palette_colour(11, 10));
    return c.picture();
}

Picture nova_frame(int part) {
    // Anchor 60: the part lies on the floor below the middle of the frame.
    Canvas c(48, 64, -1);
    ellipse(c, 24, 46, 15, 14, palette_colour(5, 13));
    for (int k = 0; k <= part; ++k) ellipse(c, 15 + 6 * k, 45, 2, 2, palette_colour(2, 15));
    return c.picture();
}

Picture energy_frame(int n) {
    Canvas c(32, 58, -1);
    rect(c, 10, 30, 22, 56, palette_colour(12, 14));
    rect(c, 13, 26, 19, 30, palette_colour(12, 10));
    rect(c, 15, 34, 17, 52, palette_colour(9 + n % 3, 6));
    return c.picture();
}

Picture shot_frame(int shot, int frame, int v) {
    Canvas c(32, 32, -1);
    int ramp = (shot * 5) % 15;
    // Non-turning shots pass v = -1 and stay round. Turning views stretch sideways, up to twice as
    // wide at views 2 and 6. The radius is capped at 15 to fit the 32-pixel frame.
    double stretch = v < 0 ? 1 : 1 + std::abs(std::sin(v * kPi / 4));
    double r = 8 + (frame % 2) * 2;
    ellipse(c, 16, 16, std::min(15.0, r * stretch), r, palette_colour(ramp, 12));
    ellipse(c, 16, 16, r / 2, r / 2, palette_colour(0, 15));
    return c.picture();
}

Picture debris_frame(int kind, int frame) {
    Canvas c(48, 48, -1);
    // The radius grows from 6 to 23.5 by frame 7, filling the 48 x 48 frame, while the shade dims.
    // The white core shows only in frames 0 to 5.
    double r = 6 + frame * 2.5;
    ellipse(c, 24, 24, r, r * 0.8, palette_colour((kind * 4 + 1) % 15, std::max(2, 14 - frame)));
    if (frame < 6) ellipse(c, 24, 24, r / 2, r / 2, palette_colour(1, 15));
    return c.picture();
}

std::vector<uint8_t> sprite_of(const std::vector<Picture>& frames) {
    return lif_sprite(frames[0].width, frames[0].height, frames);
}

}  // namespace

std::vector<uint8_t> object_sprite_bank(int variant) {
    std::vector<std::vector<uint8_t>> entries;
    // Entries 0 to 23 are keys, cycling through the eight colours three times (s & 7).
    for (int s = 0; s < 24; ++s) {
        std::vector<Picture> frames;
        for (int k = 0; k < 16; ++k) frames.push_back(key_frame(s & 7, k, variant));
        entries.push_back(sprite_of(frames));
    }
    // Entries 24 to 29 are the stasis parts: part 0 has 16 frames, part 2 has one and the rest
    // have 8.
    for (int part = 0; part < 6; ++part) {
        int count = part == 0 ? 16 : part == 2 ? 1 : 8;
        std::vector<Picture> frames;
        for (int k = 0; k < count; ++k) frames.push_back(stasis_frame(part, k, count));
        entries.push_back(sprite_of(frames));
    }
    // Entries 30 to 33 are the nova parts, where part k shows k + 1 dots. Entries 34 to 48 are the
    // energy cells.
    for (int part = 0; part < 4; ++part) entries.push_back(sprite_of({nova_frame(part)}));
    for (int n = 0; n < 15; ++n) entries.push_back(sprite_of({energy_frame(n)}));
    for (int shot = 0; shot < 14; ++shot) {
        int kind = 0xB9 + shot;
        // Kinds 0xB9, 0xBA, 0xC5 and 0xC6 have one frame and the rest have four. Turning kinds
        // store 8 views of these frames, views outer, so 0xBE has 32 frames.
        int count = kind <= 0xBA || kind >= 0xC5 ? 1 : 4;
        bool turning = kind == 0xBE || kind == 0xBF || kind >= 0xC2;
        std::vector<Picture> frames;
        for (int v = 0; v < (turning ? 8 : 1); ++v)
            for (int k = 0; k < count; ++k) frames.push_back(shot_frame(shot, k, turning ? v : -1));
        entries.push_back(sprite_of(frames));
    }
    // Entries 63 to 68 are debris with 8 growing frames each, for 69 entries in all.
    for (int d = 0; d < 6; ++d) {
        std::vector<Picture> frames;
        for (int k = 0; k < 8; ++k) frames.push_back(debris_frame(d, k));
        entries.push_back(sprite_of(frames));
    }
    return offset_bank(entries);
}

}  // namespace testdata
