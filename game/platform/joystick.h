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
