/*
 * Manages the fixed array of space-object records kept in the game state. Records come from a free
 * list threaded through the map_x of freed records, or else from a rising high-water index. The
 * hero's list is a singly linked chain of array indices through next, headed by the hero's own
 * record; spaceobj_free does not unlink, which is unlink_from_hero_list's job. Around these sit
 * device level and timer helpers, derived hull and cruise speed, distances, scans of the list for
 * missiles and threats, and weapon reselection. It also releases disabler and damager holds when
 * an object goes.
 */
#include "world/space/space_object.h"

#include <cstring>
#include <initializer_list>

#include "platform/fixed_point_maths.h"
#include "world/campaign/game_state.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/ship_panels.h"
#include "world/texts.h"

namespace {

bool valid_index(int32_t i) { return i >= 0 && i < MAX_SPACE_OBJECTS; }

int64_t square(int64_t v) { return v * v; }

// The sum of three squared differences can pass 64 bits when coordinates lie
// far apart; it saturates there instead of wrapping.
uint32_t rounded_distance(int32_t dx0, int32_t dx1, int32_t dy0, int32_t dy1, int32_t dz0, int32_t dz1) {
    auto sq = [](int32_t a, int32_t b) {
        int64_t d = int64_t{a} - b;
        return static_cast<unsigned __int128>(static_cast<uint64_t>(d < 0 ? -d : d)) * static_cast<uint64_t>(d < 0 ? -d : d);
    };
    // Each difference is taken in 64 bits and squared as unsigned 128, and the sum is clamped to
    // UINT64_MAX before the root.
    unsigned __int128 sum = sq(dx0, dx1) + sq(dy0, dy1) + sq(dz0, dz1);
    return isqrt64(sum > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(sum));
}

}  // namespace

SpaceObject* spaceobj_alloc() {
    GameState& g = game_state();
    int32_t index;
    if (valid_index(g.object_free_head)) {
        index = g.object_free_head;
        // A freed record's map_x holds the next free index, so it is read before memset wipes the
        // record.
        g.object_free_head = g.space_objects[index].map_x;
    } else if (valid_index(g.object_high_water)) {
        index = g.object_high_water++;
    } else {
        // The high-water index only rises, so once it reaches MAX_SPACE_OBJECTS only freed records
        // can be reused.
        return nullptr;  // every record is in use
    }
    SpaceObject& o = g.space_objects[index];
    std::memset(&o, 0, sizeof o);
    o.next = -1;
    o.index = index;
    return &o;
}

void spaceobj_free(SpaceObject& object) {
    GameState& g = game_state();
    // The record keeps its other fields and its place in any list; only map_x is overwritten, with
    // the old free head, and the index comes from its address in the array.
    object.map_x = g.object_free_head;
    g.object_free_head = static_cast<int32_t>(&object - g.space_objects);
}

SpaceObject* hero_ship() { return space_object(game_state().player_object); }

SpaceObject* next_in_list(const SpaceObject& object) {
    // A next of -1, or any out-of-range index, ends the list.
    return valid_index(object.next) ? &game_state().space_objects[object.next] : nullptr;
}

uint32_t object_ref(const SpaceObject& object) {
    return space_object_ref(static_cast<int32_t>(&object - game_state().space_objects));
}

void append_to_hero_list(SpaceObject& object) {
    SpaceObject* last = hero_ship();
    if (last == nullptr) return;
    while (SpaceObject* n = next_in_list(*last)) last = n;
    last->next = static_cast<int32_t>(&object - game_state().space_objects);
    object.next = -1;
}

SpaceObject* unlink_from_hero_list(const SpaceObject& object) {
    SpaceObject* before = hero_ship();
    while (before != nullptr && before->next != object.index) before = next_in_list(*before);
    if (before == nullptr || !valid_index(object.index)) return nullptr;
    before->next = object.next;
    return before;
}

int32_t device_level(uint8_t level_bits) {
    if (level_bits & DEVICE_DISABLED) return 0;
    // Each damage step removes one level. Example: level 5 with 2 damage steps gives 3.
    int32_t level = (level_bits & DEVICE_LEVEL_MASK) - ((level_bits & DEVICE_DAMAGE_MASK) >> 4);
    return level < 0 ? 0 : level;  // more damage steps than levels leave nothing, not a wrapped level
}

int32_t shown_type(const SpaceObject& o) { return timer_runs(o, SLOT_DISGUISE) ? o.apparent_type : o.type; }

int32_t ship_max_hull(SpaceObject& o) {
    int32_t level = slot_level(o, SLOT_HULL);
    // Example: level 3 gives 200, and level 8 gives 500, or 900 on a station; a Black Ship is
    // always 999. The result is also stored in max_hull.
    int32_t hull = 50 * level + 50;
    if (level == 8) hull += 50;
    if (is_station(o.type)) hull += 400;
    if (o.type == OBJ_BLACK_SHIP) hull = 999;
    o.max_hull = hull;
    return hull;
}

int32_t ship_cruise_speed(SpaceObject& o) {
    uint32_t reactor = static_cast<uint32_t>(slot_level(o, SLOT_REACTOR));
    // Example: throttle 128 with reactor level 2 gives 90, doubled to 180 for the player; a Black
    // Ship always cruises at 675. The result is stored in speed.
    int32_t speed = static_cast<int32_t>(o.throttle * (20 * reactor + 50) / 128);
    if (object_ref(o) == game_state().player_object) speed *= 2;
    if (o.type == OBJ_BLACK_SHIP) speed = 675;
    o.speed = speed;
    return speed;
}

void activate_device(SpaceObject& o, int slot, int32_t level) {
    // Level 1 gives 87, already at or above LONG_TIMER, so a new device's timer is lowered only on
    // every 8th energy step at first.
    o.slots[slot].timer = static_cast<uint8_t>(16 * level + 71);
    o.slots[slot].charge = 0;
}

bool device_ready(const SpaceObject& o, int slot, int32_t* level) {
    *level = slot_level(o, slot);
    // The level is written out even when the answer is false.
    return *level >= 1 && o.slots[slot].timer == 0 && o.slots[slot].charge == DEVICE_CHARGED;
}

uint32_t distance_between(const SpaceObject& a, const SpaceObject& b) {
    return rounded_distance(b.pos_x, a.pos_x, b.pos_y, a.pos_y, b.pos_z, a.pos_z);
}

uint32_t distance_from_player(const SpaceObject& b) {
    const SpaceObject* hero = hero_ship();
    // Without a hero the distance is 0, the same as touching.
    return hero == nullptr ? 0 : distance_between(*hero, b);
}

uint32_t distance_to_destination(const SpaceObject& o) {
    return rounded_distance(o.dest_x, o.pos_x, o.dest_y, o.pos_y, o.dest_z, o.pos_z);
}

uint32_t object_map_distance(const SpaceObject& b) {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return 0;
    // 32-bit differences, as the map's coordinates always had
    int32_t dx = static_cast<int32_t>(static_cast<uint32_t>(b.map_x) - static_cast<uint32_t>(hero->map_x)) >> 8;
    int32_t dy = static_cast<int32_t>(static_cast<uint32_t>(b.map_y) - static_cast<uint32_t>(hero->map_y)) >> 8;
    return isqrt64(static_cast<uint64_t>(square(dx) + square(dy)));
}

// Every ship asks these of the whole list at every step, so they walk the
// array's indices directly.
SpaceObject* find_missile_aimed_at(const SpaceObject& o) {
    uint32_t ref = object_ref(o);
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return nullptr;
    SpaceObject* objects = game_state().space_objects;
    // The walk starts after the hero, so the hero's own record never matches; the first missile
    // found is returned.
    for (int32_t i = hero->next; valid_index(i); i = objects[i].next)
        if (objects[i].type == OBJ_MISSILE && objects[i].target == ref) return &objects[i];
    return nullptr;
}

int32_t incoming_threat(const SpaceObject& o) {
    uint32_t ref = object_ref(o);
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return 0;
    const SpaceObject* objects = game_state().space_objects;
    int32_t threat = 0;
    for (int32_t i = hero->next; valid_index(i); i = objects[i].next) {
        const SpaceObject& p = objects[i];
        if (p.target != ref) continue;
        // Example: a shot of power 2 and a missile of power 3 give 40 + 100 = 140.
        if (p.type == OBJ_SHOT) threat += 10 * p.power + 20;
        if (p.type == OBJ_MISSILE) threat += 20 * p.power + 40;
    }
    return threat;
}

int32_t select_best_weapon(int slot) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return -1;
    int32_t selected_slot = SLOT_WEAPON_0 + (hero->weapon & 3);
    bool optional = slot == SLOT_WEAPON_1 || slot == SLOT_WEAPON_2;
    bool now_empty = optional && hero->slots[slot].level_bits == 0;
    bool chose = false;
    if (now_empty && slot == selected_slot) {
        int32_t best = -1;
        int32_t best_level = 0;
        // Weapons are scanned from slot 3 down with a strict comparison, so on equal levels the
        // higher slot wins; with none left the selection is unchanged and -1 returned.
        for (int s = SLOT_WEAPON_3; s >= SLOT_WEAPON_0; --s) {
            if (slot_level(*hero, s) > best_level) {
                best_level = slot_level(*hero, s);
                best = s - SLOT_WEAPON_0;
            }
        }
        if (best < 0) {
            draw_weapon_panel();
            return -1;
        }
        hero->weapon = best;
        chose = true;
    }
    // The panel is redrawn when the changed slot was the selected one, a new weapon was chosen, or
    // an optional slot was emptied elsewhere.
    if (slot == selected_slot || chose || (now_empty && slot != selected_slot)) draw_weapon_panel();
    return hero->weapon;
}

void release_hold(SpaceObject& o, int slot) {
    bool disabler = slot == SLOT_DISABLER;
    uint32_t& victim_ref = disabler ? o.disable_victim : o.damage_victim;
    // The victim slot is taken modulo DEVICE_SLOT_COUNT; the ref is cleared even when the victim
    // no longer resolves.
    uint8_t victim_slot = (disabler ? o.disable_victim_slot : o.damage_victim_slot) % DEVICE_SLOT_COUNT;
    if (SpaceObject* victim = space_object(victim_ref))
        victim->slots[victim_slot].level_bits &= disabler ? ~DEVICE_DISABLED : ~DEVICE_DAMAGE_MASK;
    victim_ref = 0;
}

void end_holds_on(uint32_t ref) {
    GameState& g = game_state();
    for (int panel = 0; panel < 2; ++panel) {
        // Remote panels watching the object are emptied; ships holding it lose their hold by a
        // zeroed timer, without touching the object's bits.
        if (g.remote_panel_victim[panel] == ref) {
            g.remote_panel_victim[panel] = 0;
            g.remote_panels[panel] = 0;
        }
    }
    for (SpaceObject* s = hero_ship(); s != nullptr; s = next_in_list(*s)) {
        if (s->disable_victim == ref) {
            s->disable_victim = 0;
            s->slots[SLOT_DISABLER].timer = 0;
        }
        if (s->damage_victim == ref) {
            s->damage_victim = 0;
            s->slots[SLOT_DAMAGER].timer = 0;
        }
    }
}

void release_object_refs(uint32_t ref) {
    SpaceObject* object = space_object(ref);
    if (object == nullptr) return;
    end_holds_on(ref);
    // The object's own timers are stopped and its damage and disable bits stripped, keeping only
    // levels; its own holds then restore their victims' bits.
    for (DeviceSlot& slot : object->slots) {
        slot.timer = 0;
        slot.level_bits &= DEVICE_LEVEL_MASK;
    }
    release_hold(*object, SLOT_DISABLER);
    release_hold(*object, SLOT_DAMAGER);
    // Only the hero and the object get their hull and speed recomputed; ships at hull 0 keep their
    // speed.
    for (SpaceObject* s : {hero_ship(), object}) {
        if (s == nullptr) continue;
        ship_max_hull(*s);
        if (s->hull != 0) ship_cruise_speed(*s);
    }
}
