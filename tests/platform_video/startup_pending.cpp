// The start-up's buffers and switches, defined here until the start-up lands.
#include "platform/startup.h"

uint32_t back_buffer = 0;
uint32_t doubling_table = 0;
uint32_t joystick_off = 0;
uint32_t palette_picture = 0;
