// The sizes of the interior view: the three view records, the view mode that
// chooses one, the row offsets of the back buffer and the shade table.
#pragma once

#include <cstddef>
#include <cstdint>

struct ViewRecord {
    int32_t left;
    int32_t width;
    int32_t top;
    int32_t height;
    int32_t horizon_step;
    int32_t horizon_limit;
    int32_t rows_above;
    int32_t rows_below;
    int32_t row_width;
    int32_t half_width;
    int32_t default_horizon;
    int32_t centre_column;
    int32_t horizon_row;
    int32_t clear_base;
};
static_assert(sizeof(ViewRecord) == 56);
static_assert(offsetof(ViewRecord, row_width) == 32 && offsetof(ViewRecord, clear_base) == 52);

inline constexpr int VIEW_RECORD_COUNT = 3;
extern const ViewRecord VIEW_RECORDS[VIEW_RECORD_COUNT];
// The record of each effective mode 0..3.
inline constexpr uint8_t VIEW_RECORD_OF_MODE[4] = {0, 0, 1, 2};

inline constexpr int ROW_OFFSET_COUNT = 480;
inline constexpr int SHADE_ROWS = 16;
inline constexpr uint32_t SHADE_TABLE_SIZE = SHADE_ROWS * 256;

extern int32_t view_mode;            // 0..3, chosen by the player
extern int32_t effective_view_mode;  // 2 on the frames of mode 1 in which the camera moves
extern ViewRecord current_view;
extern int32_t view_row_width;       // the current record's row width, for the text and 2D routines
extern int32_t row_offsets[ROW_OFFSET_COUNT];
// Linear address of the 16 x 256 shade table: on the first 256-byte boundary
// behind the back buffer, in the same DOS block.
uint32_t shade_table();

void apply_view_mode();
void horizon_reset();
void horizon_step_up();
void horizon_step_down();
void build_shade_table();
