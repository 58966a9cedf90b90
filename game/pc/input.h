// Raw pointer and joystick state as the host delivers it; the mouse driver
// and the BIOS joystick service read it.
#pragma once

#include <cstdint>

namespace pc {

struct MouseInput {
    bool present = true;
    int32_t mickeys_x = 0;  // motion since the driver last reported it
    int32_t mickeys_y = 0;
    uint8_t buttons = 0;    // bit 0 left, 1 right, 2 middle
};

struct JoystickInput {
    bool present = false;
    uint16_t x = 40, y = 40;  // BIOS readings of stick A, about 1..127
    uint8_t buttons = 0;      // bit n set while button n is held
};

MouseInput& mouse_input();
JoystickInput& joystick_input();

}  // namespace pc
