// The headless host: a virtual clock that jumps to the next event whenever the
// game waits, input from a script, pictures saved as PNG. It is configured by
//   DRUNE_SCRIPT   a script file (see script.h)
//   DRUNE_TICKS    the run asks the game to end after this many ticks
//   DRUNE_CAPTURE  ticks at which the picture is saved ("100,200"), as
//                  capture-<tick>.png in DRUNE_CAPTURE_DIR (default: here)
//   DRUNE_AUDIO_DUMP  a WAV file that receives the sound output (44,100 Hz,
//                  16-bit stereo), mixed as the clock moves; without it the
//                  host has no sound output
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "host.h"
#include "script.h"

namespace pc {

struct HeadlessOptions {
    std::vector<ScriptEvent> events;
    uint64_t tick_budget = 0;  // 0: no budget
    std::filesystem::path audio_dump;  // empty: no sound output
};

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(HeadlessOptions options = {});
    ~HeadlessHost() override;
    // Reads the options from the environment; throws ScriptError for a bad script.
    static HeadlessOptions options_from_environment();

    uint64_t now_us() override { return now_; }
    void wait_until(uint64_t deadline) override;
    void poll() override;
    bool open_audio(AudioSource source) override;
    void close_audio() override;

    // Tests add input as they go.
    void add_event(const ScriptEvent& event);
    // Called with each script capture's picture, at its tick: a test reads
    // the game's state at the same moment.
    using CaptureListener = std::function<void(const ScriptEvent&, const Picture&)>;
    void set_capture_listener(CaptureListener listener) { capture_listener_ = std::move(listener); }
    void advance(uint64_t microseconds) {
        now_ += microseconds;
        pull_audio();
    }

private:
    // Mixes the frames the clock has passed into the dump.
    void pull_audio();

    void apply(const ScriptEvent& event);
    uint64_t next_event_time() const;

    uint64_t now_ = 0;
    uint64_t end_ = kNever;
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;

    CaptureListener capture_listener_;

    std::filesystem::path audio_dump_;
    AudioSource audio_source_;
    std::FILE* audio_file_ = nullptr;
    uint64_t audio_frames_ = 0;  // frames mixed since the clock's start
    uint64_t audio_start_ = 0;   // frames of the clock before the output opened
};

}  // namespace pc
