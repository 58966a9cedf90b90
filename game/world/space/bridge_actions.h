// The bridge's operations on the hero's group. So far: moving the group into
// combat space and out of it, placing a ship there and taking a destroyed
// object out of play, which the combat simulation and the enemy AI use.
#pragma once

#include "world/screens/space_screens.h"
#include "world/space/space_object.h"

// Removes the object from the hero's list and frees it; returns the object
// that preceded it, so that a walk of the list can go on from there (null
// when nothing was removed: the hero's ship, or an object not in the list).
SpaceObject* destroy_object(SpaceObject& object);
// Puts an object at a random place in combat space, farther out the farther
// it is on the map (distance 0..63); a station at the centre.
void place_in_combat(SpaceObject& object, int32_t map_distance);
// The same, only while the cockpit is up.
void place_in_combat_if_cockpit(SpaceObject& object, int32_t map_distance);
// Places the hero's group in combat space (every object within 64 map units
// of the hero) and names the cockpit, which runs in the caller's place.
[[nodiscard]] SpaceScreen enter_space_combat();
// Takes the group out of combat space: projectiles freed, nothing placed,
// cruising throttles; the cockpit calls it when it ends.
void prepare_group_for_screen();
