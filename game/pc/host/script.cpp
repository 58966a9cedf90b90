/*
 * Turns script text into ScriptEvents: '#' comments are cut off, each line is split into words,
 * the first word is the tick and the second picks the event, whose word count must match exactly.
 * The first bad line throws a ScriptError naming its line number. The result is stably sorted by
 * tick, so lines with the same tick keep their order.
 */
#include "script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace pc {

namespace {

bool number(const std::string& word, int& out) {
    // from_chars takes a leading '-', so "-5" parses and the callers check ranges; a value out of
    // int's range sets ec and fails.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be the number: "12x" stops early and fails.
    return ec == std::errc() && end == word.data() + word.size();
}

bool up_down(const std::string& word, bool& down) {
    // The comma operator sets down and returns true.
    if (word == "down") return down = true, true;
    if (word == "up") return down = false, true;
    return false;
}

}  // namespace

std::vector<ScriptEvent> parse_script(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the numbers in errors match the file's lines.
    for (int number_of_line = 1; std::getline(lines, line); ++number_of_line) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto bad = [&](const char* why) {
            return ScriptError("script line " + std::to_string(number_of_line) + ": " + why);
        };
        ScriptEvent e;
        int tick = 0;
        // The tick is read as an int, so a script's ticks stay below 2^31.
        if (!number(w[0], tick) || tick < 0) throw bad("a line starts with its tick, a number from 0 up");
        e.tick = static_cast<uint64_t>(tick);
        if (w.size() < 2) throw bad("the tick is followed by an event");
        const std::string& verb = w[1];
        if (verb == "key" && w.size() == 4) {
            auto key = key_by_name(w[3]);
            if (!up_down(w[2], e.down)) throw bad("key takes down or up");
            if (!key) throw bad("unknown key");
            e.kind = ScriptEvent::Key, e.key = *key;
        } else if (verb == "pointer" && w.size() == 4) {
            if (!number(w[2], e.a) || !number(w[3], e.b)) throw bad("pointer takes two numbers");
            e.kind = ScriptEvent::Pointer;
        } else if (verb == "pointer-at" && w.size() == 4) {
            int x = 0, y = 0;
            if (!number(w[2], x) || !number(w[3], y) || x < 0 || y < 0 || x > 639 || y > 479)
                throw bad("pointer-at takes a screen position, x 0..639 and y 0..479");
            // The pointer moves two pixels a mickey: first far into the top
            // left corner, then from there on the next tick.
            e.kind = ScriptEvent::Pointer;
            // Two events: the first drives the pointer into the corner, and the second, a tick
            // later, moves it by half the position; "10 pointer-at 101 50" gives (-2000,-2000) at
            // tick 10 and (50,25) at tick 11, that is 100,50 on screen.
            e.a = e.b = -kPointerHome;
            events.push_back(e);
            e.tick += 1;
            e.a = x / 2;
            e.b = y / 2;
        } else if (verb == "button" && w.size() == 4) {
            static const char* names[] = {"left", "right", "middle"};
            auto it = std::find(std::begin(names), std::end(names), w[2]);
            if (it == std::end(names)) throw bad("button takes left, right or middle");
            if (!up_down(w[3], e.down)) throw bad("button takes down or up");
            // The button number is its index in names: 0 left, 1 right, 2 middle.
            e.kind = ScriptEvent::Button, e.a = static_cast<int>(it - std::begin(names));
        } else if (verb == "joystick" && w.size() == 4) {
            if (!number(w[2], e.a) || !number(w[3], e.b) || e.a < 0 || e.b < 0 || e.a > 0xFFFF || e.b > 0xFFFF)
                throw bad("joystick takes two readings from 0 to 65535");
            e.kind = ScriptEvent::Joystick;
        } else if (verb == "joybutton" && w.size() == 4) {
            if (!number(w[2], e.a) || e.a < 0 || e.a > 3) throw bad("joybutton takes a button from 0 to 3");
            if (!up_down(w[3], e.down)) throw bad("joybutton takes down or up");
            e.kind = ScriptEvent::JoyButton;
        } else if (verb == "mouse" && w.size() == 3) {
            if (w[2] != "absent" && w[2] != "present") throw bad("mouse takes absent or present");
            e.kind = ScriptEvent::Mouse, e.down = w[2] == "present";
        } else if (verb == "capture" && w.size() == 3) {
            e.kind = ScriptEvent::Capture, e.file = w[2];
        } else if (verb == "quit" && w.size() == 2) {
            e.kind = ScriptEvent::Quit;
        } else {
            throw bad("unknown event or wrong number of words");
        }
        events.push_back(e);
    }
    // Sorting is needed because lines may come in any tick order, and pointer-at adds an event at
    // tick + 1.
    std::stable_sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return x.tick < y.tick; });
    return events;
}

}  // namespace pc
