/*
 * Builds the demo's companion files in memory: 24-bit BMP pictures for the encyclopedia (ships,
 * enemies and the build steps of two devices) and four-frame creature sprites for the enemies. A
 * private RGB painter starts each picture from a vertical gradient and layers stars, ellipses,
 * rings and polygons in drawing order, so later shapes cover earlier ones; bmp_file then packs the
 * pixels. The tables kShips and kEnemies drive the pictures, and enemy_sprites takes each sprite's
 * race from kEnemies by index. Nothing is random: star fields come from a fixed sequence of seeds.
 */
#include "companion_files.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "bytes.h"
#include "images.h"

namespace testdata {
namespace {

using Point = std::pair<double, double>;

// Each channel is clamped to 0..255 before it is packed as 0xRRGGBB, so a value out of range
// saturates instead of spilling into a neighbouring channel; rgb(300, -5, 40) gives 0xFF0028.
uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(std::clamp(r, 0, 255) << 16 | std::clamp(g, 0, 255) << 8 | std::clamp(b, 0, 255));
}

// Scales all three channels by f and truncates: shade(rgb(120, 140, 190), 1.25) gives (150, 175,
// 237), and a factor of 0.55 gives (66, 77, 104).
uint32_t shade(uint32_t c, double f) {
    return rgb(static_cast<int>((c >> 16 & 255) * f), static_cast<int>((c >> 8 & 255) * f), static_cast<int>((c & 255) * f));
}

// A small painter: filled shapes with coverage taken at pixel centres.
class Canvas {
public:
    // Blends each channel by t = y / (h - 1), so row 0 is exactly top and the last row exactly
    // bottom. The max(1, h - 1) keeps a one-row canvas from dividing by zero.
    Canvas(int w, int h, uint32_t top, uint32_t bottom) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {
        for (int y = 0; y < h; ++y) {
            double t = static_cast<double>(y) / std::max(1, h - 1);
            uint32_t c = rgb(static_cast<int>((top >> 16 & 255) * (1 - t) + (bottom >> 16 & 255) * t),
                             static_cast<int>((top >> 8 & 255) * (1 - t) + (bottom >> 8 & 255) * t),
                             static_cast<int>((top & 255) * (1 - t) + (bottom & 255) * t));
            std::fill_n(px_.begin() + y * w, w, c);
        }
    }

    // Mixes c into the existing pixel with weight alpha for each channel: 1 overwrites and 0.5
    // averages. Points off the canvas are dropped, so shapes may hang over the edges.
    void put(int x, int y, uint32_t c, double alpha = 1.0) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint32_t& p = px_[static_cast<size_t>(y * w_ + x)];
        auto mix = [&](int shift) {
            return static_cast<int>((p >> shift & 255) * (1 - alpha) + (c >> shift & 255) * alpha);
        };
        p = rgb(mix(16), mix(8), mix(0));
    }

    // Takes two linear congruential steps per star, the first for x and the second for y and
    // brightness. The seed is a copy, so the same seed always gives the same field. Brightness
    // runs 110..249, with blue 20 higher and clamped at 255.
    void stars(uint32_t seed, int count) {
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            int x = static_cast<int>((seed >> 8) % static_cast<uint32_t>(w_));
            seed = seed * 1103515245u + 12345u;
            int y = static_cast<int>((seed >> 8) % static_cast<uint32_t>(h_));
            int v = 110 + static_cast<int>((seed >> 4) % 140);
            put(x, y, rgb(v, v, v + 20));
        }
    }

    // An ellipse lit from the upper left: brighter towards (cx - rx/3, cy - ry/3).
    void ellipse(double cx, double cy, double rx, double ry, uint32_t c, double alpha = 1.0, bool lit = false) {
        // Scans the bounding box plus one row and column for rounding, and keeps the pixels whose
        // centre, divided by the radii, falls inside the unit circle.
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy > 1) continue;
                // The lit factor peaks at 1.15 at the normalised point (-0.35, -0.35) and falls
                // with distance from it: about 0.93 at the centre and 0.48 at the far lower-right
                // rim.
                double f = lit ? 1.15 - 0.45 * std::hypot(dx + 0.35, dy + 0.35) : 1.0;
                put(x, y, shade(c, std::max(0.25, f)), alpha);
            }
    }

    // Fills the band between inner (a fraction of the radii) and the rim. The upper half is shaded
    // 1.1 and the lower 0.8, because dy < 0 counts as 1 or 0.
    void ring(double cx, double cy, double rx, double ry, double inner, uint32_t c, double alpha = 1.0) {
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, d = dx * dx + dy * dy;
                if (d <= 1 && d >= inner * inner) put(x, y, shade(c, 0.8 + 0.3 * (dy < 0)), alpha);
            }
    }

    // Even-odd fill of a polygon.
    void polygon(const std::vector<Point>& pts, uint32_t c, double alpha = 1.0) {
        // Because top starts at the canvas height and bottom at 0, an empty point list gives no
        // rows, and points above or below the canvas are clipped by the row range.
        double top = h_, bottom = 0;
        for (auto [x, y] : pts) top = std::min(top, y), bottom = std::max(bottom, y);
        for (int y = std::max(0, static_cast<int>(top)); y <= std::min(h_ - 1, static_cast<int>(bottom)); ++y) {
            double sy = y + 0.5;
            std::vector<double> xs;
            for (size_t i = 0; i < pts.size(); ++i) {
                auto [x0, y0] = pts[i];
                auto [x1, y1] = pts[(i + 1) % pts.size()];
                // Each edge that crosses the sample line y + 0.5 adds its x. The half-open test
                // counts a shared vertex once and skips horizontal edges, so y1 - y0 is never zero
                // here.
                if ((y0 <= sy) != (y1 <= sy)) xs.push_back(x0 + (sy - y0) * (x1 - x0) / (y1 - y0));
            }
            std::sort(xs.begin(), xs.end());
            // Once sorted, the crossings pair up into inside spans (even-odd), and a pixel is
            // filled when its centre lies in a span: for 10.2..13.7 the start is ceil(9.7) = 10
            // and x runs from 10 to 13.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x) put(x, y, c, alpha);
        }
    }

    // Any two opposite corners work, because the polygon fill sorts its crossings.
    void rect(double x0, double y0, double x1, double y1, uint32_t c, double alpha = 1.0) {
        polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, alpha);
    }

    std::vector<uint8_t> bmp() const { return bmp_file(w_, h_, px_); }

private:
    int w_, h_;
    std::vector<uint32_t> px_;
};

// Ships: a hull in the race's colours on a field of stars, 350 x 195.
enum class Hull { arrow, colony, light, heavy, station, asteroid };

// One ship picture: the file name without its extension, the hull colour, the shape, and a scale
// for the shape's coordinates.
struct ShipLook {
    const char* picture;
    uint32_t colour;
    Hull hull;
    double size;
};

// Each race uses one colour for all its ships. Size scales the arrow, light and heavy hulls fully
// and the station partly; the colony and asteroid shapes use fixed coordinates.
const ShipLook kShips[] = {
    {"eradic", rgb(150, 90, 170), Hull::arrow, 1.0},     {"d_ship", rgb(40, 30, 48), Hull::colony, 1.0},
    {"i_scout", rgb(120, 140, 190), Hull::light, 0.7},   {"i_enforc", rgb(120, 140, 190), Hull::heavy, 0.9},
    {"i_cruis", rgb(120, 140, 190), Hull::heavy, 1.1},   {"i_sbase", rgb(120, 140, 190), Hull::station, 1.0},
    {"p_maraud", rgb(120, 150, 90), Hull::light, 0.75},  {"p_frigat", rgb(120, 150, 90), Hull::heavy, 0.95},
    {"p_gall", rgb(120, 150, 90), Hull::heavy, 1.15},    {"p_hout", rgb(130, 115, 95), Hull::asteroid, 1.0},
    {"v_stalk", rgb(170, 70, 60), Hull::light, 0.7},     {"v_destr", rgb(170, 70, 60), Hull::heavy, 0.95},
    {"v_anihil", rgb(170, 70, 60), Hull::heavy, 1.2},    {"v_tower", rgb(170, 70, 60), Hull::station, 1.1},
};

// Maps shape points given around the origin onto the canvas: each is scaled by s and then moved to
// (cx, cy). The list is taken by value and returned changed.
std::vector<Point> at(double cx, double cy, double s, std::vector<Point> pts) {
    for (auto& [x, y] : pts) x = cx + x * s, y = cy + y * s;
    return pts;
}

// Drawing order matters: wings and fins go first so the hull covers their roots, and the cockpit
// and engine glow come last. The seed changes only the star field.
std::vector<uint8_t> ship_picture(const ShipLook& look, uint32_t seed) {
    Canvas c(350, 195, rgb(2, 4, 18), rgb(16, 6, 30));
    c.stars(seed, 180);
    const double cx = 175, cy = 98, s = look.size;
    const uint32_t hull = look.colour, dark = shade(look.colour, 0.55), glow = rgb(255, 170, 60);
    switch (look.hull) {
    case Hull::arrow:
        c.polygon(at(cx, cy, s, {{-110, -12}, {-40, -60}, {10, -20}, {-20, -8}}), dark);
        c.polygon(at(cx, cy, s, {{-110, 12}, {-40, 60}, {10, 20}, {-20, 8}}), dark);
        c.polygon(at(cx, cy, s, {{130, 0}, {-90, -26}, {-110, 0}, {-90, 26}}), hull);
        c.ellipse(cx + 55 * s, cy, 22 * s, 7 * s, rgb(200, 230, 255), 1.0, true);
        c.ellipse(cx - 112 * s, cy, 10 * s, 14 * s, glow, 0.9);
        break;
    case Hull::colony:
        // A faint red halo (alpha 0.35) reaching 10 pixels beyond the hull on each side, then the
        // lit hull, then a dark hollow shifted to the right.
        c.ellipse(cx, cy, 160, 80, rgb(150, 20, 20), 0.35);
        c.ellipse(cx, cy, 150, 70, hull, 1.0, true);
        c.ellipse(cx + 40, cy - 10, 110, 50, rgb(10, 8, 14));
        // Twelve red lights on a shallow V whose lowest point is i = 6: i = 0 sits at cy + 16 and
        // i = 6 at cy + 40.
        for (int i = 0; i < 12; ++i) c.ellipse(cx - 120 + 20 * i, cy + 40 - std::abs(i - 6) * 4, 3, 3, rgb(255, 60, 40));
        c.ellipse(cx + 140, cy, 14, 10, rgb(255, 220, 120), 0.9);  // the beam's mouth
        break;
    case Hull::light:
    case Hull::heavy:
        // Heavy hulls add two swept fins behind the body; everything else is the same as for light
        // hulls.
        if (look.hull == Hull::heavy) {
            c.polygon(at(cx, cy, s, {{-20, -14}, {-75, -80}, {-95, -74}, {-60, -14}}), dark);
            c.polygon(at(cx, cy, s, {{-20, 14}, {-75, 80}, {-95, 74}, {-60, 14}}), dark);
        }
        c.polygon(at(cx, cy, s, {{110, 0}, {-90, -38}, {-62, 0}, {-90, 38}}), hull);
        // Repainting the upper triangle 25% brighter leaves the lower half in the base colour,
        // which gives a lit top.
        c.polygon(at(cx, cy, s, {{110, 0}, {-90, -38}, {-62, 0}}), shade(hull, 1.25));
        c.ellipse(cx + 40 * s, cy - 4 * s, 16 * s, 6 * s, rgb(220, 240, 255), 1.0, true);
        c.ellipse(cx - 88 * s, cy - 18 * s, 8 * s, 9 * s, glow, 0.9);
        c.ellipse(cx - 88 * s, cy + 18 * s, 8 * s, 9 * s, glow, 0.9);
        break;
    case Hull::station:
        // A flat ring, its inner edge at 72% of the radii, crossed by two dark spars. Only the
        // spars' length scales; their thickness is fixed.
        c.ring(cx, cy, 120 * s, 50 * s, 0.72, hull);
        c.rect(cx - 6, cy - 50 * s, cx + 6, cy + 50 * s, dark);
        c.rect(cx - 120 * s, cy - 4, cx + 120 * s, cy + 4, dark);
        c.ellipse(cx, cy, 28 * s, 22 * s, hull, 1.0, true);
        // Eight lights at 45-degree steps on an ellipse just inside the ring's outer edge (108 of
        // 120 across, 45 of 50 down).
        for (int i = 0; i < 8; ++i) {
            double a = i * 3.14159265 / 4;
            c.ellipse(cx + 108 * s * std::cos(a), cy + 45 * s * std::sin(a), 3, 3, rgb(255, 240, 150));
        }
        break;
    case Hull::asteroid:
        // Outline, lit top face, dark ring and windows are all in absolute canvas coordinates, so
        // the size is ignored.
        c.polygon({{70, 80}, {120, 30}, {200, 25}, {270, 55}, {290, 110}, {250, 165}, {160, 175}, {90, 150}}, hull);
        c.polygon({{120, 30}, {200, 25}, {270, 55}, {180, 70}}, shade(hull, 1.3));
        c.ring(cx, cy + 5, 80, 40, 0.75, rgb(30, 25, 20));
        // Odd-numbered windows sit 8 pixels higher than even-numbered ones.
        for (int i = 0; i < 6; ++i) c.ellipse(120 + 25 * i, 140 - (i % 2) * 8, 4, 3, rgb(120, 255, 120));
        break;
    }
    return c.bmp();
}

// Enemies: a standing figure in the colours of its race, 180 x 230.
struct EnemyLook {
    const char* picture;
    int race;  // 1 empire, 2 pirates, 3 vargs, 4 Dark Beings
    uint32_t suit, skin;
    double bulk;   // width of the body
    bool captain;  // epaulettes
    int extra;     // 0 none, 1 tail, 2 wings, 3 rolled ring, 4 backpack, 5 saw arm
};

// enemy_sprites pairs its name list with this table one for one and reads each race from here.
const EnemyLook kEnemies[] = {
    {"i_enem1.bmp", 1, rgb(235, 235, 240), rgb(230, 190, 160), 1.0, false, 0},
    {"i_enem2.bmp", 1, rgb(40, 40, 48), rgb(230, 190, 160), 1.1, false, 5},
    {"i_enem3_e.bmp", 1, rgb(90, 110, 200), rgb(230, 190, 160), 1.2, false, 0},
    {"i_enem3_m.bmp", 1, rgb(90, 110, 200), rgb(230, 190, 160), 1.2, false, 0},
    {"i_enem3_r.bmp", 1, rgb(90, 110, 200), rgb(230, 190, 160), 1.2, false, 4},
    {"i_cap.bmp", 1, rgb(245, 245, 250), rgb(230, 190, 160), 1.15, true, 5},
    {"p_enem1.bmp", 2, rgb(130, 100, 70), rgb(220, 170, 130), 0.95, false, 0},
    {"p_enem2.bmp", 2, rgb(220, 170, 130), rgb(220, 170, 130), 1.1, false, 0},
    {"p_enem3_e.bmp", 2, rgb(90, 90, 60), rgb(210, 160, 120), 1.4, false, 0},
    {"p_enem3_m.bmp", 2, rgb(90, 90, 60), rgb(210, 160, 120), 1.4, false, 0},
    {"p_enem3_r.bmp", 2, rgb(90, 90, 60), rgb(210, 160, 120), 1.4, false, 4},
    {"p_cap.bmp", 2, rgb(120, 30, 30), rgb(210, 160, 120), 1.25, true, 0},
    {"v_enem1.bmp", 3, rgb(80, 120, 60), rgb(110, 160, 80), 1.0, false, 1},
    {"v_enem2.bmp", 3, rgb(70, 100, 50), rgb(120, 150, 70), 0.8, false, 1},
    {"v_enem3.bmp", 3, rgb(90, 80, 60), rgb(100, 150, 70), 1.35, false, 4},
    {"v_cap.bmp", 3, rgb(60, 90, 50), rgb(110, 160, 80), 1.3, true, 1},
    {"d_enem1.bmp", 4, rgb(30, 28, 36), rgb(60, 55, 70), 0.9, false, 0},
    {"d_enem2.bmp", 4, rgb(40, 36, 50), rgb(70, 60, 90), 1.0, false, 3},
    {"d_enem3.bmp", 4, rgb(50, 40, 60), rgb(80, 70, 100), 0.9, false, 2},
    {"d_cap.bmp", 4, rgb(25, 20, 30), rgb(90, 80, 110), 1.1, true, 0},
};

std::vector<uint8_t> enemy_picture(const EnemyLook& e) {
    // The top and bottom colours of the background gradient, indexed by race 1..4.
    const uint32_t backs[5][2] = {{0, 0},
                                  {rgb(30, 40, 90), rgb(8, 10, 30)},
                                  {rgb(30, 70, 30), rgb(8, 20, 8)},
                                  {rgb(90, 30, 25), rgb(25, 8, 6)},
                                  {rgb(50, 45, 20), rgb(5, 5, 5)}};
    Canvas c(180, 230, backs[e.race][0], backs[e.race][1]);
    const double cx = 90, b = e.bulk;
    // The shadow goes first so that the feet cover it.
    c.ellipse(cx, 222, 55, 6, rgb(0, 0, 0), 0.5);  // shadow
    // A rolled-up enemy is only a ring with ten dots spaced a tenth of a turn apart, plus one eye.
    // It returns before any body part is drawn.
    if (e.extra == 3) {  // rolled into a ring
        c.ring(cx, 140, 62, 62, 0.55, e.suit);
        for (int i = 0; i < 10; ++i) {
            double a = i * 0.6283;
            c.ellipse(cx + 50 * std::cos(a), 140 + 50 * std::sin(a), 5, 5, e.skin);
        }
        c.ellipse(cx + 30, 96, 5, 4, rgb(255, 200, 40));
        return c.bmp();
    }
    // Wings, tail and backpack are drawn before the body, so the body covers the places where they
    // join.
    if (e.extra == 2) {  // wings
        c.polygon({{cx - 10, 90}, {cx - 85, 40}, {cx - 70, 120}}, shade(e.skin, 0.8));
        c.polygon({{cx + 10, 90}, {cx + 85, 40}, {cx + 70, 120}}, shade(e.skin, 0.8));
    }
    if (e.extra == 1) c.polygon({{cx + 10, 160}, {cx + 70, 205}, {cx + 80, 196}, {cx + 20, 150}}, e.skin);
    if (e.extra == 4) c.rect(cx - 28 * b, 78, cx + 28 * b, 130, rgb(150, 70, 20));  // backpack
    // Legs, body, arms, head.
    c.rect(cx - 22 * b, 150, cx - 6 * b, 218, shade(e.suit, 0.75));
    c.rect(cx + 6 * b, 150, cx + 22 * b, 218, shade(e.suit, 0.75));
    // The trunk is a trapezoid that narrows from 30 to 24 times bulk. Legs and arms are also
    // placed by bulk, while the head and the gun keep fixed sizes.
    c.polygon({{cx - 30 * b, 72}, {cx + 30 * b, 72}, {cx + 24 * b, 156}, {cx - 24 * b, 156}}, e.suit);
    c.rect(cx - 42 * b, 78, cx - 30 * b, 140, shade(e.suit, 0.85));
    c.rect(cx + 30 * b, 78, cx + 42 * b, 140, shade(e.suit, 0.85));
    // The saw arm hangs below the right arm, so it must come after the arms.
    if (e.extra == 5) c.polygon({{cx + 36 * b, 140}, {cx + 46 * b, 140}, {cx + 44 * b, 190}, {cx + 38 * b, 190}}, rgb(190, 190, 200));
    c.rect(cx - 60, 112, cx + 10, 124, rgb(60, 60, 66));  // the gun across the body
    // The head depends on the race: race 3 gets a rounder head with a snout, race 4 a tall narrow
    // one, and the others a plain oval.
    if (e.race == 3) {
        c.ellipse(cx, 50, 20, 24, e.skin, 1.0, true);
        c.polygon({{cx, 40}, {cx + 34, 56}, {cx, 66}}, e.skin);  // snout
    } else if (e.race == 4) {
        c.ellipse(cx, 44, 16, 30, e.skin, 1.0, true);
    } else {
        c.ellipse(cx, 50, 18, 21, e.skin, 1.0, true);
    }
    // The eyes are drawn over every kind of head; race 4 gets red ones.
    c.ellipse(cx - 7, 46, 3, 3, e.race == 4 ? rgb(255, 60, 40) : rgb(20, 20, 20));
    c.ellipse(cx + 7, 46, 3, 3, e.race == 4 ? rgb(255, 60, 40) : rgb(20, 20, 20));
    // The epaulettes come last so they lie over the shoulders and arms.
    if (e.captain) {
        c.rect(cx - 36 * b, 70, cx - 18 * b, 78, rgb(240, 200, 40));
        c.rect(cx + 18 * b, 70, cx + 36 * b, 78, rgb(240, 200, 40));
    }
    return c.bmp();
}

// The Stasis device: holder, cross, core, band, ring and fixer on top of one
// another; 160 x 150.
std::vector<uint8_t> stasis_picture(int step) {
    Canvas c(160, 150, rgb(10, 24, 40), rgb(2, 6, 12));
    const double cx = 80, cy = 70;
    // Each step adds one part and keeps the earlier ones, so step 0 is the bare background and
    // step 6 the finished device.
    if (step >= 1) c.polygon({{30, 140}, {130, 140}, {112, 118}, {48, 118}}, rgb(140, 140, 150));
    if (step >= 2) {
        c.rect(cx - 5, 18, cx + 5, 122, rgb(90, 120, 160));
        c.rect(28, cy - 5, 132, cy + 5, rgb(90, 120, 160));
    }
    if (step >= 3) c.ellipse(cx, cy, 18, 18, rgb(60, 220, 240), 1.0, true);
    if (step >= 4) c.ring(cx, cy, 36, 14, 0.7, rgb(220, 180, 60));
    if (step >= 5) c.ring(cx, cy, 52, 52, 0.9, rgb(180, 190, 210));
    // Step 6 adds four clamps on the outer ring's radius (52) and a faint glow (alpha 0.18) over
    // the whole device.
    if (step >= 6) {
        for (auto [x, y] : std::vector<Point>{{cx, cy - 52}, {cx, cy + 52}, {cx - 52, cy}, {cx + 52, cy}})
            c.rect(x - 6, y - 6, x + 6, y + 6, rgb(230, 90, 40));
        c.ellipse(cx, cy, 62, 62, rgb(120, 255, 255), 0.18);
    }
    return c.bmp();
}

// The Nova bomb: drill, power block, charge and the time fairing; 160 x 150.
std::vector<uint8_t> nova_picture(int step) {
    Canvas c(160, 150, rgb(40, 12, 30), rgb(8, 2, 6));
    const double cx = 80;
    // The steps build up as in the Stasis pictures; step 4 wraps the parts in a see-through
    // fairing with a solid rim at 94% of its radii.
    if (step >= 1) c.polygon({{cx - 22, 100}, {cx + 22, 100}, {cx, 145}}, rgb(170, 170, 180));
    if (step >= 2) c.rect(cx - 30, 70, cx + 30, 100, rgb(80, 90, 110));
    if (step >= 3) c.ellipse(cx, 48, 24, 24, rgb(230, 60, 40), 1.0, true);
    if (step >= 4) {
        c.ellipse(cx, 78, 46, 70, rgb(200, 160, 255), 0.25);
        c.ring(cx, 78, 46, 70, 0.94, rgb(220, 200, 255));
    }
    return c.bmp();
}

// A creature of four frames: a body on two legs that step, coloured from one
// hue of the sprite palette. Each row ends with the skip that covers the rest
// of the row, as the creature files the viewer shows end them.
std::vector<uint8_t> creature(int hue, int body, int leg_step) {
    // Written in this order: width, height and frame count as 32-bit words, a table with one
    // offset per frame, then the rows of all frames back to back.
    const int w = 48, h = 56, frames = 4;
    std::vector<uint8_t> out;
    put32(out, w);
    put32(out, h);
    put32(out, frames);
    std::vector<uint8_t> rows;
    for (int f = 0; f < frames; ++f) {
        // Each offset counts from the start of the offset table: the table's own 4 * frames bytes
        // plus the rows already written, so frame 0 starts at 16.
        put32(out, static_cast<uint32_t>(4 * frames + rows.size()));
        // The legs swing against each other: with leg_step 4 the four frames get steps -4, 4, -2
        // and 2. The left leg moves by step and the right one by -step.
        const int step = (f % 2 ? 1 : -1) * (f < 2 ? leg_step : leg_step / 2);
        for (int y = 0; y < h; ++y) {
            std::vector<int> pixels(w, -1);
            for (int x = 0; x < w; ++x) {
                const int dx = x - w / 2, dy = y - 20;
                // Inside the body circle, centred 20 rows down, the pixel takes one of the hue's
                // 16 shades, darker towards the lower right. The centre gets shade 9, (-14, -14)
                // gets 14 and (14, 14) gets 5, all kept within 2..15.
                if (dx * dx + dy * dy < body * body) {
                    pixels[x] = 16 * hue + std::clamp(15 - (dx + dy + 36) / 6, 2, 15);
                } else if (y >= 36 && (std::abs(x - (w / 2 - 8 + step)) < 3 || std::abs(x - (w / 2 + 8 - step)) < 3)) {
                    pixels[x] = 16 * hue + 4;
                }
            }
            // The eyes are set after the body test, so they overwrite the body in rows 14..17.
            if (y >= 14 && y < 18)
                for (int x : {w / 2 - 7, w / 2 - 6, w / 2 + 6, w / 2 + 7}) pixels[x] = 16 * 5 + 15;  // eyes
            auto row = lif_row(pixels.data(), w);
            // The first byte of lif_row's output is raised by 2 to match the two zero bytes
            // appended next; the two changes go together.
            row[0] = static_cast<uint8_t>(row[0] + 2);
            row.insert(row.end(), {0, 0});
            rows.insert(rows.end(), row.begin(), row.end());
        }
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

}  // namespace

std::vector<uint8_t> bmp_file(int width, int height, const std::vector<uint32_t>& pixels) {
    // Rows are padded to a multiple of 4 bytes: a 350-pixel row needs 1,050 bytes and takes 1,052.
    const uint32_t stride = static_cast<uint32_t>((width * 3 + 3) & ~3);
    std::vector<uint8_t> out;
    put8(out, 'B');
    put8(out, 'M');
    // The file size is the 54-byte header (14 bytes of file header and 40 of info header) plus all
    // padded rows.
    put32(out, 54 + stride * static_cast<uint32_t>(height));
    put32(out, 0);
    put32(out, 54);
    // The info header holds its own size, the width, a positive height (rows stored bottom-up),
    // one plane, 24 bits per pixel, no compression, the pixel data size, the resolution in pixels
    // per metre, and zero palette counts.
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, stride * static_cast<uint32_t>(height));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // The last row goes out first, and each pixel is written as blue, green, red, to match the
    // positive height above.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y * width + x)];
            put8(out, p);
            put8(out, p >> 8);
            put8(out, p >> 16);
        }
        for (uint32_t pad = static_cast<uint32_t>(width * 3); pad < stride; ++pad) put8(out, 0);
    }
    return out;
}

std::vector<DemoFile> encyclopedia_pictures() {
    std::vector<DemoFile> files;
    // Ships take seeds 3, 4, 5 and so on in table order, so each has its own star field and gets
    // the same one every run.
    uint32_t seed = 3;
    // The result has 46 files: 14 ships, 20 enemies, Stasis steps 0..6 and Nova steps 0..4. Ship
    // names get .bmp added here, while enemy names carry it already.
    for (const ShipLook& ship : kShips)
        files.emplace_back(std::string("BITMAPS\\SHIPS\\") + ship.picture + ".bmp", ship_picture(ship, seed++));
    for (const EnemyLook& enemy : kEnemies)
        files.emplace_back(std::string("BITMAPS\\ENEM\\") + enemy.picture, enemy_picture(enemy));
    for (int step = 0; step <= 6; ++step)
        files.emplace_back("BITMAPS\\STASIS\\stas" + std::to_string(step) + ".bmp", stasis_picture(step));
    for (int step = 0; step <= 4; ++step)
        files.emplace_back("BITMAPS\\NOVA\\nova" + std::to_string(step) + ".bmp", nova_picture(step));
    return files;
}

std::vector<DemoFile> enemy_sprites() {
    // Sprite names use the same index as kEnemies, whose race picks the hue.
    const char* const names[] = {"I_MAR", "I_IMP", "I_CENTL", "I_CENTM", "I_CENTR", "I_IMC", "P_PIR",
                                 "P_CUT", "P_CORL", "P_CORM", "P_CORR", "P_PC",    "V_GR",  "V_NUT",
                                 "V_VA",  "V_VC",  "D_DK",  "D_SN",   "D_DLW",  "D_DL"};
    // race_hue is indexed by race - 1, and adding i % 2 makes neighbouring enemies alternate
    // between two adjacent hues.
    const int race_hue[4] = {9, 2, 4, 13};
    std::vector<DemoFile> files;
    // Sizes vary with the index: the body radius is 14..18 (from i % 5) and the leg step 2, 4 or 6
    // (from i % 3), so i = 7 gets radius 16 and leg step 4.
    for (int i = 0; i < 20; ++i) {
        const int race = kEnemies[i].race - 1;
        files.emplace_back(std::string("MONS\\") + names[i] + ".LIF",
                           creature(race_hue[race] + i % 2, 14 + i % 5, 2 + 2 * (i % 3)));
    }
    return files;
}

}  // namespace testdata
