// The renderer's sprite draw lists: when each monster of a visible segment is
// drawn among the far-to-near geometry, and within which columns, since the
// view has no depth buffer.
#pragma once

#include <cstdint>

inline constexpr int32_t DRAW_NODE_COUNT = 102;
inline constexpr int32_t NODE_NONE = -1;

struct MonsterDrawNode {
    int32_t monster;
    int32_t light_term;
    int32_t floor;
    int32_t ceiling;
    int32_t depth;
    int32_t left;   // column limits, from the centre column
    int32_t right;
    int32_t rank;   // the segment it stands in
    int32_t previous;
    int32_t next;
};

extern MonsterDrawNode draw_nodes[DRAW_NODE_COUNT];
extern int32_t pending_first;  // the pending list, in queue order
extern int32_t pending_last;
// The columns the current segment's monsters may be drawn in.
extern int32_t sprite_clip_left;
extern int32_t sprite_clip_right;
// Sprites left out of a frame because every node was taken (a debug count).
extern uint32_t sprites_skipped;

void reset_monster_draw_lists();
int32_t alloc_monster_draw_node();
void free_monster_draw_node(int32_t node);

// The segment's monsters, farthest first; their count (at most 256).
uint32_t sort_monsters_by_depth(uint32_t segment, uint32_t* list);
void queue_segment_monsters(const uint32_t* list, uint32_t count, uint32_t segment);
void draw_pending_monsters_partial(uint32_t segment);
void draw_pending_monsters();
void set_portal_column_limits(uint32_t segment);
// The render driver's steps for a segment holding monsters.
void draw_segment_with_monsters(uint32_t segment);
