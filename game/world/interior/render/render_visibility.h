// The first-person view's camera transform, visibility flood and drawing
// order, and the per-frame driver that draws the visible segments far to near.
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"

inline constexpr uint32_t FLOOD_QUEUE_SIZE = 4096;
inline constexpr int32_t WINDOW_NONE = -1;

// Per segment: low 16 bits the window's left end, high 16 bits its right end
// (point indices; point count and point count + 1 are the left and right
// screen edges); WINDOW_NONE when not visible.
extern int32_t segment_windows[MAX_LEVEL_SEGMENTS];
// The visible segments in index order, their count, and segment -> position
// (-1 when not visible).
extern uint16_t visible_segments[MAX_LEVEL_SEGMENTS];
extern uint32_t visible_count;
extern int32_t visible_position[MAX_LEVEL_SEGMENTS];
// Per visible position: the rank (higher = nearer), and the positions sorted
// far to near.
extern uint64_t segment_rank[MAX_LEVEL_SEGMENTS];
extern uint16_t draw_order[MAX_LEVEL_SEGMENTS];

inline uint16_t window_left(int32_t w) { return static_cast<uint16_t>(w & 0xFFFF); }
inline uint16_t window_right(int32_t w) { return static_cast<uint16_t>(static_cast<uint32_t>(w) >> 16); }
inline int32_t make_window(uint32_t left, uint32_t right) { return static_cast<int32_t>((right << 16) | left); }

// A window end in camera space: a point's view coordinates, or a point on the
// field's boundary ray for the two screen-edge indices.
struct ViewEnd {
    int32_t x;
    int32_t depth;
};
ViewEnd window_end(uint32_t index);

void begin_render();
void rotate_world_to_view();
void find_visible_segments();
void mark_segments_around_point(uint32_t point);
void clip_portal_edges(uint32_t segment, int32_t window, uint32_t first_edge, uint32_t end_edge);
void order_visible_segments();
void render_interior_view();
// Forgets the last frame's windows and order: the next frame floods again
// whether or not the camera moved (a new level, a restored game).
void invalidate_render_order();
