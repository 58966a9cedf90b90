// The status panel's parts that belong to the hands and abilities: the hand
// panels, the ability strip and its information line, the timer icons, the
// energy counter, the key icons, and the reduced strip of the 320x200 modes.
#pragma once

#include <cstdint>

// Where they stand in the 640x480 back buffer.
inline constexpr int32_t HAND_PANEL_X[2] = {72, 520};
inline constexpr int32_t HAND_PANEL_Y = 408;
inline constexpr int32_t HAND_PANEL_SIZE = 48;
inline constexpr int32_t HAND_COST_X[2] = {36, 572};
inline constexpr int32_t HAND_COST_Y = 434;
inline constexpr int32_t HAND_COST_WIDTH = 36;
inline constexpr int32_t HAND_COST_HEIGHT = 19;
inline constexpr int32_t HAND_NAME_X[2] = {36, 518};
inline constexpr int32_t HAND_NAME_Y = 461;
inline constexpr int32_t HAND_NAME_WIDTH = 84;
inline constexpr int32_t STRIP_CENTRE_X = 288;
inline constexpr int32_t STRIP_CENTRE_Y = 407;
inline constexpr int32_t STRIP_NEIGHBOUR_X[2] = {252, 340};  // index - 1, + 1
inline constexpr int32_t STRIP_NEIGHBOUR_Y = 416;
inline constexpr int32_t STRIP_NEIGHBOUR_SIZE = 32;
inline constexpr int32_t STRIP_OUTER_X[2] = {228, 372};  // index - 2, + 2
inline constexpr int32_t STRIP_OUTER_Y = 420;
inline constexpr int32_t STRIP_OUTER_SIZE = 24;
inline constexpr int32_t STRIP_CAP_X[2] = {228, 392};
inline constexpr int32_t STRIP_CAP_Y = 420;
inline constexpr int32_t STRIP_CAP_WIDTH = 4;
inline constexpr int32_t STRIP_CAP_HEIGHT = 24;
inline constexpr int32_t INFO_X = 240;
inline constexpr int32_t INFO_Y = 461;
inline constexpr int32_t INFO_WIDTH = 148;
inline constexpr int32_t INFO_HEIGHT = 12;
inline constexpr int32_t ENERGY_X = 436;
inline constexpr int32_t ENERGY_Y = 448;
inline constexpr int32_t ENERGY_WIDTH = 53;
inline constexpr int32_t ENERGY_HEIGHT = 20;
inline constexpr int32_t TIMER_ICON_X[4] = {144, 184, 140, 180};
inline constexpr int32_t TIMER_ICON_Y[4] = {406, 410, 442, 446};
inline constexpr int32_t KEY_ICON_WIDTH = 13;
inline constexpr int32_t KEY_ICON_HEIGHT = 5;
extern const uint8_t KEY_ICON_COLOURS[8];

// Images of the ability icon bank.
inline constexpr uint32_t SMALL_ICON = 15;      // + id
inline constexpr uint32_t TIMER_OFF_ICON = 30;
inline constexpr uint32_t TIMER_ICON = 31;      // + t + 4 x quarter

void draw_hand_panels();
void draw_right_hand_panel();
void draw_hand_panel(int hand);
void draw_energy_counter();
void draw_ability_strip();
void save_strip_background();
void draw_ability_info(int id);
void draw_ability_timer_icons();
// The icon of timer t for `time_left` frames (the off icon at 0).
void draw_timer_icon(int t, int32_t time_left);
void draw_key_icons();
void draw_lowres_status();
// Clears a box of the back buffer (pitch 640) to colour 0.
void clear_panel_box(int32_t x, int32_t y, int32_t width, int32_t height);
