/*
 * Holds the one pending hand-over between space screens as a flag plus the screen it names, and
 * runs the screens by calling loop functions from a table indexed by SpaceScreen. Each loop
 * returns the screen that follows, and run_space_screens calls that entry until a loop returns
 * Leave or an index falls outside the table. wait_space_frame paces every frame from the interrupt
 * record's countdown.
 */
#include "world/screens/space_screens.h"

#include "pc/clib.h"
#include "pc/pump.h"
#include "platform/interrupt_record.h"
#include "platform/primitives.h"

#include "world/screens/bridge_screen.h"
#include "world/screens/cockpit_screen.h"
#include "world/screens/scanner_screen.h"
#include "world/screens/star_map_screen.h"

namespace {

bool request_pending = false;
SpaceScreen requested_screen = SpaceScreen::Leave;

// Clears a request left over by a screen that the game flow jumped out of.
struct RequestReset {
    // Clearing on construction and on destruction means a request raised before the loop starts,
    // or left behind however it ends, never reaches the next run.
    RequestReset() { request_pending = false; }
    ~RequestReset() { request_pending = false; }
};

}  // namespace

uint8_t frame_counter = 0;

const SpaceScreenLoops SPACE_SCREEN_LOOPS = {nullptr, open_starmap_screen, open_bridge_screen, flight_screen_loop,
                                             scanner_screen};

void run_space_screens(SpaceScreen first) { run_space_screens(first, SPACE_SCREEN_LOOPS); }

void run_space_screens(SpaceScreen first, const SpaceScreenLoops& loops) {
    RequestReset reset;
    for (SpaceScreen next = first; next != SpaceScreen::Leave;) {
        auto index = static_cast<size_t>(next);
        // An index past the table ends the run the same way Leave does.
        if (index >= SPACE_SCREEN_COUNT) return;
        next = loops[index]();
    }
}

void request_space_screen(SpaceScreen next) {
    requested_screen = next;
    request_pending = true;
}

bool space_screen_requested() { return request_pending; }

SpaceScreen take_space_screen_request() {
    request_pending = false;
    return requested_screen;
}

void wait_space_frame(int32_t ticks) {
    SharedIrqRecord& r = irq_record();
    // While the countdown is running, both generators draw once per wait, so how long a frame
    // waits changes their later values.
    while (r.countdown != 0) {
        random8();
        pc::rand();
        pc::wait();
    }
    r.countdown = ticks;
}
