// The window host on SDL2: the picture in a window of 640x480 scaled by whole
// multiples (4:3 kept, resizable, Alt+Enter for full screen), keys as set-1
// scancodes, relative pointer motion as mickeys while the window has the
// pointer, the first game controller as the BIOS joystick, the monotonic clock.
#pragma once

#include <cstdint>
#include <optional>

#include "../keyboard.h"
#include "host.h"

namespace pc {

// The set-1 key of an SDL scancode; nothing for keys the PC keyboard lacks.
std::optional<ScanKey> sdl_key(int sdl_scancode);
// A controller axis (-32768..32767) as the BIOS reads an analogue stick:
// about 1 at one end, 40 in the middle, 127 at the other end.
uint16_t bios_stick_reading(int axis);

// How many times the window was redrawn (for tests of the dirty check).
uint64_t sdl_frames_presented(Host& host);

}  // namespace pc
