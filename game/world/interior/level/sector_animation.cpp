/*
 * Advances the light, ceiling and floor channels of each sector whose run flag is set, once per
 * animate_sectors call, and scrolls that sector's floor texture. Each channel is a small state
 * machine picked by its mode byte. A delay byte holds the channel idle. Each reload restarts that
 * delay and counts down a repeat count; when the count ends it sets the stopped bit, and from then
 * on no case matches. Floor and ceiling share one packed layout read straight from the sector
 * record. start_door_cycle loads the ceiling channel, and the last frame of its open wait plays
 * the closing sound.
 */
#include "world/interior/level/sector_animation.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/sound.h"
#include "world/campaign/game_main.h"
#include "world/interior/level/level_map.h"

namespace {

// A random value between a and b inclusive, from the standard generator.
int32_t random_between(int32_t a, int32_t b) {
    // r is cut to 16 bits, so (r * span) >> 16 stays below span = |b - a| + 1 and the result stays
    // within [min, max]; for a = 10, b = 20 the offset runs 0..10.
    uint32_t r = uint16_t(pc::rand() * 2);
    return std::min(a, b) + int32_t((r * uint32_t(std::abs(b - a) + 1)) >> 16);
}

template <class T>
T move_toward(T value, T target, int32_t step) {
    // The step never passes the target: 100 toward 120 by 16 gives 116, then 120.
    if (value < target) return T(std::min<int32_t>(value + step, target));
    return T(std::max<int32_t>(value - step, target));
}

// A zero repeat count means endless. Otherwise, reaching zero sets CHANNEL_STOPPED, which lifts
// the mode above 6, so later frames fall to the default case.
void reload(uint8_t& delay, uint8_t reload_value, uint8_t& repeats, uint8_t& mode) {
    delay = reload_value;
    if (repeats != 0 && --repeats == 0) mode |= CHANNEL_STOPPED;
}

bool active(uint8_t mode) { return mode >= 1 && mode <= 6; }

void animate_light(LevelSector& s) {
    if (s.light_delay != 0) {
        --s.light_delay;
        return;
    }
    auto do_reload = [&] { reload(s.light_delay, s.light_delay_reload, s.light_repeats, s.light_mode); };
    switch (s.light_mode) {
        case 1:
            s.light = uint8_t(random_between(s.light_start, s.light_alternate));
            do_reload();
            break;
        case 2:
            std::swap(s.light, s.light_target);
            do_reload();
            break;
        case 3:
            if (s.light == s.light_target) {
                s.light = s.light_start;
                do_reload();
            } else {
                s.light = move_toward(s.light, s.light_target, LIGHT_STEP);
            }
            break;
        case 4:
        case 5:
            if (s.light != s.light_target) s.light = move_toward(s.light, s.light_target, LIGHT_STEP);
            if (s.light != s.light_target) break;
            // At the far end the target flips back to start, and mode 5 also waits there. Back at
            // start the channel waits, counts a repeat and heads for the alternate again.
            if (s.light != s.light_start) {
                s.light_target = s.light_start;
                if (s.light_mode == 5) s.light_delay = s.light_delay_reload;
            } else {
                do_reload();
                s.light_target = s.light_alternate;
            }
            break;
        case 6:
            if (s.light == s.light_target) {
                s.light = s.light_start;
            } else {
                s.light = move_toward(s.light, s.light_target, LIGHT_STEP);
                if (s.light == s.light_target) do_reload();
            }
            break;
        default:
            break;
    }
}

// The floor and the ceiling channel share one layout in the sector record.
#pragma pack(push, 1)
struct HeightChannel {
    int16_t start;
    int16_t target;
    uint8_t delay;
    uint8_t delay_reload;
    uint8_t mode;
    uint8_t repeats;
    uint8_t step;
    uint8_t phase;
};
#pragma pack(pop)
// The checks let one packed view cover both channels inside LevelSector.
static_assert(sizeof(HeightChannel) == 10);
static_assert(offsetof(LevelSector, floor_start) + sizeof(HeightChannel) == offsetof(LevelSector, ceiling_start));

// One frame of a height channel; returns the new height.
int16_t animate_height(HeightChannel& c, int16_t height) {
    if (c.delay != 0) {
        --c.delay;
        return height;
    }
    auto do_reload = [&] { reload(c.delay, c.delay_reload, c.repeats, c.mode); };
    auto exchange_ends = [&] {
        int16_t t = c.start;
        c.start = c.target;
        c.target = t;
    };
    switch (c.mode) {
        case 1:
            height = int16_t(random_between(c.start, c.target));
            do_reload();
            break;
        case 2:
            exchange_ends();
            height = c.start;
            do_reload();
            break;
        case 3:
            if (height == c.target) {
                height = c.start;
                do_reload();
            } else {
                height = move_toward<int16_t>(height, c.target, c.step);
            }
            break;
        case 4:
        case 5:
            if (height != c.target) height = move_toward<int16_t>(height, c.target, c.step);
            if (height != c.target) break;
            // phase flips between 0 and 0xFF at each arrival, and the ends swap so the next leg
            // runs back. phase 0 again means a full round trip, and only that reload counts a
            // repeat.
            c.phase = uint8_t(~c.phase);
            exchange_ends();
            if (c.phase == 0) {
                do_reload();
            } else if (c.mode == 5) {
                // Undone by the reload: the delay acts at every arrival, the
                // repeats count every second one.
                if (c.repeats != 0) ++c.repeats;
                do_reload();
            }
            break;
        case 6:
            if (height == c.target) {
                height = c.start;
            } else {
                height = move_toward<int16_t>(height, c.target, c.step);
                if (height == c.target) do_reload();
            }
            break;
        default:
            break;
    }
    return height;
}

HeightChannel& floor_channel(uint32_t record) { return *pc::at<HeightChannel>(record + offsetof(LevelSector, floor_start)); }
HeightChannel& ceiling_channel(uint32_t record) {
    return *pc::at<HeightChannel>(record + offsetof(LevelSector, ceiling_start));
}

// The door closes: its sound at point A of the sector's first wall. A
// sector without walls has no place to play it at and stays silent.
void door_closing_sound(const LevelSector& s, uint32_t record) {
    uint16_t first;
    // The side list is an offset from the record. memcpy reads the two-byte index without needing
    // alignment, and 0xFFFF marks an empty list.
    std::memcpy(&first, pc::lin(record + s.side_list, 2), 2);
    if (first == 0xFFFF) return;
    const auto& side = *pc::at<LevelSide>(level_side(first));
    const auto& a = *pc::at<LevelPoint>(level_point(side.point_a));
    play_sound_at(SOUND_DOOR_CLOSING, a.x, a.y);
}

void animate_ceiling(LevelSector& s, uint32_t record) {
    HeightChannel& c = ceiling_channel(record);
    // Only an active channel that is not waiting can change the height this frame.
    bool waited = c.delay != 0;
    if (active(c.mode) && !waited) force_view_redraw();
    s.ceiling_height = animate_height(c, s.ceiling_height);
    // For start_door_cycle's channel this fires on the last frame of the open wait, because the
    // first arrival left repeats at 1. The reload after closing drops repeats to 0, so the wait
    // that follows stays silent.
    if (waited && c.delay == 0 && s.room_type == ROOM_DOOR && c.repeats == 1) door_closing_sound(s, record);
}

}  // namespace

void animate_sectors() {
    for (uint32_t i = 0; i < level_header.sector_count; ++i) {
        uint32_t record = level_sector(i);
        auto& s = *pc::at<LevelSector>(record);
        if (!(s.flags & SECTOR_CHANNELS_RUN)) continue;
        animate_light(s);
        animate_ceiling(s, record);
        s.floor_height = animate_height(floor_channel(record), s.floor_height);
        s.floor_u = uint8_t((s.floor_u + s.push_x) & 127);
        s.floor_v = uint8_t((s.floor_v + s.push_y) & 127);
    }
}

void start_door_cycle(LevelSector& s) {
    // Smaller heights lie higher, so a ceiling at the floor is a shut door and one 128 below it is
    // open. At step 25 the rise takes six frames (25 × 5 = 125, then 128).
    s.ceiling_start = s.floor_height;
    s.ceiling_target = int16_t(s.floor_height - DOOR_RISE);
    s.ceiling_step = DOOR_STEP;
    s.ceiling_delay = 0;
    s.ceiling_delay_reload = DOOR_WAIT;
    s.ceiling_mode = DOOR_MODE;
    // Mode 5's first arrival adds one repeat before its reload takes one away. So only the return
    // to the floor uses up this repeat and stops the channel.
    s.ceiling_repeats = 1;
    s.ceiling_phase = 0;
    // A door whose level left its channels off would never open.
    s.flags |= SECTOR_CHANNELS_RUN;
}
