/*
 * Queues monster sprites met while segments are drawn far to near, and draws each queued sprite
 * just before a later segment could paint over it, so sprites land between the right surfaces.
 * Nodes come from a fixed pool that is reset each frame and kept on a free list and on one doubly
 * linked pending list in queuing order. When the pool runs dry, the head of the pending list is
 * dropped and counted. Each node carries the light term, room opening and screen columns of its
 * segment, narrowed to the sprite's projected width. A segment split into two storeys instead
 * draws its monsters at once, interleaved with its floor and ceiling passes according to the
 * camera's side of the slab.
 */
#include "world/interior/render/sprite_draw_lists.h"

#include <algorithm>

#include "pc/machine.h"
#include "world/campaign/game_state.h"
#include "world/interior/render/monster_sprites.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/render/render_level.h"
#include "world/interior/render/render_surfaces.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/render/view_mode.h"
#include "world/interior/render/view_spans.h"

using namespace render_level;

// Pool of sprite nodes; indices link them both in the pending list and in the free list.
MonsterDrawNode draw_nodes[DRAW_NODE_COUNT];
int32_t pending_first = NODE_NONE;
int32_t pending_last = NODE_NONE;
// Columns, relative to the centre column, that sprites queued or drawn now are clipped to; set for
// each segment.
int32_t sprite_clip_left = 0;
int32_t sprite_clip_right = 0;
// Counts sprites dropped because the pool was full; the reset leaves it unchanged.
uint32_t sprites_skipped = 0;

namespace {

// Together these form a bump allocator with a free list; resetting both returns every node without
// touching the pool.
int32_t free_nodes = NODE_NONE;  // linked through next
int32_t nodes_handed_out = 0;

// The open room of a segment's sector: a slab gives its linked sector's.
struct Opening {
    int32_t floor;
    int32_t ceiling;
};
// A two-storey segment reports its linked sector's floor and ceiling, not the slab's.
Opening opening_of(const Segment& seg) {
    uint32_t s = two_storey(seg) ? linked_of(seg.sector) : seg.sector;
    const LevelSector& r = sector(s);
    return {r.floor_height, r.ceiling_height};
}

// Splices a node out of the pending list, moving the head or tail as needed; the node's own links
// are left unchanged.
void unlink_pending(int32_t n) {
    MonsterDrawNode& node = draw_nodes[n];
    if (node.previous != NODE_NONE)
        draw_nodes[node.previous].next = node.next;
    else
        pending_first = node.next;
    if (node.next != NODE_NONE)
        draw_nodes[node.next].previous = node.previous;
    else
        pending_last = node.previous;
}

void draw_node(int32_t n) {
    const MonsterDrawNode& node = draw_nodes[n];
    auto index = static_cast<uint32_t>(node.monster);
    // A record freed since it was queued has nothing left to draw.
    if (index < level_header.monster_count && monster_record(index).x != MONSTER_FREE)
        put_monster_sprite(index, node.light_term, node.left, node.right);
}

// Collects the monster indices chained to a segment into list, which must hold MONSTER_LINK_COUNT
// entries. Links naming an index past the level's monsters are skipped, and the step cap stops a
// looping chain.
uint32_t chain_monsters(uint32_t segment, uint32_t* list) {
    const GameState& g = game_state();
    uint32_t count = 0;
    int32_t cell = segment_chain_first(segment);
    for (int32_t steps = 0; cell != LINK_NONE && steps < MONSTER_LINK_COUNT; ++steps) {
        uint32_t index = g.monster_links[cell].monster;
        if (index < level_header.monster_count) list[count++] = index;
        cell = monster_link_at(g.monster_links[cell].next);
    }
    return count;
}

// Draws at once with the current segment's light term and clip columns, without queuing.
void draw_list(const uint32_t* list, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        put_monster_sprite(list[i], segment_light_term, sprite_clip_left, sprite_clip_right);
}

// A window end tested against the corner Q next to it in the outline: 1 when
// it passes, 0 when it fails, -1 when it ends the widening of both sides.
int widen_test(const LevelPoint& end, const LevelPoint& q, bool left_side) {
    const GameState& g = game_state();
    // Q in front: the left end passes when Q lies at or right of the end's ray, and the right end
    // passes when Q lies at or left of it.
    if (q.view_depth >= 0) {
        int64_t v = int64_t{q.view_x} * end.view_depth - int64_t{end.view_x} * q.view_depth;
        return left_side ? v >= 0 : v <= 0;
    }
    // Q behind and on the same side as the end: the left end passes only when x >= 0, the right
    // end only when x < 0.
    if ((q.view_x < 0) == (end.view_x < 0)) return left_side ? end.view_x >= 0 : end.view_x < 0;
    // Q behind on the opposite side: this world-space cross product gives the player's side of the
    // line through end and Q. One side returns 2, which passes outright, and the other returns -1.
    int64_t plan = (int64_t{q.y} - end.y) * (int64_t{g.player_x} - end.x) - (int64_t{q.x} - end.x) * (int64_t{g.player_y} - end.y);
    if (left_side) return plan >= 0 ? 2 : -1;
    return plan < 0 ? 2 : -1;
}

}  // namespace

// Called before each frame's segments are drawn; it empties the pending list and makes every pool
// node available again.
void reset_monster_draw_lists() {
    free_nodes = NODE_NONE;
    nodes_handed_out = 0;
    pending_first = pending_last = NODE_NONE;
}

// Reuses a freed node first, then hands out unused nodes in order, and returns NODE_NONE once all
// DRAW_NODE_COUNT are taken.
int32_t alloc_monster_draw_node() {
    if (free_nodes != NODE_NONE) {
        int32_t n = free_nodes;
        free_nodes = draw_nodes[n].next;
        return n;
    }
    return nodes_handed_out < DRAW_NODE_COUNT ? nodes_handed_out++ : NODE_NONE;
}

void free_monster_draw_node(int32_t node) {
    draw_nodes[node].next = free_nodes;
    free_nodes = node;
}

// Fills list from the segment's chain and sorts it by descending view_depth, farthest first, with
// n - 1 full bubble passes; equal depths are swapped too.
uint32_t sort_monsters_by_depth(uint32_t segment, uint32_t* list) {
    uint32_t n = chain_monsters(segment, list);
    auto depth = [](uint32_t index) { return monster_record(index).view_depth; };
    for (uint32_t pass = 1; pass < n; ++pass)
        for (uint32_t i = 0; i + 1 < n; ++i)
            if (!(depth(list[i]) > depth(list[i + 1]))) std::swap(list[i], list[i + 1]);
    return n;
}

// Appends one node per monster at the pending tail, each starting with the segment's light term,
// opening and clip columns.
void queue_segment_monsters(const uint32_t* list, uint32_t count, uint32_t segment) {
    const Opening room = opening_of(render_level::segment(segment));
    const int64_t f = current_view.half_width;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t n = alloc_monster_draw_node();
        if (n == NODE_NONE && pending_first != NODE_NONE) {
            // Every node is taken: the farthest queued sprite is left out.
            int32_t farthest = pending_first;
            unlink_pending(farthest);
            free_monster_draw_node(farthest);
            ++sprites_skipped;
            n = alloc_monster_draw_node();
        }
        if (n == NODE_NONE) continue;
        const Monster& m = monster_record(list[i]);
        MonsterDrawNode& node = draw_nodes[n];
        node = {static_cast<int32_t>(list[i]), segment_light_term, room.floor, room.ceiling, m.view_depth,
                sprite_clip_left, sprite_clip_right, static_cast<int32_t>(segment), pending_last, NODE_NONE};
        LifSprite sprite;
        const int64_t d = m.view_depth;
        // A sprite nearer than SPRITE_NEAREST_DEPTH, or one with no sprite image, keeps the full
        // clip range.
        if (d >= SPRITE_NEAREST_DEPTH && monster_sprite(m, &sprite)) {
            // Projected width in columns, from the half-width over depth, shifted down 14 bits;
            // the centre is c = view_x * half_width / depth. E.g. c 10 and e 7 give left (20 - 7)
            // / 2 = 6 and right 13, and both are then clamped to the clip columns.
            int64_t e = static_cast<int64_t>((uint64_t{sprite.width} * f * static_cast<uint32_t>(m.scale) / d) >> 14);
            if (e != 0) {
                int64_t c = int64_t{m.view_x} * f / d;
                int64_t left = (2 * c - e) / 2, right = left + e;
                node.left = static_cast<int32_t>(std::clamp<int64_t>(left, sprite_clip_left, sprite_clip_right));
                node.right = static_cast<int32_t>(std::clamp<int64_t>(right, sprite_clip_left, sprite_clip_right));
            }
        }
        if (pending_last != NODE_NONE)
            draw_nodes[pending_last].next = n;
        else
            pending_first = n;
        pending_last = n;
    }
}

// Before segment is drawn, draws each queued sprite it could cover. A sprite stays queued when the
// segment's opening encloses both the sprite's room and the camera, when the node's rank equals
// this segment, when their columns do not overlap, or when its monster was freed.
void draw_pending_monsters_partial(uint32_t segment) {
    const GameState& g = game_state();
    const Opening here = opening_of(render_level::segment(segment));
    const int32_t camera = g.player_height;
    for (int32_t n = pending_first; n != NODE_NONE;) {
        const MonsterDrawNode& node = draw_nodes[n];
        // next is read first because the loop body may unlink and free the node.
        int32_t next = node.next;
        bool covers_nothing = here.floor >= node.floor && here.floor >= camera && here.ceiling <= camera &&
                              here.ceiling <= node.ceiling;
        bool apart = node.right < segment_column_left || node.left > segment_column_right;
        auto index = static_cast<uint32_t>(node.monster);
        bool gone = index >= level_header.monster_count || monster_record(index).x == MONSTER_FREE;
        if (!(covers_nothing || node.rank == static_cast<int32_t>(segment) || apart || gone)) {
            unlink_pending(n);
            draw_node(n);
            free_monster_draw_node(n);
        }
        n = next;
    }
}

// Drains the pending list in queuing order.
void draw_pending_monsters() {
    while (pending_first != NODE_NONE) {
        int32_t n = pending_first;
        unlink_pending(n);
        draw_node(n);
        free_monster_draw_node(n);
    }
}

// For a segment other than the camera's, widens the sprite clip to the screen edge on each side
// whose window end is a corner passing widen_test against its outline neighbours. Passing needs
// both tests to return 1, or one to return 2. A -1 from any test leaves both sides unchanged.
void set_portal_column_limits(uint32_t s) {
    const GameState& g = game_state();
    if (static_cast<int32_t>(s) == g.current_segment) return;
    const int32_t window = segment_windows[s];
    if (window == WINDOW_NONE) return;
    const Segment seg = segment(s);
    const LevelPoint* p = points();
    bool widen_left = false, widen_right = false;
    for (int side = 0; side < 2; ++side) {
        const bool left_side = side == 0;
        uint32_t end = left_side ? window_left(window) : window_right(window);
        if (end >= level_header.point_count) continue;  // a screen edge
        uint32_t k = seg.edges;
        for (uint32_t i = 0; i < seg.edges; ++i)
            if (seg.corner[i] == end) k = i;
        if (k == seg.edges) continue;
        const uint16_t neighbours[2] = {seg.corner[k == 0 ? seg.edges - 1 : k - 1], seg.corner[k + 1]};
        bool pass = true;
        for (uint16_t q : neighbours) {
            int result = widen_test(p[end], p[q], left_side);
            if (result == -1) return;  // ends the widening of both sides
            // A 2 passes this side even when the other neighbour failed.
            if (result == 2) {
                pass = true;
                break;
            }
            pass = pass && result == 1;
        }
        (left_side ? widen_left : widen_right) = pass;
    }
    if (widen_left) sprite_clip_left = -current_view.half_width;
    if (widen_right) sprite_clip_right = current_view.half_width;
}

void draw_segment_with_monsters(uint32_t s) {
    const GameState& g = game_state();
    const Segment seg = segment(s);
    const int32_t camera = g.player_height;
    static uint32_t list[MONSTER_LINK_COUNT];
    sprite_clip_left = segment_column_left;
    sprite_clip_right = segment_column_right;
    const LevelSector& slab = sector(seg.sector);
    // One storey, or the camera level with the slab: the monsters are queued so nearer segments
    // can still cover them, and they are drawn at once only when the camera is outside the
    // opening's height range.
    if (!two_storey(seg) || camera == slab.floor_height) {
        set_portal_column_limits(s);
        draw_segment_floor(s, 0);
        draw_segment_ceiling(s, 0);
        uint32_t n = sort_monsters_by_depth(s, list);
        queue_segment_monsters(list, n, s);
        const Opening room = opening_of(seg);
        if (camera < room.ceiling || camera >= room.floor) draw_pending_monsters();
        draw_portal_walls(s);
        return;
    }
    // The split path draws its own sprites directly, so anything queued earlier is drawn first and
    // stays behind them.
    draw_pending_monsters();
    // Split by the slab top: below it the lower storey, else the upper.
    uint32_t n = sort_monsters_by_depth(s, list);
    static uint32_t lower[MONSTER_LINK_COUNT], upper[MONSTER_LINK_COUNT];
    uint32_t lower_count = 0, upper_count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // A monster whose height value is greater than the slab's floor value goes to the lower
        // list.
        if (monster_record(list[i]).height > slab.floor_height)
            lower[lower_count++] = list[i];
        else
            upper[upper_count++] = list[i];
    }
    if (camera < slab.floor_height) {
        draw_segment_ceiling(s, 2);
        draw_segment_ceiling(s, 1);
        draw_list(lower, lower_count);
        draw_segment_floor(s, 1);
        draw_list(upper, upper_count);
    } else {
        draw_segment_ceiling(s, 2);
        draw_segment_floor(s, 0);
        draw_list(upper, upper_count);
        draw_segment_ceiling(s, 1);
        draw_list(lower, lower_count);
    }
    draw_portal_walls(s);
}
