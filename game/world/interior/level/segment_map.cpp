/*
 * Keeps the spatial bookkeeping of the interior level: which convex segment holds a plan point, a
 * singly linked chain of monsters per segment, and a breadth-first flow field spreading out from
 * the player's segment. Chain cells live in the game state's monster_links array and link to each
 * other by machine address. Each segment names its first cell in one head byte, holding the index
 * + 1. Cells come from a free list first, then from a high-water mark. link_monsters_to_segments
 * rebuilds every chain from scratch, and flow_field_tick rebuilds the field every
 * FLOW_REBUILD_FRAMES calls.
 */
#include "world/interior/level/segment_map.h"

#include <cstddef>

#include "pc/machine.h"
#include "world/campaign/game_state.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/render/render_level.h"

using namespace render_level;

uint8_t flow_field[MAX_LEVEL_SEGMENTS];
// Because the countdown starts full, the first flow field is built on the 35th tick, not the
// first.
int32_t flow_countdown = FLOW_REBUILD_FRAMES;

namespace {

struct FlowEntry {
    uint16_t segment;
    int16_t level;
};
// The two lists are used in turn: one holds the ring being expanded, and the other collects the
// next ring together with the floor level reached in each segment.
FlowEntry flow_lists[2][FLOW_LIST_SIZE];

uint32_t links_address() { return game_state_address() + offsetof(GameState, monster_links); }

uint8_t& chain_head(uint32_t segment) { return pc::at<LevelSegment>(level_segment(segment))->chain_head; }

// The edge of `from` whose neighbour is `to`, or -1.
int32_t edge_back(const Segment& from, uint32_t to) {
    for (uint32_t e = 0; e < from.edges; ++e)
        if (has_neighbour(from.neighbour[e]) && from.neighbour[e] == to) return static_cast<int32_t>(e);
    return -1;
}

}  // namespace

bool point_in_segment(uint32_t segment, int32_t x, int32_t y) {
    Segment s = render_level::segment(segment);
    const LevelPoint* p = points();
    // A point is inside when no edge puts it strictly on the positive side of the cross product,
    // so a point on an edge counts as inside. Corners e and e + 1 are read, so the corner list
    // closes on corner[edges].
    for (uint32_t e = 0; e < s.edges; ++e) {
        const LevelPoint& a = p[s.corner[e]];
        const LevelPoint& b = p[s.corner[e + 1]];
        // Wide arithmetic: a point far from the segment must not wrap into it.
        int64_t cross = int64_t{b.x - a.x} * (int64_t{y} - a.y) - int64_t{b.y - a.y} * (int64_t{x} - a.x);
        if (cross > 0) return false;
    }
    return true;
}

int32_t locate_segment(int32_t x, int32_t y, int32_t hint) {
    uint32_t count = level_header.segment_count;
    // A hint out of range, such as -1, goes straight to the scan of every segment; otherwise the
    // hint and then its neighbours are tried first.
    if (hint >= 0 && static_cast<uint32_t>(hint) < count) {
        auto h = static_cast<uint32_t>(hint);
        if (point_in_segment(h, x, y)) return hint;
        Segment s = segment(h);
        for (uint32_t e = 0; e < s.edges; ++e)
            if (has_neighbour(s.neighbour[e]) && point_in_segment(s.neighbour[e], x, y)) return s.neighbour[e];
    }
    // On an edge shared by two segments, the lower index wins.
    for (uint32_t i = 0; i < count; ++i)
        if (point_in_segment(i, x, y)) return static_cast<int32_t>(i);
    return -1;
}

int32_t locate_player_segment() {
    const GameState& g = game_state();
    return locate_segment(g.player_x, g.player_y, g.current_segment);
}

int32_t locate_monster_segment(const Monster& monster) { return locate_segment(monster.x, monster.y, monster.segment); }

// Link cells.

uint32_t monster_link_address(int32_t cell) { return links_address() + static_cast<uint32_t>(cell) * sizeof(MonsterLink); }

int32_t monster_link_at(int32_t address) {
    if (address == -1) return LINK_NONE;
    // The distance is unsigned, so an address below the array wraps to a large value and fails the
    // range test.
    uint32_t distance = static_cast<uint32_t>(address) - links_address();
    if (distance % sizeof(MonsterLink) != 0 || distance / sizeof(MonsterLink) >= MONSTER_LINK_COUNT) return LINK_NONE;
    return static_cast<int32_t>(distance / sizeof(MonsterLink));
}

int32_t monster_link_alloc() {
    GameState& g = game_state();
    int32_t cell;
    // Freed cells are reused first. The high-water mark hands out never-used cells until it
    // reaches MONSTER_LINK_COUNT.
    if (g.link_free_list >= 0 && g.link_free_list < MONSTER_LINK_COUNT) {
        cell = g.link_free_list;
        g.link_free_list = monster_link_at(g.monster_links[cell].next);
    } else if (g.link_high_water >= 0 && g.link_high_water < MONSTER_LINK_COUNT) {
        cell = g.link_high_water++;
    } else {
        return LINK_NONE;
    }
    g.monster_links[cell].monster = static_cast<uint32_t>(cell);
    g.monster_links[cell].next = -1;
    return cell;
}

void monster_link_free(int32_t cell) {
    if (cell < 0 || cell >= MONSTER_LINK_COUNT) return;
    GameState& g = game_state();
    // The free list threads through the next fields as addresses, with -1 at its end, the same way
    // a chain does, so monster_link_alloc reads it back with monster_link_at.
    g.monster_links[cell].next = g.link_free_list == LINK_NONE ? -1 : static_cast<int32_t>(monster_link_address(g.link_free_list));
    g.link_free_list = cell;
}

int32_t segment_chain_first(uint32_t segment) {
    uint8_t head = chain_head(segment);
    return head == 0 ? LINK_NONE : head - 1;
}

bool chain_monster(uint32_t segment, uint32_t monster) {
    GameState& g = game_state();
    int32_t cell = monster_link_alloc();
    if (cell == LINK_NONE) return false;
    g.monster_links[cell].monster = monster;
    int32_t last = segment_chain_first(segment);
    if (last == LINK_NONE) {
        // The head byte stores index + 1, so cell 255 would need 256 and cannot head a chain. It
        // can still sit further down one.
        if (cell >= 255) {
            monster_link_free(cell);
            return false;
        }
        chain_head(segment) = static_cast<uint8_t>(cell + 1);
        return true;
    }
    // A chain never holds more cells than there are.
    for (int steps = 0; steps < MONSTER_LINK_COUNT; ++steps) {
        int32_t next = monster_link_at(g.monster_links[last].next);
        if (next == LINK_NONE) break;
        last = next;
    }
    g.monster_links[last].next = static_cast<int32_t>(monster_link_address(cell));
    return true;
}

void unchain_monster(uint32_t segment, uint32_t monster) {
    GameState& g = game_state();
    int32_t previous = LINK_NONE;
    int32_t cell = segment_chain_first(segment);
    for (int steps = 0; cell != LINK_NONE && steps < MONSTER_LINK_COUNT; ++steps) {
        int32_t next = monster_link_at(g.monster_links[cell].next);
        if (g.monster_links[cell].monster == monster) {
            if (previous != LINK_NONE) {
                g.monster_links[previous].next = next == LINK_NONE ? -1 : static_cast<int32_t>(monster_link_address(next));
            } else if (next == LINK_NONE || next < 255) {
                chain_head(segment) = static_cast<uint8_t>(next == LINK_NONE ? 0 : next + 1);
            } else {
                // Cell 255 cannot be named by the head byte: it stays behind as the head's cell.
                g.monster_links[cell] = g.monster_links[next];
                monster_link_free(next);
                return;
            }
            monster_link_free(cell);
            return;
        }
        previous = cell;
        cell = next;
    }
}

void link_monsters_to_segments() {
    GameState& g = game_state();
    // A rebuild from nothing: the heads in a live or saved buffer are stale.
    for (uint32_t s = 0; s < level_header.segment_count; ++s) chain_head(s) = 0;
    g.link_free_list = LINK_NONE;
    g.link_high_water = 0;
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        auto& m = *pc::at<Monster>(level_monster(i));
        if (m.x == MONSTER_FREE) continue;
        m.segment = -1;
        int32_t s = locate_segment(m.x, m.y, -1);
        // A monster that is in no segment, or finds no cell, stays out of every
        // chain; its segment then says so.
        if (s < 0 || !chain_monster(static_cast<uint32_t>(s), i)) continue;
        m.segment = s;
        Storey storey;
        bool two = two_storey(segment(static_cast<uint32_t>(s)));
        clearance_ok(static_cast<int32_t>(segment(static_cast<uint32_t>(s)).sector), m.height, &storey);
        // The storey byte is 1 only in a two-storey segment where the clearance test at the
        // monster's height chose the record carrying SECTOR_STOREY_MARKER.
        set_monster_storey(m, two && (storey.record->flags & SECTOR_STOREY_MARKER) ? 1 : 0);
    }
}

// The flow field.

void build_flow_field() {
    GameState& g = game_state();
    int32_t player = locate_player_segment();
    if (player < 0) return;
    uint32_t count = level_header.segment_count;
    // FLOW_UNSET has bit 3 and bit 7 set, so both nibbles start as not reached, and a segment is
    // skipped below once both are cleared.
    for (uint32_t s = 0; s < count; ++s) flow_field[s] = FLOW_UNSET;
    Storey here;
    // The player's chosen storey gives the floor level the search starts from. Each list entry
    // then carries the floor of the storey it reached.
    clearance_ok(static_cast<int32_t>(segment(static_cast<uint32_t>(player)).sector), g.player_height + g.eye_height, &here);
    uint32_t sizes[2] = {1, 0};
    flow_lists[0][0] = {static_cast<uint16_t>(player), static_cast<int16_t>(here.floor)};
    int now = 0;
    for (int32_t ring = 1; ring <= FLOW_RINGS && sizes[now] != 0; ++ring) {
        int next = 1 - now;
        sizes[next] = 0;
        for (uint32_t k = 0; k < sizes[now]; ++k) {
            FlowEntry entry = flow_lists[now][k];
            Segment s = segment(entry.segment);
            for (uint32_t e = 0; e < s.edges; ++e) {
                if (!has_neighbour(s.neighbour[e])) continue;
                uint32_t t = s.neighbour[e];
                uint8_t& byte = flow_field[t];
                if (!(byte & 0x08) && !(byte & 0x80)) continue;
                Segment ts = segment(t);
                Storey storey;
                if (!clearance_ok(static_cast<int32_t>(ts.sector), entry.level, &storey)) continue;
                // A neighbour joins only if its storey fits a body whose feet are at the entry's
                // level, and if its floor lies within STEP_HEIGHT up or down.
                if (storey.floor - entry.level > STEP_HEIGHT || entry.level - storey.floor > STEP_HEIGHT) continue;
                // j is the neighbour's edge that leads back to the segment it was reached from,
                // which is its way out toward the player.
                int32_t j = edge_back(ts, entry.segment);
                if (j < 0) continue;
                // A full list takes no more: what is marked is always expanded.
                if (sizes[next] >= FLOW_LIST_SIZE) continue;
                if (!two_storey(ts)) {
                    // A single-storey segment gets 7 in its high nibble, which also clears that
                    // nibble's bit 3: edge 2 gives 0x72.
                    byte = static_cast<uint8_t>(j + 0x70);
                } else if (storey.record->flags & SECTOR_STOREY_MARKER) {
                    if (!(byte & 0x80)) continue;
                    // Each storey fills only its own nibble, and only once. Starting from 0xFF, a
                    // lower storey reached through edge 2 gives 0xF2, and an upper one reached
                    // later through edge 5 gives 0x52.
                    byte = static_cast<uint8_t>((byte & 0x0F) | j << 4);
                } else {
                    if (!(byte & 0x08)) continue;
                    byte = static_cast<uint8_t>((byte & 0xF0) | j);
                }
                flow_lists[next][sizes[next]++] = {static_cast<uint16_t>(t), static_cast<int16_t>(storey.floor)};
            }
        }
        now = next;
    }
    // The player's segment is written last, so any value it got during the search is replaced by
    // 0x77, which means no exit in either nibble.
    flow_field[player] = FLOW_PLAYER;
}

void flow_field_tick() {
    if (--flow_countdown > 0) return;
    flow_countdown = FLOW_REBUILD_FRAMES;
    build_flow_field();
}
