/*
 * Hands out each object's reactor output and runs its device timers and passive devices.
 * update_ship_energy advances simulation_step. Every fourth step it calls energy_step for every
 * object in the list, and on every step it calls update_device_timers. energy_step splits the
 * output among weapons, hull and devices by the ship's shares, and a category that is already full
 * passes its share on to the others. apply_passive_devices runs the deflector, anti-missile,
 * decloaker and drain effects of every object, and is called separately.
 */
#include "world/space/energy_model.h"

#include <algorithm>

#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/space/combat_simulation.h"
#include "world/space/targets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/ship_panels.h"
#include "world/texts.h"

uint8_t simulation_step = 0;

namespace {

constexpr int kActiveSlots = 10;

bool is_hero(const SpaceObject& o) { return object_ref(o) == game_state().player_object; }

int32_t energy_per_step(const SpaceObject& s) {
    int32_t reactor = slot_level(s, SLOT_REACTOR);
    if (is_station(s.type)) reactor *= 2;
    // Reactor level L gives 20L + 50 points, and stations count their level twice. For example,
    // level 3 gives 110 for a ship and 170 for a station.
    return 20 * reactor + 50;
}

bool devices_charged(const SpaceObject& s) {
    for (int slot = 0; slot < kActiveSlots; ++slot)
        if ((s.slots[slot].level_bits & DEVICE_LEVEL_MASK) != 0 && s.slots[slot].charge < DEVICE_CHARGED) return false;
    return true;
}

// The disabled hero's ship gathers its reactor's points toward reactivation.
void reactivate_hero(SpaceObject& s) {
    GameState& g = game_state();
    // The points left over are kept in hull_remainder, so no fraction is lost between steps.
    int32_t n = energy_per_step(s) + s.hull_remainder;
    g.reactivation_progress += n / POINTS_PER_HULL_POINT;
    s.hull_remainder = n % POINTS_PER_HULL_POINT;
    // The hull comes back as soon as the progress is above zero.
    if (g.reactivation_progress > 0) {
        s.hull = REACTIVATED_HULL;
        g.remembered_throttle = 0x80;
        set_status_message(DEVICE_STATUS_TEXTS.reactivated, nullptr, 60);
    }
}

void charge_devices(SpaceObject& s, int32_t d) {
    int32_t n = d + s.device_remainder;
    int32_t points = n / POINTS_PER_CHARGE_POINT;
    s.device_remainder = n % POINTS_PER_CHARGE_POINT;
    if (points == 0) return;
    // Charging goes round the ten slots from the saved cursor. Each visit adds one charge and
    // costs the device's level in points. For example, 5 points pay level-2 and level-3 devices
    // once each.
    int slot = s.charge_cursor % kActiveSlots;
    // The loop ends when points run out or after ten slots in a row with nothing to charge; points
    // left at that point are dropped.
    for (int idle = 0; points > 0 && idle < kActiveSlots;) {
        DeviceSlot& device = s.slots[slot];
        int32_t cost = device.level_bits & DEVICE_LEVEL_MASK;  // damage and disabling cost nothing extra
        if (cost == 0 || device.charge >= DEVICE_CHARGED) {
            slot = (slot + 1) % kActiveSlots;
            ++idle;
            continue;
        }
        if (points < cost) {
            // Points too few for the next device go back to the remainder as raw points, for the
            // next step.
            s.device_remainder += points * POINTS_PER_CHARGE_POINT;
            break;
        }
        points -= cost;
        device.charge = static_cast<uint8_t>(device.charge + 1);
        if (device.charge == DEVICE_CHARGED && is_hero(s))
            set_status_message(DEVICE_NAMES[slot], DEVICE_STATUS_TEXTS.ready, 60);
        slot = (slot + 1) % kActiveSlots;
        idle = 0;
    }
    s.charge_cursor = static_cast<uint8_t>(slot);
}

// The nearest projectile of the kinds asked for aimed at E, by squared
// distances that fit 32 bits; *r gets its distance.
SpaceObject* nearest_aimed_at(const SpaceObject& e, bool shots_too, bool with_hull_only, uint32_t* r) {
    uint32_t ref = object_ref(e);
    SpaceObject* best = nullptr;
    uint64_t best_square = 0;
    for (SpaceObject* p = hero_ship(); p != nullptr; p = next_in_list(*p)) {
        if (p->target != ref || !(p->type == OBJ_MISSILE || (shots_too && p->type == OBJ_SHOT))) continue;
        if (with_hull_only && p->hull == 0) continue;
        int64_t dx = int64_t{p->pos_x} - e.pos_x, dy = int64_t{p->pos_y} - e.pos_y, dz = int64_t{p->pos_z} - e.pos_z;
        // The per-axis limit and the 32-bit square limit keep the value passed to isqrt32 within
        // 32 bits. Farther projectiles are ignored.
        if (dx > 65535 || dx < -65535 || dy > 65535 || dy < -65535 || dz > 65535 || dz < -65535) continue;
        uint64_t square = static_cast<uint64_t>(dx * dx + dy * dy + dz * dz);
        if (square > UINT32_MAX) continue;
        if (best == nullptr || square < best_square) {
            best = p;
            best_square = square;
        }
    }
    // *r is written only when a projectile was found.
    if (best != nullptr) *r = isqrt32(static_cast<uint32_t>(best_square));
    return best;
}

void make_dying_missile(SpaceObject& p) {
    // Any caught projectile, shots included, becomes a missile with no hull, speed or age.
    p.type = OBJ_MISSILE;
    p.hull = 0;
    p.speed = 0;
    p.age = 0;
}

void deflect(SpaceObject& e) {
    int32_t level = slot_level(e, SLOT_DEFLECTOR);
    // The deflector tries only when the byte roll is at most 8 times its level, for example 33 in
    // 256 at level 4.
    if (level == 0 || 8 * level < random8()) return;
    uint32_t r = 0;
    SpaceObject* missile = nearest_aimed_at(e, false, false, &r);
    // Swapping target and launcher sends the missile back at the ship that fired it.
    if (missile != nullptr && r < 16u * random8() * static_cast<uint32_t>(level)) std::swap(missile->target, missile->launcher);
}

void shoot_down(SpaceObject& e) {
    int32_t level = slot_level(e, SLOT_ANTI_MISSILE);
    if (level == 0) return;
    uint32_t r = 0;
    SpaceObject* p = nearest_aimed_at(e, true, true, &r);
    if (p == nullptr) return;
    // The try threshold is never below 64: shots use 16 × level and missiles 8 × level. Dying
    // missiles (hull 0) are never chosen.
    int32_t threshold = std::max(64, p->type == OBJ_SHOT ? 16 * level : 8 * level);
    if (threshold < random8()) return;
    if (r < 16u * random8() * static_cast<uint32_t>(level)) {
        make_dying_missile(*p);
        play_sound(SOUND_HIT_WRECK);
    }
}

void decloak_others(SpaceObject& e) {
    GameState& g = game_state();
    int32_t level = slot_level(e, SLOT_DECLOAKER);
    for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) {
        // Every other cloak running at or below the decloaker's level ends at once.
        if (o == &e || !timer_runs(*o, SLOT_CLOAK) || slot_level(*o, SLOT_CLOAK) > level) continue;
        o->slots[SLOT_CLOAK].timer = 0;
        if (is_hero(*o)) set_status_message(DEVICE_STATUS_TEXTS.decloaked, nullptr, 60);
        if (g.target_object == g.player_object || g.target_object == 0 || g.target_object == object_ref(e))
            reset_target_cycle();
    }
}

void drain_others(SpaceObject& e) {
    int32_t level = slot_level(e, SLOT_DRAIN);
    // power is spent in 72 parts per call. drain_fraction carries the low 8 bits, and the whole
    // part n >> 8 comes off the drainer's own hull.
    uint32_t n = static_cast<uint32_t>(e.power) / 72 + e.drain_fraction;
    e.drain_fraction = n & 255;
    // The drain never takes a hull below 1, and a hull already at 0 stays at 0.
    e.hull = std::max(std::min(e.hull, 1), e.hull - static_cast<int32_t>(n >> 8));
    // Victims lose n × level / 6, so level 6 takes what the drainer itself loses.
    int32_t amount = static_cast<int32_t>((static_cast<uint64_t>(n) * static_cast<uint32_t>(level) / 6) >> 8);
    for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) {
        if (o == &e || !is_placed(*o) || o->hull == 0 || timer_runs(*o, SLOT_SHIELD)) continue;
        if (o->type > OBJ_HERO_SHIP && o->type != OBJ_MISSILE) continue;
        int32_t before = o->hull;
        o->hull = std::max(std::min(before, 1), before - amount);
        // A missile first brought down to 1 turns into a dying missile.
        if (o->type == OBJ_MISSILE && o->hull == 1 && before > 1) make_dying_missile(*o);
    }
}

}  // namespace

void update_ship_energy() {
    simulation_step = static_cast<uint8_t>(simulation_step + 1);
    // Dark beings advance every 16th step, but not while the cockpit is shown.
    if ((simulation_step & 15) == 0 && current_screen != CURRENT_SCREEN_COCKPIT) dark_beings_tick();
    if ((simulation_step & 3) == 0)
        for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) energy_step(*o);
    for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) update_device_timers(*o);
    refresh_cockpit_device_panel();
}

void energy_step(SpaceObject& s) {
    // A wrecked ship gets no energy; only the hero's reactor works toward its reactivation.
    if (s.hull == 0) {
        if (is_hero(s)) reactivate_hero(s);
        return;
    }
    if (s.throttle == 255) return;
    int32_t w = s.share_weapons, h = s.share_hull, d = s.share_devices;
    // All-zero shares count as equal shares.
    if (w == 0 && h == 0 && d == 0) w = h = d = 255;
    bool weapons_full = s.weapon_energy >= WEAPON_ENERGY_FULL;
    if (weapons_full) {
        s.weapon_remainder = 0;
        if (h + d == 0) {
            h += w >> 1;
            d += w >> 1;
        } else {
            // A full weapon store passes its share to hull and devices in their ratio. For
            // example, w = 100, h = 50 and d = 150 give t = 25, so h becomes 75 and d becomes 225.
            int32_t t = w * h / (h + d);
            h += t;
            d += w - t;
        }
    }
    bool devices_full = devices_charged(s);
    if (devices_full) {
        s.device_remainder = 0;
        if (weapons_full) {
            h += d;
        } else if (w + h == 0) {
            w += d >> 1;
            h += d >> 1;
        } else {
            int32_t t = d * w / (w + h);
            w += t;
            h += d - t;
        }
    }
    if (s.hull >= s.max_hull) {
        s.hull_remainder = 0;
        if (h != 0) {
            // With weapons, devices and hull all full, nothing is handed out.
            if (weapons_full && devices_full) return;
            if (weapons_full) {
                d += h;
            } else if (devices_full) {
                w += h;
            } else if (w + d == 0) {
                w += h >> 1;
                d += h >> 1;
            } else {
                int32_t t = h * w / (w + d);
                w += t;
                d += h - t;
            }
            h = 0;
        }
    }
    if (weapons_full) w = 0;
    if (devices_full) d = 0;
    int32_t total = w + h + d;
    if (total == 0) return;
    int32_t k = energy_per_step(s);
    // The shares are scaled to the reactor output. Integer division can leave a few points unused.
    w = w * k / total;
    h = h * k / total;
    d = d * k / total;
    // Only the low seven bits of difficulty are tested here.
    if ((game_state().difficulty & 0x7F) == 0) {
        // The easier setting: one and a half times the weapon energy and twice
        // the rest for the hero, half the weapon energy for everyone else.
        if (is_hero(s)) {
            w += (w + 1) >> 1;
            h *= 2;
            d *= 2;
        } else {
            w >>= 1;
        }
    }
    if (w > 0) {
        int32_t n = w + s.weapon_remainder;
        // Weapon energy is capped at 42 units, and the remainder keeps the part below one unit.
        s.weapon_energy = static_cast<int8_t>(std::min<int32_t>(s.weapon_energy + n / POINTS_PER_WEAPON_UNIT, WEAPON_ENERGY_FULL));
        s.weapon_remainder = n % POINTS_PER_WEAPON_UNIT;
        if (is_hero(s)) draw_weapon_charge();
    }
    // While the ship's own drain runs, its hull share is dropped for that step and its remainder
    // is left as it was.
    if (h > 0 && !timer_runs(s, SLOT_DRAIN)) {
        int32_t n = h + s.hull_remainder;
        s.hull += n / POINTS_PER_HULL_POINT;
        if (s.hull >= s.max_hull) {
            s.hull = s.max_hull;
            s.hull_remainder = 0;
        } else {
            s.hull_remainder = n % POINTS_PER_HULL_POINT;
        }
    }
    if (d > 0) charge_devices(s, d);
}

void update_device_timers(SpaceObject& o) {
    GameState& g = game_state();
    bool hero = is_hero(o);
    for (int slot = kActiveSlots - 1; slot >= 0; --slot) {
        DeviceSlot& device = o.slots[slot];
        if (device.timer == 0) continue;
        // Timers at or above LONG_TIMER tick only on every eighth step.
        if (device.timer >= LONG_TIMER && (simulation_step & 7) != 0) continue;
        if (--device.timer != 0) continue;
        if (hero) {
            set_status_message(DEVICE_NAMES[slot], DEVICE_STATUS_TEXTS.off, 100);
            if (device_panel_state != 0 && device_panel_slot == slot) {
                if (device.charge == DEVICE_CHARGED) device_panel_state = 1;
                mark_device_panel();
            }
        }
        // When another ship's cloak ends, the hero's target cycle is reset if the hero targets
        // itself or nothing.
        if (slot == SLOT_CLOAK && !hero && (g.target_object == g.player_object || g.target_object == 0))
            reset_target_cycle();
        if (slot == SLOT_DISABLER || slot == SLOT_DAMAGER) {
            if (hero) {
                g.remote_panel_victim[slot - SLOT_DISABLER] = 0;
                g.remote_panels[slot - SLOT_DISABLER] = 0;
            }
            SpaceObject* victim = space_object(slot == SLOT_DISABLER ? o.disable_victim : o.damage_victim);
            // The victim and held slot are read before the hold is released. The modulo keeps the
            // slot inside the slot array.
            int held = (slot == SLOT_DISABLER ? o.disable_victim_slot : o.damage_victim_slot) % DEVICE_SLOT_COUNT;
            release_hold(o, slot);
            if (victim != nullptr && held == SLOT_HULL) ship_max_hull(*victim);
        }
    }
}

void apply_passive_devices() {
    for (SpaceObject* e = hero_ship(); e != nullptr; e = next_in_list(*e)) {
        if (timer_runs(*e, SLOT_DEFLECTOR)) deflect(*e);
        if (timer_runs(*e, SLOT_ANTI_MISSILE)) shoot_down(*e);
        if (timer_runs(*e, SLOT_DECLOAKER)) decloak_others(*e);
        if (timer_runs(*e, SLOT_DRAIN)) drain_others(*e);
    }
}
