/*
 * Holds the pool handle of each resource slot for every screen.
 */
#include "world/interior/resource_sets.h"

PoolHandle resource_slots[RESOURCE_SLOT_COUNT];

