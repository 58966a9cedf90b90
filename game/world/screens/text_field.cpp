/*
 * Edits text_field_buffer as a fixed-width field of `limit` blank-padded characters.
 * text_field_edit draws the field, calls the caller's callback, shows the frame and hands each key
 * to text_field_key until a result other than 1 comes back. Scan codes become character or control
 * codes through TEXT_KEY_TABLE, built at compile time from pairs of scan code and value. The
 * cursor is a recoloured cell over the character at its place. The insert flag lives outside the
 * per-edit state, so it carries over between edits.
 */
#include "world/screens/text_field.h"

#include <array>
#include <cstring>

#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/interrupt_record.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"

char text_field_buffer[TEXT_FIELD_SIZE];
bool text_field_insert = true;

namespace {

// Distinct from TEXT_FIELD_ACCEPT (-1) and TEXT_FIELD_CANCEL (0), so it only means the key was
// taken and editing goes on.
constexpr int32_t kGoOn = 1;
constexpr int32_t kFieldWidth = 192;
constexpr uint8_t kInk = 0x7C;

constexpr auto make_key_table() {
    struct Entry {
        uint8_t scan, value;
    };
    constexpr Entry entries[] = {
        // control
        {1, TEXT_KEY_ESCAPE},
        {14, TEXT_KEY_BACKSPACE},
        {28, TEXT_KEY_ENTER},
        {58, TEXT_KEY_CASE},
        {71, TEXT_KEY_HOME},
        {75, TEXT_KEY_LEFT},
        {77, TEXT_KEY_RIGHT},
        {79, TEXT_KEY_END},
        {82, TEXT_KEY_INSERT},
        {83, TEXT_KEY_DELETE},
        {114, TEXT_KEY_ENTER},
        // characters
        {2, 0x31},
        {3, 0x32},
        {4, 0x33},
        {5, 0x34},
        {6, 0x35},
        {7, 0x36},
        {8, 0x37},
        {9, 0x38},
        {10, 0x39},
        {11, 0x30},
        {12, 0x5F},
        {13, 0x3D},
        {16, 0x5B},
        {17, 0x43},
        {18, 0x55},
        {19, 0x4B},
        {20, 0x45},
        {21, 0x4E},
        {22, 0x47},
        {23, 0x57},
        {24, 0x5D},
        {25, 0x5A},
        {26, 0x48},
        {27, 0x5E},
        {30, 0x46},
        {31, 0x5C},
        {32, 0x56},
        {33, 0x41},
        {34, 0x50},
        {35, 0x52},
        {36, 0x4F},
        {37, 0x4C},
        {38, 0x44},
        {39, 0x4A},
        {40, 0x33},
        {41, 0x45},
        {43, 0x23},
        {44, 0x58},
        {45, 0x34},
        {46, 0x51},
        {47, 0x4D},
        {48, 0x49},
        {49, 0x54},
        {50, 0x5E},
        {51, 0x42},
        {52, 0x59},
        {53, 0x3F},
        {57, 0x20},
        {74, 0x2D},
        {78, 0x2B},
        {86, 0x5C},
        {99, 0x28},
        {100, 0x29},
        {101, 0x2F},
        {102, 0x2A},
        {113, 0x2E},
    };
    // Scan codes not listed stay TEXT_KEY_IGNORED, whose bit 7 makes text_field_key skip them; a
    // later duplicate scan code would overwrite an earlier one.
    std::array<uint8_t, 128> table{};
    table.fill(TEXT_KEY_IGNORED);
    for (auto e : entries) table[e.scan] = e.value;
    return table;
}

// Shifts the characters after the cursor one place left within the first `limit` and blanks the
// last. With limit 5, ABCDE and cursor 1, it gives ACDE and a blank. A cursor at or past limit
// changes nothing.
void delete_at(int32_t cursor, int32_t limit) {
    if (cursor >= limit) return;
    std::memmove(text_field_buffer + cursor, text_field_buffer + cursor + 1, size_t(limit - 1 - cursor));
    text_field_buffer[limit - 1] = ' ';
}

void draw_field(int32_t x, int32_t y, int32_t cursor) {
    int32_t height = font_height();
    uint8_t* screen = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    auto each_pixel = [&](int32_t left, int32_t width, auto&& f) {
        // Pixels outside the screen are skipped, so a field near the edge is clipped rather than
        // written past the buffer.
        for (int32_t row = y; row < y + height; ++row)
            for (int32_t col = left; col < left + width; ++col)
                if (row >= 0 && col >= 0 && row < int32_t(SCREEN_HEIGHT) && col < int32_t(SCREEN_WIDTH))
                    f(screen[row * int32_t(SCREEN_WIDTH) + col]);
    };
    // The whole 192-pixel width is blanked before the text, so characters no longer in the buffer
    // do not stay on screen.
    each_pixel(x, kFieldWidth, [](uint8_t& p) { p = 0; });
    text_state.ink = kInk;
    text_state.background = 0;
    c_print_text_at(text_field_buffer, x, y);
    char before[TEXT_FIELD_SIZE] = {};
    // The text before the cursor is copied into a zeroed buffer, so its width gives the cursor's
    // x.
    std::memcpy(before, text_field_buffer, size_t(cursor));
    int32_t cursor_x = x + text_width(before);
    // At the terminator, the cursor cell takes a blank's width.
    char under[2] = {text_field_buffer[cursor] ? text_field_buffer[cursor] : ' ', 0};
    // Each pixel of the cell keeps its low three bits, with bits 3 to 5 set and bits 6 and 7
    // cleared.
    each_pixel(cursor_x, text_width(under), [](uint8_t& p) { p = uint8_t((p & 0x0F) | 0x38); });
}

}  // namespace

const std::array<uint8_t, 128> TEXT_KEY_TABLE = make_key_table();

int32_t text_field_end(int32_t limit) {
    int32_t end = limit;
    while (end > 0 && text_field_buffer[end - 1] == ' ') --end;
    return end;
}

int32_t text_field_key(uint8_t scan_code, int32_t limit, TextFieldState& s) {
    // Bit 7 of the scan code is dropped before the lookup, so the 128 entries of the table are
    // never overrun.
    uint8_t code = TEXT_KEY_TABLE[scan_code & 127];
    if (code & 0x80) return kGoOn;
    switch (code) {
    // Toggles the 20h bit that is XORed into letters 41h to 5Ah below.
    case TEXT_KEY_CASE: s.case_state ^= 0x20; return kGoOn;
    case TEXT_KEY_BACKSPACE:
        if (s.cursor > 0) delete_at(--s.cursor, limit);
        return kGoOn;
    case TEXT_KEY_ESCAPE:
        // Esc on a field with text only blanks it and homes the cursor; a second Esc then cancels.
        if (text_field_end(limit) == 0) return TEXT_FIELD_CANCEL;
        std::memset(text_field_buffer, ' ', size_t(limit));
        s.cursor = 0;
        return kGoOn;
    case TEXT_KEY_LEFT:
        if (s.cursor > 0) --s.cursor;
        return kGoOn;
    case TEXT_KEY_RIGHT:
        // The cursor can stand one past the last place, at limit, where typed characters are
        // dropped.
        if (s.cursor < limit) ++s.cursor;
        return kGoOn;
    case TEXT_KEY_DELETE: delete_at(s.cursor, limit); return kGoOn;
    case TEXT_KEY_HOME: s.cursor = 0; return kGoOn;
    case TEXT_KEY_END: s.cursor = text_field_end(limit); return kGoOn;
    case TEXT_KEY_INSERT: text_field_insert = !text_field_insert; return kGoOn;
    case TEXT_KEY_ENTER: return TEXT_FIELD_ACCEPT;
    default: break;
    }
    if (code < 0x20) return kGoOn;  // 9 to 12
    if (code >= 0x41 && code <= 0x5A) code ^= s.case_state;
    int32_t end = text_field_end(limit);
    // Insertion needs a blank left at the end and a cursor inside the text. With limit 5, AB plus
    // three blanks and the cursor at 0, X gives XAB plus two blanks and cursor 1. A full field or
    // a cursor at the end falls back to overwriting.
    if (text_field_insert && end < limit && s.cursor < end) {
        std::memmove(text_field_buffer + s.cursor + 1, text_field_buffer + s.cursor, size_t(end - s.cursor));
        text_field_buffer[s.cursor++] = char(code);
    } else if (s.cursor < limit) {
        text_field_buffer[s.cursor++] = char(code);
    }
    return kGoOn;
}

void text_field_no_callback() {}

int32_t text_field_edit(int32_t x, int32_t y, int32_t limit, void (*callback)()) {
    if (limit < 0) limit = 0;
    // The limit is held to 0..15 so the terminator written at limit stays inside the 16 bytes and
    // printing stops there.
    if (limit > TEXT_FIELD_SIZE - 1) limit = TEXT_FIELD_SIZE - 1;
    text_field_buffer[limit] = 0;
    // Each edit starts with the cursor at 0 and no case toggle.
    TextFieldState state;
    for (;;) {
        draw_field(x, y, state.cursor);
        callback();
        c_present_and_flip();
        uint8_t scan = 0;
        while (!key_pop(&scan)) pc::wait();
        int32_t result = text_field_key(scan, limit, state);
        if (result != kGoOn) return result;
    }
}
