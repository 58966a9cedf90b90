// Resource sets: the groups of files the screens load into the pool.
#pragma once

#include <cstdint>

#include "platform/memory_pool.h"

// Slot 0 is not used, 1-23 hold resource files, 24-43 the creature sprite sets.
// 0 = not loaded; the pool's purge clears a slot whose block it drops.
inline constexpr int RESOURCE_SLOT_COUNT = 44;
extern PoolHandle resource_slots[RESOURCE_SLOT_COUNT];
