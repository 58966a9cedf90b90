// The bridge's operations on the hero's group. So far: taking a destroyed
// object out of play, which the combat simulation uses.
#pragma once

#include "world/space/space_object.h"

// Removes the object from the hero's list and frees it; returns the object
// that preceded it, so that a walk of the list can go on from there (null
// when nothing was removed: the hero's ship, or an object not in the list).
SpaceObject* destroy_object(SpaceObject& object);
