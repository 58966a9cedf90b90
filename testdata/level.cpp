/*
 * Serialises a LevelDesc into a level file and builds LevelDescs from character grids. level_file
 * keeps a 64-byte header and writes the start record and zero-filled offset tables. It then
 * appends sectors, sides, points, segments, monsters, events and actions, patching each record's
 * offset into its table as the record is placed. The header is written last, once every offset is
 * known. grid_level makes each floor cell a four-cornered segment with shared points, one side per
 * edge and portals to neighbouring cells, and leaves the side angles for level_file to derive.
 */
#include "level.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "bytes.h"

namespace testdata {

namespace {

// Overwrites bytes that are already reserved, low byte first.
void set16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    set16(out, at, v);
    set16(out, at + 2, v >> 16);
}

int16_t wall_angle(std::pair<int16_t, int16_t> a, std::pair<int16_t, int16_t> b) {
    // Direction from B to A; heading 0 looks along +y and 4096 along +x.
    double dx = a.first - b.first, dy = a.second - b.second;
    // atan2(dx, dy) measures from +y toward +x, with 16384 units to a full turn. Negative results
    // fold into 0..16383, so a direction along -x gives -4096 and then 12288.
    long angle = std::lround(std::atan2(dx, dy) * 16384.0 / (2 * M_PI));
    return static_cast<int16_t>(((angle % 16384) + 16384) % 16384);
}

}  // namespace

std::vector<uint8_t> level_file(const LevelDesc& level, LevelLayout* layout_out) {
    LevelLayout layout;
    // The 64 zero bytes hold the header's 16 words, which are filled last, so the start record
    // always begins at 64.
    std::vector<uint8_t> out(64, 0);
    auto count = [](size_t n) { return static_cast<uint32_t>(n); };
    // Start record at its fixed place.
    put16(out, static_cast<uint16_t>(level.start_x));
    put16(out, static_cast<uint16_t>(level.start_y));
    put16(out, static_cast<uint16_t>(level.start_camera));
    put16(out, level.start_heading);
    // Reserves 4 zero bytes per record and returns the table's offset. With 2 events, 1 action, no
    // monsters, 3 sectors and 4 segments, the tables sit at 72, 80, 84, 84 and 96.
    auto table = [&](size_t n) {
        auto at = count(out.size());
        out.resize(out.size() + 4 * n, 0);
        return at;
    };
    layout.event_table = table(level.events.size());
    layout.action_table = table(level.actions.size());
    layout.monster_table = table(level.monsters.size());
    layout.sector_table = table(level.sectors.size());
    layout.segment_table = table(level.segments.size());

    // Sector records back to back, the last ending where the sides begin.
    for (size_t s = 0; s < level.sectors.size(); ++s) {
        const LevelSectorDesc& d = level.sectors[s];
        std::vector<uint16_t> walls = d.sides;
        // Default walls are the sides on the edges of this sector's segments, in segment order and
        // then edge order. If sides_given is set with an empty list, no walls are written.
        if (!d.sides_given && walls.empty())
            for (const LevelSegmentDesc& seg : level.segments)
                if (seg.sector == s)
                    for (const LevelEdge& e : seg.edges)
                        if (e.side >= 0) walls.push_back(static_cast<uint16_t>(e.side));
        uint32_t at = count(out.size());
        layout.sectors.push_back(at);
        set32(out, layout.sector_table + 4 * s, at);
        // The size counts the 54 fixed bytes plus the children and their 0xFFFF mark, but not the
        // walls after it: a sector with one child gives 58.
        put16(out, static_cast<uint32_t>(0x36 + 2 * (d.children.size() + 1)));
        put8(out, d.light_channel.mode);
        put8(out, d.light_channel.repeats);
        // The sector's own light sits between the light channel's repeats byte and its start byte.
        put8(out, d.light);
        put8(out, d.light_channel.start);
        put8(out, d.light_channel.target);
        put8(out, d.light_channel.alternate);
        put8(out, d.light_channel.delay);
        put8(out, d.light_channel.delay_reload);
        // The floor channel comes first, then the ceiling channel, 10 bytes each.
        for (const LevelChannel* c : {&d.floor_channel, &d.ceiling_channel}) {
            put16(out, static_cast<uint16_t>(c->start));
            put16(out, static_cast<uint16_t>(c->target));
            put8(out, c->delay);
            put8(out, c->delay_reload);
            put8(out, c->mode);
            put8(out, c->repeats);
            put8(out, c->step);
            put8(out, c->phase);
        }
        put8(out, 0);  // ceiling u, v
        put8(out, 0);
        put8(out, d.ceiling_u_step);
        put8(out, d.ceiling_v_step);
        put8(out, 0);  // floor u, v
        put8(out, 0);
        put8(out, d.push_x);
        put8(out, d.push_y);
        put8(out, static_cast<uint8_t>(d.damage));
        put8(out, d.flags);
        put16(out, d.room_type);
        put16(out, static_cast<uint16_t>(d.ceiling));
        put16(out, static_cast<uint16_t>(d.floor));
        put16(out, d.ceiling_texture);
        put16(out, d.floor_texture);
        put16(out, 0);
        put16(out, d.linked);
        for (uint16_t c : d.children) put16(out, c);
        put16(out, 0xFFFF);
        for (uint16_t w : walls) put16(out, w);
        put16(out, 0xFFFF);
    }

    layout.side_array = count(out.size());
    for (const LevelSideDesc& s : level.sides) {
        put16(out, s.a);
        put16(out, s.b);
        int16_t angle = s.angle;
        // An angle that is not given is derived from the points, pointing from b toward a, when
        // both indices exist. Otherwise the stored angle, 0 by default, is written.
        if (!s.angle_given && s.a < level.points.size() && s.b < level.points.size())
            angle = wall_angle(level.points[s.a], level.points[s.b]);
        put16(out, static_cast<uint16_t>(angle));
        put8(out, s.main_texture);
        put8(out, s.upper_texture);
        put16(out, s.main_offset);
        put16(out, s.upper_offset);
        put16(out, s.scale_flags);
        put8(out, s.event);
        put8(out, 0);
    }

    layout.point_array = count(out.size());
    for (auto [x, y] : level.points) {
        put16(out, static_cast<uint16_t>(x));
        put16(out, static_cast<uint16_t>(y));
        // Each point takes 8 bytes, the last 4 of them zero.
        put32(out, 0);
    }

    layout.first_segment = count(out.size());
    for (size_t i = 0; i < level.segments.size(); ++i) {
        const LevelSegmentDesc& s = level.segments[i];
        if (s.corners.size() < 3 || s.corners.size() > 7 || s.edges.size() != s.corners.size())
            throw std::invalid_argument("a segment has 3 to 7 corners and one edge per corner");
        uint32_t at = count(out.size());
        layout.segments.push_back(at);
        set32(out, layout.segment_table + 4 * i, at);
        bool solid = false;
        // 0x40 marks a segment where any edge with a side is a wall or is drawn solid; the corner
        // count, 3 to 7, fills the bits below it.
        for (const LevelEdge& e : s.edges) solid |= e.side >= 0 && (e.neighbour < 0 || e.draw_solid);
        put8(out, static_cast<uint32_t>(s.corners.size()) | (solid ? 0x40 : 0) | (s.two_storey ? 0x80 : 0));
        put8(out, 0);
        put16(out, s.sector);
        for (uint16_t c : s.corners) put16(out, c);
        // The repeated first corner closes the loop, so a segment of n corners takes 4 + 2(n + 1)
        // + 4n bytes: 30 for a square.
        put16(out, s.corners[0]);
        for (const LevelEdge& e : s.edges) {
            put16(out, e.neighbour < 0 ? 0xFFFF : static_cast<uint32_t>(e.neighbour));
            // 0xFFFF means none, and bit 15 of a side index carries draw_solid.
            put16(out, e.side < 0 ? 0xFFFF : static_cast<uint32_t>(e.side) | (e.draw_solid ? 0x8000 : 0));
        }
    }

    // The records start on a 4-byte boundary, so that the game's (and the
    // tests') 32-bit reads of them stay aligned whatever came before.
    while (out.size() % 4) put8(out, 0);
    for (size_t i = 0; i < level.monsters.size(); ++i) {
        const LevelMonsterDesc& m = level.monsters[i];
        uint32_t at = count(out.size());
        layout.monsters.push_back(at);
        set32(out, layout.monster_table + 4 * i, at);
        // Each monster takes 24 words, 96 bytes; fields that are not set stay 0.
        std::vector<int32_t> fields(24, 0);
        // A free monster stores 0x8000 in place of x.
        fields[0] = m.free ? 0x8000 : m.x;
        fields[1] = m.height;
        fields[2] = m.y;
        fields[6] = static_cast<int32_t>(uint32_t{m.spot} << 24);  // the boarding spot byte
        fields[7] = m.health;
        fields[10] = m.kind;
        fields[11] = m.angle;
        fields[12] = -1;  // segment: set when the level is linked
        fields[14] = 1;   // animation state
        fields[18] = m.speed;
        for (int32_t f : fields) put32(out, static_cast<uint32_t>(f));
    }

    for (size_t i = 0; i < level.events.size(); ++i) {
        uint32_t at = count(out.size());
        layout.events.push_back(at);
        set32(out, layout.event_table + 4 * i, at);
        // Each action number takes one byte, followed by 0xFF. Events and actions get no padding,
        // so later offsets may be odd.
        for (int8_t a : level.events[i]) put8(out, static_cast<uint8_t>(a));
        put8(out, 0xFF);
    }
    for (size_t i = 0; i < level.actions.size(); ++i) {
        uint32_t at = count(out.size());
        layout.actions.push_back(at);
        set32(out, layout.action_table + 4 * i, at);
        // An action is its 16-bit opcode followed by its operand bytes, with no length or end
        // mark.
        put16(out, level.actions[i].opcode);
        for (uint8_t b : level.actions[i].operands) put8(out, b);
    }
    // The size is checked before the header is filled in, which leaves the size unchanged.
    if (out.size() > 250000) throw std::invalid_argument("a level file holds at most 250,000 bytes");

    // Seven counts come first, then eight offsets, then 64, the start record's offset.
    const uint32_t header[16] = {count(level.points.size()), count(level.sides.size()),
                                 count(level.segments.size()), count(level.sectors.size()),
                                 count(level.monsters.size()), count(level.events.size()),
                                 count(level.actions.size()), layout.event_table,
                                 layout.action_table, layout.monster_table,
                                 layout.sector_table, layout.side_array,
                                 layout.point_array, layout.segment_table,
                                 layout.first_segment, 64};
    for (int i = 0; i < 16; ++i) set32(out, 4 * i, header[i]);
    if (layout_out) *layout_out = layout;
    return out;
}

LevelActionDesc level_action(uint16_t opcode, std::initializer_list<ActionOperand> operands) {
    LevelActionDesc action;
    action.opcode = opcode;
    for (const ActionOperand& op : operands)
        for (uint8_t i = 0; i < op.bytes; ++i) action.operands.push_back(static_cast<uint8_t>(op.value >> (8 * i)));
    return action;
}

std::pair<int16_t, int16_t> grid_cell_centre(const GridLevel& grid, int column, int row) {
    // The cell's corner plus half a cell: with cell 128 and origin 0, column 2 gives x = 320.
    return {static_cast<int16_t>(grid.origin_x + column * grid.cell + grid.cell / 2),
            static_cast<int16_t>(grid.origin_y + row * grid.cell + grid.cell / 2)};
}

LevelDesc grid_level(const GridLevel& grid, std::vector<LevelSectorDesc> sectors) {
    LevelDesc level;
    level.sectors = std::move(sectors);
    int rows = static_cast<int>(grid.rows.size());
    // Digits give sectors 0..9, a..z give 10..35 and A..Z give 36..61. Any other character, and
    // any cell outside the grid, including one past the end of a shorter row, is rock (-1). A name
    // beyond the given sectors throws.
    auto cell_sector = [&](int c, int r) -> int {
        if (r < 0 || r >= rows || c < 0 || c >= static_cast<int>(grid.rows[r].size())) return -1;
        char ch = grid.rows[r][c];
        int sector = ch >= '0' && ch <= '9'   ? ch - '0'
                     : ch >= 'a' && ch <= 'z' ? 10 + ch - 'a'
                     : ch >= 'A' && ch <= 'Z' ? 36 + ch - 'A'
                                              : -1;
        if (sector < 0) return -1;
        if (sector >= static_cast<int>(level.sectors.size())) throw std::invalid_argument("grid names a missing sector");
        return sector;
    };
    std::map<std::pair<int, int>, int> segment_of;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < static_cast<int>(grid.rows[r].size()); ++c)
            if (cell_sector(c, r) >= 0) segment_of[{r, c}] = static_cast<int>(segment_of.size());
    std::map<std::pair<int, int>, uint16_t> point_of;  // grid vertex -> point index
    auto point = [&](int c, int r) {
        // There is one point per grid vertex, shared by the cells that meet there and numbered in
        // order of first use. It is keyed (column, row), unlike segment_of's (row, column).
        auto [it, added] = point_of.try_emplace({c, r}, static_cast<uint16_t>(level.points.size()));
        if (added)
            level.points.emplace_back(static_cast<int16_t>(grid.origin_x + c * grid.cell),
                                      static_cast<int16_t>(grid.origin_y + r * grid.cell));
        return it->second;
    };
    level.segments.resize(segment_of.size());
    for (auto [rc, index] : segment_of) {
        auto [r, c] = rc;
        LevelSegmentDesc& seg = level.segments[index];
        seg.sector = static_cast<uint16_t>(cell_sector(c, r));
        // Edge k runs from corner k to corner k + 1 and borders the cell at across[k]: edge 0 lies
        // along column line c, next to column c - 1.
        seg.corners = {point(c, r), point(c, r + 1), point(c + 1, r + 1), point(c + 1, r)};
        const std::pair<int, int> across[4] = {{c - 1, r}, {c, r + 1}, {c + 1, r}, {c, r - 1}};
        for (int k = 0; k < 4; ++k) {
            LevelEdge edge;
            auto [nc, nr] = across[k];
            if (cell_sector(nc, nr) >= 0) edge.neighbour = segment_of.at({nr, nc});
            LevelSideDesc side;
            side.a = seg.corners[k];
            side.b = seg.corners[(k + 1) % 4];
            side.main_texture = grid.wall_texture;
            side.upper_texture = grid.wall_texture;
            if (edge.neighbour < 0) side.event = 0xFF;  // a wall is never crossed: no event, drawn bright in plans
            // Every edge gets its own side, so two floor cells that meet each hold a side on the
            // shared edge, with a and b swapped. Portal sides keep event 0x80, and angle_given
            // stays false, so level_file derives their angle.
            edge.side = static_cast<int>(level.sides.size());
            level.sides.push_back(side);
            seg.edges.push_back(edge);
        }
    }
    return level;
}

}  // namespace testdata
