// Starting a campaign in the loaded galaxy, and filling a star system with
// ships whenever the hero arrives there: the stored ships he left there, the
// galaxy's predefined ships, or a random encounter by the system's enemy
// strength, each equipped from a loadout table and an upgrade budget and
// placed near a planet.
#pragma once

#include <cstdint>

#include "world/campaign/star_system.h"
#include "world/space/space_object.h"

inline constexpr int32_t DARK_BEINGS_START_SYSTEM = 38;
inline constexpr int32_t HOME_SYSTEM = 94;
inline constexpr int CUT_LINK_COUNT = 5;
// The links cut at the start, which the Stasis units reopen one by one, and
// the end marker.
inline constexpr uint8_t CUT_LINK_PAIRS[CUT_LINK_COUNT + 1][2] = {{73, 30}, {74, 50}, {87, 62},
                                                                  {1, 0},   {14, 79}, {255, 255}};
// The system the star map names while 0..5 Stasis units are held.
inline constexpr int32_t STASIS_BASE_SYSTEMS[6] = {70, 73, 74, 87, 1, 14};
inline constexpr uint8_t RANDOM_CLASS_TABLE[8] = {0, 0, 0, 0, 0, 1, 1, 2};
inline constexpr uint8_t MIXED_RACE_TABLE[4] = {0, 1, 2, 2};
inline constexpr uint8_t LEVEL_CAP_BY_CLASS[4] = {1, 3, 5, 5};
inline constexpr uint8_t LEVEL_CAP_BY_SLOT[DEVICE_SLOT_COUNT] = {8, 8, 5, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
inline constexpr int32_t MIXED_RACE = 3;

// How a type is fitted, by slot: never, by chance within the budget, always
// at the capped level, always at level 8.
enum LoadoutCode : uint8_t { FIT_NEVER = 0, FIT_BY_CHANCE = 1, FIT_CAPPED = 2, FIT_FULL = 3 };
inline constexpr int LOADOUT_TYPES = 14;
extern const uint8_t LOADOUT_BY_TYPE[LOADOUT_TYPES][DEVICE_SLOT_COUNT];

// The hero's ship as every campaign starts it: the record up to and
// including the device slots.
inline constexpr size_t PLAYER_TEMPLATE_SIZE = 144;
extern const SpaceObject PLAYER_SHIP_TEMPLATE;

// The pristine galaxy of the last campaign start (not part of the saved state).
extern StarSystem star_table_backup[MAX_STAR_SYSTEMS];
// What the random ships of the system being populated may still spend on devices.
extern int32_t upgrade_budget;

// Records kept free for a fight's shots and the next arrival: when the pool
// runs this low, the stored lists of other systems go back to it first.
inline constexpr int32_t SPARE_OBJECT_RECORDS = 64;

// A system the loaded galaxy has: the tables name systems of the shipped
// galaxy, and saved games may name any.
bool is_star_system(int32_t s);

void new_campaign();
void restore_star_table();
void populate_star_system();
void init_ship_of_type(SpaceObject& ship);
void place_ship_near_planet(SpaceObject& ship);
void reopen_stasis_link();
// Returns every object of the list chained from `first` to the pool.
void free_ship_list(int32_t first);
// A fresh record for a ship of the campaign: other systems' stored lists are
// returned first when the pool runs low. Null when even then none is free.
SpaceObject* campaign_alloc();
// The records not in use.
int32_t free_object_records();
