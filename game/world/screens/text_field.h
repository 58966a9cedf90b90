// The one-line text field of the star map and the editor: up to 15
// characters in the fonts' code, edited in place at a place of the back
// buffer with the current font; modal until Enter, or Esc on an empty field.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int32_t TEXT_FIELD_SIZE = 16;
// The caller fills the first `limit` bytes (blanks for an empty field).
extern char text_field_buffer[TEXT_FIELD_SIZE];

// Control codes of the key table; any value with bit 7 set is ignored.
enum TextKeyCode : uint8_t {
    TEXT_KEY_CASE = 0,
    TEXT_KEY_BACKSPACE = 1,
    TEXT_KEY_ESCAPE = 2,
    TEXT_KEY_LEFT = 3,
    TEXT_KEY_RIGHT = 4,
    TEXT_KEY_DELETE = 5,
    TEXT_KEY_HOME = 6,
    TEXT_KEY_END = 7,
    TEXT_KEY_INSERT = 8,
    TEXT_KEY_ENTER = 13,
    TEXT_KEY_IGNORED = 0xFF,
};
// By scan code (key number AND 127): a character code (20h and above), a
// control code, or 0xFF.
extern const std::array<uint8_t, 128> TEXT_KEY_TABLE;

// The editing state between keys; the insert flag is kept between edits.
struct TextFieldState {
    int32_t cursor = 0;
    uint8_t case_state = 0;  // 0 or 20h
};
extern bool text_field_insert;

inline constexpr int32_t TEXT_FIELD_ACCEPT = -1;
inline constexpr int32_t TEXT_FIELD_CANCEL = 0;

// Edits text_field_buffer at (x, y); calls `callback` before the first key
// and after every key. TEXT_FIELD_ACCEPT on Enter, TEXT_FIELD_CANCEL on Esc
// with nothing typed.
int32_t text_field_edit(int32_t x, int32_t y, int32_t limit, void (*callback)());
void text_field_no_callback();

// One key's effect on the buffer (the loop's step 4): the result, or 1 to go on.
int32_t text_field_key(uint8_t scan_code, int32_t limit, TextFieldState& state);
// The position after the last non-blank character before `limit`.
int32_t text_field_end(int32_t limit);
