#include "primitives.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"
#include "startup.h"
#include "video.h"

ClipRect clip_rect = {0, 0, 639, 399};
uint32_t draw_colour = 0;
uint8_t random_state[2] = {0xFF, 0};

namespace {

// The clip rectangle as far as it lies on the back buffer: screens set it,
// and no setting may take a primitive outside the buffer.
ClipRect effective_clip() {
    return ClipRect{std::max(clip_rect.x_min, 0), std::max(clip_rect.y_min, 0),
                    std::min(clip_rect.x_max, int32_t(SCREEN_WIDTH) - 1),
                    std::min(clip_rect.y_max, int32_t(SCREEN_HEIGHT) - 1)};
}

uint8_t* pixel_at(int32_t x, int32_t y) { return pc::lin(back_buffer + uint32_t(y) * SCREEN_WIDTH + uint32_t(x)); }

uint8_t colour() { return uint8_t(draw_colour); }

void plot(int32_t x, int32_t y) { *pixel_at(x, y) = colour(); }

uint8_t shift_register(uint8_t& s) {
    s = uint8_t((((s ^ (s >> 3)) & 1) << 7) | (s >> 1));
    return s;
}

// Moves an end that lies beyond `limit` onto it, interpolating the other
// coordinate from the far end; the division truncates toward zero.
int32_t cut(int32_t far_a, int32_t far_b, int32_t near_a, int32_t near_b, int32_t limit) {
    // Ends anywhere in the 32-bit range: the product needs more than 64 bits.
    __int128 span_a = int64_t(far_a) - near_a;
    __int128 span_b = int64_t(far_b) - near_b;
    return int32_t(far_b - (int64_t(far_a) - limit) * span_b / span_a);
}

// Clips the segment on one axis (a is the clipped axis, b the other).
bool clip_axis(int32_t& a0, int32_t& b0, int32_t& a1, int32_t& b1, int32_t min, int32_t max) {
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    if (a0 < min) {
        if (a1 < min) return false;
        b0 = cut(a1, b1, a0, b0, min);
        a0 = min;
    }
    if (a1 > max) {
        if (a0 > max) return false;
        b1 = cut(a0, b0, a1, b1, max);
        a1 = max;
    }
    return true;
}

}  // namespace

void put_pixel(int32_t x, int32_t y) {
    ClipRect c = effective_clip();
    if (x < c.x_min || x > c.x_max || y < c.y_min || y > c.y_max) return;
    plot(x, y);
}

void draw_hline(int32_t x, int32_t y, int32_t length) {
    ClipRect c = effective_clip();
    if (y < c.y_min || y > c.y_max) return;
    int64_t end = int64_t(x) + length;
    int64_t start = std::max<int64_t>(x, c.x_min);
    end = std::min<int64_t>(end, c.x_max);
    if (end < start) return;
    std::memset(pixel_at(int32_t(start), y), colour(), size_t(end - start + 1));
}

void draw_vline(int32_t x, int32_t y, int32_t length) {
    ClipRect c = effective_clip();
    if (x < c.x_min || x > c.x_max) return;
    int64_t end = std::min<int64_t>(int64_t(y) + length, c.y_max);
    for (int64_t row = std::max<int64_t>(y, c.y_min); row <= end; ++row) plot(x, int32_t(row));
}

void draw_rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    draw_hline(x, y, w);
    draw_vline(x, y, h);
    draw_hline(x, y + h, w);
    draw_vline(x + w, y, h);
}

bool clip_line(LineEnds* line) {
    ClipRect c = effective_clip();
    if (!clip_axis(line->x0, line->y0, line->x1, line->y1, c.x_min, c.x_max)) return false;
    return clip_axis(line->y0, line->x0, line->y1, line->x1, c.y_min, c.y_max);
}

void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    LineEnds line{x0, y0, x1, y1};
    if (!clip_line(&line)) return;
    draw_line_unclipped(line.x0, line.y0, line.x1, line.y1);
}

void draw_line_unclipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x1 < x0 || (x1 == x0 && y1 < y0)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // The ends come from clip_line or from callers that keep them on the
    // screen; a stray one is left out rather than written outside the buffer.
    auto plot_on_buffer = [](int32_t x, int32_t y) {
        if (x >= 0 && x < int32_t(SCREEN_WIDTH) && y >= 0 && y < int32_t(SCREEN_HEIGHT)) plot(x, y);
    };
    plot_on_buffer(x0, y0);
    int32_t dx = x1 - x0;
    int32_t dy = y1 - y0;
    int32_t ady = dy < 0 ? -dy : dy;
    int32_t step_y = dy < 0 ? -1 : 1;
    if (dx >= ady) {
        int32_t error = dx / 2;
        for (int32_t i = 0; i < dx; ++i) {
            ++x0;
            error -= ady;
            if (error < 0) {
                error += dx;
                y0 += step_y;
            }
            plot_on_buffer(x0, y0);
        }
    } else {
        int32_t error = ady / 2;
        for (int32_t i = 0; i < ady; ++i) {
            y0 += step_y;
            error -= dx;
            if (error < 0) {
                error += ady;
                ++x0;
            }
            plot_on_buffer(x0, y0);
        }
    }
}

void recolor_rect(uint32_t offset, int32_t width, int32_t rows, uint8_t old_hue, uint8_t new_base) {
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            uint64_t at = uint64_t(offset) + uint64_t(row) * SCREEN_WIDTH + uint64_t(column);
            if (at >= BACK_BUFFER_SIZE) return;  // the rectangle stays on the back buffer
            uint8_t* p = pc::lin(back_buffer + uint32_t(at));
            if ((*p & 0xF0) == old_hue) *p = uint8_t((*p & 0x0F) + new_base);
        }
    }
}

void recolor_rect_delta(uint32_t offset, int32_t width, int32_t rows, uint8_t old_hue, int32_t delta) {
    recolor_rect(offset, width, rows, old_hue, uint8_t(delta + old_hue));
}

void c_draw_framed_box(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Cleared a pixel at a time where the 4-pixel groups would not fit the
    // width; kept on the back buffer.
    for (int32_t row = y; row <= y + h; ++row)
        for (int32_t column = x; column <= x + w; ++column)
            if (column >= 0 && column < int32_t(SCREEN_WIDTH) && row >= 0 && row < int32_t(SCREEN_HEIGHT))
                *pixel_at(column, row) = 0;
    draw_rect(x, y, w, h);
    put_pixel(x + 27, y + 1);
}

void c_draw_box_with_divider(int32_t x, int32_t y, int32_t w, int32_t h) {
    draw_rect(x, y, w, h);
    draw_vline(x + 27, y, h);
}

uint8_t random8() { return shift_register(random_state[0]); }
uint8_t random8_alt() { return shift_register(random_state[1]); }
