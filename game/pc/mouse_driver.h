// The mouse driver on INT 33h: 00h reset, 05h button press information,
// 0Bh motion counters. Nothing answers when the host has no mouse.
#pragma once

#include "registers.h"

namespace pc {

inline constexpr uint8_t kMouseInterrupt = 0x33;

void mouse_driver(Regs& regs);
// Puts the driver into the current machine (done by boot).
void install_mouse_driver();

}  // namespace pc
