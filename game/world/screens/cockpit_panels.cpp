#include "world/screens/cockpit_panels.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"
#include "platform/startup.h"
#include "platform/video.h"

//                                          weapons     hull        devices     throttle    bridge      music effects
const SliderOffset SLIDER_OFFSETS[SLIDER_ROWS] = {{520, 82},  {520, 100}, {520, 118}, {508, 228},
                                                  {344, 443}, {475, 244}, {475, 268}};
const int32_t SLIDER_LENGTHS[SLIDER_ROWS] = {60, 60, 60, 75, 92, 82, 82};
const int32_t SLIDER_CLICK_ORIGINS[SLIDER_ROWS] = {520, 520, 520, 508, 344, 476, 476};
const uint8_t SLIDER_RAMP_BASES[SLIDER_ROWS] = {0xDF, 0x2F, 0x4F, 0x4F, 0x4F, 0x4F, 0x3F};
const int32_t SLIDER_HEIGHTS[SLIDER_ROWS] = {6, 6, 6, 7, 11, 10, 10};

uint8_t slider_ramp_colour(uint8_t base, int32_t i, int32_t filled) {
    // Odd pixels run half a step ahead of even ones: the two sequences
    // interleave into a smooth ramp.
    int32_t from_end = filled - 1 - i + (i & 1) * 4;
    int32_t steps = std::min<int32_t>(from_end / 8, base & 0x0F);
    return static_cast<uint8_t>(base - steps);
}

void draw_slider_bar(int row, int32_t value) {
    value = std::clamp<int32_t>(value, 0, 255);
    const int32_t length = SLIDER_LENGTHS[row];
    const int32_t filled = value * length / 255;
    uint8_t* first = pc::lin(back_buffer + static_cast<uint32_t>(SLIDER_OFFSETS[row].y) * SCREEN_WIDTH +
                                 static_cast<uint32_t>(SLIDER_OFFSETS[row].x),
                             static_cast<uint32_t>(SLIDER_HEIGHTS[row]) * SCREEN_WIDTH);
    for (int32_t i = 0; i <= length; ++i)
        first[i] = i < filled ? slider_ramp_colour(SLIDER_RAMP_BASES[row], i, filled) : i == filled ? SLIDER_MARKER : 0;
    for (int32_t r = 1; r < SLIDER_HEIGHTS[row]; ++r)
        std::memcpy(first + r * SCREEN_WIDTH, first, static_cast<size_t>(length) + 1);
}
