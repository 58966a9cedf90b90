/*
 * Moves the ships of the hero's list across the in-system map and sets pursuit aims there and in
 * combat space. Each step, update_in_system_movement moves each object toward its map destination.
 * When a ship arrives, the hero loses throttle and friendly ships, or every ship while the hero is
 * cloaked, pick a random planet. Hostile ships re-aim every step through map_intercept_course,
 * whose steering style picks a straight chase, a fixed lead, a cut across the hero's track or a
 * solved interception; each lead ends in aim_on_map. space_intercept_course solves the same
 * triangle in three dimensions. The large products are formed in 128 bits with saturating squares.
 */
#include "world/space/pursuit_courses.h"

#include <algorithm>
#include <optional>

#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "world/campaign/game_state.h"

namespace {

using i128 = __int128;

// The lead products hold squares of 32-bit coordinates times speeds, past
// 64 bits; they are formed in 128 bits, and a square that would pass even
// those saturates (only absurd speeds get there; the lead then falls back).
constexpr i128 kSaturated = static_cast<i128>(1) << 125;

i128 square(i128 x) {
    i128 m = x < 0 ? -x : x;
    // The magnitude check at 2^62 keeps each square below 2^124, and even three saturated squares
    // summed stay below 2^127.
    return m >= (static_cast<i128>(1) << 62) ? kSaturated : x * x;
}

// A non-positive argument gives 0, so a negative discriminant never reaches the unsigned root.
i128 rounded_root(i128 n) { return n <= 0 ? 0 : static_cast<i128>(isqrt128(static_cast<unsigned __int128>(n))); }

// A lead this long aims far outside anything on the map or in combat space;
// the bound keeps the products of the aim inside 128 bits.
i128 bounded_lead(i128 lead) {
    constexpr i128 kLimit = static_cast<i128>(1) << 62;
    return std::clamp(lead, -kLimit, kLimit);
}

int32_t difference(int32_t a, int32_t b) {
    // 32-bit registers: a difference wraps
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

bool hero_cloaked(const SpaceObject& hero) { return timer_runs(hero, SLOT_CLOAK); }

// The fixed lead and the full lead end in the same aim along the hero's track.
void aim_on_map(SpaceObject& p, const SpaceObject& t, int32_t ux, int32_t uy, i128 lead) {
    // u is the hero's track; e is its length after an 8-bit shift, so u * lead / e moves lead
    // shifted units along it. Example: u (2560, 0) gives e 10, and lead 30 aims 7680 = 30 << 8
    // ahead. A track below 5 or an aim outside the bounds falls back to the hero's position.
    i128 u2 = square(ux >> 8) + square(uy >> 8);
    i128 e = rounded_root(u2);
    if (e >= 5) {
        lead = bounded_lead(lead);
        i128 x = t.map_x + ux * lead / e;
        i128 y = t.map_y + uy * lead / e;
        if (x > -71680 && x < 71680 && y > -71680 && y < 71680) {
            p.map_dest_x = static_cast<int32_t>(x);
            p.map_dest_y = static_cast<int32_t>(y);
            return;
        }
    }
    p.map_dest_x = t.map_x;
    p.map_dest_y = t.map_y;
}

// Mode 2: the point of the hero's track nearest the pursuer, until it is
// close to that point. False: head straight for the hero.
bool cut_across(SpaceObject& p, const SpaceObject& t, int32_t rx, int32_t ry, int32_t ux, int32_t uy, bool* fixed) {
    // The projection of r onto the track: negative means the pursuer lies behind the hero's
    // direction, which gives a straight chase, and exactly 0 asks for the fixed lead through
    // *fixed.
    int64_t dot = int64_t{rx >> 8} * (ux >> 8) + int64_t{ry >> 8} * (uy >> 8);
    if (dot < 0) return false;
    if (dot == 0) {
        *fixed = true;
        return true;
    }
    int64_t q = int64_t{ux >> 8} * (ux >> 8) + int64_t{uy >> 8} * (uy >> 8);
    if (q < 20) return false;
    int32_t low = static_cast<int32_t>(dot);
    // Example: track (25600, 0), pursuer offset (12800, 25600): dot 5000 over q 10000 puts the
    // point at (12800, 0), 100 shifted units away, so it is kept since 10000 > 900.
    int64_t x = ((int64_t{ux >> 8} * low / q) << 8) + t.map_x;
    int64_t y = ((int64_t{uy >> 8} * low / q) << 8) + t.map_y;
    if (x <= -74240 || x >= 74240 || y <= -74240 || y >= 74240) return false;
    int64_t cx = (x - p.map_x) >> 8;
    int64_t cy = (y - p.map_y) >> 8;
    // Within 30 shifted units of that point (squared 900) the cut is dropped and the pursuer heads
    // for the hero.
    if (cx * cx + cy * cy <= 900) return false;
    p.map_dest_x = static_cast<int32_t>(x);
    p.map_dest_y = static_cast<int32_t>(y);
    return true;
}

// Mode 3: the lead that solves the interception triangle, or none for the
// fixed lead.
std::optional<i128> full_lead_on_map(const SpaceObject& p, int32_t rx, int32_t ry, int32_t ux, int32_t uy, int64_t v) {
    // a is the squared cross term of r and the track times the target's speed v, and m is near
    // |r||u|. b = (m * speed)^2 - a goes negative when the pursuer's own speed, taken without its
    // booster, cannot close the triangle; too close, too short a track, a small root or small n
    // also fall back.
    int64_t cross = ((int64_t{rx} * uy) >> 16) - ((int64_t{ry} * ux) >> 16);
    i128 a = square(static_cast<i128>(cross) * v);
    i128 r2 = square(rx >> 8) + square(ry >> 8);
    if (r2 < 900) return {};
    i128 u2 = square(ux >> 8) + square(uy >> 8);
    if (u2 < 50) return {};
    i128 m = rounded_root(r2 * u2);
    i128 b = square(m * p.speed) - a;
    if (b < 0) return {};
    i128 root = rounded_root(b);
    if (root <= 20) return {};
    int64_t dot = ((int64_t{rx} * ux) >> 16) + ((int64_t{ry} * uy) >> 16);
    // The smaller root is used unless it is negative, in which case the other sign is tried.
    i128 n = static_cast<i128>(dot) * v - root;
    if (n < 0) n = static_cast<i128>(dot) * v + root;
    if (n <= 0) return {};
    n >>= 8;
    if (n <= 10) return {};
    return bounded_lead(m * rounded_root(r2) / n) * v >> 8;
}

}  // namespace

// The race is compared with the hero's apparent_type whether or not its disguise runs; setting
// all_hostile makes every ship hostile.
bool friendly_to_hero(const SpaceObject& ship) {
    const SpaceObject* hero = hero_ship();
    return game_state().all_hostile == 0 && hero != nullptr && ship.type < OBJ_BLACK_SHIP &&
           (ship.type & RACE_BITS) == (hero->apparent_type & RACE_BITS);
}

int32_t boosted_speed(const SpaceObject& o) {
    int64_t s = o.speed;
    // Each booster level adds twice half of level times speed. Example: speed 100 at level 2 gives
    // 300; speed 101 at level 1 gives 101 + 2 * 50 = 201.
    if (timer_runs(o, SLOT_BOOSTER)) s += 2 * ((slot_level(o, SLOT_BOOSTER) * s) >> 1);
    return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

void update_in_system_movement() {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    bool cloaked = hero_cloaked(*hero);
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        if (is_placed(*o)) continue;
        i128 s = boosted_speed(*o);
        i128 dx = int64_t{o->map_dest_x} - o->map_x;
        i128 dy = int64_t{o->map_dest_y} - o->map_y;
        i128 d = rounded_root(square(dx) + square(dy));
        // An object moves exactly s toward its destination; within one step of it, it does not
        // move at all.
        if (d > s) {
            o->map_y = static_cast<int32_t>(static_cast<int64_t>(o->map_y + dy * s / d));
            o->map_x = static_cast<int32_t>(static_cast<int64_t>(o->map_x + dx * s / d));
        } else if (o == hero) {
            o->throttle = static_cast<uint8_t>(std::max(0, o->throttle - 8));
            continue;
        } else if (friendly_to_hero(*o) || cloaked) {
            const PlanetLayout& planets = g.planet_layout;
            int32_t count = std::clamp(planets.count, 0, 6);  // the seventh position is the star
            if (count > 0) {
                // Scales an 8-bit random value into 0..count-1.
                int32_t i = (random8() * count) >> 8;
                o->map_dest_x = (planets.position[i][0] - 320) * 256;
                o->map_dest_y = (planets.position[i][1] - 172) * 768;
            }
            continue;
        }
        // Hostile ships re-aim every step, whether they moved this step or arrived.
        if (o != hero && !cloaked && !friendly_to_hero(*o)) map_intercept_course(*o);
    }
}

void map_intercept_course(SpaceObject& p) {
    const SpaceObject* t = hero_ship();
    if (t == nullptr) return;
    // r runs from the hero to the pursuer and u along the hero's track, both as wrapping 32-bit
    // differences.
    int32_t rx = difference(p.map_x, t->map_x);
    int32_t ry = difference(p.map_y, t->map_y);
    int32_t ux = difference(t->map_dest_x, t->map_x);
    int32_t uy = difference(t->map_dest_y, t->map_y);
    i128 lead = FIXED_LEAD;
    switch (p.steering_mode & 3) {
    case 0:
        p.map_dest_x = t->map_x;
        p.map_dest_y = t->map_y;
        return;
    case 1:
        break;
    case 2: {
        bool fixed = false;
        // False aims straight at the hero, and true without fixed leaves the destination
        // cut_across already set. True with fixed goes on to the fixed lead.
        if (!cut_across(p, *t, rx, ry, ux, uy, &fixed)) {
            p.map_dest_x = t->map_x;
            p.map_dest_y = t->map_y;
            return;
        }
        if (!fixed) return;
        break;
    }
    case 3:
        lead = full_lead_on_map(p, rx, ry, ux, uy, boosted_speed(*t)).value_or(FIXED_LEAD);
        break;
    }
    aim_on_map(p, *t, ux, uy, lead);
}

void space_intercept_course(SpaceObject& p, const SpaceObject& t) {
    int64_t v = boosted_speed(t);
    // Far off, the lead is the target's speed rounded down to a multiple of 16; example: 100 gives
    // 96.
    i128 lead = (v >> 4) << 4;
    const int64_t r[3] = {int64_t{p.pos_x} - t.pos_x, int64_t{p.pos_y} - t.pos_y, int64_t{p.pos_z} - t.pos_z};
    const int64_t u[3] = {int64_t{t.dest_x} - t.pos_x, int64_t{t.dest_y} - t.pos_y, int64_t{t.dest_z} - t.pos_z};
    i128 u2 = square(u[0] >> 4) + square(u[1] >> 4) + square(u[2] >> 4);
    // Only within 65536 is the full three-dimensional triangle solved; its lead replaces the
    // default only when every check passes.
    if (distance_between(p, t) < 65536) {
        i128 c[3];
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3, k = (i + 2) % 3;
            c[i] = (static_cast<i128>(r[j]) * u[k] - static_cast<i128>(r[k]) * u[j]) >> 8;
        }
        i128 cl = rounded_root(square(c[0]) + square(c[1]) + square(c[2]));
        int64_t vs = v >> 4;
        i128 a = square(vs * cl);
        i128 r2 = square(r[0] >> 4) + square(r[1] >> 4) + square(r[2] >> 4);
        i128 m = rounded_root(r2 * u2);
        i128 b = square(m * (p.speed >> 4)) - a;
        i128 root = rounded_root(b);
        i128 dot = 0;
        for (int i = 0; i < 3; ++i) dot += static_cast<i128>(r[i]) * u[i] >> 8;
        i128 n = dot * vs - root;
        if (n < 0) n = dot * vs + root;
        if (r2 >= 256 && u2 >= 50 && b >= 0 && root > 20 && n > 10)
            lead = bounded_lead(m * rounded_root(r2) / n) * vs << 4;
    }
    // e approximates |u| in unshifted units, so the aim lies lead units along the target's course;
    // a course shorter than 5 aims at the target itself.
    i128 e = rounded_root(u2) << 4;
    if (e < 5) {
        p.dest_x = t.pos_x;
        p.dest_y = t.pos_y;
        p.dest_z = t.pos_z;
        return;
    }
    lead = bounded_lead(lead);
    p.dest_x = static_cast<int32_t>(static_cast<int64_t>(t.pos_x + u[0] * lead / e));
    p.dest_y = static_cast<int32_t>(static_cast<int64_t>(t.pos_y + u[1] * lead / e));
    p.dest_z = static_cast<int32_t>(static_cast<int64_t>(t.pos_z + u[2] * lead / e));
}
