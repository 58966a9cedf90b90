// The 2D drawing primitives of the full screens (clipped, into the back
// buffer at a pitch of 640) and the two 8-bit shift-register generators.
#pragma once

#include <cstdint>

struct ClipRect {
    int32_t x_min;
    int32_t y_min;
    int32_t x_max;
    int32_t y_max;
};
extern ClipRect clip_rect;   // inclusive; starts at 0, 0, 639, 399
extern uint32_t draw_colour;  // the low byte is the palette index drawn

// State of the main generator (starts at 0FFh) and of the second (starts at 0).
extern uint8_t random_state[2];

void put_pixel(int32_t x, int32_t y);
void draw_hline(int32_t x, int32_t y, int32_t length);
void draw_vline(int32_t x, int32_t y, int32_t length);
void draw_rect(int32_t x, int32_t y, int32_t w, int32_t h);
struct LineEnds {
    int32_t x0, y0, x1, y1;
};
// False when nothing of the segment is visible; else the clipped ends.
bool clip_line(LineEnds* line);
void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void draw_line_unclipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void recolor_rect(uint32_t offset, int32_t width, int32_t rows, uint8_t old_hue, uint8_t new_base);
void recolor_rect_delta(uint32_t offset, int32_t width, int32_t rows, uint8_t old_hue, int32_t delta);
void c_draw_framed_box(int32_t x, int32_t y, int32_t w, int32_t h);
void c_draw_box_with_divider(int32_t x, int32_t y, int32_t w, int32_t h);
uint8_t random8();
uint8_t random8_alt();
