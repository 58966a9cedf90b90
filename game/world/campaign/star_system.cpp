/*
 * Converts between the packed ships field and its first object's index, using a narrow form and a
 * wide form for larger indices.
 */
#include "world/campaign/star_system.h"

int32_t ships_first_object(uint32_t ships) {
    if (!ships_run_time_form(ships)) return -1;
    if ((ships & 0xFF) == SHIPS_WIDE_FORM) return static_cast<int32_t>((ships >> 8) & 0xFFFF);
    uint32_t first = (ships >> 8) & 0xFF;
    return first == 255 ? -1 : static_cast<int32_t>(first);
}

uint32_t ships_stored_list(int32_t first) {
    if (first < 0) return SHIPS_NO_LIST;
    // For example, 3 becomes 3*256+255 = 1023.
    if (first < 255) return static_cast<uint32_t>(first) * 256 + 255;
    return (static_cast<uint32_t>(first) << 8) | SHIPS_WIDE_FORM;
}
