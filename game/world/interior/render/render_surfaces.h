// Walls, floors and ceilings of the visible segments, drawn into the back
// buffer through one texture mapper and the shade table.
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"

// Texture kinds of a polygon.
inline constexpr int32_t KIND_WALL = 0;
inline constexpr int32_t KIND_FLOOR = 4;
inline constexpr int32_t KIND_CEILING = 5;

// The current segment's column range (relative to the centre column,
// inclusive), light term and wall slide.
extern int32_t segment_column_left;
extern int32_t segment_column_right;
extern int32_t segment_light_term;
extern int32_t wall_slide;
// The texture block the mapper reads and the textures it holds (0: nothing
// textured is drawn).
extern uint32_t render_texture_block;
extern uint32_t render_texture_count;

// The sector light term (0 at light 191, darker rows positive).
int32_t light_term_of(uint32_t light);
// The wall slide of a sector of the given room type and heights.
int32_t wall_slide_of(uint32_t room_type, int32_t ceiling, int32_t floor);
// Address of the texture a texture byte names, or 0 when nothing is drawn.
uint32_t texture_address(uint8_t texture_byte);

void set_segment_column_range(int32_t window);
void draw_solid_walls(uint32_t segment);
void draw_portal_walls(uint32_t segment);
// pass 0: both surfaces of a two-storey segment; 1: the slab's own; 2: the
// linked sector's.
void draw_segment_floor(uint32_t segment, int pass);
void draw_segment_ceiling(uint32_t segment, int pass);

// A wall face from `top` to `bottom` (heights on the vertical axis) along the
// segment edge from corner point `first` to `second`.
struct WallTexture {
    uint8_t texture;
    int32_t offset;  // bits 0-6 column, 7-13 row; wider values wrap
    uint32_t scale;  // 0..3
    int32_t angle;   // direction from `first` to `second`
};
void draw_wall_span(int32_t top, int32_t bottom, uint32_t first, uint32_t second, WallTexture texture);

// The inner loops: one wall column and one flat row, as the mapper hands
// them over (tests compare the loops against plain per-pixel ones).
struct WallColumn {
    uint8_t* out;            // the first pixel, then every row width downward
    int32_t row_width;
    int64_t rows;            // at least 1
    const uint8_t* texels;   // the texture's column: the texel of row r at r x 128
    int64_t v;               // texture row, 16.16, at the first pixel
    int64_t step;            // per pixel
    const uint8_t* shade;    // the light row of the shade table
    int32_t shade_row;
    bool transparent;        // texels of value 0 are not written
};
struct FlatRow {
    uint8_t* out;            // the first pixel, then rightward
    int64_t count;           // at least 1
    const uint8_t* texture;  // 128 x 128
    int64_t u, v;            // texel coordinates, 32.32, at the first pixel
    int64_t step_u, step_v;  // per pixel
    const uint8_t* shade;
    int32_t shade_row;
};
// What the columns of one wall share; each column is made of it, its row
// range, its distance t along the wall and its depth z (both 16.16).
struct WallFace {
    uint8_t* pixels;  // at the centre column of the horizon row
    const uint8_t* texture;
    const uint8_t* shade;  // the shade table
    int32_t row_width;
    int32_t half_width;
    int32_t light;
    uint32_t scale;
    int32_t column_offset;
    int64_t row_offset;
    int64_t top;  // the wall's top height, 16.16
    bool transparent;
};
// Column `column` (from the centre column) from row `first` (from the horizon).
WallColumn wall_column(const WallFace& face, int32_t column, int32_t first, int32_t rows, int64_t t, int64_t z);
void draw_wall_column(const WallColumn& column);
void draw_flat_row(const FlatRow& row);
// The loops the mapper calls; tests put other loops here.
extern void (*wall_column_drawer)(const WallColumn&);
extern void (*flat_row_drawer)(const FlatRow&);
WallTexture setup_wall_texture(const LevelSide& side, bool along_a_to_b, bool upper);
