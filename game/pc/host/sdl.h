// The window host on SDL2: the picture in a window of 640x480 that fills any
// window size sharply (4:3 kept, resizable, Alt+Enter for full screen), keys as set-1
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

// Where the picture goes in a window: the largest 4:3 rectangle, centred.
// The picture is first enlarged by whole multiples (each pixel a block of
// the same colour) and the rest is scaled with linear filtering, so pixels
// stay square and crisp; when the rectangle is a whole multiple, that is all.
struct ScreenFit {
    int x = 0, y = 0, width = 0, height = 0;
    int multiple_x = 1, multiple_y = 1;
    bool exact = false;  // the rectangle is the picture times the multiples
};
ScreenFit fit_picture(int window_width, int window_height, int picture_width, int picture_height);
// The picture as the fit's rectangle shows it, into `out` (fit.height rows of
// fit.width pixels, `pitch` bytes apart): enlarged by the whole multiples,
// then the rest of the way with linear filtering, sampled at the pixel
// centres (16.16 positions, 8-bit weights). Where both taps of a sample lie
// in one pixel of the picture, which is most of them, no blending is done.
void scale_picture(const Picture& picture, const ScreenFit& fit, uint32_t* out, int pitch);

// How many times the window was redrawn (for tests of the dirty check).
uint64_t sdl_frames_presented(Host& host);
// What the window shows now, at its size in pixels (for tests of the scaling).
bool sdl_window_pixels(Host& host, Picture& picture);

}  // namespace pc
