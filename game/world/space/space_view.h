// What the space view works out for the simulation while it draws: the
// colour of a fading shot, whose low nibble is the shot's remaining power,
// and the turn of an object's heading toward its destination.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

uint8_t object_tint(const SpaceObject& o);
// One frame's turn of the heading (once per drawn frame of the view).
void update_heading(SpaceObject& o, uint32_t frame_counter);
