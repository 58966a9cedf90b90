// The headless host: a virtual clock that jumps to the next event whenever the
// game waits, input from a script, pictures saved as PNG. It is configured by
//   DRUNE_SCRIPT   a script file (see script.h)
//   DRUNE_TICKS    the run asks the game to end after this many ticks
//   DRUNE_CAPTURE  ticks at which the picture is saved ("100,200"), as
//                  capture-<tick>.png in DRUNE_CAPTURE_DIR (default: here)
#pragma once

#include <filesystem>
#include <vector>

#include "host.h"
#include "script.h"

namespace pc {

struct HeadlessOptions {
    std::vector<ScriptEvent> events;
    uint64_t tick_budget = 0;  // 0: no budget
};

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(HeadlessOptions options = {});
    // Reads the options from the environment; throws ScriptError for a bad script.
    static HeadlessOptions options_from_environment();

    uint64_t now_us() override { return now_; }
    void wait_until(uint64_t deadline) override;
    void poll() override;

    // Tests add input as they go.
    void add_event(const ScriptEvent& event);
    void advance(uint64_t microseconds) { now_ += microseconds; }

private:
    void apply(const ScriptEvent& event);
    uint64_t next_event_time() const;

    uint64_t now_ = 0;
    uint64_t end_ = kNever;
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

}  // namespace pc
