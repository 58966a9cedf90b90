// The analogue joystick, read through the BIOS joystick service: its state,
// the calibration at start-up and the wait for released buttons.
#pragma once

#include <cstdint>

// Readings in the units the BIOS reports.
struct JoystickState {
    uint32_t last_x;
    uint32_t last_y;
    uint32_t centre_x;
    uint32_t centre_y;
    uint32_t min_x;
    uint32_t max_x;
    uint32_t min_y;
    uint32_t max_y;
};
extern JoystickState joystick;

void joystick_calibrate();
void wait_joystick_release();

// One poll of the stick for the screens that read it between frames: the
// buttons held (bit n-1 for button n) and the deflection from the calibrated
// centre. All 0 while the joystick is not used or the BIOS reports none.
struct JoystickPoll {
    uint8_t held;
    int32_t dx;
    int32_t dy;
};
inline constexpr uint8_t JOYSTICK_BUTTON_1 = 1, JOYSTICK_BUTTON_2 = 2, JOYSTICK_BUTTON_3 = 4, JOYSTICK_BUTTON_4 = 8;
// The deflection that counts as a push.
inline constexpr int32_t JOYSTICK_PUSH = 15;
JoystickPoll joystick_poll();
