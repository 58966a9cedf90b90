/*
 * Runs the boarding parties on the hero's ship. start_boarding makes several spawn_intruder
 * attempts; each one claims a random boarding spot, puts a fresh creature record on the hero
 * ship's level there and starts the countdown for the spot's target. update_intruders is one tick:
 * it lowers the timers from the hold's code downward, and for the first timer to reach 0 it robs
 * the hold or wrecks the device, then lets one intruder with that target leave. The spot word's
 * top bit, the low 7 bits of each creature's seen byte and intruder_count together record who is
 * aboard, and the code here changes them together. When boarding_loot_exists finds nothing left to
 * take, every intruder goes at once, and resolve_intruders repeats the tick until no timer runs.
 */
#include "world/space/boarding.h"
#include "world/interior/level/device_rooms.h"

#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "world/campaign/game_state.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/level_map.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/render_level.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/ship_panels.h"
#include "world/space/space_object.h"
#include "world/texts.h"

namespace {

// A spot's heading times this unit, masked to ANGLE_MASK, becomes the creature's angle.
constexpr int32_t kHeadingUnit = 2048;
constexpr int32_t kDeviceTargets = DEVICE_SLOT_COUNT;
constexpr uint8_t kLeavingSound = 5;

GameState& g() { return game_state(); }

// The target word keeps the in-use flag in its top bit and the target code in the low 31 bits.
bool spot_in_use(const BoardingSpot& s) { return (s.target & SPOT_IN_USE) != 0; }
uint32_t spot_target(const BoardingSpot& s) { return s.target & SPOT_TARGET_MASK; }

// A record counts as live when it is placed (x is not MONSTER_FREE) and still has health.
bool live(const Monster& m) { return m.x != MONSTER_FREE && m.health != 0; }

// The spot of a live intruder of the level, or -1.
int32_t record_spot(const Monster& m) { return live(m) ? intruder_spot(m.seen & 0x7F) : -1; }

// The slots the sabotage reaches: the interior's working copy while it is
// on screen, the hero's ship otherwise.
DeviceSlot* sabotaged_slots() {
    // The interior works on its own copy of the slots, so a wreck made there must land in that
    // copy; with no hero ship the result is null and wreck_device does nothing.
    if (current_screen == SCREEN_INTERIOR) return g().current_device_slots;
    SpaceObject* hero = hero_ship();
    return hero == nullptr ? nullptr : hero->slots;
}

// A theft from the hold: false when there is nothing to take (the thief stays).
bool rob_hold() {
    GameState& state = g();
    int32_t used = 0;
    // -1 marks an empty hold place; this counts the used ones.
    for (int32_t kind : state.hold_kinds) used += kind != -1;
    if (used == 0) return false;
    // r picks one of the used places, 0..used-1: with 3 used places and random8 200, r is 600 >> 8
    // = 2.
    int32_t r = (random8() * used) >> 8;
    for (int place = HOLD_PLACES - 1; place >= 0; --place) {
        // r is lowered only at used places, because the empty test short-circuits first, so r = 2
        // takes the third used place from the top.
        if (state.hold_kinds[place] == -1 || r-- != 0) continue;
        int32_t kind = state.hold_kinds[place];
        state.hold_kinds[place] = -1;
        state.hold_devices[place] = {0xFF, 0xFF, 0xFF, 0xFF};
        // The name is shown only for a kind that indexes DEVICE_NAMES; the place is emptied either
        // way.
        if (kind >= 0 && kind < DEVICE_SLOT_COUNT)
            set_status_message(DEVICE_NAMES[kind], BOARDING_TEXTS.stolen, STATUS_FRAMES);
        break;
    }
    return true;
}

// The sabotage of device slot s; false when nothing was wrecked.
bool wreck_device(int s) {
    GameState& state = g();
    SpaceObject* hero = hero_ship();
    // The disabler and damager panels and the hero's hold through that slot end before the slot is
    // examined, so they end even if the slot then proves to be empty.
    if (s == SLOT_DISABLER || s == SLOT_DAMAGER) {
        int panel = s - SLOT_DISABLER;
        if (hero != nullptr) release_hold(*hero, s);
        state.remote_panels[panel] = 0;
        state.remote_panel_victim[panel] = 0;
    }
    DeviceSlot* slots = sabotaged_slots();
    if (slots == nullptr) return false;
    DeviceSlot& d = slots[s];
    if (d.level_bits == 0) return false;
    // A standard fitting is not removed but knocked down to level 1; one already at level 1 has
    // nothing left to lose.
    if (is_standard_fitting_slot(s)) {
        if ((d.level_bits & DEVICE_LEVEL_MASK) == 1) return false;
        d.level_bits = 1;
    } else {
        d = {};
        // An open device panel that shows the emptied slot is closed in the cockpit or redrawn on
        // the bridge.
        if (s == device_panel_slot) {
            if (current_screen == SCREEN_COCKPIT) close_device_panel();
            if (current_screen == SCREEN_BRIDGE) draw_bridge_device_panel();
        }
        if (s >= SLOT_WEAPON_0) select_best_weapon(s);
    }
    set_status_message(DEVICE_NAMES[s], BOARDING_TEXTS.sabotaged, STATUS_FRAMES);
    // ship_max_hull and ship_cruise_speed are rerun after the change, and the hull is cut to the
    // resulting max_hull; a disabled ship (hull 0) is left alone.
    if (hero != nullptr && hero->hull != 0) {
        ship_max_hull(*hero);
        if (hero->hull > hero->max_hull) hero->hull = hero->max_hull;
        ship_cruise_speed(*hero);
    }
    // apply_device_rooms is rerun in the interior so the level follows the changed slots.
    if (current_screen == SCREEN_INTERIOR) apply_device_rooms();
    return true;
}

void unlink_and_free(uint32_t index) { free_monster(index); }

// The intruder after `code` leaves; false when none of them is left aboard
// (killed meanwhile), and the count then stays.
bool intruder_leaves(uint32_t code) {
    GameState& state = g();
    // Takes the first live record whose spot targets `code`, so one intruder leaves per sabotage.
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        Monster& m = monster_record(i);
        int32_t spot = record_spot(m);
        if (spot < 0 || spot_target(state.boarding_spots[spot]) != code) continue;
        // Clearing the in-use bit lets a new boarder take the spot; the target code stays.
        state.boarding_spots[spot].target &= SPOT_TARGET_MASK;
        // SPOT_RELEASED is 32, which intruder_spot rejects, so the record stops counting as an
        // intruder; the top bit of seen is kept.
        m.seen = static_cast<uint8_t>((m.seen & 0x80) | SPOT_RELEASED);
        // On screen the creature turns into the vanishing kind where it stands, with a sound; off
        // screen its record is simply freed.
        if (current_screen == SCREEN_INTERIOR) {
            play_sound_at(kLeavingSound, m.x, m.y);
            m.kind = VANISHING_KIND;
            take_kind(m);
            m.speed = 0;
            m.state = 0;
            m.frame = 0;
            m.height -= VANISHING_RISE;
        } else {
            unlink_and_free(i);
        }
        state.intruder_count = static_cast<int8_t>(state.intruder_count - 1);
        return true;
    }
    return false;
}

bool thief_aboard() {
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        int32_t spot = record_spot(monster_record(i));
        if (spot >= 0 && spot_target(g().boarding_spots[spot]) == TARGET_HOLD) return true;
    }
    return false;
}

void everybody_leaves() {
    GameState& state = g();
    // The timers are ended first so that no later tick acts on spots that are now free.
    for (uint8_t& t : state.sabotage_timers) t = 0;
    for (BoardingSpot& s : state.boarding_spots) s.target &= SPOT_TARGET_MASK;
    // Every live record of the level is freed, and then the count is set to 0.
    for (uint32_t i = 0; i < level_header.monster_count; ++i)
        if (live(monster_record(i))) unlink_and_free(i);
    state.intruder_count = 0;
    set_status_message(BOARDING_TEXTS.all_gone, nullptr, ALL_GONE_FRAMES);
}

}  // namespace

int32_t intruder_spot(uint8_t spot_byte) {
    // A spot byte holds up to 127; only the values below 32 name a spot.
    return spot_byte < BOARDING_SPOT_COUNT ? spot_byte : -1;
}

bool boarding_loot_exists() {
    const GameState& state = g();
    for (int32_t kind : state.hold_kinds)
        if (kind != -1) return true;
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return false;
    for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) {
        uint8_t bits = hero->slots[slot].level_bits;
        // A device counts unless its level bits are exactly 1 in a standard fitting slot, the
        // state that wreck_device cannot reduce any further.
        if (bits != 0 && !(bits == 1 && is_standard_fitting_slot(slot))) return true;
    }
    return false;
}

void start_boarding(uint32_t attacker) {
    const SpaceObject* o = space_object(attacker);
    if (o == nullptr) return;
    // n = class + 0..3 and k runs 0..n, giving n + 1 attempts: type & 3 = 2 with a random part of
    // 3 makes 6. Each attempt can fail, so fewer may board.
    int32_t n = (o->type == OBJ_BLACK_SHIP ? STATION_CLASS : o->type & 3) + (random8() & 3);
    for (int32_t k = 0; k <= n; ++k) spawn_intruder(attacker);
}

void spawn_intruder(uint32_t attacker) {
    GameState& state = g();
    const SpaceObject* o = space_object(attacker);
    // Spot 0..31; a busy spot, or a device whose sabotage already runs, means this attempt brings
    // nobody.
    uint32_t s = random8() & 31;
    BoardingSpot& spot = state.boarding_spots[s];
    uint32_t target = spot_target(spot);
    if (spot_in_use(spot) || (target < kDeviceTargets && state.sabotage_timers[target] != 0)) return;
    int32_t free = find_free_monster();
    if (free < 0) return;
    auto index = static_cast<uint32_t>(free);
    Monster& m = monster_record(index);
    m = Monster{};
    m.x = spot.x;
    m.y = spot.y;
    m.angle = (spot.heading * kHeadingUnit) & ANGLE_MASK;
    // The segment is found from x and y; a spot that lies in no segment gives the record back and
    // leaves the spot unclaimed.
    m.segment = -1;
    relink_monster_segment(index);
    if (m.segment < 0) {
        m.x = MONSTER_FREE;
        return;
    }
    spot.target |= SPOT_IN_USE;
    // A second thief does not restart a running hold timer; device timers are known to be 0 here
    // from the test above.
    if (target < SABOTAGE_TIMER_COUNT && (target != TARGET_HOLD || state.sabotage_timers[target] == 0))
        state.sabotage_timers[target] = SABOTAGE_START;
    // seen holds the spot index with its top bit clear, which record_spot reads back.
    m.seen = static_cast<uint8_t>(s);
    // A count still below 0 is the interior's farewell to the last boarders:
    // nobody is aboard.
    if (state.intruder_count < 0) state.intruder_count = 0;
    state.intruder_count = static_cast<int8_t>(state.intruder_count + 1);
    // The creature stands on the floor of its segment's sector.
    m.height = render_level::sector(render_level::segment(static_cast<uint32_t>(m.segment)).sector).floor_height;
    // Bits 2-3 of the attacker's type choose the race's creature kind; with no attacker, entry 0
    // is used.
    m.kind = INTRUDER_KINDS[o == nullptr ? 0 : (o->type >> 2) & 3];
    m.speed = INTRUDER_SPEED;
    m.frame = 0;
    m.state = STATE_STAND;
    take_kind(m);
    if (is_creature_kind(m.kind)) m.health = CREATURE_KIND_TABLE[creature_entry(m.kind)].health;
}

void update_intruders() {
    GameState& state = g();
    if (state.intruder_count <= 0) return;
    int32_t acting = -1;
    // Timers tick from the hold's code downward; the first one to reach 0 stops the walk, so the
    // lower timers skip this tick.
    for (int32_t t = static_cast<int32_t>(TARGET_HOLD); t >= 0; --t) {
        uint8_t& timer = state.sabotage_timers[t];
        if (timer == 0) continue;
        if (--timer == 0) {
            acting = t;
            break;
        }
    }
    if (acting < 0) return;
    auto code = static_cast<uint32_t>(acting);
    if (code == TARGET_HOLD) {
        // With an empty hold the thief stays aboard.
        if (!rob_hold()) return;
    } else {
        wreck_device(acting);
    }
    // The intruder leaves whether or not the wreck took anything.
    intruder_leaves(code);
    // Another thief still aboard restarts the hold timer at THEFT_AGAIN, a shorter countdown than
    // SABOTAGE_START.
    if (code == TARGET_HOLD && thief_aboard()) state.sabotage_timers[TARGET_HOLD] = THEFT_AGAIN;
    if (!boarding_loot_exists()) everybody_leaves();
}

void resolve_intruders() {
    const GameState& state = g();
    auto pending = [&] {
        for (uint32_t t = 0; t <= TARGET_HOLD; ++t)
            if (state.sabotage_timers[t] != 0) return true;
        return false;
    };
    // Every tick lowers a running timer, so this ends.
    while (state.intruder_count > 0 && pending()) update_intruders();
}
