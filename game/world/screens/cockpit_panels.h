// The cockpit's panels around the space view: the energy-share and throttle
// sliders with the throttle lever, the device panel (icon row, detail and
// info pages), the hero's and the target's running devices, and the target's
// name, data and range diagram. The slider bars are shared: rows 0-3 are the
// cockpit's energy shares and throttle, row 4 the bridge's throttle, rows 5
// and 6 the in-game menu's music and effects levels.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

inline constexpr int SLIDER_ROWS = 7;
inline constexpr int SLIDER_THROTTLE = 3;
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

// The value (0..255) a click at x gives on a row.
int32_t slider_click(int row, int32_t x);
// The cockpit's bars, the throttle lever, the share percentages and the speed.
void draw_control_sliders();
void set_slider_value(int row, int32_t x);
// Share i (0..2) of the three energy shares in percent, rounded; 33 each
// when all are 0.
int32_t share_percent(const SpaceObject& ship, int i);

// The hot-zone handlers of the sliders and the device panel (click position).
void on_energy_slider0_click(int32_t x, int32_t y);
void on_energy_slider1_click(int32_t x, int32_t y);
void on_energy_slider2_click(int32_t x, int32_t y);
void on_throttle_click(int32_t x, int32_t y);
void on_throttle_strip_click(int32_t x, int32_t y);
void on_device_panel_click(int32_t x, int32_t y);

// The device panel: 0 closed (the icon row), 1 the ready device's page with
// its buttons, 2 the not-ready device's info page. The slot is the one shown;
// while the panel is closed, the one whose status shows under the pointer
// (DEVICE_SLOT_NONE none, DEVICE_SLOT_RESET to be drawn afresh). Both are
// shared with the bridge's panel.
extern uint8_t device_panel_state;
extern uint8_t device_panel_slot;
inline constexpr uint8_t DEVICE_SLOT_NONE = 0xFF;
inline constexpr uint8_t DEVICE_SLOT_RESET = 0xFE;
extern uint8_t drain_power_choice;  // 0..3
// Frames of a device icon's damage flash, started by the device wear.
extern int32_t device_flash_timers[18];
// The timers of the hero's slots 0..9 as last drawn in the bottom row.
extern uint8_t device_icon_timers[10];

// The icon (0..7) under the point, or -1.
int32_t device_panel_hit_test(int32_t x, int32_t y);
void clear_device_panel();
void close_device_panel();
void draw_cockpit_device_panel();
void draw_cockpit_device_details(int slot);
void clear_device_status();
void draw_device_status();
// The device panel is drawn again after this simulation step (its device changed).
void mark_device_panel();
// After each simulation step: the closed panel always, an open one when marked.
void refresh_cockpit_device_panel();

void draw_own_device_icons();
void draw_target_device_icons();
void draw_target_name();
void draw_target_info();
void draw_range_diagram();

// The range diagram's scale: the distance drawn as 96 pixels, and the target
// it was fitted for.
extern uint32_t range_scale;
extern uint32_t range_scale_target;
// Fits the scale to a target (its reference) at distance d and returns the
// pixels between the two ships (24..120). The scale never becomes 0, not even
// for a target at the hero's own place.
uint32_t fit_range_scale(uint32_t target, uint32_t d);

inline constexpr uint8_t TARGET_ICON_SLOTS[8] = {3, 4, 5, 6, 2, 7, 8, 9};

// Fills a rectangle of the back buffer with colour 0 (kept on the buffer).
void clear_screen_rect(int32_t x, int32_t y, int32_t w, int32_t h);
