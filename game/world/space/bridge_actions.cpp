/*
 * Keeps the hero's group, a list of space objects that starts at the hero's ship, consistent as
 * the bridge and combat change it. destroy_object takes an object out, redirects every reference
 * to it and returns its predecessor, so that list walks such as update_space_objects can go on.
 * enter_space_combat places the objects near the hero in combat space according to map distance,
 * and prepare_group_for_screen undoes this by freeing projectiles and unplacing everything. The
 * bridge side draws the system picture, applies hostile beams each frame, and turns a click into a
 * map destination with the inverse of bridge_screen_point, selecting the quadrant's gate when the
 * destination lies near it.
 */
#include "world/space/bridge_actions.h"
#include "world/space/boarding.h"

#include <algorithm>

#include "pc/clib.h"
#include "platform/fixed_point_maths.h"
#include "platform/sound.h"

#include "platform/image_banks.h"
#include "platform/panel_image.h"
#include "platform/primitives.h"
#include "platform/video.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"
#include "world/screens/space_screens.h"
#include "platform/anim_streams.h"
#include "world/screens/cinematics.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/bridge_screen.h"
#include "world/space/combat_simulation.h"
#include "world/space/pursuit_courses.h"
#include "world/space/targets.h"

SpaceObject* destroy_object(SpaceObject& object) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    // The hero's ship is never destroyed here; null tells the caller that nothing was removed.
    if (hero == nullptr || &object == hero) return nullptr;
    uint32_t ref = object_ref(object);
    uint32_t hero_ref = object_ref(*hero);
    anim_cancel_owner_clips(ref);
    // Each object aimed at the dying one turns on the hero; a shot or missile turned this way
    // becomes a dead missile (hull 0, speed 0, age 0), which update_space_objects later expires at
    // DYING_MISSILE_LIFE.
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        if (o->target == ref) {
            o->target = hero_ref;
            if (o->type == OBJ_SHOT || o->type == OBJ_MISSILE) {
                o->type = OBJ_MISSILE;
                o->hull = 0;
                o->speed = 0;
                o->age = 0;
            }
        }
        // A freed record still named by a hold or as a launcher would later
        // be written through, or taken for whatever reuses it.
        if (o->launcher == ref) o->launcher = 0;
    }
    // Holds this object exerts through its disabler and damager end, as do the holds other ships
    // have on it.
    release_hold(object, SLOT_DISABLER);
    release_hold(object, SLOT_DAMAGER);
    end_holds_on(ref);
    SpaceObject* before = unlink_from_hero_list(object);
    // An object not in the list is not freed.
    if (before == nullptr) return nullptr;
    // When the target cycle cannot move, the target falls back to the hero with no list index.
    if (g.target_object == ref) {
        reset_target_cycle();
        // Off the cockpit the cycle does nothing; a freed target would stay.
        if (g.target_object == ref) {
            g.target_object = hero_ref;
            g.target_list_index = -1;
        }
    }
    // The record is freed only after every reference to it is gone.
    spaceobj_free(object);
    return before;
}

void place_in_combat(SpaceObject& object, int32_t map_distance) {
    GameState& g = game_state();
    if (is_station(object.type)) {
        object.pos_x = object.pos_y = object.pos_z = 0;
    } else {
        // The radius grows by 512 per map unit above 1000: distance 10 gives 6120, and the clamp's
        // 63 gives 33256.
        int64_t radius = 512 * std::clamp(map_distance, 0, 63) + 1000;
        SinCos bearing = sin_cos_of(pc::rand() & ANGLE_MASK);
        // The >> 30 removes the fixed-point scale of sine and cosine, leaving radius times each.
        object.pos_x = static_cast<int32_t>((radius * bearing.sine) >> 30);
        object.pos_z = static_cast<int32_t>((radius * bearing.cosine) >> 30);
        object.pos_y = (pc::rand() >> 1) - 8192;
    }
    // With no target, or only the hero as target, the cycle is reset so it can pick among the
    // placed objects.
    if (g.target_object == 0 || g.target_object == g.player_object) reset_target_cycle();
}

void place_in_combat_if_cockpit(SpaceObject& object, int32_t map_distance) {
    if (current_screen == CURRENT_SCREEN_COCKPIT) place_in_combat(object, map_distance);
}

namespace {

constexpr int32_t kMusicCombat = 1;
constexpr int64_t kPlacingReach = 64;
constexpr int32_t kHeroCombatY = -8000;
constexpr uint8_t kCruisingThrottle = 0x80;

}  // namespace

SpaceScreen enter_space_combat() {
    play_music(kMusicCombat);
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return SpaceScreen::Cockpit;
    // Every object, hero included, is first unplaced; only those with a map position within 64
    // units of the hero are placed again.
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        o->pos_x = NO_POSITION;
        // Map coordinates are shifted to whole units: dx 30 and dy 40 give a square of 2500, under
        // 4096, so a distance of 50 and a radius of 26600.
        int64_t dx = (int64_t{o->map_x} - hero->map_x) >> 8;
        int64_t dy = (int64_t{o->map_y} - hero->map_y) >> 8;
        int64_t square = dx * dx + dy * dy;
        if (o->map_x == NO_POSITION || square >= kPlacingReach * kPlacingReach) continue;
        place_in_combat(*o, static_cast<int32_t>(isqrt64(static_cast<uint64_t>(square))));
    }
    // The hero, at distance 0, gets a place on the 1000 radius and then a fixed height.
    hero->pos_y = kHeroCombatY;
    return SpaceScreen::Cockpit;
}

void prepare_group_for_screen() {
    GameState& g = game_state();
    // Every clip slot is cancelled, since clips may be owned by projectiles about to be freed.
    for (int slot = 0; slot < ANIM_SLOTS; ++slot) anim_cancel(slot);
    g.autofire_armed = 0;
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    // The walk starts after the hero and reads next before any free, so it never follows a freed
    // record's link.
    for (SpaceObject* o = next_in_list(*hero); o != nullptr;) {
        SpaceObject* next = next_in_list(*o);
        // Types from OBJ_SHOT upward are projectiles, which do not outlast combat.
        if (o->type >= OBJ_SHOT) {
            unlink_from_hero_list(*o);
            spaceobj_free(*o);
        } else {
            o->pos_x = NO_POSITION;
            if (o->hull != 0 && !is_station(o->type)) {
                o->throttle = kCruisingThrottle;
                ship_cruise_speed(*o);
            }
        }
        o = next;
    }
    hero->pos_x = NO_POSITION;
    if (hero->hull != 0) {
        // A remembered throttle of 0 falls back to the cruising throttle.
        if (g.remembered_throttle == 0) g.remembered_throttle = kCruisingThrottle;
        hero->throttle = g.remembered_throttle;
        ship_cruise_speed(*hero);
    }
    if (next_in_list(*hero) != nullptr) g.time_factor = 1;
}

namespace {

constexpr uint32_t kTypeIconImage = 132;
constexpr uint8_t kCloakedHue = 0xF0;
constexpr int32_t kRingRadius = 40, kHeroRingRadius = 64;
constexpr uint8_t kRingColour = 0x56, kHeroRingColour = 0x25;
constexpr int kDestinationTile = 40;
constexpr uint8_t kBeamColour = 0x2A;
constexpr ClipRect kSystemView = {16, 12, 623, 331};

uint32_t offset_of(int32_t x, int32_t y) { return static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x); }

// Each coordinate is shifted before the subtraction, so the distance is in whole map units.
int64_t map_distance_squared(const SpaceObject& a, const SpaceObject& b) {
    int64_t dx = (int64_t{a.map_x} >> 8) - (int64_t{b.map_x} >> 8);
    int64_t dy = (int64_t{a.map_y} >> 8) - (int64_t{b.map_y} >> 8);
    return dx * dx + dy * dy;
}

// draw_orbit_ellipse draws around the picture centre, so the centre is moved to the point and
// restored afterward.
void draw_ring(BridgePoint at, int32_t radius, uint8_t colour) {
    int32_t cx = picture_centre_x, cy = picture_centre_y;
    picture_centre_x = at.x;
    picture_centre_y = at.y;
    draw_colour = colour;
    draw_orbit_ellipse(radius);
    picture_centre_x = cx;
    picture_centre_y = cy;
}

// A boarding shot: intruders come aboard, or with nothing aboard to take the
// game is lost.
void board_hero(const SpaceObject& attacker) {
    // The cinematic runs first when there is nothing to lose; start_boarding is called either way.
    if (!boarding_loot_exists()) play_defeat_cinematic();
    start_boarding(object_ref(attacker));
}

}  // namespace

BridgePoint bridge_screen_point(int32_t map_x, int32_t map_y) {
    // Inverse of bridge_set_course: map (25600, 76800) gives (BRIDGE_PICTURE_X + 100,
    // BRIDGE_PICTURE_Y + 100).
    return {(map_x >> 8) + BRIDGE_PICTURE_X, ((map_y / 3) >> 8) + BRIDGE_PICTURE_Y};
}

void draw_bridge_objects() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || !panels_drawable()) return;
    ClipRect clip = clip_rect;
    clip_rect = kSystemView;
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        // Objects off the map and other cloaked ships are not drawn; a cloaked hero is drawn
        // tinted.
        if (o->map_x == NO_POSITION || (o != hero && timer_runs(*o, SLOT_CLOAK))) continue;
        BridgePoint at = bridge_screen_point(o->map_x, o->map_y);
        // The low 4 bits of the shown type choose one of 16 icon images.
        auto icon = kTypeIconImage + static_cast<uint32_t>(shown_type(*o) & 15);
        // The icon's top-left corner sits 12 pixels left of and 6 above the point.
        uint32_t place = offset_of(at.x - 12, at.y - 6);
        if (o == hero && timer_runs(*o, SLOT_CLOAK))
            blit_rle_image_tinted(icon, resource_slots[PANEL_IMAGE_SLOT], place, kCloakedHue);
        else draw_panel_image(icon, place);
        if (o == hero) draw_ring(at, kHeroRingRadius, kHeroRingColour);
        else draw_ring(at, kRingRadius, kRingColour);
    }
    BridgePoint destination = bridge_screen_point(hero->map_dest_x, hero->map_dest_y);
    blit_sprite16(kDestinationTile, destination.x, destination.y);
    clip_rect = clip;
}

int32_t beam_damage(const SpaceObject& attacker) {
    int32_t sum = 0, fitted = 0;
    for (int slot = SLOT_WEAPON_0; slot <= SLOT_WEAPON_3; ++slot) {
        if ((attacker.slots[slot].level_bits & DEVICE_LEVEL_MASK) == 0) continue;
        sum += slot_level(attacker, slot);
        ++fitted;
    }
    // The average level of the fitted weapons plus one, times 8: levels 2 and 3 give 5 / 2 = 2, so
    // 24.
    return fitted == 0 ? 0 : (sum / fitted + 1) * 8;
}

// Each shield level removes an eighth of the damage, rounded by the + 4: damage 24 at level 3
// loses 3 × 3 = 9 and leaves 15, while level 8 removes all of it. The result never drops below 0.
int32_t shielded_damage(int32_t damage, int32_t level) { return std::max(0, damage - ((damage + 4) >> 3) * level); }

void bridge_hostile_fire() {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    // A cloaked hero takes no fire at all.
    if (hero == nullptr || timer_runs(*hero, SLOT_CLOAK)) return;
    for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o)) {
        if (o->hull == 0 || friendly_to_hero(*o)) continue;
        int64_t square = map_distance_squared(*o, *hero);
        // Reach is compared squared: 40 map units means squares under 1600.
        if (square >= int64_t{HOSTILE_FIRE_REACH} * HOSTILE_FIRE_REACH) continue;
        // Any hostile in reach drops the time factor to 1, even one not yet ready to fire.
        if (g.time_factor > 1) set_bridge_time_factor(1);
        if (o->weapon_energy < BEAM_ENERGY) continue;
        o->weapon_energy = 0;
        // The black ship always boards, and so does every hostile once the hero is disabled.
        if (o->type == OBJ_BLACK_SHIP || hero->hull == 0) {
            board_hero(*o);
            continue;
        }
        int32_t d = beam_damage(*o);
        if (d == 0) continue;
        DeviceSlot& cloak = o->slots[SLOT_CLOAK];
        // The timer stays running: a byte subtraction would wrap into a longer cloak.
        if (cloak.timer != 0) cloak.timer = static_cast<uint8_t>(std::max(cloak.timer - d, 1));
        int32_t shield = slot_level(*hero, SLOT_SHIELD);
        // The shield counts only with a running timer and a level of at least 1.
        bool shielded = timer_runs(*hero, SLOT_SHIELD) && shield >= 1;
        if (shielded) d = shielded_damage(d, shield);
        if (hero->hull <= d) {
            // The overkill sets reactivation_progress, never above -10: hull 5 hit for 24 gives
            // -19, and hull 20 hit for 24 gives -10.
            g.reactivation_progress = std::min(hero->hull - d, -10);
            hero->hull = 0;
            hero->speed = 0;
            g.remembered_throttle = 0;
        } else {
            hero->hull -= d;
        }
        // A beam taken by the shield damages no devices and draws no line.
        if (shielded) continue;
        damage_ship_devices(*hero, d);
        if (!panels_drawable()) continue;
        BridgePoint from = bridge_screen_point(o->map_x, o->map_y);
        BridgePoint to = bridge_screen_point(hero->map_x, hero->map_y);
        ClipRect clip = clip_rect;
        clip_rect = kSystemView;
        draw_colour = kBeamColour;
        draw_line(from.x, from.y, to.x, to.y);
        clip_rect = clip;
    }
}

// Negative y is the upper half. y ≥ 0 gives 3, and a negative x flips the low bit, so (-5, -5)
// gives 1 and (-5, 5) gives 2.
int32_t quadrant_gate(int32_t map_x, int32_t map_y) { return (map_y >= 0 ? 3 : 0) ^ (map_x < 0 ? 1 : 0); }

bool near_gate(int32_t gate, int32_t map_x, int32_t map_y) {
    MapPoint p = gate_position(gate);
    int64_t dx = (int64_t{p.x} >> 8) - (int64_t{map_x} >> 8);
    // The vertical difference is divided by 3, like the picture, and the square is compared with
    // JUMP_GAUGE_REACH as it stands.
    int64_t dy = ((int64_t{p.y} >> 8) - (int64_t{map_y} >> 8)) / 3;
    return dx * dx + dy * dy < JUMP_GAUGE_REACH;
}

void bridge_set_course(int32_t x, int32_t y) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    y &= 0x7FFF;
    // Picture point to map: (BRIDGE_PICTURE_X + 100, BRIDGE_PICTURE_Y + 100) becomes (25600,
    // 76800).
    hero->map_dest_x = (x - BRIDGE_PICTURE_X) * 256;
    hero->map_dest_y = (y - BRIDGE_PICTURE_Y) * 256 * 3;
    if (hero->hull != 0) {
        if (g.remembered_throttle == 0) g.remembered_throttle = kCruisingThrottle;
        hero->throttle = g.remembered_throttle;
        ship_cruise_speed(*hero);
    }
    // A course away from a gate clears any selected link; a course close to its quadrant's gate
    // selects that gate.
    selected_link = -1;
    if (g.time_factor != time_factor_choice) set_bridge_time_factor(time_factor_choice);
    int32_t gate = quadrant_gate(hero->map_dest_x, hero->map_dest_y);
    if (near_gate(gate, hero->map_dest_x, hero->map_dest_y)) selected_link = gate;
}

// enter_space_combat places the group before the cockpit is requested.
void bridge_engage_button(int32_t, int32_t) { request_space_screen(enter_space_combat()); }

void bridge_star_map_button(int32_t, int32_t) { request_space_screen(SpaceScreen::StarMap); }
