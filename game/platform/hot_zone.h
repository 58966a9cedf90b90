// A clickable rectangle of a screen's hot-zone table; bounds inclusive.
#pragma once

#include <cstddef>
#include <cstdint>

struct HotZone {
    uint16_t x_min;
    uint16_t x_max;
    uint16_t y_min;
    uint16_t y_max;
};
static_assert(sizeof(HotZone) == 8);
static_assert(offsetof(HotZone, y_min) == 4);

// Index of the zone that holds the point, searching from `last_index` down
// to 0 (overlaps go to the higher index), or -1. Bit 15 of y, the right
// button's mark on a click, takes no part in the test.
int32_t hit_test_hot_zones(const HotZone* table, int32_t last_index, uint32_t x, uint32_t y);
int32_t c_hit_test(const HotZone* table, uint32_t y, int32_t count, uint32_t x);
