// The panels around the cockpit's space view. The slider bars are shared:
// rows 0-3 are the cockpit's energy shares and throttle, row 4 the bridge's
// throttle, rows 5 and 6 the in-game menu's music and effects levels.
#pragma once

#include <cstdint>

inline constexpr int SLIDER_ROWS = 7;
struct SliderOffset {
    int32_t x;
    int32_t y;
};
extern const SliderOffset SLIDER_OFFSETS[SLIDER_ROWS];
extern const int32_t SLIDER_LENGTHS[SLIDER_ROWS];
extern const int32_t SLIDER_CLICK_ORIGINS[SLIDER_ROWS];
extern const uint8_t SLIDER_RAMP_BASES[SLIDER_ROWS];
extern const int32_t SLIDER_HEIGHTS[SLIDER_ROWS];

inline constexpr uint8_t SLIDER_MARKER = 0xFF;

// The bar of `row` filled for `value` (0..255), with its marker behind the
// fill: `length` + 1 columns of the back buffer, `height` rows.
void draw_slider_bar(int row, int32_t value);
// The colour of pixel `i` of a fill of `filled` pixels: the ramp reaches the
// base colour at the fill's end and loses one step every 8 pixels before it.
uint8_t slider_ramp_colour(uint8_t base, int32_t i, int32_t filled);
