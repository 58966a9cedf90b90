/*
 * Holds the three view records and the state taken from the chosen one. apply_view_mode picks the
 * record through VIEW_RECORD_OF_MODE and carries the horizon over as a count of horizon steps. It
 * rebuilds row_offsets from the new row width and restarts the frame and tick counts. The horizon
 * steps move horizon_row inside the view and trade rows between rows_above and rows_below.
 * build_shade_table writes 16 darkened copies of the colours behind the back buffer.
 */
#include "world/interior/render/view_mode.h"

#include <algorithm>

#include "pc/machine.h"
#include "platform/interrupt_record.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"

const ViewRecord VIEW_RECORDS[VIEW_RECORD_COUNT] = {
    {0, 640, 0, 400, 40, 400, 200, 200, 640, 320, 200, 320, 200, 0},
    {0, 320, 0, 200, 20, 200, 100, 100, 320, 160, 100, 160, 100, 0},
    {0, 320, 0, 160, 8, 160, 80, 80, 320, 160, 80, 160, 80, 0},
};

int32_t view_mode = 0;
int32_t effective_view_mode = 0;
ViewRecord current_view = VIEW_RECORDS[0];
int32_t view_row_width = 640;
int32_t row_offsets[ROW_OFFSET_COUNT];

// Rounds the end of the back buffer up to the next multiple of 256.
uint32_t shade_table() { return (back_buffer + BACK_BUFFER_SIZE + 255) & ~255u; }

namespace {

void move_horizon(int32_t rows) {
    ViewRecord& v = current_view;
    // The move is clamped to rows 0..height-1; only the distance actually moved is traded between
    // rows_above and rows_below.
    int32_t row = std::clamp(v.horizon_row + rows, 0, v.height - 1);
    int32_t moved = row - v.horizon_row;
    v.horizon_row = row;
    v.rows_above += moved;
    v.rows_below -= moved;
}

}  // namespace

void apply_view_mode() {
    int32_t mode = view_mode & 3;
    // Mode 1 draws with mode 2's record while the camera moves.
    if (mode == 1 && view_moved != 0) mode = 2;
    effective_view_mode = mode;

    const ViewRecord& old = current_view;
    // A horizon held on the last row counts as the full height: in record 1, row 199 becomes 200,
    // and (200-100)/20 gives 5 steps down.
    int32_t horizon = old.horizon_row == old.height - 1 ? old.height : old.horizon_row;
    int32_t steps = old.horizon_step != 0 ? (horizon - old.default_horizon) / old.horizon_step : 0;

    current_view = VIEW_RECORDS[VIEW_RECORD_OF_MODE[mode]];
    // The steps are replayed with the new record's own step size, from its default horizon.
    for (int32_t i = 0; i < steps; ++i) horizon_step_down();
    for (int32_t i = 0; i > steps; --i) horizon_step_up();

    view_row_width = current_view.row_width;
    for (int32_t r = 0; r < ROW_OFFSET_COUNT; ++r) row_offsets[r] = r * view_row_width;

    view_frame_counter = 1;
    irq_record().ticks = 0;
}

void horizon_reset() {
    ViewRecord& v = current_view;
    v.horizon_row = v.default_horizon;
    v.rows_above = v.default_horizon;
    v.rows_below = v.default_horizon;
}

void horizon_step_up() { move_horizon(-current_view.horizon_step); }
void horizon_step_down() { move_horizon(current_view.horizon_step); }

void build_shade_table() {
    uint8_t* table = pc::lin(shade_table(), SHADE_TABLE_SIZE);
    for (int k = 0; k < SHADE_ROWS; ++k) {
        for (int c = 0; c < 256; ++c) {
            int hue = c & 0xF0, brightness = c & 0x0F;
            uint8_t entry = 0;
            // Row k lowers the brightness by k; colours dimmer than k become 0, and a colour whose
            // result would be 0 gets 1 instead, e.g. k=2 turns 0x02 into 1.
            if (brightness >= k) {
                entry = uint8_t(hue | (brightness - k));
                if (entry == 0 && c != 0) entry = 1;
            }
            table[k * 256 + c] = entry;
        }
    }
}
