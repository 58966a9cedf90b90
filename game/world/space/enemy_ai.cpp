/*
 * Runs the ships and stations in the hero's list once per step. update_enemy_ships points each
 * placed ship at the hero, or at a missile aimed at it, and picks its destination. It then tries
 * devices, defences, drain and hacking, in that order, and stops for that ship at the first that
 * acts. Unplaced objects only get device use and hacking, and are placed once they come within 64
 * on the map. enemy_weapon_ai runs separately: it adjusts throttle, picks a weapon by range and
 * against the hero's running defences, pays its energy and launches the projectile. Both read
 * GameState::all_hostile, which update_enemy_ships refreshes from the hero's disguise and cloak.
 */
#include "world/space/enemy_ai.h"

#include <algorithm>

#include "pc/clib.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "world/campaign/game_state.h"
#include "world/space/bridge_actions.h"
#include "world/space/combat_simulation.h"
#include "world/space/pursuit_courses.h"
#include "world/space/targets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/ship_panels.h"
#include "world/texts.h"

namespace {

constexpr uint8_t kDrainTimer = 72;
constexpr uint8_t kBoosterTimer = 72;
constexpr int32_t kCloakedStandoff = 5000;

bool clean(const DeviceSlot& s) { return (s.level_bits & (DEVICE_DAMAGE_MASK | DEVICE_DISABLED)) == 0; }
bool installed_and_clean(const SpaceObject& o, int slot) {
    return (o.slots[slot].level_bits & DEVICE_LEVEL_MASK) != 0 && clean(o.slots[slot]);
}
// Any set bit counts, so a damaged or disabled weapon still counts as installed.
bool installed(const SpaceObject& o, int weapon) { return o.slots[SLOT_WEAPON_0 + weapon].level_bits != 0; }
bool cloaked(const SpaceObject* o) { return o != nullptr && timer_runs(*o, SLOT_CLOAK); }

// A ship that targets the hero leaves it alone when it is of the race the
// hero shows and not every ship is hostile.
bool friendly(const SpaceObject& o, const SpaceObject& hero) {
    return o.target == object_ref(hero) && friendly_to_hero(o);
}

void wander(SpaceObject& o) {
    // A new random destination is drawn only once the ship is within 1000 of its current one.
    if (distance_to_destination(o) >= 1000) return;
    o.dest_x = pc::rand() - 16384;
    o.dest_z = pc::rand() - 16384;
    o.dest_y = pc::rand() / 2 - 8192;
}

void keep_standoff(SpaceObject& o, const SpaceObject& target) {
    uint32_t d = distance_between(o, target);
    // Very close ships head for the origin; this also keeps the division below off a zero
    // distance.
    if (d < 200) {
        o.dest_x = o.dest_y = o.dest_z = 0;
        return;
    }
    // The standoff point lies on the line from the target to the ship, s away from the target. For
    // example, a target at the origin, the ship at (10000, 0, 0) and s = 5000 give a destination
    // of (5000, 0, 0).
    int64_t s = timer_runs(o, SLOT_CLOAK) ? kCloakedStandoff : AI_STANDOFF[o.weapon & 3][target.weapon & 3];
    int64_t x = target.pos_x + (int64_t{o.pos_x} - target.pos_x) * s / d;
    int64_t y = target.pos_y + (int64_t{o.pos_y} - target.pos_y) * s / d;
    int64_t z = target.pos_z + (int64_t{o.pos_z} - target.pos_z) * s / d;
    // A point outside the combat volume is replaced by the origin.
    if (x <= -32768 || x >= 32768 || z <= -32768 || z >= 32768 || y <= -8192 || y >= 8192) {
        o.dest_x = o.dest_y = o.dest_z = 0;
        return;
    }
    o.dest_x = static_cast<int32_t>(x);
    o.dest_y = static_cast<int32_t>(y);
    o.dest_z = static_cast<int32_t>(z);
}

// Shield, deflector or anti-missile, the first that applies.
bool raise_defences(SpaceObject& o) {
    int32_t level = 0;
    if (device_ready(o, SLOT_SHIELD, &level)) {
        activate_device(o, SLOT_SHIELD, level);
        return true;
    }
    if (device_ready(o, SLOT_DEFLECTOR, &level) && find_missile_aimed_at(o) != nullptr) {
        activate_device(o, SLOT_DEFLECTOR, level);
        return true;
    }
    if (device_ready(o, SLOT_ANTI_MISSILE, &level) && incoming_threat(o) > 0) {
        activate_device(o, SLOT_ANTI_MISSILE, level);
        return true;
    }
    return false;
}

bool start_drain(SpaceObject& o, const SpaceObject* faced, const SpaceObject* target) {
    int32_t level = 0;
    // Needs a drain that is ready, hostility on, and a faced object that is not cloaked. When
    // wandering, the caller passes the ship itself, so its own cloak is checked.
    if (cloaked(faced) || game_state().all_hostile == 0 || !device_ready(o, SLOT_DRAIN, &level)) return false;
    bool start = incoming_threat(o) > o.hull ||
                 (target != nullptr && !timer_runs(*target, SLOT_SHIELD) && random8() >= 240);
    if (!start) return false;
    int32_t r = random8() & 3;
    // f is 1..4 for ships and 1..2 for stations. power is f quarters of the hull, in 8.8 fixed
    // point. drain_others later spends it at power/72 per call. With hull 400 and f = 2, power is
    // 51200, each call costs about 2.8 hull points, and 72 calls cost about 200.
    int32_t f = is_station(o.type) ? (r >> 1) + 1 : r + 1;
    o.slots[SLOT_DRAIN].charge = 0;
    o.power = (f * (o.hull >> 2)) << 8;
    o.drain_fraction = 0;
    o.slots[SLOT_DRAIN].timer = kDrainTimer;
    return true;
}

// The device of the hero's ship a disabler goes for, or -1.
int disabler_aim(const SpaceObject& o, const SpaceObject& hero) {
    if (installed_and_clean(hero, SLOT_SHIELD)) return SLOT_SHIELD;
    if (installed_and_clean(hero, SLOT_DRAIN) && timer_runs(hero, SLOT_DRAIN)) return SLOT_DRAIN;
    if (o.weapon == 2) {
        if (installed_and_clean(hero, SLOT_DEFLECTOR)) return SLOT_DEFLECTOR;
        if (installed_and_clean(hero, SLOT_ANTI_MISSILE)) return SLOT_ANTI_MISSILE;
    }
    if (o.weapon == 1 && installed_and_clean(hero, SLOT_ANTI_MISSILE)) return SLOT_ANTI_MISSILE;
    // Placed ships fall back to a random device only on rolls of 245..255, 11 in 256. Unplaced
    // ones always try one of the first ten slots, and only a clean one.
    if (is_placed(o) && random8() < 245) return -1;
    int r = random8() & 15;
    return r <= 9 && clean(hero.slots[r]) ? r : -1;
}

}  // namespace

int32_t disable_chance(int32_t d, int32_t k) {
    // A level-1 device without hack defence gives k = 0: it counts as 1.
    return DISABLE_CHANCE_TABLE[std::clamp(d, 1, 8) - 1][std::clamp(k, 1, 8) - 1];
}

// A level-1 target device gives column 1, which is 0 steps in every row.
int32_t damage_steps(int32_t d, int32_t v) { return DAMAGE_STEP_TABLE[std::clamp(d, 1, 8) - 1][std::clamp(v, 1, 8) - 1]; }

int32_t weapon_against_defences(const SpaceObject& o, const SpaceObject& hero, uint32_t d) {
    int32_t w = o.weapon & 3;
    auto usable = [&](int32_t weapon) { return installed(o, weapon) && d <= static_cast<uint32_t>(WEAPON_RANGE[weapon]); };
    // Against a running anti-missile, a shooter of weapon 1 prefers weapon 3, then 0, each only in
    // range. It then falls back to a missile at any range. The caller checks the range of the
    // result.
    if (w == 1 && timer_runs(hero, SLOT_ANTI_MISSILE)) {
        if (usable(3)) return 3;
        if (usable(0)) return 0;
        if (installed(o, 2)) return 2;
        return -1;
    }
    // A missile shooter facing an anti-missile or deflector turns to 3 or 0 in range, else to
    // weapon 1.
    if (w == 2 && (timer_runs(hero, SLOT_ANTI_MISSILE) || timer_runs(hero, SLOT_DEFLECTOR))) {
        if (usable(3)) return 3;
        if (usable(0)) return 0;
        if (installed(o, 1)) return 1;
        return -1;
    }
    return w;
}

void update_enemy_ships() {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    update_in_system_movement();
    // all_hostile is 0xFF unless the hero's disguise runs, and a running cloak forces it to 0.
    if (!timer_runs(*hero, SLOT_DISGUISE)) g.all_hostile = 0xFF;
    if (timer_runs(*hero, SLOT_CLOAK)) g.all_hostile = 0;
    uint32_t hero_ref = object_ref(*hero);
    for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o)) {
        if (o->hull == 0) continue;
        if (!is_placed(*o)) {
            uint32_t distance = object_map_distance(*o);
            if (distance < 64) place_in_combat_if_cockpit(*o, static_cast<int32_t>(distance));
            enemy_use_devices(*o);
            enemy_hack(*o);
            continue;
        }
        if (o->type == OBJ_MISSILE) {
            SpaceObject* target = space_object(o->target);
            // Missiles re-aim at their target's position once every 16 steps of age, and not at a
            // cloaked target.
            if ((o->age & 15) == 0 && target != nullptr && !cloaked(target)) {
                o->dest_x = target->pos_x;
                o->dest_y = target->pos_y;
                o->dest_z = target->pos_z;
            }
            continue;
        }
        // Projectiles take no further part; only ships and stations go on.
        if (o->type >= OBJ_SHOT) continue;
        o->target = hero_ref;
        // A ship without anti-missile or deflector running turns from the hero to the nearest
        // missile aimed at it.
        if (!timer_runs(*o, SLOT_ANTI_MISSILE) && !timer_runs(*o, SLOT_DEFLECTOR))
            if (SpaceObject* missile = find_missile_aimed_at(*o)) o->target = object_ref(*missile);
        SpaceObject* target = space_object(o->target);
        bool wandering = friendly(*o, *hero) || cloaked(target);
        if (wandering)
            wander(*o);
        else
            keep_standoff(*o, *target);
        enemy_use_devices(*o);
        // Raising a defence, starting a drain or hacking each ends the ship's step, so at most one
        // of them happens per step.
        if (raise_defences(*o)) continue;
        if (start_drain(*o, wandering ? o : target, target)) continue;
        enemy_hack(*o);
    }
}

void enemy_use_devices(SpaceObject& o) {
    GameState& g = game_state();
    int32_t level = 0;
    if (device_ready(o, SLOT_DISGUISE, &level)) {
        o.slots[SLOT_DISGUISE].charge = 0;
        o.slots[SLOT_DISGUISE].timer = DISGUISE_TIMER;
        // r starts at 0..15. Values 12..15 are halved to 6..7, and a value ending in binary 11
        // drops by one. For example 15 becomes 7, then 6. Last, r is flipped away from the ship's
        // own type.
        int32_t r = random8() & 15;
        if (r >= 12) r >>= 1;
        if ((r & 3) == 3) r -= 1;
        if (r == o.type) r ^= 3;
        o.apparent_type = r;
    }
    if (device_ready(o, SLOT_CLOAK, &level) && random8() >= 235) {
        bool decloaked = false;
        // The cloak stays off when any other object runs a decloaker of at least the cloak's
        // level.
        for (SpaceObject* p = hero_ship(); p != nullptr; p = next_in_list(*p))
            if (p != &o && timer_runs(*p, SLOT_DECLOAKER) && slot_level(*p, SLOT_DECLOAKER) >= level) decloaked = true;
        if (!decloaked) {
            activate_device(o, SLOT_CLOAK, level);
            set_status_message(DEVICE_STATUS_TEXTS.enemy_cloaked, nullptr, 100);
            // The hero loses a target that has just cloaked, so the target cycle moves on.
            if (g.target_object == object_ref(o)) cycle_target();
        }
    }
    if (device_ready(o, SLOT_BOOSTER, &level) && random8() >= 240) {
        o.slots[SLOT_BOOSTER].timer = kBoosterTimer;
        o.slots[SLOT_BOOSTER].charge = 0;
    }
    SpaceObject* hero = hero_ship();
    if (cloaked(hero) && device_ready(o, SLOT_DECLOAKER, &level) && random8() >= 200)
        activate_device(o, SLOT_DECLOAKER, level);
}

bool enemy_hack(SpaceObject& o) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || cloaked(hero) || g.all_hostile == 0) return false;
    int32_t d = 0;
    if (device_ready(o, SLOT_DISABLER, &d)) {
        int slot = disabler_aim(o, *hero);
        // An unplaced slot (-1) or an empty device gives v = 0, and the disabler is then not
        // tried.
        int32_t v = slot >= 0 ? slot_level(*hero, slot) : 0;
        if (v != 0) {
            // The failed timer and victim are set before the roll, so a failure keeps the 40-step
            // timer and loses the charge.
            o.disable_victim = 0;
            o.slots[SLOT_DISABLER].timer = FAILED_DISABLER_TIMER;
            int32_t k = (v + slot_level(*hero, SLOT_HACK_DEFENCE)) >> 1;
            // A byte roll gives p in 1..100. For example, d = 3 and k = 2 read 99, so only p = 100
            // fails.
            int32_t p = ((random8() * 100) >> 8) + 1;
            if (disable_chance(d, k) >= p) {
                activate_device(o, SLOT_DISABLER, d);
                hero->slots[slot].level_bits |= DEVICE_DISABLED;
                hero->slots[slot].timer = 0;
                o.disable_victim = object_ref(*hero);
                o.disable_victim_slot = static_cast<uint8_t>(slot);
                set_status_message(DEVICE_NAMES[slot], DEVICE_STATUS_TEXTS.disabled, 100);
                if (device_panel_state != 0 && device_panel_slot == slot) {
                    device_panel_state = 2;
                    mark_device_panel();
                }
                return true;
            }
            o.slots[SLOT_DISABLER].charge = 0;
        }
    }
    if (device_ready(o, SLOT_DAMAGER, &d)) {
        int32_t roll = random8();
        // Rolls 224..241 pick slots 0..17, and higher rolls do nothing. Only clean devices of
        // level 2 or more are hit.
        int s = roll - 224;
        if (roll >= 224 && s <= 17 && clean(hero->slots[s]) && (hero->slots[s].level_bits & DEVICE_LEVEL_MASK) >= 2) {
            o.damage_victim = object_ref(*hero);
            o.damage_victim_slot = static_cast<uint8_t>(s);
            int32_t v = hero->slots[s].level_bits & DEVICE_LEVEL_MASK;
            // The damage bits are written from bit 4 up, over a damage field that is zero because
            // the device is clean.
            hero->slots[s].level_bits =
                static_cast<uint8_t>((hero->slots[s].level_bits & ~DEVICE_DAMAGE_MASK) | damage_steps(d, v) << 4);
            activate_device(o, SLOT_DAMAGER, d);
            // Damage to the hull slot changes the hero's maximum hull, so that maximum is
            // recomputed.
            if (s == SLOT_HULL) ship_max_hull(*hero);
        }
    }
    // Use of the damager still reports false, so the caller's step is not ended by it.
    return false;
}

void enemy_weapon_ai() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || cloaked(hero)) return;
    for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o)) {
        // Stations and ships up to OBJ_BLACK_SHIP fire; projectiles, unplaced and wrecked objects
        // are skipped.
        if (o->type > OBJ_BLACK_SHIP || !is_placed(*o) || o->hull <= 0) continue;
        SpaceObject* target = space_object(o->target);
        if (target == nullptr) continue;
        uint32_t d = distance_between(*o, *target);
        if (o->type != OBJ_BLACK_SHIP) {
            // Ships other than black ships skip the step on most rolls: 253 in 256 when cloaked,
            // 128 otherwise. Black ships skip this and the throttle changes below.
            if (random8() < (timer_runs(*o, SLOT_CLOAK) ? 253 : 128)) continue;
            bool choose = true;
            // In range, the ship slows by 10, to no less than 32. It re-chooses its weapon and
            // speeds up only if it can pay for the current one. Out of range it always re-chooses
            // and speeds up by 50, to at most 200.
            if (d <= static_cast<uint32_t>(WEAPON_RANGE[o->weapon & 3])) {
                o->throttle = static_cast<uint8_t>(std::max(32, o->throttle - 10));
                choose = o->weapon_energy >= WEAPON_COST[o->weapon & 3];
            }
            if (choose) {
                choose_weapon_by_range(*o, d);
                o->throttle = static_cast<uint8_t>(std::min(200, o->throttle + 50));
            }
        }
        if (is_station(o->type)) o->throttle = 0;
        ship_cruise_speed(*o);
        if (o->weapon_energy < WEAPON_COST[o->weapon & 3]) continue;
        int32_t w = weapon_against_defences(*o, *hero, d);
        if (w < 0) continue;
        o->weapon = w;
        if (static_cast<uint32_t>(WEAPON_RANGE[w]) < d) continue;
        o->weapon_energy = static_cast<int8_t>(o->weapon_energy - WEAPON_COST[w]);
        // Firing while cloaked shortens the cloak by twice the cost, but never ends it.
        if (timer_runs(*o, SLOT_CLOAK))
            o->slots[SLOT_CLOAK].timer = static_cast<uint8_t>(std::max(1, o->slots[SLOT_CLOAK].timer - 2 * WEAPON_COST[w]));
        launch_projectile(*o, o->target);
    }
}

void choose_weapon_by_range(SpaceObject& o, uint32_t distance) {
    // Bands are up to 12000, 25000 and 40000; anything farther uses band 3. For example, 20000
    // gives band 1 and the order {16, 14, 17, 15}.
    int band = 3;
    for (int b = 0; b < 3; ++b) {
        if (distance <= static_cast<uint32_t>(AI_RANGE_BANDS[b])) {
            band = b;
            break;
        }
    }
    int32_t own_missiles = -1;  // counted when first needed
    int32_t missile_fallback = -1;
    for (int slot : AI_WEAPON_ORDER[band]) {
        int32_t w = slot - SLOT_WEAPON_0;
        if (!installed(o, w)) continue;
        if (w == 2) {
            if (own_missiles < 0) {
                own_missiles = 0;
                uint32_t ref = object_ref(o);
                for (SpaceObject* p = hero_ship(); p != nullptr; p = next_in_list(*p))
                    if (p->type == OBJ_MISSILE && p->launcher == ref) ++own_missiles;
            }
            // A ship with two missiles already out passes over missiles. It fires one only when
            // nothing else in the band's order is installed.
            if (own_missiles >= 2) {
                missile_fallback = 2;
                continue;
            }
        }
        o.weapon = w;
        return;
    }
    // With no installed weapon at all, the current weapon stays.
    if (missile_fallback >= 0) o.weapon = missile_fallback;
}
