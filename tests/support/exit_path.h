// Runs game code that may leave through the common exit path.
#pragma once

#include <cstring>
#include <functional>

#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "world/interior/level/resource_sets.h"

namespace drune_test {

// True when `fn` leaves through the exit path (which gives the pool back; it
// is set up again for the rest of the test).
inline bool takes_exit_path(const std::function<void()>& fn) {
    static const std::function<void()>* pending;
    static bool finished;
    pending = &fn;
    finished = false;
    run_game_main(+[](int, char**) -> int {
        (*pending)();
        finished = true;
        return 0;
    }, 0, nullptr);
    if (!finished) {
        std::memset(resource_slots, 0, sizeof resource_slots);
        pool_init();
    }
    return !finished;
}

}  // namespace drune_test
