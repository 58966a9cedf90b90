// Remote warfare from the scanner: panel A drives the hero's disabler (slot
// 8), which disables one device of the inspected ship after a contest of
// bars against its defence, panel B the damager (slot 9), which lowers one
// device's level after a delay. The panels' states, victims and the damage
// value live in the game-state block, so an attack keeps going and holding
// on the other screens.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

inline constexpr int PANEL_DISABLER = 0;  // A
inline constexpr int PANEL_DAMAGER = 1;   // B

enum RemotePanelState : uint8_t {
    PANEL_IDLE = 0,
    PANEL_CHOOSING = 1,  // waiting for a device of the target
    PANEL_CHOSEN = 2,    // waiting for the start
    PANEL_ATTACKING = 3,
    PANEL_HOLDING = 4,
};

struct PanelPlaceXY {
    int32_t x, y;
};
inline constexpr PanelPlaceXY REMOTE_PANEL_PLACES[2] = {{100, 404}, {336, 404}};
inline constexpr int32_t REMOTE_PANEL_WIDTH = 204, REMOTE_PANEL_HEIGHT = 52;
inline constexpr int32_t DAMAGER_DELAY_FRAMES = 20;
inline constexpr int32_t RESULT_DISPLAY_FRAMES = 20;

// Frames the contest's result stays up (panel A), frames until the damager
// strikes (panel B).
extern int32_t result_display_timer;
extern int32_t damager_delay;

// The contest: bar counts (0 the hero's, 1 the defence's, at most 8 each),
// the bars' lengths (a bar that reaches CONTEST_GOAL wins) and the rows the
// bars are drawn in.
inline constexpr int CONTEST_BARS = 8;
inline constexpr int32_t CONTEST_GOAL = 41;
extern int32_t contest_counts[2];
extern int32_t contest_own_bars[CONTEST_BARS];
extern int32_t contest_defence_bars[CONTEST_BARS];
// By the larger count: the row each bar is drawn in.
extern const uint8_t CONTEST_ROWS[CONTEST_BARS][CONTEST_BARS];

enum ContestResult { CONTEST_GOES_ON, CONTEST_WON, CONTEST_LOST };

void scanner_click_disabler_panel(int32_t x, int32_t y);
void scanner_click_damager_panel(int32_t x, int32_t y);
void scanner_pick_device_left(int32_t x, int32_t y);
void scanner_pick_device_upper_right(int32_t x, int32_t y);
void scanner_pick_device_lower_right(int32_t x, int32_t y);
// The choice of the target's device s for whichever panel waits for one.
void scanner_pick_device(int slot);

// Sets the contest up afresh for panel A's victim (counts, bars at 0).
void scanner_setup_contest();
// One frame of the contest; its result is carried out before it returns.
ContestResult scanner_contest_step();
// Panel A's result display and panel B's delay, once per frame.
void scanner_panel_timers();
// The contest's end for panel A: the hold on a win, the panel back to idle
// on a loss, and the result's picture.
void scanner_contest_won();
void scanner_contest_lost();

// A panel goes back to idle and lets go of its victim's device (the hero's
// device that held it was wrecked or its hold ran out).
void reset_remote_panel(int panel);

void scanner_draw_disabler_panel();
void scanner_draw_damager_panel();
void scanner_draw_panel(int panel);
void scanner_draw_panel_header(int panel);
void scanner_clear_panel_message(int panel);
void scanner_draw_panel_boxes(int32_t x, int32_t y);
void scanner_draw_percent_line(uint32_t image, int32_t value, int32_t x, int32_t y);
void scanner_clear_panel(int panel);
