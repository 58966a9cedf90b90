// The BIOS joystick service (INT 15h function 84h) and the game port 201h.
#pragma once

#include "registers.h"

namespace pc {

inline constexpr uint8_t kSystemServicesInterrupt = 0x15;
inline constexpr uint16_t kGamePort = 0x201;

void joystick_bios(Regs& regs);
// Puts the service and the game port into the current machine (done by boot).
void install_joystick_bios();

}  // namespace pc
