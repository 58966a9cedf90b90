// The way from the interior view to the six terminal screens of script
// action 29 and back: the view's resources go while a screen runs, and the
// whole console is drawn again on the return.
#pragma once

#include <cstdint>

// The view's row width kept while a terminal screen runs.
extern int32_t saved_row_width;

void leave_interior_view();
void return_to_interior_view();
// The second half of the return: the whole console, nothing reloaded.
void redraw_interior_console();

void terminal_star_map();
void terminal_bridge();
void terminal_combat();
void terminal_pod_screen();
void terminal_teleport();
void terminal_automap();
// By terminal number, the operand of action 29.
extern void (*const TERMINAL_SCREENS[6])();

// The hull the pod screen leaves the hero's ship at least.
inline constexpr int32_t POD_MINIMUM_HULL = 25;
