// Scripted input for the headless host. One event a line:
//   <tick> key down|up <key>        a key by name (A, Enter, Up, KP8...) or 0xNN / e0:0xNN
//   <tick> pointer <dx> <dy>        pointer motion in mickeys
//   <tick> pointer-at <x> <y>       the pointer to a screen position, there from
//                                   the next tick on (x and y rounded down to even)
//   <tick> button left|right|middle down|up
//   <tick> joystick <x> <y>         stick A readings (the joystick becomes present)
//   <tick> joybutton <0-3> down|up
//   <tick> mouse absent|present     whether a mouse driver answers
//   <tick> capture <file.png>       save the picture on the screen
//   <tick> quit                     ask the game to end
// Ticks count the timer's 21,845 us periods from the start; '#' starts a comment.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "../keyboard.h"

namespace pc {

inline constexpr uint64_t kTickMicroseconds = 21845;
// Mickeys that take the pointer from anywhere into the top left corner.
inline constexpr int kPointerHome = 2000;

struct ScriptEvent {
    enum Kind { Key, Pointer, Button, Joystick, JoyButton, Mouse, Capture, Quit } kind = Key;
    uint64_t tick = 0;
    ScanKey key;
    bool down = false;
    int a = 0, b = 0;  // pointer dx/dy, joystick x/y, button number
    std::string file;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Events in tick order (lines with the same tick keep their order).
std::vector<ScriptEvent> parse_script(const std::string& text);

}  // namespace pc
