// The bridge's operations on the hero's group. So far: placing a ship in
// combat space and taking a destroyed object out of play, which the combat
// simulation and the enemy AI use.
#pragma once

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
