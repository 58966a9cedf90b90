/*
 * Finds the rectangle of a hot-zone table that holds a point; c_hit_test turns a count into a last
 * index and reorders the arguments.
 */
#include "platform/hot_zone.h"

int32_t hit_test_hot_zones(const HotZone* table, int32_t last_index, uint32_t x, uint32_t y) {
    y &= ~uint32_t(0x8000);
    for (int32_t i = last_index; i >= 0; --i) {
        const HotZone& z = table[i];
        if (x >= z.x_min && x <= z.x_max && y >= z.y_min && y <= z.y_max) return i;
    }
    return -1;
}

int32_t c_hit_test(const HotZone* table, uint32_t y, int32_t count, uint32_t x) {
    // A count of 0 gives a last index of -1, so no zone is tested and the result is -1.
    return hit_test_hot_zones(table, count - 1, x, y);
}
