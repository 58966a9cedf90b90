/*
 * Implements the kit's timer handles on top of the machine's timers: each handle maps to one pc
 * timer and to the user value passed to its callback. The table belongs to one boot generation,
 * and when the machine reboots the next access replaces it with an empty one, so every handle from
 * the earlier boot then finds nothing.
 */
#include <map>

#include "ail.h"
#include "pc/machine.h"
#include "pc/pump.h"

namespace {

constexpr int kMaxTimers = 16;  // the kit's table of timer handles

struct KitTimer {
    int pc_timer = -1;
    uint32_t user = 0;
};

// The kit's handles belong to the machine they were registered on.
struct TimerTable {
    uint64_t generation = 0;
    std::map<HTIMER, KitTimer> timers;
};
TimerTable table;

TimerTable& current_table() {
    if (table.generation != pc::boot_generation()) table = TimerTable{pc::boot_generation(), {}};
    return table;
}

KitTimer* find(HTIMER timer) {
    auto& timers = current_table().timers;
    auto it = timers.find(timer);
    return it == timers.end() ? nullptr : &it->second;
}

}  // namespace

HTIMER AIL_register_timer(AILTIMERCB callback) {
    auto& timers = current_table().timers;
    // A null callback or a full table gives AIL_NO_TIMER.
    if (!callback || timers.size() >= kMaxTimers) return AIL_NO_TIMER;
    HTIMER handle = 0;
    while (timers.count(handle)) ++handle;
    KitTimer& t = timers[handle];
    // The callback looks its handle up on every firing, so it reads the latest user value and does
    // nothing once the handle is gone.
    t.pc_timer = pc::timer_create([handle, callback] {
        if (KitTimer* self = find(handle)) callback(self->user);
    });
    return handle;
}

void AIL_set_timer_user(HTIMER timer, uint32_t user) {
    if (KitTimer* t = find(timer)) t->user = user;
}

void AIL_set_timer_period(HTIMER timer, uint32_t microseconds) {
    if (KitTimer* t = find(timer)) pc::timer_set_period(t->pc_timer, microseconds);
}

void AIL_start_timer(HTIMER timer) {
    if (KitTimer* t = find(timer)) pc::timer_start(t->pc_timer);
}

void AIL_stop_timer(HTIMER timer) {
    if (KitTimer* t = find(timer)) pc::timer_stop(t->pc_timer);
}

void AIL_release_timer_handle(HTIMER timer) {
    if (KitTimer* t = find(timer)) {
        pc::timer_release(t->pc_timer);
        current_table().timers.erase(timer);
    }
}

void AIL_release_all_timers() {
    auto& timers = current_table().timers;
    for (auto& [handle, t] : timers) pc::timer_release(t.pc_timer);
    timers.clear();
}
