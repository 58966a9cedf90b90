#include "world/space/space_view.h"

#include <algorithm>

#include "platform/fixed_point_maths.h"

uint8_t object_tint(const SpaceObject& o) {
    int32_t age = o.age & 0xFF;
    if (o.type == OBJ_FADING_SHOT_A) return static_cast<uint8_t>(0xDF - std::min(age >> 2, 15));
    if (age < 21) return 0x2F;
    return static_cast<uint8_t>(0x2F - std::min((age - 21) >> 2, 15));
}

void update_heading(SpaceObject& o, uint32_t frame_counter) {
    bool boosting = timer_runs(o, SLOT_BOOSTER);
    if (boosting && o.type != OBJ_MISSILE) {
        uint32_t mask;
        if (o.type == OBJ_HERO_SHIP) {
            mask = 1;
        } else if (o.type == OBJ_BLACK_SHIP) {
            mask = 7;
        } else {
            static const uint32_t kMaskByClass[4] = {1, 3, 7, 0};
            if ((o.type & 3) == STATION_CLASS) return;
            mask = kMaskByClass[o.type & 3];
        }
        if ((frame_counter & mask) != 0) return;
    }
    // 64-bit differences: an angle of a wrapped vector would point anywhere
    int64_t dx = int64_t{o.dest_x} - o.pos_x;
    int64_t dz = int64_t{o.dest_z} - o.pos_z;
    while (dx > INT32_MAX || dx < INT32_MIN || dz > INT32_MAX || dz < INT32_MIN) {
        dx /= 2;
        dz /= 2;
    }
    int32_t desired = ((angle_to(static_cast<int32_t>(dx), static_cast<int32_t>(dz)) + 32) & ANGLE_MASK) >> 8;
    int32_t heading = o.heading;
    if (heading == desired) return;
    int32_t diff = (desired - heading) & 63;  // 1..63 steps ahead
    int32_t step = boosting ? 4 : 1;
    int32_t turn;
    if (diff == 32)
        turn = desired > heading ? step : -step;  // the direct way, without passing 0
    else
        turn = diff < 32 ? step : -step;
    o.heading = static_cast<uint8_t>((heading + turn) & 63);
}
