/*
 * Runs the wavy fade of the interior view. fade_view clears the status message and plays the fade
 * sound. If the current mode maps to record 0 it switches to mode 2 for the fade. It renders the
 * view once and copies the back buffer into a pool block. Then it runs 17 paced frames, each
 * rebuilt from that copy by fade_frame and presented. The player's view mode is restored and
 * applied afterwards.
 */
#include "world/interior/render/view_fades.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/render/view_mode.h"

namespace {

constexpr uint16_t FRAME_TICKS = 3;
constexpr int SOUND_FADE = 19;

// The low nibble is the brightness and the high nibble the hue; the brightness drops by steps but
// stops at 0, e.g. 0x3A by 4 gives 0x36, by 12 gives 0x30.
uint8_t darker(uint8_t pixel, int32_t steps) {
    int32_t brightness = std::max(0, (pixel & 0x0F) - steps);
    return static_cast<uint8_t>((pixel & 0xF0) | brightness);
}

// The fade covers the view's height but no more than its horizon limit.
int32_t view_rows() { return std::min(current_view.height, current_view.horizon_limit); }

void fade_view(bool in) {
    clear_status_message();
    const int32_t kept_mode = view_mode;
    play_sound(SOUND_FADE);
    if (VIEW_RECORD_OF_MODE[view_mode & 3] == 0) {
        view_mode = 2;
        apply_view_mode();
    }
    begin_render();
    render_interior_view();
    const uint32_t bytes = static_cast<uint32_t>(current_view.row_width) * static_cast<uint32_t>(view_rows());
    // Without a pool block no frame is drawn, but the view mode is still restored.
    if (PoolHandle block = pool_alloc(bytes)) {
        std::memcpy(pc::lin(pool_address(block), bytes), pc::lin(back_buffer, bytes), bytes);
        for (int32_t n = VIEW_FADE_STEPS; n >= 1; --n) {
            pace_frame(FRAME_TICKS);
            fade_frame(pc::lin(pool_address(block), bytes), n, in);
            present_frame();
        }
        pool_free(block);
    }
    view_mode = kept_mode;
    apply_view_mode();
}

}  // namespace

void fade_frame(uint8_t* saved, int32_t n, bool in) {
    const int32_t width = current_view.row_width, rows = view_rows(), half = current_view.half_width;
    // The >>30 below takes the sine as a fraction of 2^30, so each column moves by at most this
    // many rows.
    const int32_t amplitude = current_view.default_horizon / 16;
    uint8_t* view = pc::lin(back_buffer, static_cast<uint32_t>(width * rows));
    for (int32_t c = width - 1; c >= 0; --c) {
        // The angle wraps at a full turn and the shift inside the view's rows,
        // whichever way the wave swings.
        int64_t angle = (int64_t{c - half} + 256 * int64_t{n}) * FULL_TURN / half;
        int32_t sine = sin_cos_of(static_cast<int32_t>(angle & ANGLE_MASK)).sine;
        int32_t shift = static_cast<int32_t>(int64_t{amplitude} * sine >> 30);
        // Brings the shift into 0..rows-1, e.g. -5 over 160 rows becomes 155.
        shift %= rows;
        if (shift < 0) shift += rows;
        for (int32_t row = 0; row < rows; ++row) {
            // Each row takes the saved pixel shift rows above it, wrapping past the top.
            int32_t from = row - shift;
            if (from < 0) from += rows;
            view[row * width + c] = saved[from * width + c];
        }
    }
    // Fading in, step 17 blacks every brightness out and step 1 takes off one. Fading out, the
    // saved copy loses one step after each frame, so the 17th frame shows it 16 steps darker.
    if (in) {
        for (int32_t i = 0; i < width * rows; ++i) view[i] = darker(view[i], n);
    } else {
        for (int32_t i = 0; i < width * rows; ++i) saved[i] = darker(saved[i], 1);
    }
}

void fade_view_out() { fade_view(false); }
void fade_view_in() { fade_view(true); }
