// Monster sprites in the view: the light a record is drawn with, the
// projection of its sprite, the frame that faces the player, and the scaled,
// shaded drawing of that frame's rows clipped to a column range.
#pragma once

#include <cstdint>

#include "platform/lif_sprite.h"
#include "world/interior/level/level_map.h"

inline constexpr int32_t SPRITE_NEAREST_DEPTH = 5;  // nearer records are not drawn

// The sprite a record is drawn with: its kind's creature file, or its entry
// of the object sprite bank. False when that is not loaded, or for a key
// outside a planet base (keys are invisible there).
bool monster_sprite(const Monster& m, LifSprite* sprite);

// Draws record `index` with the light term of the segment it stands in,
// within the columns first..last (inclusive, from the view's centre column).
void draw_monster_sprite(uint32_t index, int32_t light_term, int32_t first_column, int32_t last_column);
void draw_monster_columns(Monster& m, int32_t shade_row, int32_t first_column, int32_t last_column);

// One LifRow scaled across screen columns: column x shows source column
// ((x - left) x step) >> 16. Only the codes the row holds are read; pixels
// past its last code stay as they are.
struct SpriteRow {
    const uint8_t* row;    // its length byte first
    uint8_t* out;          // the pixel of column 0
    int64_t left;          // the column of source column 0
    int64_t first, last;   // the columns drawn, left <= first
    int64_t step;          // source columns per screen column, 16.16, >= 0
    const uint8_t* shade;  // the light row, or null to draw the values themselves
};
void draw_sprite_row(const SpriteRow& row);
