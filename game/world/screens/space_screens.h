// The hand-over between the space screens (star map, bridge, cockpit,
// scanner). A screen never calls another: its loop names the screen that
// follows and returns, and the one loop of run_space_screens enters that
// screen from its start. Switching therefore never grows the stack, and a
// terminal gets control back only when a screen leaves (Esc). The game's
// victory and defeat leave through the game flow, past this loop.
#pragma once

#include <cstdint>

// The values are those of current_screen; Leave goes back to the terminal.
enum class SpaceScreen : uint8_t {
    Leave = 0,
    StarMap = 1,
    Bridge = 2,
    Cockpit = 3,
    Scanner = 4,
};
inline constexpr int SPACE_SCREEN_COUNT = 5;

// A screen's loop: runs its screen from the start and returns the next one.
using SpaceScreenLoop = SpaceScreen (*)();
// By SpaceScreen; the Leave entry is never called.
using SpaceScreenLoops = SpaceScreenLoop[SPACE_SCREEN_COUNT];
extern const SpaceScreenLoops SPACE_SCREEN_LOOPS;

// Runs `first` and every screen named after it until one leaves.
void run_space_screens(SpaceScreen first);
// The same over another table (the tests' screens).
void run_space_screens(SpaceScreen first, const SpaceScreenLoops& loops);

// Counts the frames of the space screens (one byte): it paces the turns in
// the view, the blinking and the auto-fire.
extern uint8_t frame_counter;

// Waits out the timer's countdown, drawing from both random generators at
// every wait, then sets the countdown to the next frame's `ticks`.
void wait_space_frame(int32_t ticks);

// A handler deep inside a screen's frame (a hot zone, a key) asks for the
// hand-over here; the frame goes on to its end and the loop then returns
// take_space_screen_request(). A later request replaces an earlier one.
void request_space_screen(SpaceScreen next);
[[nodiscard]] bool space_screen_requested();
// The requested screen, clearing the request.
[[nodiscard]] SpaceScreen take_space_screen_request();
