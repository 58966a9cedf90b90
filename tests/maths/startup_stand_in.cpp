// The start-up's static storage, until the start-up itself is linked in.
#include "platform/startup.h"

uint32_t sine_table = 0;
