// The pictures of the look test and of the video_look program: a 2D frame of
// the primitives under the pointer, and an interior frame.
#pragma once

#include <cstdint>

namespace drune_look {

// Sixteen hues of sixteen brightness steps (hue D grey, for the pointer),
// loaded as a palette picture would be.
void load_palette();
// Sets up what the game has by the time it draws: the back buffer, the
// doubling table, the interrupt record with the keyboard hook, the mouse,
// mode 0x101 with page 0 shown, the palette and the tick.
void set_up();
// A 2D frame into the back buffer; `frame` turns the fan of lines.
void draw_2d_scene(int frame);
// A 320x200 interior view and the status panel in the back buffer.
void draw_interior_scene(int frame);

}  // namespace drune_look
