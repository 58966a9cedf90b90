// Time and asynchronous work. Nothing runs on another thread: every wait of
// the game calls the pump, which runs the timer callbacks that are due and
// then hands queued keyboard bytes to the interrupt 9 handler.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

uint64_t now_us();

// Timers (the sound kit's timer service stands on these).
using TimerCallback = std::function<void()>;
int timer_create(TimerCallback callback);
void timer_set_period(int timer, uint32_t microseconds);
void timer_start(int timer);
void timer_stop(int timer);
void timer_release(int timer);
void timers_stop_all();

// Runs whatever is due now; never blocks.
void pump();
// Blocks until the next thing can happen (a timer falls due or input
// arrives), then pumps. With the virtual clock the time jumps there.
void wait();
// Waits, pumping, until the clock reaches `time_us`.
void wait_until(uint64_t time_us);

// The host asks the game to end (window closed, tick budget spent). The next
// wait calls the quit handler, which the game sets to its exit path; without
// one the wait throws HostStop.
struct HostStop {};
void request_quit();
void set_quit_handler(std::function<void()> handler);

}  // namespace pc
