// The small drawing steps the scanner's screen and its remote panels share:
// panel images placed by screen position, text in the scanner's ink, a label
// with one digit put in, a device's level nibble.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/panel_image.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/screens/ship_panels.h"
#include "world/space/space_object.h"

namespace scanner_drawing {

inline constexpr uint8_t SCANNER_INK = 0x28;

inline void image(uint32_t index, int32_t x, int32_t y) { draw_panel_image(index, screen_offset(x, y) - back_buffer); }
inline void image_opaque(uint32_t index, int32_t x, int32_t y) {
    draw_panel_image_opaque(index, screen_offset(x, y) - back_buffer);
}

inline void text_at(const std::string& text, int32_t x, int32_t y, uint8_t ink = SCANNER_INK) {
    text_state.ink = ink;
    c_print_text_at(text.c_str(), x, y);
}

// The label with `digit` (0-9) in place of the character at `position`.
inline std::string with_digit(const char* label, int position, int32_t digit) {
    std::string text = label;
    text[static_cast<size_t>(position)] = static_cast<char>('0' + std::clamp(digit, 0, 9));
    return text;
}

inline int32_t level_nibble(const DeviceSlot& d) { return d.level_bits & DEVICE_LEVEL_MASK; }

}  // namespace scanner_drawing
