/*
 * Starts a campaign in the loaded galaxy and fills the hero's current star system with ships.
 * new_campaign backs up the star table, cuts the CUT_LINK_PAIRS links, builds the hero from
 * PLAYER_SHIP_TEMPLATE, calls populate_star_system and sets the dark beings' route and position.
 * populate_star_system chains ships after the hero through `next`. It reuses a stored list, or
 * builds new ships through random_encounter or predefined_ships; these spend the shared
 * upgrade_budget in init_ship_of_type and then in upgrade_passes. The resulting list head is
 * written back into the system's `ships` field, and campaign_alloc reclaims other systems' stored
 * lists when the object pool runs low.
 */
#include "world/campaign/new_campaign.h"

#include <algorithm>
#include <cstring>

#include "platform/primitives.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"
#include "world/campaign/program_image.h"

// clang-format off
const uint8_t LOADOUT_BY_TYPE[LOADOUT_TYPES][DEVICE_SLOT_COUNT] = {
    {0, 0, 0, 2, 0, 0, 1, 0, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 2, 2, 2, 2, 2, 1, 0, 0},
    {0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 2, 2, 2, 2, 2, 1, 0, 0},
    {0, 0, 0, 0, 2, 0, 2, 0, 2, 2, 3, 3, 3, 3, 3, 3, 0, 0},
    {2, 0, 0, 2, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 0, 0, 0, 2},
    {2, 0, 1, 1, 0, 1, 0, 0, 1, 1, 2, 2, 2, 2, 0, 0, 1, 2},
    {2, 0, 1, 1, 0, 1, 0, 0, 1, 1, 2, 2, 2, 2, 0, 0, 1, 2},
    {0, 0, 2, 0, 0, 2, 0, 0, 2, 2, 3, 3, 3, 3, 0, 0, 3, 3},
    {1, 0, 1, 2, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1},
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1},
    {1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1},
    {0, 0, 2, 0, 2, 2, 2, 0, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3},
};
// clang-format on

const SpaceObject PLAYER_SHIP_TEMPLATE = [] {
    // Built once at static initialisation; new_campaign copies only its leading
    // PLAYER_TEMPLATE_SIZE bytes into the hero record.
    SpaceObject o{};
    o.map_x = -58880;
    o.map_y = 81920;
    o.map_dest_x = 58880;
    o.map_dest_y = -81920;
    o.pos_x = NO_POSITION;
    o.speed = 256;
    o.share_weapons = o.share_hull = o.share_devices = 25;
    o.throttle = 128;
    o.type = OBJ_HERO_SHIP;
    o.apparent_type = 8;
    // Every slot starts charged, but only the shield and the slots from SLOT_HULL through
    // SLOT_WEAPON_0 get a level; the rest stay at level 0 from the value-initialisation.
    for (DeviceSlot& slot : o.slots) slot.charge = DEVICE_CHARGED;
    o.slots[SLOT_SHIELD].level_bits = 8;
    for (int slot = SLOT_HULL; slot <= SLOT_WEAPON_0; ++slot) o.slots[slot].level_bits = 2;
    return o;
}();
// The copy in new_campaign must end exactly after `slots`, so any field placed after them is never
// set from the template.
static_assert(offsetof(SpaceObject, slots) + sizeof(SpaceObject::slots) == PLAYER_TEMPLATE_SIZE);

StarSystem star_table_backup[MAX_STAR_SYSTEMS];
int32_t upgrade_budget = 0;

namespace {

constexpr int32_t kRandomEncounterLimit = 192;
constexpr int32_t kByChanceBelow = 150;
constexpr uint8_t kNoShip = 15;  // the base marker of the file form
constexpr int32_t kPlacementSpread = 63;
constexpr int32_t kPlacementCentre = 32;
constexpr int32_t kPlacementGap = 8;
constexpr int32_t kDidozUrazHull = 999;

// Clamped so a galaxy declaring more systems than the table holds never indexes past star_table.
uint32_t star_count_in_table() { return std::min<uint32_t>(game_state().star_count, MAX_STAR_SYSTEMS); }

bool valid_object(int32_t i) { return i >= 0 && i < MAX_SPACE_OBJECTS; }

// Removes `other` from the highest-numbered link slot of `s` that holds it.
void cut_link(StarSystem& s, uint8_t other) {
    // Only the first match from slot 3 down is removed, so a duplicate link to the same system
    // survives one call.
    for (int slot = 3; slot >= 0; --slot)
        if (s.links[slot] == other) {
            s.links[slot] = NO_LINK;
            return;
        }
}

// Puts `other` into the highest-numbered free link slot of `s`, if any.
void add_link(StarSystem& s, uint8_t other) {
    // With all four slots in use, the link is silently not added.
    for (int slot = 3; slot >= 0; --slot)
        if (s.links[slot] == NO_LINK) {
            s.links[slot] = other;
            return;
        }
}

// Installs a device as new: the given level, no wear, a cleared timer and a full charge.
void fit(DeviceSlot& slot, int32_t level) {
    slot.level_bits = static_cast<uint8_t>(level);
    slot.wear = 0;
    slot.charge = DEVICE_CHARGED;
    slot.timer = 0;
}

// One upgrade pass over a ship's slots from `high` down to `low`. False once
// the budget has gone negative.
bool upgrade_slots(SpaceObject& ship, int high, int low, int32_t chance, bool& eligible_found) {
    // The cap is the class cap plus 3; a class 1 ship gets 3 + 3 = 6, so a slot at 5 may rise to 6
    // but one at 6 is skipped. Level 0 (not fitted) and level 8 are never raised.
    const int32_t cap = LEVEL_CAP_BY_CLASS[ship.type & 3] + 3;
    for (int slot = high; slot >= low; --slot) {
        const int32_t level = ship.slots[slot].level_bits & DEVICE_LEVEL_MASK;
        if (level == 0 || level == 8 || level >= cap) continue;
        eligible_found = true;
        // A roll below `chance` raises the slot by one level at a cost of one budget point.
        if (random8_alt() < chance) {
            ++ship.slots[slot].level_bits;
            --upgrade_budget;
            // Stops mid-pass; the budget is left at -1, which also ends upgrade_passes.
            if (upgrade_budget < 0) return false;
        }
    }
    return true;
}

// Repeats passes over every ship after the hero until a pass finds no raisable slot or the budget
// runs out. Slots from SLOT_HULL to SLOT_WEAPON_3 are tried with chance 64, then those from
// SLOT_CLOAK to SLOT_DAMAGER with 128.
void upgrade_passes() {
    SpaceObject* hero = hero_ship();
    bool eligible_found = true;
    while (eligible_found && upgrade_budget >= 0) {
        eligible_found = false;
        int steps = 0;
        // The step count bounds the walk even if the list were cyclic.
        for (SpaceObject* ship = next_in_list(*hero); ship != nullptr && steps < MAX_SPACE_OBJECTS;
             ship = next_in_list(*ship), ++steps) {
            if (ship->type == OBJ_BLACK_SHIP) continue;
            bool going = upgrade_slots(*ship, SLOT_WEAPON_3, SLOT_HULL, 64, eligible_found) &&
                         upgrade_slots(*ship, SLOT_DAMAGER, SLOT_CLOAK, 128, eligible_found);
            // Hull and cruise speed depend on device levels, so they are recomputed after each
            // ship's pass.
            ship->hull = ship_max_hull(*ship);
            ship_cruise_speed(*ship);
            // Ships after this one keep the levels they already have.
            if (!going) return;
        }
    }
}

SpaceObject* new_ship_in_hero_list() {
    SpaceObject* ship = campaign_alloc();
    if (ship != nullptr) append_to_hero_list(*ship);
    return ship;
}

// A roll of 192 or more means no encounter. Example: enemy strength 6 and roll 75 give min(75 & 3,
// 6 / 4) + 1 = min(3, 1) + 1 = 2 ships and a budget of 6 * 8 + 4 = 52.
void random_encounter(const StarSystem& s) {
    if (s.enemy_strength == 0) return;
    const int32_t r = random8();
    if (r >= kRandomEncounterLimit) return;
    const int32_t ships = std::min(r & 3, s.enemy_strength / 4) + 1;
    upgrade_budget = s.enemy_strength * 8 + 4;
    for (int32_t i = 0; i < ships; ++i) {
        SpaceObject* ship = new_ship_in_hero_list();
        // Returning here skips upgrade_passes, so ships already made keep the levels from
        // init_ship_of_type.
        if (ship == nullptr) return;
        const int32_t ship_class = RANDOM_CLASS_TABLE[random8() & 7];
        int32_t race = s.race;
        // Races past the three count as mixed, as the galaxy file may hold them.
        if (race >= MIXED_RACE) race = MIXED_RACE_TABLE[random8() & 3];
        // The class sits in the low two bits, which is what `type & 3` recovers for
        // LEVEL_CAP_BY_CLASS.
        ship->type = race * 4 + ship_class;
        init_ship_of_type(*ship);
    }
    upgrade_passes();
}

void predefined_ships(const StarSystem& s) {
    // Predefined ships get twice the per-strength budget of a random encounter.
    upgrade_budget = s.enemy_strength * 16 + 4;
    for (int i = 0; i < ships_file_count(s.ships); ++i) {
        const uint8_t entry = ships_file_entry(s.ships, i);
        // 15 marks the base; 14 has no loadout and makes no ship either.
        if (entry == kNoShip || entry >= LOADOUT_TYPES) continue;
        SpaceObject* ship = new_ship_in_hero_list();
        // A break rather than a return, so upgrade_passes still runs over the ships already made.
        if (ship == nullptr) break;
        ship->type = entry;
        init_ship_of_type(*ship);
    }
    upgrade_passes();
}

// Every other system's stored list goes back to the pool, in system order,
// until the spare records are free again.
void return_other_stored_lists() {
    GameState& g = game_state();
    // The loop stops as soon as more than SPARE_OBJECT_RECORDS records are free, so only as many
    // lists are freed as needed.
    for (uint32_t s = 0; s < star_count_in_table() && free_object_records() <= SPARE_OBJECT_RECORDS; ++s) {
        // The hero's system is skipped, as its list is the one chained behind the hero.
        if (static_cast<int32_t>(s) == g.hero_system) continue;
        const int32_t first = ships_first_object(g.star_table[s].ships);
        if (first < 0) continue;
        free_ship_list(first);
        // Marked so a later arrival in that system no longer finds the freed list.
        g.star_table[s].ships = SHIPS_NO_LIST;
    }
}

}  // namespace

bool is_star_system(int32_t s) { return s >= 0 && s < static_cast<int32_t>(star_count_in_table()); }

// Records above the high-water mark count as free, plus every record on the free chain, which
// links through map_x. Example: a high water of 100 and a chain of 3 give MAX_SPACE_OBJECTS - 100
// + 3.
int32_t free_object_records() {
    const GameState& g = game_state();
    int32_t free = MAX_SPACE_OBJECTS - std::clamp(g.object_high_water, 0, MAX_SPACE_OBJECTS);
    int32_t i = g.object_free_head;
    for (int steps = 0; valid_object(i) && steps < MAX_SPACE_OBJECTS; ++steps, ++free) i = g.space_objects[i].map_x;
    return free;
}

SpaceObject* campaign_alloc() {
    // Stored lists are reclaimed before allocating, so a fight keeps its spare records.
    if (free_object_records() <= SPARE_OBJECT_RECORDS) return_other_stored_lists();
    return spaceobj_alloc();
}

void free_ship_list(int32_t first) {
    GameState& g = game_state();
    int32_t i = first;
    for (int steps = 0; valid_object(i) && steps < MAX_SPACE_OBJECTS; ++steps) {
        SpaceObject& o = g.space_objects[i];
        // `next` is read before the record is handed back to the pool.
        i = o.next;
        spaceobj_free(o);
    }
}

void new_campaign() {
    GameState& g = game_state();
    const uint32_t count = star_count_in_table();
    // An empty galaxy leaves all state untouched.
    if (count == 0) return;
    // Only `count` entries are backed up; restore_star_table copies back the same number.
    std::memcpy(star_table_backup, g.star_table, sizeof(StarSystem) * count);
    g.hero_system = count > HOME_SYSTEM ? HOME_SYSTEM : 0;
    g.selected_system = g.hero_system;
    selected_link = 0;
    // Together with the empty free chain, every record of the pool becomes free again.
    g.object_high_water = 0;
    g.object_free_head = -1;
    // A pair naming a system the galaxy does not have is neither cut nor reopened.
    for (int pair = CUT_LINK_COUNT - 1; pair >= 0; --pair) {
        const uint8_t a = CUT_LINK_PAIRS[pair][0], b = CUT_LINK_PAIRS[pair][1];
        if (!is_star_system(a) || !is_star_system(b)) continue;
        cut_link(g.star_table[a], b);
        cut_link(g.star_table[b], a);
    }
    // The hero is the first record taken from the emptied pool.
    SpaceObject* hero = spaceobj_alloc();
    g.player_object = object_ref(*hero);
    std::memcpy(static_cast<void*>(hero), &PLAYER_SHIP_TEMPLATE, PLAYER_TEMPLATE_SIZE);
    hero->hull = ship_max_hull(*hero);
    ship_cruise_speed(*hero);
    // Fills the starting system, which needs the hero to exist for its ships to chain behind it.
    populate_star_system();
    const auto& route = program_constants().default_dark_beings_route;
    // Copies up to and including the end marker, or all DARK_BEINGS_ROUTE_LENGTH entries if none
    // appears.
    for (int i = 0; i < DARK_BEINGS_ROUTE_LENGTH; ++i) {
        g.dark_beings_route[i] = route[static_cast<size_t>(i)];
        if (route[static_cast<size_t>(i)] == DARK_BEINGS_ROUTE_END) break;
    }
    // They start two units from their first target; in a galaxy without the
    // start system, from the first route system it has.
    int32_t start = DARK_BEINGS_START_SYSTEM;
    for (int i = 0;
         !is_star_system(start) && i < DARK_BEINGS_ROUTE_LENGTH && g.dark_beings_route[i] != DARK_BEINGS_ROUTE_END; ++i)
        start = g.dark_beings_route[i];
    // If neither the start system nor any route system exists, they start at (2, 2, 2).
    const StarSystem* s = is_star_system(start) ? &g.star_table[start] : nullptr;
    g.dark_beings_pos[0] = (s ? s->x : 0) + 2;
    g.dark_beings_pos[1] = (s ? s->y : 0) + 2;
    g.dark_beings_pos[2] = (s ? s->z : 0) + 2;
    g.dark_beings_timer = 0;
    g.ravaged_system = -1;
    g.dark_beings_halted = 0;
}

// Undoes cut and reopened links and stored ship lists back to the last campaign start, using the
// current system count.
void restore_star_table() {
    GameState& g = game_state();
    std::memcpy(g.star_table, star_table_backup, sizeof(StarSystem) * star_count_in_table());
}

void populate_star_system() {
    GameState& g = game_state();
    const int32_t system = g.hero_system;
    g.remote_panels[0] = g.remote_panels[1] = 0;
    // The layout is computed first because place_ship_near_planet reads g.planet_layout.
    compute_planet_system(system, BRIDGE_PICTURE_X, BRIDGE_PICTURE_Y, BRIDGE_PICTURE_RADIUS);
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    // The previous system's ships stay reachable through the list that the previous call stored in
    // that system.
    hero->next = -1;
    if (!is_star_system(system)) return;
    StarSystem& s = g.star_table[system];
    // A destroyed system gets no ships and keeps its marker.
    if (s.ships == SHIPS_DESTROYED) return;
    const int32_t stored = ships_first_object(s.ships);
    // A stored list is re-chained as it is, and each ship is placed again near a planet of the new
    // layout.
    if (stored >= 0) {
        hero->next = stored;
        int steps = 0;
        for (SpaceObject* ship = next_in_list(*hero); ship != nullptr && steps < MAX_SPACE_OBJECTS;
             ship = next_in_list(*ship), ++steps)
            place_ship_near_planet(*ship);
    } else if (ships_run_time_form(s.ships) || ships_file_count(s.ships) == 0) {
        random_encounter(s);
    } else {
        predefined_ships(s);
    }
    // Whatever is now chained is stored back; with no ships, `hero->next` is -1.
    s.ships = ships_stored_list(hero->next);
}

void init_ship_of_type(SpaceObject& ship) {
    const int32_t type = ship.type;
    const int32_t ship_class = type & 3;
    // Types outside the table get no loadout, so every slot counts as FIT_NEVER.
    const uint8_t* loadout = type >= 0 && type < LOADOUT_TYPES ? LOADOUT_BY_TYPE[type] : nullptr;
    ship.next = -1;
    ship.seed = random8_alt();
    ship.steering_mode = ship.seed & 3;
    ship.disable_victim = ship.damage_victim = 0;
    ship.target = game_state().player_object;
    ship.pos_x = NO_POSITION;
    for (int slot = DEVICE_SLOT_COUNT - 1; slot >= 0; --slot) {
        ship.slots[slot].level_bits = 0;
        const uint8_t code = loadout ? loadout[slot] : uint8_t{FIT_NEVER};
        // Example: a class 2 ship (cap 5) in slot 2 (cap 5) gets 5; a class 0 ship gets 1 in any
        // slot.
        const int32_t capped = std::min(LEVEL_CAP_BY_CLASS[ship_class], LEVEL_CAP_BY_SLOT[slot]);
        if (code == FIT_FULL) {
            fit(ship.slots[slot], 8);
        } else if (code == FIT_CAPPED) {
            fit(ship.slots[slot], capped);
        } else if (code == FIT_BY_CHANCE) {
            // Rolls of 150 or more go on to fit the device; lower rolls leave the slot at level 0.
            if (random8_alt() < kByChanceBelow) continue;
            // The budget is checked before paying, so the last fit can take it below zero; after
            // that, no further by-chance slots are fitted.
            if (upgrade_budget >= 0) {
                fit(ship.slots[slot], capped);
                upgrade_budget -= capped;
            }
        }
    }
    ship.charge_cursor = 0;
    ship.share_weapons = ship.share_hull = ship.share_devices = 128;
    // Throttle lands in 64..191; stations are then held at 0.
    ship.throttle = static_cast<uint8_t>(64 + (random8() & 127));
    if (ship_class == STATION_CLASS) ship.throttle = 0;
    if (type != OBJ_BLACK_SHIP) {
        int weapon = -1;
        // The weapon in use is the highest fitted slot from SLOT_WEAPON_3 down.
        for (int slot = SLOT_WEAPON_3; slot >= SLOT_WEAPON_0 && weapon < 0; --slot)
            if (ship.slots[slot].level_bits & DEVICE_LEVEL_MASK) weapon = slot - SLOT_WEAPON_0;
        // With none fitted, the highest slot from SLOT_WEAPON_3 down to SLOT_WEAPON_1 that the
        // loadout ever fits is used, else SLOT_WEAPON_0; it is fitted at the class cap.
        if (weapon < 0) {
            int slot = SLOT_WEAPON_0;
            for (int s = SLOT_WEAPON_3; s >= SLOT_WEAPON_1; --s)
                if (loadout && loadout[s] != FIT_NEVER) {
                    slot = s;
                    break;
                }
            fit(ship.slots[slot], LEVEL_CAP_BY_CLASS[ship_class]);
            weapon = slot - SLOT_WEAPON_0;
        }
        ship.weapon = weapon;
    }
    ship.hull = ship_max_hull(ship);
    ship_cruise_speed(ship);
    place_ship_near_planet(ship);
}

void place_ship_near_planet(SpaceObject& ship) {
    GameState& g = game_state();
    // The black ship gets no devices and no map position, and keeps 999 hull unless the dark
    // beings are halted (value 1), when its hull is 0.
    if (ship.type == OBJ_BLACK_SHIP) {
        for (DeviceSlot& slot : ship.slots) slot.level_bits = 0;
        ship.map_x = ship.map_y = ship.map_dest_x = ship.map_dest_y = 0;
        ship.hull = 0;
        if (g.dark_beings_halted != 1) ship.hull = ship.max_hull = kDidozUrazHull;
        return;
    }
    const PlanetLayout& layout = g.planet_layout;
    // A layout from a saved game is kept to the planets it can hold.
    const int32_t count = std::clamp(layout.count, 1, 6);
    // p lies in 0..count-2; for example, count 5 and a roll of 200 give 200 * 4 / 256 = 3.
    const int32_t p = (random8_alt() * (count - 1)) / 256;
    // A roll of 0 gives (0 - 32) | 8 = -24, and a roll of 33 gives 1 | 8 = 9.
    const int32_t dx = ((random8_alt() & kPlacementSpread) - kPlacementCentre) | kPlacementGap;
    ship.map_x = (layout.position[p][0] + dx - BRIDGE_PICTURE_X) * 256;
    const int32_t dy = ((random8_alt() & kPlacementSpread) - kPlacementCentre) | kPlacementGap;
    // The layout's heights were divided by 3 to draw ellipses, so the factor 3 restores the offset
    // to the planets' real spacing.
    ship.map_y = (layout.position[p][1] + dy - BRIDGE_PICTURE_Y) * 3 * 256;
}

void reopen_stasis_link() {
    GameState& g = game_state();
    // stasis_units selects the pair to reopen; out-of-range values do nothing.
    if (g.stasis_units < 0 || g.stasis_units >= CUT_LINK_COUNT) return;
    const uint8_t a = CUT_LINK_PAIRS[g.stasis_units][0], b = CUT_LINK_PAIRS[g.stasis_units][1];
    if (!is_star_system(a) || !is_star_system(b)) return;
    add_link(g.star_table[a], b);
    add_link(g.star_table[b], a);
}
