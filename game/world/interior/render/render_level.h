// What the renderer reads of the loaded level, in the forms its loops want.
// The loader checked every index these follow.
#pragma once

#include <cstdint>
#include <cstring>

#include "pc/machine.h"
#include "world/interior/level/level_map.h"

namespace render_level {

inline uint16_t word_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Segment {
    uint32_t edges;
    uint8_t flags;
    uint32_t sector;
    uint16_t corner[8];     // edges + 1, closed
    uint16_t neighbour[7];  // EDGE_NO_NEIGHBOUR bit = solid
    uint16_t side[7];       // EDGE_NO_SIDE = none; bit 15 = drawn solid
};

inline Segment segment(uint32_t index) {
    uint32_t at = level_segment(index);
    const uint8_t* p = pc::lin(at, 4);
    Segment s{};
    s.flags = p[0];
    s.edges = p[0] & 7;
    s.sector = word_at(p + 2) & 0x3FF;
    p = pc::lin(at, level_segment_size(s.edges));
    for (uint32_t c = 0; c <= s.edges; ++c) s.corner[c] = word_at(p + 4 + 2 * c);
    for (uint32_t e = 0; e < s.edges; ++e) {
        s.neighbour[e] = word_at(p + 6 + 2 * s.edges + 4 * e);
        s.side[e] = word_at(p + 8 + 2 * s.edges + 4 * e);
    }
    return s;
}

inline bool has_neighbour(uint16_t n) { return !(n & EDGE_NO_NEIGHBOUR); }

inline LevelSector& sector(uint32_t index) { return *pc::at<LevelSector>(level_sector(index)); }
// The sector a slab links to, or the sector itself when its link names none.
inline uint32_t linked_of(uint32_t index) {
    uint32_t linked = sector(index).linked_sector;
    return linked < level_header.sector_count ? linked : index;
}
inline bool two_storey(const Segment& s) { return (s.flags & 0x80) != 0; }

inline LevelPoint* points() {
    return reinterpret_cast<LevelPoint*>(pc::lin(level_header.point_array, level_header.point_count * sizeof(LevelPoint)));
}
inline LevelSide& side(uint32_t index) { return *pc::at<LevelSide>(level_side(index)); }

}  // namespace render_level
