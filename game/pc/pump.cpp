/*
 * Runs the machine's due work between stretches of game code: host polling, the retrace check, the
 * CD drive, timers and queued keyboard bytes. Timers live in a vector indexed by id, and released
 * slots stay in place so ids never shift. wait and wait_until block in the host until the next
 * timer is due. A quit request is answered between steps, either by a one-shot handler or by
 * throwing HostStop.
 */
#include "pump.h"

#include "cd_drive.h"
#include "machine.h"
#include "video_card.h"

namespace pc {

namespace {

// A host that fell far behind (a stopped process, a debugger) does not make up
// for every tick it missed.
constexpr uint64_t kMaxCatchUpPeriods = 50;

bool run_timers() {
    auto& m = machine();
    if (m.in_timer) return false;
    bool ran = false;
    uint64_t now = m.host->now_us();
    for (;;) {
        Machine::Timer* due = nullptr;
        // Each pass picks the earliest due timer, so several due timers run in time order; now is
        // read once, so the loop ends.
        for (auto& t : m.timers)
            if (t.running && t.period_us && t.next_due <= now && (!due || t.next_due < due->next_due)) due = &t;
        if (!due) break;
        // With a 1000 µs period and 200 ms of lateness, 200 periods exceed 50, so next_due
        // restarts from now and the timer fires once instead of 200 times.
        if (now - due->next_due > kMaxCatchUpPeriods * due->period_us) due->next_due = now;
        due->next_due += due->period_us;
        // The callback is copied because a timer_create inside it can reallocate the vector, which
        // would leave due dangling.
        TimerCallback callback = due->callback;  // the callback may create timers
        // While the flag is set, a pump inside the callback runs no timer; the flag is also
        // cleared when the callback throws.
        m.in_timer = true;
        try {
            callback();
        } catch (...) {
            m.in_timer = false;
            throw;
        }
        m.in_timer = false;
        ran = true;
    }
    return ran;
}

bool run_keyboard() {
    auto& m = machine();
    bool ran = false;
    while (!m.keyboard_queue.empty()) {
        m.keyboard_latch = m.keyboard_queue.front();
        m.keyboard_queue.pop_front();
        // Each byte is latched before the handler runs, so the handler's read of port 60h sees it;
        // with no handler, the bytes are consumed unseen.
        if (IrqHandler handler = m.pm_vectors[kKeyboardIrq]) handler();
        ran = true;
    }
    return ran;
}

bool run_due() {
    machine().host->poll();
    machine().video->retrace_check();
    cd_drive_pump();
    bool ran = run_timers();
    ran |= run_keyboard();
    return ran;
}

uint64_t next_timer_due() {
    uint64_t next = kNever;
    // Inside a timer callback (a retrace wait in the tick) no timer can run:
    // the clock must move on to what the callback waits for.
    if (machine().in_timer) return next;
    for (auto& t : machine().timers)
        if (t.running && t.period_us && t.next_due < next) next = t.next_due;
    return next;
}

void answer_quit() {
    auto& m = machine();
    if (!m.quit) return;
    m.quit = false;
    if (!m.quit_handler) throw HostStop{};
    auto handler = m.quit_handler;
    m.quit_handler = nullptr;  // asked once; a second request stops the host
    handler();
}

}  // namespace

uint64_t now_us() { return machine().host->now_us(); }

int timer_create(TimerCallback callback) {
    auto& timers = machine().timers;
    timers.push_back(Machine::Timer{std::move(callback)});
    return static_cast<int>(timers.size() - 1);
}

static Machine::Timer* timer(int id) {
    auto& timers = machine().timers;
    if (id < 0 || id >= static_cast<int>(timers.size()) || timers[id].released) return nullptr;
    return &timers[id];
}

void timer_set_period(int id, uint32_t microseconds) {
    if (auto* t = timer(id)) {
        t->period_us = microseconds;
        // Changing the period of a running timer restarts its countdown from now.
        if (t->running) t->next_due = now_us() + microseconds;
    }
}

void timer_start(int id) {
    if (auto* t = timer(id)) {
        t->running = true;
        t->next_due = now_us() + t->period_us;
    }
}

void timer_stop(int id) {
    if (auto* t = timer(id)) t->running = false;
}

void timer_release(int id) {
    if (auto* t = timer(id)) {
        t->running = false;
        t->released = true;
        t->callback = nullptr;
    }
}

void timers_stop_all() {
    if (!booted()) return;
    for (auto& t : machine().timers) t.running = false;
}

void pump() {
    run_due();
    answer_quit();
}

void wait() {
    auto& m = machine();
    answer_quit();
    // If anything ran, wait returns at once without blocking in the host.
    if (run_due()) return;
    m.host->wait_until(next_timer_due());
    run_due();
    answer_quit();
}

void wait_until(uint64_t time_us) {
    auto& m = machine();
    answer_quit();
    run_due();
    while (m.host->now_us() < time_us) {
        // The host also wakes for timers due before time_us, so they run on schedule during the
        // wait.
        m.host->wait_until(std::min(time_us, next_timer_due()));
        run_due();
        answer_quit();
    }
}

void request_quit() { machine().quit = true; }
void set_quit_handler(std::function<void()> handler) { machine().quit_handler = std::move(handler); }

}  // namespace pc
