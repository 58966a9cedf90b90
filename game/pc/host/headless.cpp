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
        char* end = nullptr;
        unsigned long long n = std::strtoull(ticks, &end, 10);
        if (*end || n == 0) throw ScriptError("DRUNE_TICKS takes a number of ticks above 0");
        options.tick_budget = n;
    }
    if (const char* captures = std::getenv("DRUNE_CAPTURE"); captures && *captures) {
        const char* dir = std::getenv("DRUNE_CAPTURE_DIR");
        std::stringstream list(captures);
        for (std::string item; std::getline(list, item, ',');) {
            char* end = nullptr;
            unsigned long long tick = std::strtoull(item.c_str(), &end, 10);
            if (item.empty() || *end) throw ScriptError("DRUNE_CAPTURE takes ticks separated by commas");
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
