// Text and numbers in the three bitmap fonts, the timed status message of
// the status line. Texts are zero-terminated byte strings whose codes index
// the glyphs of a font from the blank (20h) up; destinations are linear
// addresses in the back buffer.
#pragma once

#include <cstdint>

// A font file image: a u16 glyph height, then {u16 bitmap offset, u16 width}
// per code from 20h up, then the bitmaps (height x width bytes, 0 = background).
inline constexpr uint32_t FONT_FIRST_CODE = 0x20;
inline constexpr uint32_t FONT_MAX_GLYPHS = 256 - FONT_FIRST_CODE;
enum FontIndex { FONT_12X22 = 0, FONT_7X12 = 1, FONT_SMALL = 2 };

// The glyph table runs from offset 2 to the first glyph's bitmap. False when
// the table or any bitmap leaves the `size` bytes of the image.
bool font_image_ok(const uint8_t* image, uint32_t size);

struct TextState {
    uint32_t font = 0;  // linear address of one of `fonts`
    int32_t pen_x = 100;
    int32_t pen_y = 100;
    int32_t box_left = 0;
    int32_t box_right = 639;
    int32_t box_top = 0;
    int32_t box_bottom = 479;
    char number_buffer[128] = {};
    uint8_t ink = 0x2F;
    uint8_t background = 0;  // 0: none
};
extern TextState text_state;
// The start values: pen 100, 100; box 0, 639, 0, 479; ink 2Fh; no background.
void reset_text_state();

struct StatusMessage {
    const char* text = nullptr;    // null: none
    const char* second = nullptr;  // null: none
    int32_t frames_left = 0;
};
extern StatusMessage status_message;
void set_status_message(const char* text, const char* second, int32_t frames);
void clear_status_message();

// Chooses one of the three loaded fonts; its glyph height in rows.
void set_font(FontIndex font);
int32_t font_height();

uint32_t draw_glyph_at_pen(uint8_t character, uint32_t destination);
uint32_t draw_glyph(uint8_t character, uint32_t destination);
uint32_t print_text_wrapped(const char* text, uint32_t destination);
uint32_t print_text(const char* text, uint32_t destination);
uint32_t print_text_at_pen(const char* text);
uint32_t c_print_text_at(const char* text, int32_t x, int32_t y);
void c_set_text_box(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t text_width(const char* text);
int32_t c_text_width(const char* text);

char* format_decimal(uint32_t value, char* destination);
uint32_t print_number(uint32_t value, uint32_t destination);
uint32_t print_hex_digit(uint32_t value, uint32_t destination);
uint32_t print_hex8(uint32_t value, uint32_t destination);
uint32_t print_hex16(uint32_t value, uint32_t destination);
uint32_t print_hex32(uint32_t value, uint32_t destination);
uint32_t print_number_buffer(uint32_t destination);
char* copy_string(const char* source, char* destination);

void draw_status_message();
