// The sound kit's interface as the game calls it. This header grows with the
// sample and sequence services; the timer service runs on the PC's pump.
#pragma once

#include <cstdint>

using HTIMER = int32_t;
using AILTIMERCB = void (*)(uint32_t user);

inline constexpr HTIMER AIL_NO_TIMER = -1;

// Registers a callback for a new timer; -1 when no timer is left.
HTIMER AIL_register_timer(AILTIMERCB callback);
void AIL_set_timer_user(HTIMER timer, uint32_t user);
void AIL_set_timer_period(HTIMER timer, uint32_t microseconds);
void AIL_start_timer(HTIMER timer);
void AIL_stop_timer(HTIMER timer);
void AIL_release_timer_handle(HTIMER timer);
void AIL_release_all_timers();
