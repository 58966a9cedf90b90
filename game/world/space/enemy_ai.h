// The ships and stations of the hero's list: whether they treat the hero as
// an enemy, where they fly, which devices they use, how they hack the hero's
// ship and which weapon they fire. Missiles re-aim here too.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

inline constexpr int32_t AI_RANGE_BANDS[4] = {12000, 25000, 40000, 100000};
inline constexpr int AI_WEAPON_ORDER[4][4] = {{17, 16, 15, 14}, {16, 14, 17, 15}, {15, 17, 16, 14}, {16, 15, 17, 14}};
inline constexpr int32_t AI_STANDOFF[4][4] = {
    {5000, 5000, 5000, 20000}, {30000, 20000, 5000, 25000}, {41000, 41000, 5000, 41000}, {11000, 5000, 15000, 5000}};
// Success in percent of a disabler of level D (rows 1..8) against k (1..8).
inline constexpr uint8_t DISABLE_CHANCE_TABLE[8][8] = {
    {94, 10, 8, 6, 5, 5, 5, 5},     {99, 94, 19, 15, 12, 12, 11, 9}, {99, 99, 95, 27, 20, 18, 15, 15},
    {99, 99, 99, 94, 35, 26, 22, 20}, {99, 99, 99, 98, 95, 40, 32, 27}, {99, 99, 99, 99, 98, 95, 45, 36},
    {99, 99, 99, 99, 99, 98, 95, 48}, {99, 99, 99, 99, 99, 98, 97, 96}};
// Damage steps of a damager of level D (rows 1..8) on a device of level v (1..8).
inline constexpr uint8_t DAMAGE_STEP_TABLE[8][8] = {
    {0, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 1, 1, 1, 1, 1}, {0, 1, 2, 2, 2, 1, 1, 1},
    {0, 1, 2, 3, 3, 2, 2, 1}, {0, 1, 2, 3, 4, 3, 2, 2}, {0, 1, 2, 3, 4, 4, 3, 3}, {0, 1, 2, 3, 4, 4, 4, 4}};
inline constexpr uint8_t FAILED_DISABLER_TIMER = 40;
inline constexpr uint8_t DISGUISE_TIMER = 255;

// The chance of a disabler of level d against k, and the steps of a damager of
// level d on a device of level v; levels outside 1..8 take the nearest entry.
int32_t disable_chance(int32_t d, int32_t k);
int32_t damage_steps(int32_t d, int32_t v);

void update_enemy_ships();
void enemy_use_devices(SpaceObject& o);
// True when the disabler took a device (that ends the ship's step).
bool enemy_hack(SpaceObject& o);
void enemy_weapon_ai();
// The weapon a ship fires against the hero's running anti-missile or
// deflector, or -1 to hold fire.
int32_t weapon_against_defences(const SpaceObject& o, const SpaceObject& hero, uint32_t distance);
void choose_weapon_by_range(SpaceObject& o, uint32_t distance);
