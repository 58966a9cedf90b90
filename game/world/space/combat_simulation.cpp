/*
 * Moves every placed object of the hero's group one tick through combat space and settles the
 * arrivals of projectiles. update_space_objects first lets the autopilot (approach, pursue or
 * evasive) set the hero's destination, then walks the list: it ages each object, frees expired
 * projectiles through destroy_object, advances objects with step_toward_destination, and passes
 * arrived projectiles to resolve_arrival, which picks the hit or miss clip and sends damage to
 * shields, devices and hull. The autopilot globals and throttle_request are shared state: steps
 * add to the throttle request, and the end of the tick applies it once. damage_ship_devices
 * spreads wear over the slots from a rotating cursor, and launch_projectile fires a shot with its
 * clips queued, or boards instead.
 */
#include "world/space/combat_simulation.h"

#include <algorithm>

#include "pc/clib.h"
#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "world/campaign/game_state.h"
#include "platform/anim_streams.h"
#include "world/screens/cinematics.h"
#include "world/space/boarding.h"
#include "world/space/bridge_actions.h"
#include "world/space/pursuit_courses.h"
#include "world/space/space_view.h"
#include "world/space/targets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/pod_screen.h"
#include "world/screens/ship_panels.h"
#include "world/texts.h"

// -1 is off; 1 is the active approach in steer_hero.
int32_t approach_state = -1;
int32_t approach_lamp = 0;
// How far from the target the approach places the hero's destination.
int32_t approach_distance = 0;
int32_t evasive_state = -1;
int32_t evasive_lamp = 0;
int32_t course_mode = COURSE_PURSUE;
// The sum of this tick's throttle changes, applied and reset at the end of update_space_objects.
int8_t throttle_request = 0;
// The slot where damage_ship_devices starts; it moves past the last slot worn, so successive hits
// spread over the devices.
int32_t device_damage_cursor = 0;

namespace {

constexpr int kLampLit = 6;

int32_t wrap(int64_t v) { return static_cast<int32_t>(v); }

// from + (to - from) x num / den, truncating; 128 bits so that no product of
// coordinates can overflow. The store keeps the low 32 bits. At a zero
// distance (a ship standing on its destination) nothing moves.
int32_t scaled(int32_t from, int32_t to, int64_t num, int64_t den) {
    if (den == 0) return from;
    // From 0 to 1000 with num 250 and den 1000, the result is 250.
    __int128 delta = static_cast<__int128>(int64_t{to} - from) * num / den;
    return wrap(static_cast<int64_t>(from + delta));
}

bool is_projectile(const SpaceObject& o) { return o.type >= OBJ_SHOT; }

uint32_t clip_key(uint32_t action, const SpaceObject& shown) {
    // The action sits above the low byte of the shown type, so one action gives a different clip
    // for each ship type.
    return action << 8 | static_cast<uint32_t>(shown_type(shown) & 0xFF);
}

// Slot s starts showing its clip when P owns it and it ranks before the one
// on screen.
void switch_clip(int slot, uint32_t projectile) {
    // Lower slot numbers win: a clip replaces the current one only from an earlier slot.
    if (anim_requests[slot].owner == projectile && slot < anim_current_slot) {
        anim_close_slot(anim_current_slot);
        anim_current_slot = slot;
        anim_start_current();
    }
}

void show_slot(int slot) {
    anim_close_slot(anim_current_slot);
    anim_current_slot = slot;
    anim_start_current();
}

// 1. The hero's destination by the autopilot.
void steer_hero(SpaceObject& hero) {
    GameState& g = game_state();
    SpaceObject* target = space_object(g.target_object);
    if (target == nullptr || hero.hull == 0 || target == &hero) {
        // Without a usable target, lit evasive and approach modes switch off.
        if (evasive_lamp == kLampLit) evasive_state = -1;
        if (approach_state == 1 && approach_lamp == kLampLit) approach_state = -1;
        return;
    }
    if (approach_state == 1) {
        if (target->speed == 0) {
            approach_state = -1;
            return;
        }
        // To match speeds, a hero cruising at or above the target's speed asks for -8, and a
        // slower one asks for +8.
        if (target->speed != hero.speed) throttle_request = ship_cruise_speed(hero) >= target->speed ? -8 : 8;
        uint32_t d = distance_from_player(*target);
        if (d == 0) {
            // On top of the target no direction toward the hero exists.
            hero.dest_x = target->pos_x;
            hero.dest_y = target->pos_y;
            hero.dest_z = target->pos_z;
        } else {
            // The destination lies on the line from the target toward the hero, approach_distance
            // from the target: target x 0, hero x 1000 and distance 300 give 300.
            hero.dest_x = scaled(target->pos_x, hero.pos_x, approach_distance, d);
            hero.dest_y = scaled(target->pos_y, hero.pos_y, approach_distance, d);
            hero.dest_z = scaled(target->pos_z, hero.pos_z, approach_distance, d);
        }
        int64_t y2 = int64_t{hero.dest_y} * hero.dest_y;
        int64_t r2 = int64_t{hero.dest_x} * hero.dest_x + y2 + int64_t{hero.dest_z} * hero.dest_z;
        // The approach ends once the destination leaves combat space: |y| from 10000, or a radius
        // from 32768, whose square is 2^30.
        if (y2 >= 100000000 || r2 >= (int64_t{1} << 30)) approach_state = -1;
    } else if (course_mode == COURSE_PURSUE) {
        // Pursuit aims 100 past the target on each axis.
        hero.dest_x = wrap(int64_t{target->pos_x} + 100);
        hero.dest_y = wrap(int64_t{target->pos_y} + 100);
        hero.dest_z = wrap(int64_t{target->pos_z} + 100);
    }
}

// 3. The evasive mode shakes the hero's position and throttle.
void shake_hero(SpaceObject& hero) {
    int32_t* pos[3] = {&hero.pos_x, &hero.pos_y, &hero.pos_z};
    int32_t* dest[3] = {&hero.dest_x, &hero.dest_y, &hero.dest_z};
    for (int axis = 0; axis < 3; ++axis) {
        // The position is moved by random8() - 128 on each axis, and the destination by 8 times
        // that.
        int32_t r = random8() - 128;
        *pos[axis] = wrap(int64_t{*pos[axis]} + r);
        *dest[axis] = wrap(int64_t{*dest[axis]} + 8 * r);
    }
    // j is -16..15. From 0 upward the throttle rises by j + 4 (at most 255); below 0 it falls by 4
    // - j (at least to 1), so j = -3 lowers it by 7.
    int32_t j = (random8() & 31) - 16;
    int32_t throttle = hero.throttle;
    hero.throttle = static_cast<uint8_t>(j >= 0 ? std::min(255, throttle + j + 4) : std::max(1, throttle - (4 - j)));
    draw_control_sliders();
}

enum class Outcome { Vanish, Stays };

// 14. A ship's hull takes the damage; at 0 it is disabled.
void damage_hull(SpaceObject& ship, int32_t amount, const SpaceObject& projectile) {
    GameState& g = game_state();
    ship.hull -= amount;
    if (ship.hull > 0) return;
    // How far below 0 the hull went, which feeds the hero's reactivation_progress.
    int32_t reached = ship.hull;
    ship.hull = 0;
    ship.speed = 0;
    uint32_t ref = object_ref(ship);
    if (ref == g.player_object) {
        // The overkill sets reactivation_progress, never above -10; the remembered throttle drops
        // to 0, which caps later throttle requests at 0.
        g.reactivation_progress = std::min(reached, -10);
        g.remembered_throttle = 0;
    }
    release_object_refs(ref);
    bool still_aimed = false;
    // Other projectiles still aimed at the disabled ship drop their queued hit clips; if there are
    // any, the disabled-ship clip is requested instead.
    for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) {
        if (o == &projectile || !is_projectile(*o) || o->target != ref) continue;
        still_aimed = true;
        AnimRequest& r = anim_requests[CLIP_SLOT_OTHER_HIT];
        uint32_t owner = object_ref(*o);
        if (r.owner == owner || r.queued_owner == owner) anim_cancel(CLIP_SLOT_OTHER_HIT);
    }
    if (still_aimed) {
        anim_request(CLIP_SLOT_TARGET, clip_key(DISABLED_SHIP_CLIP, ship), ref);
        play_sound(SOUND_HIT_WRECK);
    }
}

// 13. The target is destroyed.
void destroy_target(SpaceObject& target, const SpaceObject& projectile) {
    GameState& g = game_state();
    if (object_ref(target) == g.player_object) play_defeat_cinematic();
    play_sound(SOUND_DESTROYED);
    // The target clip slot is shown before the object and its clips are removed.
    show_slot(CLIP_SLOT_TARGET);
    destroy_object(target);
    // A kill by the hero moves the target cycle on unless target_incoming_missile returns true.
    if (projectile.launcher == g.player_object && !target_incoming_missile()) cycle_target();
}

// 5. A projectile at its destination: a hit, a near miss or nothing.
Outcome resolve_arrival(SpaceObject& p) {
    GameState& g = game_state();
    SpaceObject* target = space_object(p.target);
    if (p.type == OBJ_MISSILE && (target == nullptr || distance_between(p, *target) >= MISSILE_REAIM_DISTANCE)) {
        // Not there yet: the enemy step re-aims it at its next multiple of
        // 16 steps. A missile without a target flies on until it ages out.
        if (target != nullptr) p.age = static_cast<uint16_t>((p.age + 15) & ~15);
        return Outcome::Stays;
    }
    // k indexes the damage tables from OBJ_SHOT upward.
    int k = p.type - OBJ_SHOT;
    int32_t nominal;
    if (p.type == OBJ_SHOT || p.type == OBJ_MISSILE) {
        nominal = DAMAGE_PER_POWER[k] * p.power + BASE_DAMAGE[k];
    } else {
        int32_t t = object_tint(p) & 15;
        // Fading shots take their damage from the tint (its low 4 bits), which
        // update_space_objects also uses to expire them at 0.
        nominal = (((DAMAGE_PER_POWER[k] * t) >> 1) + p.power) >> 1;
        if (t == 0 || nominal == 0) return Outcome::Vanish;
    }
    if (target == nullptr) return Outcome::Vanish;
    uint32_t d = distance_between(p, *target);
    uint32_t p_ref = object_ref(p);
    uint32_t target_ref = object_ref(*target);
    bool at_hero = target_ref == g.player_object;
    int32_t applied = 0;
    if (d < MISS_DISTANCE) {
        bool hit = target->type == OBJ_MISSILE || d < HIT_DISTANCE;
        int slot;
        if (hit) {
            // A hit on the hero deals 3/4 of the nominal damage and a hit on others 5/4: nominal
            // 40 gives 30 and 50.
            applied = at_hero ? nominal - (nominal >> 2) : nominal + (nominal >> 2);
            play_sound(target->hull == 0 ? SOUND_HIT_WRECK : SOUND_HIT);
            slot = at_hero ? CLIP_SLOT_HERO_HIT : CLIP_SLOT_OTHER_HIT;
        } else {
            slot = at_hero ? CLIP_SLOT_HERO_MISS : CLIP_SLOT_OTHER_MISS;
        }
        // A disabled target whose wreck clip is already on screen keeps that clip.
        bool wreck_on_screen = hit && target->hull == 0 && anim_current_slot == CLIP_SLOT_TARGET &&
                               anim_requests[CLIP_SLOT_TARGET].owner == target_ref;
        if (!wreck_on_screen) switch_clip(slot, p_ref);
    }
    // A projectile never hurts its own launcher, though its clip still plays.
    if (target_ref == p.launcher) applied = 0;
    if (target->type == OBJ_BLACK_SHIP) return Outcome::Vanish;
    if (target->type == OBJ_MISSILE) {
        target->hull -= applied;
        if (target->hull <= 0) destroy_target(*target, p);
        return Outcome::Vanish;
    }
    // A disabled ship takes 8 times the damage, but only the shield and device paths use the
    // multiplied amount.
    int32_t amount = target->hull == 0 ? 8 * applied : applied;
    if (timer_runs(*target, SLOT_SHIELD)) {
        int32_t level = slot_level(*target, SLOT_SHIELD);
        // Level 8 blocks everything; lower levels follow the shielded_damage formula.
        amount = level == 8 ? 0 : std::max(0, amount - ((amount + 4) >> 3) * level);
    } else if (!damage_ship_devices(*target, amount)) {
        destroy_target(*target, p);
        return Outcome::Vanish;
    } else {
        // The hull then takes the plain applied damage, not the multiplied amount.
        amount = applied;
    }
    damage_hull(*target, amount, p);
    return Outcome::Vanish;
}

// A destroyed device: what it held is released and the slot keeps a
// standard fitting or becomes empty.
void destroy_device(SpaceObject& ship, int slot) {
    GameState& g = game_state();
    bool hero = object_ref(ship) == g.player_object;
    if (slot == SLOT_DISABLER || slot == SLOT_DAMAGER) {
        release_hold(ship, slot);
        if (hero) {
            int panel = slot - SLOT_DISABLER;
            g.remote_panel_victim[panel] = 0;
            g.remote_panels[panel] = 0;
        }
    }
    bool weapon = slot >= SLOT_WEAPON_0;
    if (hero) {
        // With auto replace on, a spare of the same kind in the hold is fitted and the slot is not
        // reset.
        if (pod_auto_replace) {
            for (int place = 0; place < HOLD_PLACES; ++place) {
                if (g.hold_kinds[place] != slot) continue;
                ship.slots[slot] = g.hold_devices[place];
                g.hold_kinds[place] = -1;
                g.hold_devices[place] = {0xFF, 0xFF, 0xFF, 0xFF};
                set_status_message(DEVICE_NAMES[slot], DEVICE_STATUS_TEXTS.replaced, 100);
                play_sound(SOUND_DEVICE_REPLACED);
                if (weapon) select_best_weapon(slot);
                return;
            }
        }
        set_status_message(DEVICE_NAMES[slot], DEVICE_STATUS_TEXTS.destroyed, 100);
        play_sound(SOUND_DEVICE_LOST);
        if (slot == device_panel_slot) close_device_panel();
    }
    DeviceSlot& s = ship.slots[slot];
    // A standard fitting drops to a fresh level 1 with no wear or timer; any other slot is
    // emptied.
    if (is_standard_fitting_slot(slot)) {
        s.level_bits = 1;
        s.wear = 0;
        s.timer = 0;
    } else {
        s = {};
    }
    // The choice looks at the slot as it is now, empty or a standard fitting.
    if (hero && weapon) select_best_weapon(slot);
}

}  // namespace

StepResult step_toward_destination(const SpaceObject& o, int32_t step) {
    uint32_t d = distance_to_destination(o);
    // The hero asks for +8 throttle while far off (d of 200 or more and at least 64 steps away),
    // and otherwise for -2.
    if (object_ref(o) == game_state().player_object)
        throttle_request = d >= 200 && int64_t{d} >= 64 * int64_t{step} ? 8 : -2;
    StepResult r{o.pos_x, o.pos_y, o.pos_z, d, false, false};
    int64_t s = step;
    // Movement is straight when the step overshoots or the object is a shot; otherwise it follows
    // the heading.
    bool straight = s > d || o.type == OBJ_SHOT || o.type == OBJ_FADING_SHOT_A || o.type == OBJ_FADING_SHOT_B;
    if (straight) {
        // Clamping the step to d lands exactly on the destination: d 1000 and step 250 move a
        // quarter of the way and leave 750.
        s = std::min<int64_t>(s, d);
        if (d == 0) return r;
        r.x = scaled(o.pos_x, o.dest_x, s, d);
        r.y = scaled(o.pos_y, o.dest_y, s, d);
        r.z = scaled(o.pos_z, o.dest_z, s, d);
    } else {
        // Horizontal movement follows heading × 256 as an angle, while height still closes in
        // along the line.
        SinCos sc = sin_cos_of(256 * o.heading);
        r.x = wrap(o.pos_x + ((s * sc.sine) >> 30));
        r.z = wrap(o.pos_z + ((s * sc.cosine) >> 30));
        r.y = scaled(o.pos_y, o.dest_y, s, d);
    }
    r.moved = true;
    // Here s never exceeds d, because s > d takes the straight branch.
    r.remaining = static_cast<uint32_t>(d - s);
    r.arrived = r.remaining == 0;
    return r;
}

void update_space_objects() {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    steer_hero(*hero);
    // The autopilot's destination and the hero's controls are restored after the walk, so the
    // evasive shake's destination and throttle changes are undone and only its position jitter
    // lasts.
    const int32_t saved_dest[3] = {hero->dest_x, hero->dest_y, hero->dest_z};
    const uint8_t saved_controls[4] = {hero->share_weapons, hero->share_hull, hero->share_devices, hero->throttle};
    if (evasive_state >= 0 && evasive_lamp == kLampLit) shake_hero(*hero);

    for (SpaceObject* o = hero; o != nullptr;) {
        if (!is_placed(*o)) {
            o = next_in_list(*o);
            continue;
        }
        // The black ship's hull is refilled every tick, and its weapon energy gains 5 per tick
        // until full.
        if (o->type == OBJ_BLACK_SHIP && o->hull != 0) {
            o->hull = HULL_OF_DIDOZ_URAZ;
            if (o->weapon_energy < WEAPON_ENERGY_FULL) o->weapon_energy = static_cast<int8_t>(o->weapon_energy + 5);
        }
        o->age = static_cast<uint16_t>(o->age + 1);
        bool expired = (o->type == OBJ_SHOT && o->age >= SHOT_LIFE) ||
                       (o->type == OBJ_MISSILE && o->age >= (o->hull == 0 ? DYING_MISSILE_LIFE : MISSILE_LIFE)) ||
                       ((o->type == OBJ_FADING_SHOT_A || o->type == OBJ_FADING_SHOT_B) && (object_tint(*o) & 15) == 0);
        if (expired) {
            SpaceObject* before = destroy_object(*o);
            // destroy_object returns the predecessor, so the walk resumes at its successor; null
            // means o was not removed, and the walk goes on from o.
            o = before ? next_in_list(*before) : next_in_list(*o);
            continue;
        }
        int32_t s = o->speed;
        if (timer_runs(*o, SLOT_BOOSTER)) {
            int32_t level = slot_level(*o, SLOT_BOOSTER);
            // The booster adds 2 × ((level × s) >> 1): level 2 on speed 100 gives 300.
            s += 2 * ((level * s) >> 1);
        }
        // A quarter of the speed per tick: 300 moves 75.
        s >>= 2;
        StepResult step = step_toward_destination(*o, s);
        if (step.moved) {
            // A projectile settles its arrival where it arrived.
            o->pos_x = step.x;
            o->pos_y = step.y;
            o->pos_z = step.z;
            if (step.arrived && is_projectile(*o) && resolve_arrival(*o) == Outcome::Vanish) {
                SpaceObject* before = destroy_object(*o);
                o = before ? next_in_list(*before) : next_in_list(*o);
                continue;
            }
        }
        o = next_in_list(*o);
    }

    hero->dest_x = saved_dest[0];
    hero->dest_y = saved_dest[1];
    hero->dest_z = saved_dest[2];
    hero->share_weapons = saved_controls[0];
    hero->share_hull = saved_controls[1];
    hero->share_devices = saved_controls[2];
    hero->throttle = saved_controls[3];
    if (throttle_request != 0) {
        // The request is clamped to 0..255 and never above remembered_throttle, so a disabled hero
        // (remembered 0) gets throttle 0.
        int32_t t = std::clamp(hero->throttle + throttle_request, 0, 255);
        t = std::min<int32_t>(t, g.remembered_throttle);
        if (t != hero->throttle) {
            hero->throttle = static_cast<uint8_t>(t);
            ship_cruise_speed(*hero);
            draw_control_sliders();
        }
        throttle_request = 0;
    }
}

bool damage_ship_devices(SpaceObject& ship, int32_t amount) {
    if (amount == 0) return true;
    bool hero = object_ref(ship) == game_state().player_object;
    int slot = device_damage_cursor % DEVICE_SLOT_COUNT;
    // The walk goes round-robin from the cursor; idle counts slots skipped in a row, so it ends
    // after a full round with nothing to wear.
    for (int idle = 0; idle < DEVICE_SLOT_COUNT; slot = (slot + 1) % DEVICE_SLOT_COUNT) {
        DeviceSlot& s = ship.slots[slot];
        // Shields, empty slots and level-1 standard fittings take no wear.
        bool wearable = slot != SLOT_SHIELD && s.level_bits != 0 && !(s.level_bits == 1 && is_standard_fitting_slot(slot));
        if (!wearable) {
            ++idle;
            continue;
        }
        idle = 0;
        // Each wear step is 1..min(amount, 63): amount 10 gives 1 to 10.
        int32_t w = ((random8() * std::min(amount, 63)) >> 8) + 1;
        if (s.wear + w < DEVICE_WEAR_LIMIT) {
            s.wear = static_cast<uint8_t>(s.wear + w);
            if (hero && device_flash_timers[slot] <= 0) device_flash_timers[slot] = std::max(2 * w, 8);
        } else {
            // A device worn out is destroyed, and the walk goes on with the remaining damage.
            destroy_device(ship, slot);
        }
        amount -= w;
        if (amount <= 0) {
            device_damage_cursor = (slot + 1) % DEVICE_SLOT_COUNT;
            return true;
        }
    }
    // If damage is left with nothing to wear, the result is false only for a disabled ship.
    return ship.hull != 0;
}

SpaceObject* launch_projectile(SpaceObject& shooter, uint32_t target_ref) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return nullptr;
    uint32_t shooter_ref = object_ref(shooter);
    // The black ship, or any enemy firing at a disabled hero, boards instead of shooting when
    // there is loot.
    if (&shooter != hero && (shooter.type == OBJ_BLACK_SHIP || hero->hull == 0)) {
        shooter.weapon_energy = 0;
        if (boarding_loot_exists()) {
            start_boarding(shooter_ref);
            return nullptr;
        }
        // With nothing to take, the black ship's shot ends the game and is still fired.
        if (shooter.type == OBJ_BLACK_SHIP) play_defeat_cinematic();
    }
    SpaceObject* p = spaceobj_alloc();
    if (p == nullptr) return nullptr;  // every record in use: no shot
    append_to_hero_list(*p);
    int w = shooter.weapon & 3;
    p->pos_x = shooter.pos_x;
    p->pos_y = shooter.pos_y;
    p->pos_z = shooter.pos_z;
    p->speed = PROJECTILE_SPEED[w];
    p->type = WEAPON_PROJECTILE_KIND[w];
    p->launcher = shooter_ref;
    p->target = target_ref;
    p->power = slot_level(shooter, SLOT_WEAPON_0 + w);
    // A projectile's hull is what a hit must take off to destroy it, as resolve_arrival does with
    // a missile target.
    p->hull = 8 * p->power + 20;
    SpaceObject* target = space_object(target_ref);
    if (target == nullptr || target == &shooter) {
        p->dest_y = pc::rand() / 2 - 8192;
        p->dest_z = pc::rand() - 16384;
        p->dest_x = pc::rand() - 16384;
    } else if (w == 2) {
        p->dest_x = target->pos_x;
        p->dest_y = target->pos_y;
        p->dest_z = target->pos_z;
    } else {
        space_intercept_course(*p, *target);
    }
    if (target == nullptr) return p;
    uint32_t p_ref = object_ref(*p);
    // The clips belong to the projectile, so switch_clip can bring them up on arrival; the hero's
    // hit clip is requested only half the time.
    if (target_ref == g.player_object) {
        if (random8() & 1) anim_request(CLIP_SLOT_HERO_HIT, clip_key(HIT_CLIPS[w], *target), p_ref);
        anim_request(CLIP_SLOT_HERO_MISS, clip_key(MISS_CLIPS[w], *target), p_ref);
    } else if (target->hull == 0) {
        // A disabled target's clip belongs to the target itself.
        anim_request(CLIP_SLOT_TARGET, clip_key(DISABLED_SHIP_CLIP, *target), target_ref);
    } else {
        anim_request(CLIP_SLOT_OTHER_HIT, clip_key(HIT_CLIPS[w], *target), p_ref);
        anim_request(CLIP_SLOT_OTHER_MISS, clip_key(MISS_CLIPS[w], *target), p_ref);
    }
    return p;
}
