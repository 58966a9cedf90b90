// Raw pointer and joystick state as the host delivers it; the mouse driver
// and the BIOS joystick service read it.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct MouseInput {
    bool present = true;    // false: no mouse driver answers INT 33h
    int32_t mickeys_x = 0;  // motion since the driver last reported it
    int32_t mickeys_y = 0;
    uint8_t buttons = 0;    // bit 0 left, 1 right, 2 middle
    std::array<uint16_t, 3> presses{};  // presses of each button since the driver last reported them
};

struct JoystickInput {
    bool present = false;
    uint16_t x = 40, y = 40;  // BIOS readings of stick A, about 1..127
    uint8_t buttons = 0;      // bit n set while button n is held
};

MouseInput& mouse_input();
JoystickInput& joystick_input();

// Host side: motion in mickeys and button changes (0 left, 1 right, 2 middle).
void mouse_move(int32_t dx, int32_t dy);
void mouse_button(int button, bool down);
void joystick_button(int button, bool down);

}  // namespace pc
