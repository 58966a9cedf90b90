// What the view code reads of the HUD before
// those are built. Each definition goes when its owner lands.
#pragma once

#include <cstdint>

#include "world/campaign/game_main.h"  // view_moved, view_frame_counter

