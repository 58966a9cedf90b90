// The wavy fade of the interior view that the pads run around a change of
// level: the columns of the view swing up and down while it darkens (out) or
// brightens (in), 17 frames of 3 ticks.
#pragma once

#include <cstdint>

inline constexpr int32_t VIEW_FADE_STEPS = 17;

void fade_view_out();
void fade_view_in();

// One frame of the fade, step n (17..1): the saved view's columns rotated
// into the view of the back buffer; fading in darkens the result by n,
// fading out darkens the saved view by one more step. `saved` holds
// row width x rows bytes.
void fade_frame(uint8_t* saved, int32_t n, bool in);
