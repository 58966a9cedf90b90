#include "world/space/bridge_actions.h"

#include <algorithm>

#include "pc/clib.h"
#include "platform/fixed_point_maths.h"
#include "platform/sound.h"

#include "world/campaign/game_state.h"
#include "world/game_standins.h"
#include "world/interior/level/resource_sets.h"
#include "world/space/combat_simulation.h"
#include "world/space/targets.h"

SpaceObject* destroy_object(SpaceObject& object) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || &object == hero) return nullptr;
    uint32_t ref = object_ref(object);
    uint32_t hero_ref = object_ref(*hero);
    anim_cancel_owner_clips(ref);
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
    release_hold(object, SLOT_DISABLER);
    release_hold(object, SLOT_DAMAGER);
    end_holds_on(ref);
    SpaceObject* before = unlink_from_hero_list(object);
    if (before == nullptr) return nullptr;
    if (g.target_object == ref) {
        reset_target_cycle();
        // Off the cockpit the cycle does nothing; a freed target would stay.
        if (g.target_object == ref) {
            g.target_object = hero_ref;
            g.target_list_index = -1;
        }
    }
    spaceobj_free(object);
    return before;
}

void place_in_combat(SpaceObject& object, int32_t map_distance) {
    GameState& g = game_state();
    if (is_station(object.type)) {
        object.pos_x = object.pos_y = object.pos_z = 0;
    } else {
        int64_t radius = 512 * std::clamp(map_distance, 0, 63) + 1000;
        SinCos bearing = sin_cos_of(pc::rand() & ANGLE_MASK);
        object.pos_x = static_cast<int32_t>((radius * bearing.sine) >> 30);
        object.pos_z = static_cast<int32_t>((radius * bearing.cosine) >> 30);
        object.pos_y = (pc::rand() >> 1) - 8192;
    }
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
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        o->pos_x = NO_POSITION;
        int64_t dx = (int64_t{o->map_x} - hero->map_x) >> 8;
        int64_t dy = (int64_t{o->map_y} - hero->map_y) >> 8;
        int64_t square = dx * dx + dy * dy;
        if (o->map_x == NO_POSITION || square >= kPlacingReach * kPlacingReach) continue;
        place_in_combat(*o, static_cast<int32_t>(isqrt64(static_cast<uint64_t>(square))));
    }
    hero->pos_y = kHeroCombatY;
    return SpaceScreen::Cockpit;
}

void prepare_group_for_screen() {
    GameState& g = game_state();
    for (int slot = 0; slot < ANIM_SLOTS; ++slot) anim_cancel(slot);
    g.autofire_armed = 0;
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    for (SpaceObject* o = next_in_list(*hero); o != nullptr;) {
        SpaceObject* next = next_in_list(*o);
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
        if (g.remembered_throttle == 0) g.remembered_throttle = kCruisingThrottle;
        hero->throttle = g.remembered_throttle;
        ship_cruise_speed(*hero);
    }
    if (next_in_list(*hero) != nullptr) g.time_factor = 1;
}
