// The start-up's buffers and the resource sets' slots, until the start-up and
// the resource sets themselves are linked in.
#include "platform/memory_pool.h"
#include "platform/startup.h"

uint32_t back_buffer = 0;
PoolHandle resource_slots[44] = {};
