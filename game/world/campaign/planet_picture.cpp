/*
 * Derives a star system's planet layout and optionally draws it on the back buffer. planet_system
 * reseeds random_state[1] from the system's coordinates and index before its random8_alt rolls. It
 * fills g.planet_layout with the planet count, orbit radii, positions, the star at the centre and
 * the base planet's tile. compute_planet_system fills the layout without drawing;
 * draw_planet_system also draws orbit ellipses and sprites at the current picture centre. Orbits
 * and circles are drawn as chords through draw_quarter_arcs, and sprites through blit_sprite16.
 */
#include "world/campaign/planet_picture.h"

#include <cstdlib>
#include <utility>

#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"

uint8_t tile_store[TILE_COUNT][TILE_SIZE * TILE_SIZE];
int32_t picture_centre_x = BRIDGE_PICTURE_X;
int32_t picture_centre_y = BRIDGE_PICTURE_Y;
int32_t picture_radius = BRIDGE_PICTURE_RADIUS;

namespace {

constexpr int32_t kEllipseStart = 4011;  // just under a quarter turn
constexpr int32_t kCircleStart = QUARTER_TURN;
constexpr int32_t kCoarseStep = 512;
constexpr int32_t kFineStep = 256;
constexpr int32_t kFineFromRadius = 80;
constexpr int kCloseAngleBytes = 30;
constexpr int kAngleByteShift = 115;
constexpr int32_t kMarkerOffset = 3;

uint8_t rotate_right(uint8_t v, int n) { return static_cast<uint8_t>((v >> n) | (v << (8 - n))); }
uint8_t rotate_left(uint8_t v, int n) { return static_cast<uint8_t>((v << n) | (v >> (8 - n))); }

// r x sine in 2.30, rounded down.
int32_t scaled(int32_t r, int32_t fixed) { return static_cast<int32_t>((int64_t{r} * fixed) >> 30); }

// The four mirror chords of a quarter arc from `start` down to angle 0, then
// the vertical chords that close the sides at the first point.
void draw_quarter_arcs(int32_t r, int32_t start, int32_t step, uint32_t vertical_divisor) {
    // Each point is r·sin and r·cos divided by the divisor, so a divisor of 3 flattens the circle
    // into an ellipse. The angle steps down and is clamped at 0 so the last chord ends exactly
    // there; start 4011 with step 256 gives 16 chords.
    const int32_t cx = picture_centre_x, cy = picture_centre_y;
    auto point = [&](int32_t angle, int32_t& x, int32_t& y) {
        SinCos sc = sin_cos_of(angle);
        x = scaled(r, sc.sine);
        y = static_cast<int32_t>(static_cast<uint32_t>(scaled(r, sc.cosine)) / vertical_divisor);
    };
    int32_t x0, y0;
    point(start, x0, y0);
    int32_t px = x0, py = y0;
    for (int32_t angle = start; angle != 0;) {
        angle -= step;
        if (angle < 0) angle = 0;
        int32_t x, y;
        point(angle, x, y);
        draw_line(cx + px, cy + py, cx + x, cy + y);
        draw_line(cx - px, cy + py, cx - x, cy + y);
        draw_line(cx - px, cy - py, cx - x, cy - y);
        draw_line(cx + px, cy - py, cx + x, cy - y);
        px = x;
        py = y;
    }
    // These join the mirrored start points on each side, closing the figure between the upper and
    // lower arcs.
    draw_line(cx + x0, cy - y0, cx + x0, cy + y0);
    draw_line(cx - x0, cy - y0, cx - x0, cy + y0);
}

// Drawing uses the current centre, which the caller has set to (cx, cy).
void planet_system(int32_t system, int32_t cx, int32_t cy, int32_t radius, bool draw) {
    GameState& g = game_state();
    // For a system outside the galaxy, the layout is left unchanged.
    if (system < 0 || static_cast<uint32_t>(system) >= g.star_count || system >= MAX_STAR_SYSTEMS) return;
    const StarSystem& s = g.star_table[system];
    PlanetLayout& layout = g.planet_layout;
    const uint8_t index_byte = static_cast<uint8_t>(system);

    uint8_t seed = static_cast<uint8_t>(static_cast<uint8_t>(s.x) << 3);
    seed ^= static_cast<uint8_t>(s.y);
    seed = rotate_right(seed, 3);
    seed ^= static_cast<uint8_t>(s.z);
    random_state[1] = rotate_left(seed, 1);

    uint8_t r = random8_alt();
    // The system index is mixed in after the first roll, and a zero result is replaced by the
    // index byte.
    random_state[1] ^= index_byte;
    if (random_state[1] == 0) random_state[1] = index_byte;

    // The low two bits give 4, 4, 5 or 6 planets; for example, r & 3 = 2 gives 5.
    const int32_t count = (r & 3) == 0 ? 4 : (r & 3) + 3;
    layout.count = count;
    // When the system has a base, it lies on a planet in 0..count-1.
    layout.base_index = s.base_planet == -1 ? -1 : (random8_alt() * count) >> 8;

    // Example: radius 120 with 5 planets gives step 20 and half 10, so orbit i is 20·i + 10 plus a
    // wobble of at most 18.
    const int32_t step = radius / (count + 1);
    const int32_t half = step / 2;
    if (draw) draw_colour = ORBIT_COLOUR;
    for (int32_t i = count; i >= 1; --i) {
        int32_t a = random8_alt(), b = random8_alt();
        int32_t wobble = ((a * half) / 256 + (b * half) / 256) & 0xFF;
        layout.orbit_radius[i - 1] = step * i + half + wobble;
        if (draw) draw_orbit_ellipse(layout.orbit_radius[i - 1]);
    }

    int prev = 0;
    for (int32_t p = 0; p < count; ++p) {
        int a = random8_alt();
        // An angle within 30 of the previous planet's is moved 115 further round, to spread
        // neighbours apart.
        if (std::abs(prev - a) < kCloseAngleBytes) a = (a + kAngleByteShift) & 0xFF;
        prev = a;
        SinCos sc = sin_cos_of(a * 64);
        layout.position[p][0] = cx + scaled(layout.orbit_radius[p], sc.sine);
        // Heights are divided by 3 to sit on the flattened orbit ellipses.
        layout.position[p][1] = cy + scaled(layout.orbit_radius[p], sc.cosine) / 3;
    }
    // The extra entry at index `count` is the star at the centre.
    layout.position[count][0] = cx;
    layout.position[count][1] = cy;

    // Drawn from the top down. Equal heights change places on every pass,
    // as the sort always did.
    int order[7];
    // A bubble sort by height; `order` holds at most 7 entries, the planets plus the star.
    for (int i = 0; i <= count; ++i) order[i] = i;
    for (int pass = 0; pass < count; ++pass)
        for (int j = 0; j < count; ++j)
            if (layout.position[order[j]][1] >= layout.position[order[j + 1]][1]) std::swap(order[j], order[j + 1]);

    // A destroyed system still gets its layout but no base tile and no sprites.
    if (s.ships == SHIPS_DESTROYED) return;
    for (int k = 0; k <= count; ++k) {
        const int e = order[k];
        // The tile is rolled even when not drawing, so both modes consume the same sequence and
        // agree on base_tile.
        const int t = random8_alt() & 15;
        if (e == layout.base_index) layout.base_tile = t;
        if (!draw) continue;
        const int32_t x = layout.position[e][0], y = layout.position[e][1];
        // The star's tile is chosen by its colour class in steps of 16.
        blit_sprite16(e == count ? TILE_STARS + s.colour_class / 16 : TILE_PLANETS + t, x, y);
        if (e == layout.base_index) blit_sprite16(TILE_BASE_MARKER, x + kMarkerOffset, y - kMarkerOffset);
    }
}

}  // namespace

void draw_planet_system() {
    planet_system(game_state().selected_system, picture_centre_x, picture_centre_y, picture_radius, true);
}

void compute_planet_system(int32_t system, int32_t cx, int32_t cy, int32_t radius) {
    planet_system(system, cx, cy, radius, false);
}

// Pixels of value 0 are transparent; the tile is centred with its top-left 7 pixels up and left of
// (x, y), and each pixel is clipped to the screen.
void blit_sprite16(int tile, int32_t x, int32_t y) {
    if (tile < 0 || tile >= TILE_COUNT || back_buffer == 0) return;
    const uint8_t* pixels = tile_store[tile];
    for (int32_t row = 0; row < TILE_SIZE; ++row) {
        const int32_t sy = y - 7 + row;
        if (sy < 0 || sy >= static_cast<int32_t>(SCREEN_HEIGHT)) continue;
        for (int32_t col = 0; col < TILE_SIZE; ++col) {
            const int32_t sx = x - 7 + col;
            const uint8_t c = pixels[row * TILE_SIZE + col];
            if (c == 0 || sx < 0 || sx >= static_cast<int32_t>(SCREEN_WIDTH)) continue;
            *pc::lin(back_buffer + static_cast<uint32_t>(sy) * SCREEN_WIDTH + static_cast<uint32_t>(sx)) = c;
        }
    }
}

void draw_orbit_ellipse(int32_t r) {
    // Orbits of radius 80 or more use the finer step.
    draw_quarter_arcs(r, kEllipseStart, r >= kFineFromRadius ? kFineStep : kCoarseStep, 3);
}

void draw_circle(int32_t r) { draw_quarter_arcs(r, kCircleStart, kCoarseStep, 1); }
