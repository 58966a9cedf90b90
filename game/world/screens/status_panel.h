// The status panel's parts that belong to the hands and abilities: the hand
// panels, the ability strip and its information line, the timer icons, the
// energy counter, the key icons, and the reduced strip of the 320x200 modes.
#pragma once

#include <cstdint>

// The boxes of the panel in the 640x480 back buffer, one row each.
enum StatusBox {
    BOX_LEFT_HAND,
    BOX_RIGHT_HAND,
    BOX_LEFT_COST,
    BOX_RIGHT_COST,
    BOX_LEFT_NAME,
    BOX_RIGHT_NAME,
    BOX_STRIP_CENTRE,
    BOX_STRIP_BEFORE,  // the strip's entry index - 1
    BOX_STRIP_AFTER,   // index + 1
    BOX_STRIP_FIRST,   // index - 2
    BOX_STRIP_LAST,    // index + 2
    BOX_STRIP_LEFT_CAP,
    BOX_STRIP_RIGHT_CAP,
    BOX_INFO,
    BOX_ENERGY,
    BOX_TIMER_0,
    BOX_TIMER_1,
    BOX_TIMER_2,
    BOX_TIMER_3,
    BOX_LEFT_KEYS,   // keys 0-3, one under the other, 10 rows apart
    BOX_RIGHT_KEYS,  // keys 4-7
    STATUS_BOXES
};
struct PanelBox {
    int32_t x, y, width, height;
};
inline constexpr PanelBox STATUS_PANEL_BOXES[STATUS_BOXES] = {
    {72, 408, 48, 48},    // left hand: one icon, or up to four small ones
    {520, 408, 48, 48},   // right hand
    {36, 434, 36, 19},    // left hand's cost, or its gain in another colour
    {572, 434, 36, 19},   // right hand's cost
    {36, 461, 84, 12},    // left hand's ability name
    {518, 461, 84, 12},   // right hand's ability name
    {288, 407, 48, 48},   // the strip's current ability
    {252, 416, 32, 32},   // its neighbours at two thirds of the size
    {340, 416, 32, 32},   //
    {228, 420, 24, 24},   // the outer entries as small icons
    {372, 420, 24, 24},   //
    {228, 420, 4, 24},    // the strip's caps, kept from the console picture
    {392, 420, 4, 24},    //
    {240, 461, 148, 12},  // the information line: name and cost
    {436, 448, 53, 20},   // the energy counter
    {144, 406, 32, 30},   // the four timer icons
    {184, 410, 32, 30},   //
    {140, 442, 32, 30},   //
    {180, 446, 32, 30},   //
    {8, 441, 13, 35},     // key icons: 13 x 5 each
    {619, 441, 13, 35},   //
};
inline constexpr PanelBox hand_box(int hand) { return STATUS_PANEL_BOXES[BOX_LEFT_HAND + hand]; }
inline constexpr PanelBox cost_box(int hand) { return STATUS_PANEL_BOXES[BOX_LEFT_COST + hand]; }
inline constexpr PanelBox name_box(int hand) { return STATUS_PANEL_BOXES[BOX_LEFT_NAME + hand]; }
inline constexpr PanelBox timer_box(int t) { return STATUS_PANEL_BOXES[BOX_TIMER_0 + t]; }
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
