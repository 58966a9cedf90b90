/*
 * Turns level points and monsters into camera space, floods visibility windows outward from the
 * camera's segment through portal edges, ranks the visible segments so each one draws after those
 * behind it, and drives the frame by drawing them in that order. A window is a pair of point
 * indices, or the two screen-edge indices, bounding the slice of view through which a segment can
 * be seen. Windows only widen as merges arrive, and a segment whose window grows is queued for the
 * next ring. The flood and the ordering read the view coordinates that begin_render writes.
 * render_interior_view reuses the last windows and order until the camera moves, the level's
 * counts change or invalidate_render_order is called.
 */
#include "world/interior/render/render_visibility.h"

#include <algorithm>
#include <cstring>

#include "platform/fixed_point_maths.h"
#include "world/interior/render/render_level.h"
#include "world/interior/render/render_surfaces.h"
#include "world/interior/level/level_loading.h"  // level_texture_block
#include "world/interior/level/segment_map.h"
#include "world/interior/render/sprite_draw_lists.h"
#include "world/interior/render/view_mode.h"
#include "world/interior/render/view_spans.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"

using namespace render_level;

// Indexed by segment; written by the flood and read by the column range setup and by the sprite
// column limits.
int32_t segment_windows[MAX_LEVEL_SEGMENTS];
uint16_t visible_segments[MAX_LEVEL_SEGMENTS];
uint32_t visible_count = 0;
int32_t visible_position[MAX_LEVEL_SEGMENTS];
uint64_t segment_rank[MAX_LEVEL_SEGMENTS];
uint16_t draw_order[MAX_LEVEL_SEGMENTS];

namespace {

// The level the stored windows and order belong to; anything else floods again.
uint32_t ordered_points = 0;
uint32_t ordered_segments = 0;
bool order_valid = false;

// The flood's rings: the queue of the ring being processed and of the next.
uint16_t ring_now[FLOOD_QUEUE_SIZE];
uint16_t ring_next[FLOOD_QUEUE_SIZE];
uint32_t ring_now_count = 0;
uint32_t ring_next_count = 0;
// A segment already in the next ring is not queued twice: it reads its
// window when it is processed, so one entry carries every merge. This keeps
// a ring within the segment count and the queue within its size.
uint32_t queued_mark[MAX_LEVEL_SEGMENTS];
// A mark equal to the current serial means the segment is already queued in the ring being filled;
// bumping the serial clears every mark at once, so queued_mark needs no per-ring reset.
uint32_t ring_serial = 0;

// Clamps to the int16 range: 40000 becomes 32767 and -40000 becomes -32768.
int16_t saturate16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

uint32_t camera_segment() {
    const GameState& g = game_state();
    return static_cast<uint32_t>(g.current_segment);
}

// Drops a segment already queued in this ring, and silently drops any segment once the next ring
// holds FLOOD_QUEUE_SIZE entries.
void queue_segment(uint32_t t) {
    if (queued_mark[t] == ring_serial) return;
    if (ring_next_count >= FLOOD_QUEUE_SIZE) return;
    queued_mark[t] = ring_serial;
    ring_next[ring_next_count++] = static_cast<uint16_t>(t);
}

// Cross products of window ends, in 64 bits: a screen-edge end against a
// saturated point can reach past 32 bits.
int64_t not_left_of(ViewEnd l, ViewEnd a) { return int64_t{l.depth} * a.x - int64_t{l.x} * a.depth; }
// Both give zero or more when the second end lies at or right of the first end's ray; e.g. b =
// left edge {-1,1}, r = right edge {1,1} gives 1*1 - (-1)*1 = 2.
int64_t not_right_of(ViewEnd b, ViewEnd r) { return int64_t{b.depth} * r.x - int64_t{b.x} * r.depth; }

// A door or sliding sector whose ceiling meets its floor; its segments get a window but pass
// nothing on through their portals.
bool door_closed(uint32_t sector_index) {
    const LevelSector& s = sector(sector_index);
    uint32_t type = s.room_type;
    return s.ceiling_height == s.floor_height && (type == ROOM_DOOR || (type >= ROOM_SLIDE_X1 && type <= ROOM_SLIDE_X2));
}

// Merges left..right into t's window by taking, on each side, whichever end lies farther out. t is
// queued only when its window is new or grew, so an unchanged merge ends that branch of the flood.
void merge_window(uint32_t t, uint32_t left, uint32_t right) {
    int32_t old = segment_windows[t];
    bool hold = door_closed(segment(t).sector);
    if (old == WINDOW_NONE) {
        segment_windows[t] = make_window(left, right);
        if (!hold) queue_segment(t);
        return;
    }
    uint32_t old_left = window_left(old), old_right = window_right(old);
    // The old left end stays when the new one is at or right of it; e.g. old {-1,1} against new
    // {0,5} gives 1*0 - (-1)*5 = 5 >= 0, so the old end stays.
    bool keep_left = !(not_left_of(window_end(old_left), window_end(left)) < 0);
    bool keep_right = !(not_right_of(window_end(right), window_end(old_right)) < 0);
    if (keep_left && keep_right) return;
    segment_windows[t] = make_window(keep_left ? old_left : left, keep_right ? old_right : right);
    if (!hold) queue_segment(t);
}

}  // namespace

// Index point_count is the left screen edge and any higher index is the right one; both are
// 45-degree rays, matching the |x| <= depth field test used by the flood.
ViewEnd window_end(uint32_t index) {
    uint32_t count = level_header.point_count;
    if (index < count) {
        const LevelPoint& p = points()[index];
        return {p.view_x, p.view_depth};
    }
    return index == count ? ViewEnd{-1, 1} : ViewEnd{1, 1};
}

// Fills the view coordinates that find_visible_segments and order_visible_segments read, so it
// runs before them.
void begin_render() {
    trig_angle = game_state().player_heading;
    sin_cos();
    rotate_world_to_view();
}

// Rotates each point and each live monster about the player: view_x runs across the view and
// view_depth along the heading, both taken from the products shifted down 30 bits. Monster values
// are truncated to 32 bits, not clamped.
void rotate_world_to_view() {
    const GameState& g = game_state();
    const int64_t s = trig_sine, c = trig_cosine;
    LevelPoint* p = points();
    for (uint32_t i = 0; i < level_header.point_count; ++i) {
        int64_t dx = int64_t{p[i].x} - g.player_x, dy = int64_t{p[i].y} - g.player_y;
        // A level wider than 16 bits from the camera saturates rather than
        // wrapping to the other side of the view.
        p[i].view_x = saturate16((dx * c - dy * s) >> 30);
        p[i].view_depth = saturate16((dx * s + dy * c) >> 30);
    }
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        Monster& m = *pc::at<Monster>(level_monster(i));
        // A freed monster record keeps its old view values.
        if (m.x == MONSTER_FREE) continue;
        int64_t dx = int64_t{m.x} - g.player_x, dy = int64_t{m.y} - g.player_y;
        m.view_x = static_cast<int32_t>((dx * c - dy * s) >> 30);
        m.view_depth = static_cast<int32_t>((dx * s + dy * c) >> 30);
    }
}

// Used when the camera sits exactly on a corner of its segment. The portal clipping skips every
// edge touching that corner, so this walks the fan of segments around the point instead, giving
// each one a window bounded by its two corners beside the point.
void mark_segments_around_point(uint32_t point) {
    const uint32_t start = camera_segment();
    const uint32_t left_edge = level_header.point_count, right_edge = left_edge + 1;
    const LevelPoint* p = points();
    uint32_t s = start;
    // Each step crosses into a new neighbour around the point; a walk longer
    // than the level's segments has gone round a malformed fan.
    for (uint32_t steps = 0; steps < level_header.segment_count; ++steps) {
        Segment seg = segment(s);
        uint32_t k = seg.edges;
        for (uint32_t i = 0; i < seg.edges; ++i)
            if (seg.corner[i] == point) k = i;
        // The walk stops at a segment that does not contain the point.
        if (k == seg.edges) return;
        // The window runs from the following corner to the preceding one, and each is replaced by
        // its screen edge when it lies outside the field.
        uint32_t next = seg.corner[k + 1];
        uint32_t before = seg.corner[k == 0 ? seg.edges - 1 : k - 1];
        auto in_field = [&](uint32_t c) {
            return p[c].view_depth >= 0 && std::abs(int32_t{p[c].view_x}) <= p[c].view_depth;
        };
        bool next_behind = p[next].view_depth < 0, before_behind = p[before].view_depth < 0;
        // A segment whose two corners beside the point are both behind the camera gets no window,
        // but the walk still crosses it.
        if (!(next_behind && before_behind)) {
            uint32_t l = in_field(next) ? next : left_edge;
            uint32_t r = in_field(before) ? before : right_edge;
            // This overwrites any window the segment already had; it is not a merge.
            segment_windows[s] = make_window(l, r);
            queue_segment(s);
        }
        // Crosses the edge from the point to the following corner, so the walk turns one way round
        // the point and stops at a wall or back at the start.
        uint16_t across = seg.neighbour[k];
        if (!has_neighbour(across)) return;
        s = across;
        if (s == start) return;
    }
}

// Projects portal edges first_edge..end_edge-1 of s, clips them to s's window and merges each
// non-empty result into the segment beyond. In the camera's own segment, edges that reach behind
// the camera become screen edges. In any other segment an edge is kept only when A lies strictly
// left of B, e.g. A {-1,1}, B {1,1} gives -1*1 - 1*1 = -2 < 0.
void clip_portal_edges(uint32_t s, int32_t window, uint32_t first_edge, uint32_t end_edge) {
    Segment seg = segment(s);
    const LevelPoint* p = points();
    const uint32_t left_edge = level_header.point_count, right_edge = left_edge + 1;
    const bool own = s == camera_segment();
    const uint32_t L = window_left(window), R = window_right(window);
    for (uint32_t e = first_edge; e < end_edge; ++e) {
        uint16_t t = seg.neighbour[e];
        if (!has_neighbour(t)) continue;
        uint32_t ia = seg.corner[e], ib = seg.corner[e + 1];
        const LevelPoint &A = p[ia], &B = p[ib];
        // An edge through the camera point has no direction to project; mark_segments_around_point
        // handles those neighbours.
        if ((A.view_x == 0 && A.view_depth == 0) || (B.view_x == 0 && B.view_depth == 0)) continue;
        if (A.view_depth < 0 && B.view_depth < 0) continue;

        uint32_t a_end = ia, b_end = ib;
        if (own) {
            // An edge lying on the camera's sideways line with A on the left opens the whole
            // screen.
            if (A.view_depth == 0 && B.view_depth == 0) {
                if (A.view_x < 0 || (A.view_x == 0 && B.view_x >= 0)) {
                    a_end = left_edge;
                    b_end = right_edge;
                } else {
                    continue;
                }
            } else if (A.view_depth >= 0 && B.view_depth < 0) {
                if (std::abs(int32_t{A.view_x}) <= A.view_depth) {
                    b_end = right_edge;
                } else if (A.view_x < 0) {
                    a_end = left_edge;
                    b_end = right_edge;
                } else {
                    continue;
                }
            } else if (A.view_depth < 0 && B.view_depth >= 0) {
                if (B.view_x < 0) {
                    if (std::abs(int32_t{B.view_x}) <= B.view_depth)
                        a_end = left_edge;
                    else
                        continue;
                }
            }
        } else if (int64_t{A.view_x} * B.view_depth - int64_t{A.view_depth} * B.view_x >= 0) {
            continue;
        }

        // Intersects the edge with the window: each end takes whichever of the edge's end and the
        // window's end lies nearer the middle.
        uint32_t left = not_left_of(window_end(L), window_end(a_end)) >= 0 ? a_end : L;
        uint32_t right = not_right_of(window_end(b_end), window_end(R)) >= 0 ? b_end : R;
        ViewEnd l = window_end(left), r = window_end(right);
        // Zero or more means the left end is not strictly left of the right one, so nothing is
        // seen through the edge; e.g. left {1,1}, right {-1,1} gives 1*1 - (-1)*1 = 2.
        int64_t empty = int64_t{r.depth} * l.x - int64_t{r.x} * l.depth;
        if (empty >= 0) {
            // Only in the camera's own segment does a zero result (both ends on one ray) survive.
            // It is widened: the left end becomes the left screen edge when it has depth 0,
            // otherwise the right end becomes the right screen edge.
            if (!(own && empty == 0)) continue;
            if (l.depth == 0)
                left = left_edge;
            else
                right = right_edge;
        }
        merge_window(t, left, right);
    }
}

// Every segment gets the full screen when the camera's segment index is out of range or its sector
// is 0. Otherwise the camera's segment starts with the full screen and windows spread ring by ring
// through the portals.
void find_visible_segments() {
    const GameState& g = game_state();
    const uint32_t count = level_header.segment_count;
    const uint32_t left_edge = level_header.point_count, right_edge = left_edge + 1;
    int32_t full = make_window(left_edge, right_edge);
    bool everything = g.current_segment < 0 || static_cast<uint32_t>(g.current_segment) >= count ||
                      segment(static_cast<uint32_t>(g.current_segment)).sector == 0;
    if (everything) {
        for (uint32_t i = 0; i < count; ++i) segment_windows[i] = full;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) segment_windows[i] = WINDOW_NONE;
    const uint32_t own = camera_segment();

    ++ring_serial;
    ring_next_count = 0;
    segment_windows[own] = full;
    queue_segment(own);

    Segment seg = segment(own);
    const LevelPoint* p = points();
    // A corner exactly at the camera would be skipped by the edge clipping, so its fan is marked
    // directly; only the first such corner is used.
    for (uint32_t i = 0; i < seg.edges; ++i)
        if (p[seg.corner[i]].view_x == 0 && p[seg.corner[i]].view_depth == 0) {
            mark_segments_around_point(seg.corner[i]);
            break;
        }

    // Windows only grow, one end at a time toward the screen edges, so the
    // rings end; the bound stops a malformed level that would keep trading
    // ends between segments.
    const uint32_t max_rings = 2 * (level_header.point_count + 2) + count;
    for (uint32_t ring = 0; ring_next_count != 0 && ring < max_rings; ++ring) {
        // The ring is copied out so that merges made while processing it queue into ring_next.
        std::memcpy(ring_now, ring_next, ring_next_count * sizeof ring_now[0]);
        ring_now_count = ring_next_count;
        ring_next_count = 0;
        ++ring_serial;
        // On wrap the marks are cleared and serial 0 is skipped, so a stale mark cannot match.
        if (ring_serial == 0) {
            std::memset(queued_mark, 0, sizeof queued_mark);
            ring_serial = 1;
        }
        for (uint32_t q = 0; q < ring_now_count; ++q) {
            uint32_t s = ring_now[q];
            // The window is read at dequeue time, so it includes every merge made since the
            // segment was queued.
            int32_t w = segment_windows[s];
            Segment sg = segment(s);
            uint32_t nearest = 0;
            // Edges are taken starting at the corner with the smallest depth and wrapping round,
            // all clipped against the same window.
            for (uint32_t i = 1; i < sg.edges; ++i)
                if (p[sg.corner[i]].view_depth < p[sg.corner[nearest]].view_depth) nearest = i;
            clip_portal_edges(s, w, nearest, sg.edges);
            clip_portal_edges(s, w, 0, nearest);
        }
    }
}

// Lists the visible segments, links each visible pair sharing a portal by which one is farther,
// ranks them and sorts their positions far to near into draw_order.
void order_visible_segments() {
    const GameState& g = game_state();
    const uint32_t count = level_header.segment_count;
    visible_count = 0;
    for (uint32_t i = 0; i < count; ++i) {
        visible_position[i] = -1;
        if (segment_windows[i] != WINDOW_NONE) {
            visible_position[i] = static_cast<int32_t>(visible_count);
            visible_segments[visible_count++] = static_cast<uint16_t>(i);
        }
    }
    const uint32_t n = visible_count;

    // Farther-than edges, from the farther node to the nearer one.
    struct Edge {
        uint16_t from, to;
    };
    static Edge edges[MAX_LEVEL_SEGMENTS * 7];
    uint32_t edge_count = 0;
    const LevelPoint* p = points();
    for (uint32_t pos = 0; pos < n; ++pos) {
        uint32_t s = visible_segments[pos];
        Segment seg = segment(s);
        for (uint32_t e = 0; e < seg.edges; ++e) {
            uint16_t t = seg.neighbour[e];
            // t < s takes each shared portal once, from its higher-numbered side.
            if (!has_neighbour(t) || t >= s || visible_position[t] < 0) continue;
            const LevelPoint &A = p[seg.corner[e]], &B = p[seg.corner[e + 1]];
            if (A.view_depth < 0 && B.view_depth < 0) continue;
            // The sign of this world-space cross product gives the player's side of the shared
            // edge. A negative value makes t farther than s, a positive one makes s farther than
            // t, and a player on the line adds no edge.
            int64_t c = (int64_t{B.x} - A.x) * (int64_t{g.player_y} - A.y) -
                        (int64_t{B.y} - A.y) * (int64_t{g.player_x} - A.x);
            auto tp = static_cast<uint16_t>(visible_position[t]);
            if (c < 0)
                edges[edge_count++] = {tp, static_cast<uint16_t>(pos)};
            else if (c > 0)
                edges[edge_count++] = {static_cast<uint16_t>(pos), tp};
        }
    }

    // Ranks: the number of distinct paths that reach each node. They are
    // taken in topological order, which gives the repeated passes' result in
    // one sweep; a cycle (which those passes would never leave) or a count
    // past 2^62 falls back to the longest path to each node, which keeps
    // every nearer-than relation outside the cycle.
    static uint32_t in_degree[MAX_LEVEL_SEGMENTS], first_out[MAX_LEVEL_SEGMENTS + 1], topo[MAX_LEVEL_SEGMENTS];
    static uint16_t out[MAX_LEVEL_SEGMENTS * 7];
    static uint64_t depth[MAX_LEVEL_SEGMENTS];
    // Builds compact adjacency lists: first_out becomes prefix sums of the out-degrees, so node
    // u's targets are out[first_out[u]] up to out[first_out[u + 1]].
    std::fill(in_degree, in_degree + n, 0u);
    std::fill(first_out, first_out + n + 1, 0u);
    for (uint32_t i = 0; i < edge_count; ++i) {
        ++in_degree[edges[i].to];
        ++first_out[edges[i].from + 1];
    }
    for (uint32_t i = 0; i < n; ++i) first_out[i + 1] += first_out[i];
    {
        static uint32_t fill[MAX_LEVEL_SEGMENTS];
        std::copy(first_out, first_out + n, fill);
        for (uint32_t i = 0; i < edge_count; ++i) out[fill[edges[i].from]++] = edges[i].to;
    }
    static bool done[MAX_LEVEL_SEGMENTS];
    std::fill(done, done + n, false);
    std::fill(depth, depth + n, uint64_t{0});
    // Kahn's order: a node enters topo when its last incoming edge has been used, and depth[v]
    // keeps the longest path length reaching v.
    uint32_t head = 0, tail = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (in_degree[i] == 0) topo[tail++] = i, done[i] = true;
    bool cyclic = false;
    while (head < tail || tail < n) {
        if (head == tail) {
            // A cycle: release its lowest node as if nothing led to it.
            cyclic = true;
            uint32_t i = 0;
            while (done[i]) ++i;
            topo[tail++] = i;
            done[i] = true;
        }
        uint32_t u = topo[head++];
        for (uint32_t k = first_out[u]; k < first_out[u + 1]; ++k) {
            uint32_t v = out[k];
            // Edges into a node already released by a cycle break are ignored, so that node is not
            // queued twice.
            if (done[v]) continue;
            depth[v] = std::max(depth[v], depth[u] + 1);
            if (--in_degree[v] == 0) topo[tail++] = v, done[v] = true;
        }
    }
    bool exact = !cyclic;
    if (exact) {
        constexpr uint64_t limit = uint64_t{1} << 62;
        std::fill(segment_rank, segment_rank + n, uint64_t{0});
        // For each edge, rank[v] gains rank[u] + 1: every path ending at u extended by the edge,
        // plus the edge itself. E.g. a->b, b->c, a->c gives a 0, b 1 and c (0+1) + (1+1) = 3.
        for (uint32_t i = 0; i < n && exact; ++i) {
            uint32_t u = topo[i];
            for (uint32_t k = first_out[u]; k < first_out[u + 1]; ++k) {
                uint32_t v = out[k];
                segment_rank[v] += segment_rank[u] + 1;
                if (segment_rank[v] > limit) exact = false;
            }
        }
    }
    if (!exact) std::copy(depth, depth + n, segment_rank);

    // Cocktail sort by rank, a pass at a time over a range that shrinks by one.
    for (uint32_t i = 0; i < n; ++i) draw_order[i] = static_cast<uint16_t>(i);
    uint32_t lo = 0, hi = n;  // the unsorted range [lo, hi)
    bool forward = true;
    while (hi > lo + 1) {
        bool swapped = false;
        if (forward) {
            for (uint32_t i = lo; i + 1 < hi; ++i)
                if (!(segment_rank[draw_order[i]] < segment_rank[draw_order[i + 1]])) {
                    std::swap(draw_order[i], draw_order[i + 1]);
                    swapped = true;
                }
            --hi;
        } else {
            for (uint32_t i = hi - 1; i > lo; --i)
                if (!(segment_rank[draw_order[i - 1]] < segment_rank[draw_order[i]])) {
                    std::swap(draw_order[i - 1], draw_order[i]);
                    swapped = true;
                }
            ++lo;
        }
        if (!swapped) break;
        forward = !forward;
    }
}

void invalidate_render_order() { order_valid = false; }

namespace {

// Draws a segment that has no chained monsters: its floors and ceilings in an order set by the
// camera's height against the slab, then its portal walls last.
void draw_storey_case(uint32_t s, const Segment& seg) {
    const GameState& g = game_state();
    if (!two_storey(seg)) {
        draw_segment_floor(s, 0);
        draw_segment_ceiling(s, 0);
        draw_portal_walls(s);
        return;
    }
    const LevelSector& slab = sector(seg.sector);
    // With the camera level with the slab, pass 0 draws both surfaces. Otherwise the linked
    // sector's ceiling (pass 2) comes first and the slab's own surfaces follow in an order that
    // depends on the camera's side.
    if (g.player_height == slab.floor_height) {
        draw_segment_floor(s, 0);
        draw_segment_ceiling(s, 0);
    } else if (g.player_height < slab.floor_height) {
        draw_segment_ceiling(s, 2);
        draw_segment_ceiling(s, 1);
        draw_segment_floor(s, 1);
    } else {
        draw_segment_ceiling(s, 2);
        draw_segment_floor(s, 0);
        draw_segment_ceiling(s, 1);
    }
    draw_portal_walls(s);
}

}  // namespace

// Runs once per frame. The flood and ordering rerun only when the camera moved, the cached level
// counts differ or the order was invalidated. Every visible segment is then drawn in draw_order,
// farthest first, with its light term, wall slide and column range set before any of its surfaces.
void render_interior_view() {
    // In view mode 1 the effective mode follows movement: 2 while the view moves and 1 when it is
    // still.
    if (view_mode == 1) {
        int32_t wanted = view_moved != 0 ? 2 : 1;
        if (effective_view_mode != wanted) apply_view_mode();
    }
    bool same_level = order_valid && ordered_points == level_header.point_count &&
                      ordered_segments == level_header.segment_count;
    if (view_moved != 0 || !same_level) {
        find_visible_segments();
        order_visible_segments();
        order_valid = true;
        ordered_points = level_header.point_count;
        ordered_segments = level_header.segment_count;
    }
    // Fetched every frame, even when the order is reused.
    render_texture_block = level_texture_block(&render_texture_count);
    reset_monster_draw_lists();
    begin_view_spans();
    for (uint32_t i = 0; i < visible_count; ++i) {
        uint32_t s = visible_segments[draw_order[i]];
        begin_view_segment();
        Segment seg = segment(s);
        const LevelSector& own = sector(seg.sector);
        segment_light_term = light_term_of(own.light);
        wall_slide = wall_slide_of(own.room_type, own.ceiling_height, own.floor_height);
        set_segment_column_range(segment_windows[s]);
        if (seg.flags & 0x40) draw_solid_walls(s);
        // Queued sprites from farther segments that this segment might paint over are drawn before
        // it.
        draw_pending_monsters_partial(s);
        // A segment with chained monsters takes the path that queues or draws them between its
        // surfaces.
        if (segment_chain_first(s) == LINK_NONE)
            draw_storey_case(s, seg);
        else
            draw_segment_with_monsters(s);
    }
    // Sprites still queued after the nearest segment are drawn last.
    draw_pending_monsters();
    finish_view_spans();
}
