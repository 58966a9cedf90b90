// Every ship makes energy with its reactor and shares it between weapon
// energy, hull repair and the charging of its active devices; the timers of
// running devices count down; running deflectors, anti-missiles, decloakers
// and drains act on their own every step.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

// Counts the energy steps (8 bits, not saved): every 4th makes energy, every
// 8th lowers the long timers, every 16th off the cockpit moves the Dark Beings.
extern uint8_t simulation_step;

inline constexpr int32_t POINTS_PER_WEAPON_UNIT = 50;
inline constexpr int32_t POINTS_PER_HULL_POINT = 300;
inline constexpr int32_t POINTS_PER_CHARGE_POINT = 20;
inline constexpr uint8_t LONG_TIMER = 72;  // at or above: lowered on every 8th step only
inline constexpr int32_t REACTIVATED_HULL = 25;

void update_ship_energy();
// One energy step of one object.
void energy_step(SpaceObject& s);
void update_device_timers(SpaceObject& o);
void apply_passive_devices();
