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
