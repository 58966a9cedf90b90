#include "headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../input.h"
#include "../keyboard.h"
#include "../pump.h"

namespace pc {

namespace {

// A tick count of the environment: digits only, small enough that its time
// in microseconds cannot overflow (a million ticks is six hours of play).
constexpr uint64_t kMaxTicks = 1'000'000'000'000ull;

bool tick_number(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 13 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(text);
    return out <= kMaxTicks;
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : events_(std::move(options.events)) {
    if (options.tick_budget) end_ = options.tick_budget * kTickMicroseconds;
}

HeadlessOptions HeadlessHost::options_from_environment() {
    HeadlessOptions options;
    if (const char* path = std::getenv("DRUNE_SCRIPT"); path && *path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw ScriptError(std::string("cannot read the script ") + path);
        std::stringstream text;
        text << in.rdbuf();
        options.events = parse_script(text.str());
    }
    if (const char* ticks = std::getenv("DRUNE_TICKS"); ticks && *ticks) {
        uint64_t n = 0;
        if (!tick_number(ticks, n) || n == 0) throw ScriptError("DRUNE_TICKS takes a number of ticks above 0");
        options.tick_budget = n;
    }
    if (const char* captures = std::getenv("DRUNE_CAPTURE"); captures && *captures) {
        const char* dir = std::getenv("DRUNE_CAPTURE_DIR");
        std::stringstream list(captures);
        for (std::string item; std::getline(list, item, ',');) {
            uint64_t tick = 0;
            if (!tick_number(item, tick)) throw ScriptError("DRUNE_CAPTURE takes ticks separated by commas");
            ScriptEvent e;
            e.kind = ScriptEvent::Capture;
            e.tick = tick;
            e.file = (std::filesystem::path(dir && *dir ? dir : ".") / ("capture-" + item + ".png")).string();
            options.events.push_back(e);
        }
        std::stable_sort(options.events.begin(), options.events.end(),
                         [](const auto& x, const auto& y) { return x.tick < y.tick; });
    }
    return options;
}

void HeadlessHost::add_event(const ScriptEvent& event) {
    auto pos = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), event,
                                [](const auto& x, const auto& y) { return x.tick < y.tick; });
    events_.insert(pos, event);
}

uint64_t HeadlessHost::next_event_time() const {
    return next_ < events_.size() ? events_[next_].tick * kTickMicroseconds : kNever;
}

void HeadlessHost::wait_until(uint64_t deadline) {
    if (now_ >= end_) throw HostStop{};  // the game was asked to end and waits on
    uint64_t target = std::min(deadline, next_event_time());
    if (target == kNever) throw HostStop{};  // nothing can ever happen again
    if (target >= end_) {
        now_ = end_;
        request_quit();
        return;
    }
    now_ = std::max(now_, target);
}

void HeadlessHost::poll() {
    while (next_ < events_.size() && events_[next_].tick * kTickMicroseconds <= now_) apply(events_[next_++]);
}

void HeadlessHost::apply(const ScriptEvent& e) {
    switch (e.kind) {
    case ScriptEvent::Key: keyboard_send(e.key, e.down); break;
    case ScriptEvent::Pointer: mouse_move(e.a, e.b); break;
    case ScriptEvent::Button: mouse_button(e.a, e.down); break;
    case ScriptEvent::Joystick:
        joystick_input().present = true;
        joystick_input().x = static_cast<uint16_t>(e.a);
        joystick_input().y = static_cast<uint16_t>(e.b);
        break;
    case ScriptEvent::JoyButton:
        joystick_input().present = true;
        joystick_button(e.a, e.down);
        break;
    case ScriptEvent::Mouse: mouse_input().present = e.down; break;
    case ScriptEvent::Capture: {
        Picture picture;
        if (!shown_picture(picture) || !write_png(e.file, picture))
            std::fprintf(stderr, "drune: no picture saved as %s\n", e.file.c_str());
        break;
    }
    case ScriptEvent::Quit: request_quit(); break;
    }
}

}  // namespace pc
