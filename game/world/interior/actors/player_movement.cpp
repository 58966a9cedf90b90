/*
 * Moves the player through the level's segment map and settles his height; levels grow downward,
 * so a smaller value is higher. move_player splits a move into sub-steps. resolve_move turns each
 * sub-step into a whole-unit target, pushes it out of nearby creatures and follows it across
 * segment edges with cross_portals. It then clips it against walls in reach with
 * clip_against_walls, places the player and fires the events of the crossed sides. clearance_ok
 * decides whether a body fits a sector and resolves two-storey slabs. move_speed and move_angle
 * are shared state that hit_wall and push_against_monsters turn, halve or zero mid-move, and
 * placement_mode -1 skips the pushing and clipping.
 */
#include "world/interior/actors/player_movement.h"

#include <algorithm>
#include <cstdlib>

#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/interrupt_record.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_scripts.h"
#include "world/interior/render/render_level.h"
#include "world/interior/level/sector_animation.h"
#include "world/interior/level/segment_map.h"

using namespace render_level;

// The clearance rule.

bool clearance_ok(int32_t sector_index, int32_t feet_level, Storey* storey) {
    auto index = static_cast<uint32_t>(sector_index);
    LevelSector* record = &sector(index);
    Storey s{sector_index, record, record->floor_height, record->ceiling_height};
    if (record->ceiling_height > record->floor_height) {
        // A slab between two storeys: its top is the upper floor, its underside
        // the lower ceiling; the linked record holds the upper ceiling and the
        // lower floor. The feet choose by the middle of the slab.
        uint32_t linked = linked_of(index);
        LevelSector* other = &sector(linked);
        int32_t middle = (record->floor_height + record->ceiling_height) / 2;
        if (feet_level <= middle)
            s = {sector_index, record, record->floor_height, other->ceiling_height};
        else
            s = {static_cast<int32_t>(linked), other, other->floor_height, record->ceiling_height};
    }
    if (storey) *storey = s;
    // Feet may stand at most STEP_HEIGHT below the floor, a step up, and at least HEADROOM must
    // remain from the higher of floor and feet up to the ceiling. A floor below the feet always
    // passes the first test, so any step down is allowed. storey is filled whatever the result.
    return feet_level - s.floor <= STEP_HEIGHT && std::min(s.floor, feet_level) - s.ceiling >= HEADROOM;
}

bool monster_clearance_ok(const Monster& monster, Storey* storey) {
    auto segment_index = static_cast<uint32_t>(monster.segment);
    // A negative segment or one outside the level fails without touching storey.
    if (monster.segment < 0 || segment_index >= level_header.segment_count) return false;
    return clearance_ok(static_cast<int32_t>(segment(segment_index).sector), monster.height, storey);
}

// Only stores the flag; nothing is tested.
void set_monster_storey(Monster& monster, uint8_t upper) {
    monster.storey = upper;
}

// The move.

int32_t move_speed = 0;
// The move's direction, kept with its sine and cosine by set_move_angle.
int32_t move_angle = 0;
int32_t move_sine = 0;
int32_t move_cosine = 0;
// The fraction of a unit carried between sub-steps, in quarters; resolve_move keeps it in 0..3.
int32_t motion_remainder[2];
// The speed and angle move_player last started with, which player_controls decays when no key is
// held.
int32_t coast_speed = 0;
int32_t coast_angle = 0;
// -1 while use_probe runs, 1 while settle_player_placement runs, else 0.
int32_t placement_mode = 0;
// The feet's level for the current move: player_height plus eye_height.
int32_t feet_level = 0;
// The point around which clip_against_walls tests reach.
int32_t clip_x = 0;
int32_t clip_y = 0;

namespace {

constexpr int32_t MAX_CROSSINGS = 16;
constexpr int32_t CORNER_WALK_LIMIT = 16;

void set_move_angle(int32_t angle) {
    move_angle = angle & ANGLE_MASK;
    SinCos sc = sin_cos_of(move_angle);
    move_sine = sc.sine;
    move_cosine = sc.cosine;
}

bool airborne() {
    const GameState& g = game_state();
    return g.vertical_accel != 0 || g.vertical_speed != 0;
}

void land() {
    GameState& g = game_state();
    g.vertical_accel = 0;
    g.vertical_speed = 0;
}

// Falling speeds up by an ever larger step; -2 and -1 skip 0, so a rising
// jump turns into a fall.
void fall_step() {
    GameState& g = game_state();
    // Traced from the jump key's accel -7 and speed -1, the speed goes -6, -9, -10. Accel then
    // jumps from -1 to 1 and the speed goes -9, -6, -1, 6: a rise, then a fall. Accel never
    // reaches 0, the value at which the jump key allows a new jump.
    g.vertical_accel = g.vertical_accel == -2 || g.vertical_accel == -1 ? 1 : g.vertical_accel + 2;
    g.vertical_speed += g.vertical_accel;
}

int64_t cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }

// (B - A) x (P - A) for edge A to B: above 0 when P lies outside.
int64_t edge_side(const LevelPoint& a, const LevelPoint& b, int64_t x, int64_t y) {
    return cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y);
}

// Compares squared distances, so no square root is needed.
bool corner_in_reach(const LevelPoint& c) {
    int64_t dx = int64_t{c.x} - clip_x, dy = int64_t{c.y} - clip_y;
    return dx * dx + dy * dy < REACH_SQUARED;
}

// A wall stops the sub-step. With a side, the move turns along the wall,
// tilted away from it, at half the speed; without one it stops.
bool hit_wall(uint16_t side_word) {
    // Both branches return false, so callers can return its result. The standing level stays at
    // the feet because the clip did not complete.
    GameState& g = game_state();
    g.standing_level = feet_level - g.eye_height;
    if (side_word == EDGE_NO_SIDE) {
        move_speed = 0;
        return false;
    }
    int32_t w = side(side_word & SIDE_INDEX_MASK).angle;
    // A wall angle more than a quarter turn from the move is turned half a turn, so that it points
    // along the move. The tilt's sign then depends on which side of that line the move lies.
    if (((w - move_angle + QUARTER_TURN) & ANGLE_MASK) > HALF_TURN) w += HALF_TURN;
    set_move_angle(((move_angle - w) & ANGLE_MASK) >= HALF_TURN ? w + SLIDE_TILT : w - SLIDE_TILT);
    move_speed /= 2;
    return false;
}

// The segments the wall test has found around the point.
struct ClipLists {
    uint16_t visited[CLIP_LIST_SIZE];
    int32_t visited_floor[CLIP_LIST_SIZE];
    uint16_t work[CLIP_LIST_SIZE];
    int32_t work_level[CLIP_LIST_SIZE];
    int32_t visited_count = 0;
    int32_t work_count = 0;

    // An already visited segment is ignored, so each segment is examined once. When a list is
    // full, further segments are dropped. clip_against_walls walks the work list in order as a
    // queue, so the search spreads outward breadth first.
    void add(uint32_t segment, int32_t floor, int32_t level) {
        for (int32_t i = 0; i < visited_count; ++i)
            if (visited[i] == segment) return;
        if (visited_count == CLIP_LIST_SIZE || work_count == CLIP_LIST_SIZE) return;
        visited[visited_count] = static_cast<uint16_t>(segment);
        visited_floor[visited_count++] = floor;
        work[work_count] = static_cast<uint16_t>(segment);
        work_level[work_count++] = level;
    }
};

// Whether the neighbour across an edge lets the body through at `level`;
// a passable one joins the lists. A face drawn as a wall over the edge lets
// the body's reach in untested, unless the body stands on the face's own
// line: an eye in the plane of a wall sees nothing of it (the view would be
// black), so the body stays in front of a face whose room it cannot enter,
// such as a terminal's closed closet.
bool neighbour_passable(uint32_t neighbour, uint16_t side_word, int32_t level, ClipLists& lists,
                        bool on_the_line = false) {
    Storey storey;
    bool ok = clearance_ok(static_cast<int32_t>(segment(neighbour).sector), level, &storey);
    if (side_word != EDGE_NO_SIDE && (side_word & SIDE_DRAWN_SOLID) && !on_the_line) ok = true;
    // The queued level is the higher of the neighbour's floor and the body's level.
    if (ok) lists.add(neighbour, storey.floor, std::min(storey.floor, level));
    return ok;
}

// Walks around the corner at which edge `first` of `start` begins (forward)
// or edge `first` ends (backward). Returns true when it meets a wall, whose
// side word (EDGE_NO_SIDE when none, or when a neighbour does not lead back)
// is put in *wall.
bool corner_walk(uint32_t start, uint32_t first, bool forward, int32_t level, ClipLists& lists, uint16_t* wall) {
    uint32_t current = start;
    Segment s = segment(start);
    uint32_t e = first;
    // At most CORNER_WALK_LIMIT segments are walked. Coming back to the start, or reaching the
    // limit, counts as an open corner and gives false.
    for (int32_t step = 0; step < CORNER_WALK_LIMIT; ++step) {
        if (!has_neighbour(s.neighbour[e])) {
            *wall = s.side[e];
            return true;
        }
        uint32_t next = s.neighbour[e];
        if (next == start) return false;
        if (!neighbour_passable(next, s.side[e], level, lists)) {
            *wall = s.side[e];
            return true;
        }
        Segment n = segment(next);
        int32_t back = -1;
        // back is the edge of the next segment that leads to the current one.
        for (uint32_t k = 0; k < n.edges; ++k)
            if (has_neighbour(n.neighbour[k]) && n.neighbour[k] == current) back = static_cast<int32_t>(k);
        if (back < 0) {
            *wall = EDGE_NO_SIDE;
            return true;
        }
        // The walk goes on from the edge after back (forward) or before it (backward); that edge
        // shares the same corner, since back runs the other way around it.
        e = forward ? (static_cast<uint32_t>(back) + 1) % n.edges : (static_cast<uint32_t>(back) + n.edges - 1) % n.edges;
        current = next;
        s = n;
    }
    return false;
}

// The other end of a wall's side than the corner.
LevelPoint far_end(uint16_t side_word, uint16_t corner) {
    const LevelSide& w = side(side_word & SIDE_INDEX_MASK);
    return points()[w.point_a == corner ? w.point_b : w.point_a];
}

// Two walls meet at the corner: the one to slide along.
uint16_t choose_wall(uint16_t corner, uint16_t forward, uint16_t backward) {
    // With one wall missing the other is taken. With both missing the result is EDGE_NO_SIDE, on
    // which hit_wall stops the move.
    if (forward == EDGE_NO_SIDE || backward == EDGE_NO_SIDE) return forward != EDGE_NO_SIDE ? forward : backward;
    const LevelPoint& c = points()[corner];
    LevelPoint f = far_end(forward, corner), b = far_end(backward, corner);
    int64_t px = int64_t{clip_x} - c.x, py = int64_t{clip_y} - c.y;
    int64_t fx = f.x - c.x, fy = f.y - c.y, bx = b.x - c.x, by = b.y - c.y;
    // The signs of the cross products tell on which side of each wall's line the clip point lies;
    // when neither sign decides, the distances to the two lines are compared.
    int64_t cf = cross(fx, fy, px, py), cb = cross(bx, by, px, py);
    if (cf > 0) return backward;
    if (cb < 0) return forward;
    // The nearer line: cb^2 / |B|^2 against cf^2 / |F|^2.
    __int128 to_b = static_cast<__int128>(cb) * cb * (fx * fx + fy * fy);
    __int128 to_f = static_cast<__int128>(cf) * cf * (bx * bx + by * by);
    return to_b < to_f ? forward : backward;
}

// A creature in the way: alive, not an object.
bool obstacle(const Monster& m) {
    // States 3 and 4 are STATE_DYING and STATE_DEAD.
    return m.x != MONSTER_FREE && m.kind >= 0 && m.kind < 0x80 && m.state != 3 && m.state != 4;
}

// Pushes the sub-step's end point out of the creatures around the player:
// straight at one the move ends 70 units from its centre, past one it turns
// along its side at half the speed.
void push_against_monsters(int32_t* x, int32_t* y) {
    const GameState& g = game_state();
    if (g.current_segment < 0) return;
    auto here = static_cast<uint32_t>(g.current_segment);
    Segment s = segment(here);
    // The current segment and its neighbours, at most eight; the chain of each is searched.
    uint32_t around[8] = {here};
    uint32_t count = 1;
    for (uint32_t e = 0; e < s.edges; ++e)
        if (has_neighbour(s.neighbour[e])) around[count++] = s.neighbour[e];
    const int64_t reach = int64_t{MONSTER_CLEARANCE} * MONSTER_CLEARANCE;
    for (uint32_t k = 0; k < count; ++k) {
        int32_t cell = segment_chain_first(around[k]);
        // Each chain is followed for at most MONSTER_LINK_COUNT links. Record indices outside the
        // level are passed over.
        for (int32_t steps = 0; cell != LINK_NONE && steps < MONSTER_LINK_COUNT; ++steps) {
            uint32_t index = g.monster_links[cell].monster;
            cell = monster_link_at(g.monster_links[cell].next);
            if (index >= level_header.monster_count) continue;
            const Monster& m = *pc::at<Monster>(level_monster(index));
            if (!obstacle(m) || std::abs(int64_t{m.height} - feet_level) >= MONSTER_HEIGHT_RANGE) continue;
            int64_t nx = int64_t{*x} - m.x, ny = int64_t{*y} - m.y;
            int64_t ox = int64_t{g.player_x} - m.x, oy = int64_t{g.player_y} - m.y;
            int64_t near = nx * nx + ny * ny, before = ox * ox + oy * oy;
            // Only a move that ends inside MONSTER_CLEARANCE and nearer than it began is pushed;
            // moving away is free.
            if (near >= reach || near >= before) continue;
            int32_t towards = angle_to(static_cast<int32_t>(-ox), static_cast<int32_t>(-oy));
            // off is the move's signed angle from the direction to the creature, from -HALF_TURN
            // up to HALF_TURN-1.
            int32_t off = ((move_angle - towards + HALF_TURN) & ANGLE_MASK) - HALF_TURN;
            if (before < reach) {
                *x = g.player_x;  // already too close: no nearer
                *y = g.player_y;
            } else {
                // The end is put on the circle of radius MONSTER_CLEARANCE around the creature,
                // rounded half away from zero. E.g. radius 70 and offset (30, 40) of length 50
                // give (42, 56). An end on the centre takes the start's offset, so length is never
                // 0.
                if (near == 0) nx = ox, ny = oy, near = before;
                int64_t length = isqrt64(static_cast<uint64_t>(near));
                *x = static_cast<int32_t>(m.x + (nx * MONSTER_CLEARANCE + (nx < 0 ? -length : length) / 2) / length);
                *y = static_cast<int32_t>(m.y + (ny * MONSTER_CLEARANCE + (ny < 0 ? -length : length) / 2) / length);
            }
            // Head-on, the move stops. Otherwise it turns a quarter turn off the direction to the
            // creature, on the side it was already off, at half speed. Only the first creature in
            // the way is handled.
            if (off == 0) {
                move_speed = 0;
            } else {
                set_move_angle(towards + (off > 0 ? QUARTER_TURN : -QUARTER_TURN));
                move_speed /= 2;
            }
            return;
        }
    }
}

// The side examined on crossing from one segment into another: the entered
// segment's side on its edge back.
uint16_t entered_side(uint32_t from, uint32_t to) {
    Segment n = segment(to);
    for (uint32_t k = 0; k < n.edges; ++k)
        if (has_neighbour(n.neighbour[k]) && n.neighbour[k] == from) return n.side[k];
    // EDGE_NO_SIDE when the entered segment has no edge leading back.
    return EDGE_NO_SIDE;
}

struct Crossing {
    uint16_t side;
};
// The sides entered by the last cross_portals call, in order. Each of its at most MAX_CROSSINGS
// steps adds at most one, so the array never overflows.
Crossing crossings[MAX_CROSSINGS];
int32_t crossing_count = 0;
int32_t crossed_floor = 0;  // the floor of the segment cross_portals reached
int32_t crossed_sector = 0;

}  // namespace

// current_sector is not changed here; callers set it.
void place_player(int32_t x, int32_t y, int32_t segment_index) {
    GameState& g = game_state();
    g.player_x = x;
    g.player_y = y;
    g.current_segment = segment_index;
    g.current_segment_ref = level_segment(static_cast<uint32_t>(segment_index));
}

int32_t wall_distance(const LevelPoint& a, const LevelPoint& b, int32_t x, int32_t y) {
    int64_t abx = b.x - a.x, aby = b.y - a.y;
    // A point whose foot falls before a or past b, or a wall of zero length, counts as out of
    // reach (REACH_SQUARED). Such points are left to the corner test.
    if ((x - a.x) * abx + (y - a.y) * aby < 0) return REACH_SQUARED;
    if ((x - int64_t{b.x}) * -abx + (y - int64_t{b.y}) * -aby < 0) return REACH_SQUARED;
    int64_t length = abx * abx + aby * aby;
    if (length == 0) return REACH_SQUARED;
    __int128 c = edge_side(a, b, x, y);
    // The squared distance to the line is cross^2/|ab|^2, capped at INT32_MAX. E.g. a (0,0), b
    // (10,0) and point (5,3) give 30^2/100 = 9.
    __int128 d = c * c / length;
    return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

void open_door_on_bump(uint32_t sector_index) {
    LevelSector& s = sector(sector_index);
    // Only a closed door sector, with its ceiling level with its floor, starts its cycle and sets
    // flow_countdown.
    if (s.room_type != ROOM_DOOR || s.ceiling_height != s.floor_height) return;
    start_door_cycle(s);
    flow_countdown = FLOW_SOON_FRAMES;
}

bool clip_against_walls(uint32_t start, int32_t floor) {
    GameState& g = game_state();
    ClipLists lists;
    lists.add(start, floor, feet_level);
    for (int32_t w = 0; w < lists.work_count; ++w) {
        uint32_t here = lists.work[w];
        // Each segment is tested at the higher of its queued level and the feet.
        int32_t level = std::min(lists.work_level[w], feet_level);
        g.standing_level = level - g.eye_height;
        Segment s = segment(here);
        const LevelPoint* p = points();
        for (uint32_t e = 0; e < s.edges; ++e) {
            uint16_t corner = s.corner[e];
            // A corner in reach is tested by walking around it. If the forward walk finds no wall,
            // the corner is open. Otherwise the backward walk, at feet_level, decides whether the
            // one wall or a choice between two stops the move.
            if (corner_in_reach(p[corner])) {
                uint16_t forward, backward;
                if (!corner_walk(here, e, true, level, lists, &forward)) continue;
                uint32_t before = (e + s.edges - 1) % s.edges;
                if (!corner_walk(here, before, false, feet_level, lists, &backward)) return hit_wall(forward);
                return hit_wall(choose_wall(corner, forward, backward));
            }
            // An edge whose end corner is in reach is left to that corner, which begins the next
            // edge.
            if (corner_in_reach(p[s.corner[e + 1]])) continue;
            const int32_t distance = wall_distance(p[corner], p[s.corner[e + 1]], clip_x, clip_y);
            if (distance >= REACH_SQUARED) continue;
            // A wall edge in reach stops the move. A passage first bumps a closed door, then needs
            // clearance, tested with on_the_line when the point lies exactly on the edge's line.
            if (!has_neighbour(s.neighbour[e])) return hit_wall(s.side[e]);
            open_door_on_bump(segment(s.neighbour[e]).sector);
            if (!neighbour_passable(s.neighbour[e], s.side[e], level, lists, distance == 0)) return hit_wall(s.side[e]);
        }
    }
    int32_t highest = lists.visited_floor[0];
    // The standing level comes from the smallest, that is highest, floor of all segments reached.
    for (int32_t i = 1; i < lists.visited_count; ++i) highest = std::min(highest, lists.visited_floor[i]);
    g.standing_level = highest - g.eye_height;
    return true;
}

int32_t cross_portals(int32_t x, int32_t y) {
    GameState& g = game_state();
    crossing_count = 0;
    auto here = static_cast<uint32_t>(g.current_segment);
    const int64_t x0 = g.player_x, y0 = g.player_y;
    Storey storey;
    clearance_ok(static_cast<int32_t>(segment(here).sector), feet_level, &storey);
    // level is the higher of floor and feet, carried from segment to segment along the line.
    int32_t level = std::min(storey.floor, feet_level);
    crossed_floor = storey.floor;
    crossed_sector = storey.sector;
    for (int32_t step = 0; step < MAX_CROSSINGS; ++step) {
        if (point_in_segment(here, x, y)) return static_cast<int32_t>(here);
        // The edge the line leaves through: the first whose line it passes.
        Segment s = segment(here);
        const LevelPoint* p = points();
        int32_t exit = -1;
        // The exit is the edge whose line the path from start to target crosses first. in/(in+end)
        // is that fraction: in is the start's depth inside the edge, clamped at 0, and end is the
        // target's distance outside. Fractions are compared by cross-multiplying.
        int64_t exit_in = 0, exit_span = 1;  // the exit's fraction of the line: in / span
        for (uint32_t e = 0; e < s.edges; ++e) {
            const LevelPoint& a = p[s.corner[e]];
            const LevelPoint& b = p[s.corner[e + 1]];
            int64_t end = edge_side(a, b, x, y);
            if (end <= 0) continue;
            int64_t in = std::max<int64_t>(0, -edge_side(a, b, x0, y0));
            int64_t span = in + end;
            if (exit < 0 || static_cast<__int128>(in) * exit_span < static_cast<__int128>(exit_in) * span) {
                exit = static_cast<int32_t>(e);
                exit_in = in;
                exit_span = span;
            }
        }
        // No edge has the target outside, so the target lies on this segment's boundary and this
        // segment is taken.
        if (exit < 0) return static_cast<int32_t>(here);
        uint16_t wall = s.side[exit];
        if (!has_neighbour(s.neighbour[exit])) {
            // In probe mode an outer wall ends the line without sliding.
            if (placement_mode != -1) hit_wall(wall);
            return -1;
        }
        uint32_t next = s.neighbour[exit];
        uint16_t entered = entered_side(here, next);
        // A blocked side stops the line in every mode. The move_blocked it sets ends move_player's
        // sub-steps and the probe.
        if (entered != EDGE_NO_SIDE && (side(entered & SIDE_INDEX_MASK).scale_flags & SIDE_BLOCKED)) {
            move_blocked = -1;
            return -1;
        }
        bool ok = clearance_ok(static_cast<int32_t>(segment(next).sector), level, &storey);
        // In probe mode a sector without clearance is entered anyway.
        if (placement_mode != -1 && !ok) {
            open_door_on_bump(segment(next).sector);
            hit_wall(wall);
            return -1;
        }
        level = std::min(storey.floor, feet_level);
        crossed_floor = storey.floor;
        crossed_sector = storey.sector;
        crossings[crossing_count++] = {entered};
        here = next;
    }
    // Sixteen crossings without reaching the target fail the move.
    return -1;
}

bool resolve_move() {
    GameState& g = game_state();
    // Each axis's product plus the carried quarters splits into whole units (r >> 2) and a
    // remainder (r & 3). E.g. 13 moves 3 and keeps 1; -5 moves -2 and keeps 3.
    int32_t rx = motion_remainder[0] + static_cast<int32_t>((int64_t{move_speed} * move_sine) >> 31);
    int32_t ry = motion_remainder[1] + static_cast<int32_t>((int64_t{move_speed} * move_cosine) >> 31);
    motion_remainder[0] = rx & 3;
    motion_remainder[1] = ry & 3;
    int32_t x = g.player_x + (rx >> 2), y = g.player_y + (ry >> 2);
    // Less than a whole unit leaves the player in place, yet counts as success.
    if (x == g.player_x && y == g.player_y) return true;
    feet_level = g.player_height + g.eye_height;
    if (placement_mode != -1) push_against_monsters(&x, &y);
    int32_t reached = cross_portals(x, y);
    if (reached < 0) return false;
    if (placement_mode != -1) {
        clip_x = x;
        clip_y = y;
        // The player is placed only after both the crossing and the wall clip have passed.
        if (!clip_against_walls(static_cast<uint32_t>(reached), crossed_floor)) return false;
    }
    place_player(x, y, reached);
    g.current_sector = crossed_sector;
    // The crossings' events, in the order the line passed them.
    int32_t count = crossing_count;
    // The list is copied first, so the loop is unaffected if an event's handling moves the player
    // and refills crossings.
    Crossing passed[MAX_CROSSINGS];
    std::copy(crossings, crossings + count, passed);
    for (int32_t i = 0; i < count; ++i) {
        if (passed[i].side == EDGE_NO_SIDE) continue;
        if (fire_side_event(passed[i].side & SIDE_INDEX_MASK)) flow_countdown = FLOW_SOON_FRAMES;
    }
    return true;
}

void move_player(int32_t speed, int32_t angle) {
    move_blocked = 0;
    coast_speed = speed;
    coast_angle = angle;
    move_speed = speed;
    set_move_angle(angle);
    // Each sub-step uses the current move_speed and angle, which walls and creatures may halve,
    // turn or zero, so later sub-steps slide or stand still. A failed sub-step does not end the
    // loop; only move_blocked or a lost segment does.
    for (int32_t step = 0; step < SUB_STEPS && move_blocked == 0; ++step) {
        if (game_state().current_segment < 0) return;
        resolve_move();
    }
}

// The vertical motion.

void settle_player_height() {
    GameState& g = game_state();
    if (g.current_sector == -1 || g.current_segment < 0) return;
    auto here = static_cast<uint32_t>(g.current_segment);
    int32_t sector_index = static_cast<int32_t>(segment(here).sector);
    int32_t kept = g.player_height;
    clip_x = g.player_x;
    clip_y = g.player_y;
    feet_level = g.player_height + g.eye_height;
    Storey storey;
    clearance_ok(sector_index, feet_level, &storey);
    g.current_sector = storey.sector;
    // clip_against_walls leaves standing_level at the highest floor in reach, or at the feet when
    // a wall stops it; the cases below settle towards it.
    clip_against_walls(here, storey.floor);

    int32_t camera = g.player_height;
    switch (storey.record->room_type) {
    // Sink: the camera goes down by SINK_STEP per call, as far as the standing level. Lift: it
    // rises by LIFT_STEP, not above ceiling plus LIFT_TOP and never below the standing level.
    case ROOM_SINK:
        camera = std::min(camera + SINK_STEP, g.standing_level);
        land();
        break;
    case ROOM_LIFT:
        camera = std::max(camera - LIFT_STEP, storey.ceiling + LIFT_TOP);
        camera = std::min(camera, g.standing_level);
        land();
        break;
    default:
        // A body that is not rising and is within LANDING_SNAP of the standing level snaps to it.
        // Otherwise the speed is applied, then the next fall step, and reaching the standing level
        // lands.
        if (g.vertical_accel >= 0 && camera >= g.standing_level - LANDING_SNAP) {
            camera = g.standing_level;
            land();
        } else {
            camera += g.vertical_speed;
            fall_step();
            if (camera >= g.standing_level) {
                camera = g.standing_level;
                land();
            }
        }
    }
    g.player_height = camera;
    feet_level = camera + g.eye_height;
    // A new height that fails the clearance or the wall clip is undone, though the vertical speed
    // and accel have already changed.
    if (!clearance_ok(sector_index, feet_level, &storey) || !clip_against_walls(here, storey.floor))
        g.player_height = kept;
}

void settle_player_placement() {
    GameState& g = game_state();
    if (g.current_sector == -1) return;
    placement_mode = 1;
    if (airborne()) g.player_height += g.vertical_speed;
    int32_t camera = g.player_height;
    auto s = static_cast<uint32_t>(g.current_sector);
    // Steps from a slab record to its linked one while the camera is more than 15 below the slab's
    // underside. The walk is bounded by sector_count, so looping links cannot hang it.
    for (uint32_t depth = 0; depth < level_header.sector_count; ++depth) {
        const LevelSector& r = sector(s);
        if (r.ceiling_height <= r.floor_height || camera - 15 <= r.ceiling_height) break;
        s = linked_of(s);
    }
    g.current_sector = static_cast<int32_t>(s);
    const LevelSector& r = sector(s);
    int32_t floor = r.floor_height;
    // For a slab the ceiling comes from the linked record, as in clearance_ok.
    int32_t ceiling = r.ceiling_height > r.floor_height ? sector(linked_of(s)).ceiling_height : r.ceiling_height;
    int32_t feet = camera + g.eye_height;
    // Feet at or below the floor snap onto it, and a grounded body less than 20 above it snaps
    // too; otherwise it falls.
    if (floor <= feet)
        feet = floor;
    else if (!airborne() && std::abs(floor - feet) < 20)
        feet = floor;
    else
        fall_step();
    if (r.room_type == ROOM_SINK) {
        feet += SINK_STEP;
        land();
    } else if (r.room_type == ROOM_LIFT) {
        feet -= LIFT_STEP;
        land();
    }
    // When the feet are past the floor minus the vertical speed, they are put on the floor and the
    // body lands.
    if (floor - g.vertical_speed < feet) {
        feet = floor;
        land();
    }
    camera = feet - g.eye_height;
    // In a lift, a camera within LIFT_TOP of the ceiling is lowered by LIFT_STEP.
    if (r.room_type == ROOM_LIFT && std::abs(ceiling - camera) < LIFT_TOP) camera += LIFT_STEP;
    g.player_height = camera;
    g.standing_level = camera;
    placement_mode = 0;
}

void view_bob() {
    // 0x1FF covers all nine movement bits. Bobbing needs one of them held and a nonzero coast.
    if ((irq_record().key_bits & 0x1FF) == 0 || coast_speed == 0) return;
    int32_t t = static_cast<int32_t>(view_frame_counter & 15);
    // b runs a 16-frame triangle from -8 up to -1 and back. b + (b >> 1) then runs from -12 at -8
    // to -2 at -1, so the view is always raised, by 2 to 12.
    int32_t b = (t < 8 ? t : 15 - t) - 8;
    game_state().player_height += b + (b >> 1);
}
