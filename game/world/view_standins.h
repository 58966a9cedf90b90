// What the view code reads of the game flow and the HUD before
// those are built. Each definition goes when its owner lands.
#pragma once

#include <cstdint>

extern int32_t view_moved;           // -1 when the camera moved this frame
extern uint32_t view_frame_counter;  // interior frames since timing restarted
void draw_lowres_status();           // the reduced status strip of the 320x200 modes
