// Ships of the star system on the in-system map: friendly ones wander from
// planet to planet, hostile ones hunt the hero by their pursuit style. Shots
// and ships in combat space aim where a moving target will be.
#pragma once

#include "world/space/space_object.h"

inline constexpr int32_t FIXED_LEAD = 30;

// A ship that leaves the hero alone: not all hostile, of the race the hero's
// ship shows.
bool friendly_to_hero(const SpaceObject& ship);
// The speed of an object including its running booster.
int32_t boosted_speed(const SpaceObject& o);

void update_in_system_movement();
void map_intercept_course(SpaceObject& pursuer);
void space_intercept_course(SpaceObject& pursuer, const SpaceObject& target);
