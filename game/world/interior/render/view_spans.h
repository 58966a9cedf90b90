// The spans of one interior frame. The view is drawn far to near, so a far
// segment's walls and flats fill whole columns and rows that nearer walls and
// flats then cover. While a frame is recorded, the mapper's wall columns and
// flat rows and the sprites are kept in drawing order; finishing the frame
// walks them near to far, trims from each span the pixels that a later opaque
// span writes again, and then draws them all in their order. The picture is
// the one the spans drawn whole give; only pixels nobody sees are left out.
#pragma once

#include <cstdint>

#include "world/interior/render/render_surfaces.h"

// Starts recording a frame of the current view.
void begin_view_spans();
// Marks where the next segment's spans begin.
void begin_view_segment();
// Trims and draws what was recorded, in drawing order, and stops recording.
void finish_view_spans();

// The face of the wall whose columns follow; a wall column at `column` (from
// the centre column) whose first pixel is on `first_row` (from the horizon
// row), as wall_column makes it; a flat row on `row` whose first pixel is at
// `first_column`; a sprite as draw_monster_sprite takes it. Outside a
// recorded frame each is drawn at once.
void put_wall_face(const WallFace& face);
void put_wall_column(int32_t column, int32_t first_row, int32_t rows, int64_t t, int64_t z);
void put_flat_row(int32_t row, int32_t first_column, const FlatRow& span);
void put_monster_sprite(uint32_t index, int32_t light_term, int32_t first_column, int32_t last_column);

// False draws every recorded span whole (tests compare the two pictures).
extern bool trim_covered_spans;
