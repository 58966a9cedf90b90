#include "demo_maps.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <tuple>

#include "level.h"
#include "texture.h"
#include "world/campaign/game_state.h"

namespace testdata {

namespace {

// A key beside the start (sx, sy) and an energy pickup ahead of it, on the floor.
void add_key_and_energy(LevelDesc& level, int32_t sx, int32_t sy, int32_t key_dx, int32_t floor, int32_t key_kind) {
    LevelMonsterDesc key;
    key.x = sx + key_dx;
    key.y = sy + 32;
    key.height = floor;
    key.kind = key_kind;
    level.monsters.push_back(key);
    LevelMonsterDesc energy = key;
    energy.x = sx;
    energy.y = sy + 128;
    energy.kind = 0xAA;
    level.monsters.push_back(energy);
}

// Free records after the level's own: every shot, the hero's and the
// creatures', takes one while it flies (and its debris after it), and the
// table never grows.
void add_free_records(LevelDesc& level) {
    constexpr int kFreeRecords = 32;
    LevelMonsterDesc free;
    free.free = true;
    level.monsters.insert(level.monsters.end(), kFreeRecords, free);
}

// The grid character of a sector (digits, then 'a', then 'A').
char sector_char(int sector) {
    return static_cast<char>(sector < 10 ? '0' + sector : sector < 36 ? 'a' + sector - 10 : 'A' + sector - 36);
}
void put_cell(GridLevel& grid, int column, int row, char c) {
    std::string& line = grid.rows[static_cast<size_t>(row)];
    if (line.size() <= static_cast<size_t>(column)) line.resize(static_cast<size_t>(column) + 1, '.');
    line[static_cast<size_t>(column)] = c;
}

// A bay of device rooms, one column per device room index from `column` on:
// the room on `row`, its device block above it and its level gauge below,
// both linked to the room, whose floor they rise from. Three sectors per
// index from `first` on: room, block, gauge.
void add_device_bay(GridLevel& grid, std::vector<LevelSectorDesc>& sectors, int first, const std::vector<int>& indices,
                    int column, int row, int16_t floor) {
    if (sectors.size() < static_cast<size_t>(first) + 3 * indices.size())
        sectors.resize(static_cast<size_t>(first) + 3 * indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        const int room = first + 3 * static_cast<int>(i);
        for (int kind : {2, 0, 1}) {
            LevelSectorDesc& s = sectors[static_cast<size_t>(room + (kind == 2 ? 0 : kind == 0 ? 1 : 2))];
            s.ceiling = static_cast<int16_t>(floor - 160);
            s.floor = floor;
            s.light = kind == 2 ? 170 : 230;
            s.floor_texture = kind == 2 ? 5 : 13;
            s.ceiling_texture = 3;
            s.room_type = static_cast<uint16_t>(16 + 4 * indices[i] + kind);
            s.linked = static_cast<uint16_t>(room);
        }
        put_cell(grid, column + static_cast<int>(i), row, sector_char(room));
        put_cell(grid, column + static_cast<int>(i), row - 1, sector_char(room + 1));
        put_cell(grid, column + static_cast<int>(i), row + 1, sector_char(room + 2));
    }
}

// Points 0, 1 and 2 become the corners of the level's bounding rectangle
// (0 and 1 across its width, 1 and 2 along its height), as the maps the
// companion's viewer exports have them.
void put_bounds_first(LevelDesc& level) {
    int16_t x0 = INT16_MAX, y0 = INT16_MAX, x1 = INT16_MIN, y1 = INT16_MIN;
    for (auto [x, y] : level.points) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    level.points.insert(level.points.begin(), {{x0, y0}, {x1, y0}, {x1, y1}});
    for (LevelSideDesc& side : level.sides) {
        side.a += 3;
        side.b += 3;
    }
    for (LevelSegmentDesc& seg : level.segments)
        for (uint16_t& corner : seg.corners) corner += 3;
}

enum class Pad { teleport, next_deck, home };
// The ship and base decks' device bay from sector 10 on, the home deck's
// terminal closets from 19 on.
constexpr int kDeckBay = 10, kDeckClosets = 19;

// Sector 0 is where the view puts a camera outside every room (it draws the
// whole level from there): no cell of a demo map belongs to it.
const char* const kTemplates[][8] = {
    {"..........", ".555511...", ".5555.1...", ".5555.122.", "..3...1...", "..3..44...", "..3..44...", ".........."},
    {"..........", ".44..555..", ".44..555..", "..3..555..", "..3...1...", "..1111122.", "..........", ".........."},
    {"..........", ".555......", ".5551111..", ".555...1..", ".3.....1..", ".3..4441..", ".3..444.22", ".........."},
};

enum GridEdge { kEdgeLeft, kEdgeDown, kEdgeRight, kEdgeUp };

// The edge of grid cell (column, row) on one of its four sides.
LevelEdge& grid_edge(LevelDesc& level, const GridLevel& grid, int column, int row, GridEdge edge) {
    auto [x, y] = grid_cell_centre(grid, column, row);
    for (LevelSegmentDesc& seg : level.segments) {
        auto corner = level.points[seg.corners[0]];
        if (corner.first + grid.cell / 2 == x && corner.second + grid.cell / 2 == y) return seg.edges[size_t(edge)];
    }
    throw std::invalid_argument("no such grid cell");
}

std::vector<uint8_t> demo_level(uint32_t index, Pad pad) {
    GridLevel grid;
    for (const char* row : kTemplates[index % 3]) grid.rows.emplace_back(row);
    grid.wall_texture = static_cast<uint8_t>(2 + index % 6);
    const int16_t floor = 192;
    std::vector<LevelSectorDesc> sectors(6);
    sectors[5].ceiling = static_cast<int16_t>(-32 - 16 * (index % 4));  // the hall
    sectors[5].floor = floor;
    sectors[5].light = static_cast<uint8_t>(160 + 8 * (index % 8));
    sectors[1].ceiling = 48;
    sectors[1].floor = floor;
    sectors[1].light = 128;
    sectors[1].ceiling_texture = 3;
    sectors[2].ceiling = 0;
    sectors[2].floor = floor;
    sectors[2].light = 255;
    sectors[2].floor_texture = 4;
    sectors[2].room_type = pad == Pad::teleport ? 8 : pad == Pad::next_deck ? 9 : 10;
    sectors[3].ceiling = 16;
    sectors[3].floor = floor + 16;  // a step down
    sectors[3].light = 96;
    sectors[3].damage = 1;
    sectors[4].ceiling = -64;
    sectors[4].floor = floor;
    sectors[4].light = 180;
    sectors[4].flags = 0x40;
    sectors[4].light_channel = {1, 0, 180, 60, 180, 8, 8};
    // Right of the pad a bay of device rooms: on a ship what remote warfare
    // and the scanner take (the disabler, the damager, the scanner), on the
    // hero's own deck (the home pad's) his shield, reactor and the cloak he lacks.
    int pad_column = 0, pad_row = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c)
            if (grid.rows[r][c] == '2') pad_column = c, pad_row = r;
    const bool home = pad == Pad::teleport;
    add_device_bay(grid, sectors, kDeckBay, home ? std::vector<int>{1, 13, 0} : std::vector<int>{8, 9, 11},
                   pad_column + 1, pad_row, floor);
    // The hero's deck has the terminals in the hall's top wall: the automap,
    // the pod and the teleport screen.
    int hall_row = -1, hall_column = 0;
    for (int r = 1; r < 8 && hall_row < 0; ++r)
        for (int c = 0; c < 10; ++c)
            if (grid.rows[r][c] == '5' && grid.rows[r - 1][c] == '.') {
                hall_row = r;
                hall_column = c;
                break;
            }
    if (home) {
        sectors.resize(kDeckClosets + 3);
        for (int k = 0; k < 3; ++k) {
            sectors[size_t(kDeckClosets + k)].ceiling = sectors[size_t(kDeckClosets + k)].floor = 130;
            put_cell(grid, hall_column + k, hall_row - 1, sector_char(kDeckClosets + k));
        }
    }
    LevelDesc level = grid_level(grid, sectors);
    if (home) {
        for (int k = 0; k < 3; ++k) {
            LevelEdge& face = grid_edge(level, grid, hall_column + k, hall_row, kEdgeUp);
            face.draw_solid = true;
            level.sides[size_t(face.side)].main_texture = 14;
            level.sides[size_t(grid_edge(level, grid, hall_column + k, hall_row - 1, kEdgeDown).side)].event =
                static_cast<uint8_t>(k);
        }
        level.actions = {level_action(29, {w16(5)}), level_action(29, {w16(3)}), level_action(29, {w16(4)})};
        level.events = {{0}, {1}, {2}};
    }

    // Start in the first cell of the hall, facing into the map.
    int start_col = 0, start_row = 0;
    for (int r = 0; r < 8 && !start_row; ++r)
        for (int c = 0; c < 10; ++c)
            if (grid.rows[r][c] == '5') {
                start_col = c;
                start_row = r;
                break;
            }
    auto [sx, sy] = grid_cell_centre(grid, start_col, start_row);
    level.start_x = sx;
    level.start_y = sy;
    level.start_camera = floor - 60;
    level.start_heading = static_cast<uint16_t>(index % 8);

    // Creatures in the far rooms, a key and an energy pickup in the hall.
    int placed = 0;
    for (int r = 7; r >= 0 && placed < 3; --r)
        for (int c = 9; c >= 0 && placed < 3; --c)
            if (grid.rows[r][c] == '4' || grid.rows[r][c] == '1') {
                auto [x, y] = grid_cell_centre(grid, c, r);
                LevelMonsterDesc m;
                m.x = x;
                m.y = y;
                m.height = floor;
                m.kind = static_cast<int32_t>((index * 3 + placed) % 20);
                m.angle = 2048 * placed;
                m.speed = 20;
                level.monsters.push_back(m);
                ++placed;
            }
    add_key_and_energy(level, sx, sy, 64 - 16, floor, 0x80 + static_cast<int32_t>(index % 8));
    add_free_records(level);
    put_bounds_first(level);
    return level_file(level);
}

// The Varg tower: a deck of 42 rooms joined by short corridors, large
// enough that the byte the patch tool sets (61,332) lies inside it, in the
// view coordinates of a point, which the renderer rewrites every frame.
std::vector<uint8_t> tower_level(uint32_t index) {
    constexpr int kRoomsAcross = 7, kRoomsDown = 6, kRoom = 4, kPitch = kRoom + 1;
    GridLevel grid;
    grid.rows.assign(kRoomsDown * kPitch + 1, std::string(kRoomsAcross * kPitch + 1, '.'));
    for (int rr = 0; rr < kRoomsDown; ++rr)
        for (int rc = 0; rc < kRoomsAcross; ++rc) {
            // The pad in the far corner, a flickering room and a step down
            // now and then, dark and bright halls between them.
            char sector = rr == kRoomsDown - 1 && rc == kRoomsAcross - 1 ? '2'
                          : (rr * 3 + rc) % 7 == 4                       ? '4'
                          : (rr + rc * 2) % 9 == 5                       ? '3'
                          : (rr + rc) % 2                                ? '5'
                                                                         : '6';
            int top = 1 + rr * kPitch, left = 1 + rc * kPitch;
            for (int r = 0; r < kRoom; ++r)
                for (int c = 0; c < kRoom; ++c) grid.rows[top + r][left + c] = sector;
            if (rc + 1 < kRoomsAcross) grid.rows[top + 1][left + kRoom] = '1';
            if (rr + 1 < kRoomsDown) grid.rows[top + kRoom][left + 2] = '1';
        }
    grid.wall_texture = 4;
    const int16_t floor = 192;
    std::vector<LevelSectorDesc> sectors(7);  // 6: the halls (see kTemplates on sector 0)
    for (LevelSectorDesc& sector : sectors) {
        sector.ceiling = -48;
        sector.floor = floor;
        sector.light = 200;
    }
    sectors[1].ceiling = 64;  // low corridors
    sectors[1].light = 140;
    sectors[1].ceiling_texture = 3;
    sectors[2].ceiling = 0;
    sectors[2].light = 255;
    sectors[2].floor_texture = 4;
    sectors[2].room_type = 10;  // home pad
    sectors[3].ceiling = 16;
    sectors[3].floor = floor + 16;  // a step down
    sectors[3].light = 96;
    sectors[3].damage = 1;
    sectors[4].flags = 0x40;
    sectors[4].light_channel = {1, 0, 180, 60, 180, 8, 8};
    sectors[5].light = 110;
    LevelDesc level = grid_level(grid, sectors);
    put_bounds_first(level);

    auto [sx, sy] = grid_cell_centre(grid, 2, 2);
    level.start_x = sx;
    level.start_y = sy;
    level.start_camera = floor - 60;
    level.start_heading = 2;
    for (int i = 0; i < 3; ++i) {
        int column = 2 + kPitch * (2 * i + 1), row = 2 + kPitch * (i + 2);
        auto [x, y] = grid_cell_centre(grid, column, row);
        LevelMonsterDesc m;
        m.x = x;
        m.y = y;
        m.height = sectors[static_cast<size_t>(grid.rows[row][column] - '0')].floor;
        m.kind = static_cast<int32_t>((index * 3 + static_cast<uint32_t>(i)) % 20);
        m.angle = 2048 * i;
        m.speed = 20;
        level.monsters.push_back(m);
    }
    add_key_and_energy(level, sx, sy, 48, floor, 0x80 + static_cast<int32_t>(index % 8));
    add_free_records(level);

    // An event that runs nothing moves the point array by four bytes, which
    // brings the byte into a point's view coordinates.
    constexpr uint32_t kPatchedByte = 61332;
    for (int tries = 0; tries < 2; ++tries) {
        LevelLayout layout;
        std::vector<uint8_t> file = level_file(level, &layout);
        uint32_t points_end = layout.point_array + 8 * static_cast<uint32_t>(level.points.size());
        if (kPatchedByte >= layout.point_array && kPatchedByte < points_end &&
            (kPatchedByte - layout.point_array) % 8 >= 4)
            return file;
        level.events.emplace_back();
    }
    throw std::logic_error("the tower's patched byte lies outside the view coordinates of its points");
}

struct ShipMap {
    const char* name;
    int variants;
    Pad pad;
};
const ShipMap kShipMaps[] = {
    {"IMP\\SCOUT", 4, Pad::home},     {"IMP\\ENFORCE", 4, Pad::home},   {"IMP\\CRUISER", 6, Pad::home},
    {"IMP\\STARBASE", 0, Pad::home},  {"VARG\\STALKER", 0, Pad::home},  {"VARG\\DESTROY", 6, Pad::home},
    {"VARG\\ANHILAT", 6, Pad::home},  {"VARG\\TOWER", 0, Pad::home},    {"PIR\\MARAUDR", 6, Pad::home},
    {"PIR\\FRIGATE", 6, Pad::home},   {"PIR\\GALLEON", 6, Pad::home},   {"PIR\\HIDEOUT", 0, Pad::home},
    {"DARK\\DARK_1", 0, Pad::next_deck}, {"DARK\\DARK_2", 0, Pad::next_deck},
    {"DARK\\DARK_3", 0, Pad::next_deck}, {"DARK\\DARK_4", 0, Pad::home},
};

constexpr int kShowcaseSectors = 30;
// The start map's terminals, by the hall's cell (the rows of its plan below)
// whose wall holds each: the cockpit's ahead of the start, the automap's and
// the star map's further along that wall, the pod's and the teleport's in the
// wall of row 0's side (a quarter turn right from the start), the bridge's
// across the hall from the automap's.
struct StartMapTerminal {
    const char* screen;
    int column, row;
    GridEdge wall;
    uint8_t event;    // the level event of the closet's face
    uint8_t texture;  // of the wall
};
constexpr StartMapTerminal START_MAP_TERMINALS[] = {
    {"cockpit", 4, 2, kEdgeRight, 4, 14}, {"automap", 4, 3, kEdgeRight, 5, 14}, {"star map", 4, 4, kEdgeRight, 6, 15},
    {"pod", 2, 1, kEdgeUp, 7, 14},        {"teleport", 3, 1, kEdgeUp, 8, 14},   {"bridge", 1, 3, kEdgeLeft, 9, 15},
};

// The cell across a cell's wall, and that wall as the other cell has it.
std::tuple<int, int, GridEdge> beyond(int column, int row, GridEdge wall) {
    switch (wall) {
    case kEdgeLeft: return {column - 1, row, kEdgeRight};
    case kEdgeRight: return {column + 1, row, kEdgeLeft};
    case kEdgeUp: return {column, row - 1, kEdgeDown};
    case kEdgeDown: break;
    }
    return {column, row + 1, kEdgeUp};
}

// The start map's closets from 30 on, its decks 33, its device bay from 36 on.
constexpr int kShowcaseDecks = 33, kShowcaseBay = 36;

// The decks of the hero's ship around the rooms of the start map: corridors
// on every third row and column west, north and south of them, a room
// wherever a boarding spot lies (one among the rooms has a passage west to
// the decks), and a door in the hall's west wall. No deck cell touches a
// room's cell but through that door and those passages. The rooms keep their
// places: `rows` is their plan, which becomes the plan's (kWestCells,
// kNorthCells) on.
constexpr int kWestCells = 17, kNorthCells = 10, kSouthCells = 10, kRoomColumns = 16;
constexpr std::pair<int, int> kDeckDoor = {0, 5};  // the hall's west wall, south of the bridge's closet
std::vector<std::string> with_decks(const std::vector<std::string>& rooms) {
    const char deck = sector_char(kShowcaseDecks);
    const int room_rows = static_cast<int>(rooms.size());
    const int columns = kWestCells + kRoomColumns + 1, rows = kNorthCells + room_rows + kSouthCells;
    auto room_at = [&](int c, int r) {  // in the plan's cells; '.' outside the rooms
        c -= kWestCells;
        r -= kNorthCells;
        if (c < 0 || r < 0 || r >= room_rows || c >= static_cast<int>(rooms[static_cast<size_t>(r)].size())) return '.';
        return rooms[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    auto among_rooms = [&](int c, int r) {
        return c >= kWestCells && c < kWestCells + kRoomColumns && r >= kNorthCells && r < kNorthCells + room_rows;
    };
    auto touches_a_room = [&](int c, int r) {
        return room_at(c - 1, r) != '.' || room_at(c + 1, r) != '.' || room_at(c, r - 1) != '.' ||
               room_at(c, r + 1) != '.';
    };
    std::vector<std::string> out(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), '.'));
    auto at = [&](int c, int r) -> char& { return out[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const bool inside = c > 0 && r > 0 && c < columns - 1 && r < rows - 1;
            if (among_rooms(c, r)) at(c, r) = room_at(c, r);
            else if (inside && (r % 3 == 1 || c % 3 == 1) && !touches_a_room(c, r)) at(c, r) = deck;
        }
    for (const BoardingSpot& spot : HERO_BOARDING_SPOTS) {
        const int c = (spot.x + kWestCells * 128) / 128, r = (spot.y + kNorthCells * 128) / 128;
        if (at(c, r) != '.') continue;
        at(c, r) = deck;
        if (among_rooms(c, r))
            for (int k = kWestCells; k < c; ++k) at(k, r) = deck;
    }
    at(kWestCells + kDeckDoor.first, kNorthCells + kDeckDoor.second) = deck;
    return out;
}

}  // namespace

// The start map shows every case the view draws: a hall, a window into a
// bright room with a scrolling ceiling, two-storey cells under a slab, a
// closed door with a room behind it, a half-open door, two steps up and a
// teleport pad room; and what the level's channels and script move: a room
// whose light flickers, a lift, a switch that opens a far door and a room
// that lights up the first time it is entered; a terminal in the wall ahead
// of the start that opens the cockpit, one a cell to its right that opens
// the automap and one more that opens the star map, the bridge's across the
// hall from the automap's; south of the pad room a wing to walk through.
std::vector<uint8_t> showcase_level() {
    GridLevel grid;
    grid.rows = {"............",     ".1111116777.",     ".1111q..777.",    ".1111r......", ".8881s......",
                 ".1111345ttt.",     ".2.aa.....f.",     ".1.aabcdd.f.",    "...e......f.", "....fffffffkfff.",
                 "....g.h.i.l.j.m.", "....p.....nnnno.", "................"};
    grid.wall_texture = 2;
    std::vector<LevelSectorDesc> sectors(kShowcaseSectors);
    auto set = [&](int i, int16_t ceiling, int16_t floor, uint8_t light, uint8_t ceiling_tex, uint8_t floor_tex,
                   uint16_t type = 0) {
        sectors[i].ceiling = ceiling;
        sectors[i].floor = floor;
        sectors[i].light = light;
        sectors[i].ceiling_texture = ceiling_tex;
        sectors[i].floor_texture = floor_tex;
        sectors[i].room_type = type;
    };
    // Sector 0 is where the view puts a camera outside every room: it draws
    // the whole level, so no cell of the map belongs to it.
    set(0, 0, 0, 0, 0, 0);
    set(1, -64, 192, 200, 3, 1);       // hall
    set(2, 192, 192, 200, 3, 1, 1);    // closed door
    set(3, 96, 192, 200, 3, 1, 1);     // half-open door: its walls slide
    set(4, 0, 176, 170, 3, 5);         // a step up
    set(5, 0, 160, 150, 3, 5);         // and another
    set(6, 48, 112, 200, 8, 8);        // a window: sill and lintel
    set(7, -96, 208, 230, 12, 13);     // the bright room beyond
    sectors[7].ceiling_u_step = 1;     // its ceiling scrolls
    set(8, 96, 64, 180, 6, 11);        // slab: underside 96, top 64
    sectors[8].linked = 9;
    set(9, -64, 192, 180, 3, 1);       // the two storeys around the slab
    set(10, -64, 192, 150, 3, 1);      // a room whose light flickers
    sectors[10].flags = 0x40;
    sectors[10].light_channel = {1, 0, 40, 0, 230, 0, 2};  // random 40..230 every third frame
    set(11, -64, 192, 200, 3, 5);      // a lift going up and down for ever
    sectors[11].flags = 0x40;
    sectors[11].floor_channel = {5, 0, 192, 112, 0, 40, 4, 0};
    set(12, 192, 192, 200, 3, 1, 4);   // a far door the switch opens: its walls slide
    set(13, -64, 192, 60, 3, 1);       // the room beyond, dark until entered
    set(14, 192, 192, 200, 3, 1);      // the closed cell behind the switch
    // The wing south of the pad room, for walking: a corridor with steps of
    // 30 and 31, rooms 75 and 74 high, a sink, a door, a pit of 100 with a
    // lift out of it and a switch that opens the door.
    set(15, 0, 160, 190, 3, 5);              // f: the corridor
    set(16, 0, 130, 200, 3, 5);              // g: up 30, climbed
    set(17, 0, 129, 200, 3, 5);              // h: up 31, too high
    set(18, 85, 160, 170, 3, 5);             // i: 75 high, passed
    set(19, 86, 160, 170, 3, 5);             // j: 74 high, too low
    set(20, 0, 185, 150, 3, 13, 3);          // k: a sink in the corridor
    set(21, 160, 160, 200, 3, 5, 1);         // l: a closed door
    set(22, 0, 260, 120, 3, 13);             // m: a pit 100 deep
    set(23, 0, 160, 180, 3, 5);              // n: the room behind the door
    set(24, -40, 260, 220, 3, 13, 2);        // o: lift up out of the pit
    set(25, 130, 130, 200, 3, 5);            // p: the switch's closet
    // The hall's terminals are portals drawn as walls, which the wall test
    // does not try: their closets close at the hall's floor, or a hero
    // beside one would stand on the closet's floor, high above the hall.
    set(26, 192, 192, 200, 3, 5);    // q: the terminal's closet
    set(27, 192, 192, 200, 3, 5);    // r: the automap terminal's closet
    set(28, 192, 192, 200, 3, 5);    // s: the star map terminal's closet
    set(29, 32, 160, 255, 3, 4, 8);  // t: the teleport pad
    // In the hall's top wall, the pod's and the teleport's closets.
    sectors.resize(kShowcaseBay);
    set(30, 192, 192, 200, 3, 5);  // u: the pod terminal's closet
    set(31, 192, 192, 200, 3, 5);  // v: the teleport terminal's closet
    put_cell(grid, 2, 0, 'u');
    put_cell(grid, 3, 0, 'v');
    set(32, 192, 192, 200, 3, 5);  // w: the bridge terminal's closet
    put_cell(grid, 0, 3, 'w');
    // Right of the pad room, a bay of device rooms showing the cloak the
    // ship lacks, its reactor and, at the far end, its shield.
    add_device_bay(grid, sectors, kShowcaseBay, {0, 13, 1}, 11, 5, 160);
    // Around the rooms, the decks where boarders come aboard.
    set(kShowcaseDecks, -64, 192, 160, 3, 1);  // x
    grid.rows = with_decks(grid.rows);
    grid.origin_x = -kWestCells * grid.cell;
    grid.origin_y = -kNorthCells * grid.cell;
    LevelDesc level = grid_level(grid, sectors);
    // The rooms' cells (column, row) as the plan of the rooms numbers them.
    auto cell = [&](int column, int row) { return grid_cell_centre(grid, column + kWestCells, row + kNorthCells); };
    auto edge = [&](int column, int row, GridEdge side) -> LevelEdge& {
        return grid_edge(level, grid, column + kWestCells, row + kNorthCells, side);
    };

    // Wall textures by the sector of the segment that carries the side.
    const uint8_t kMain[kShowcaseSectors] = {4, 2,  9,  9, 10, 10, 7, 6,  11, 2,  2,  10, 9,  2,  12,
                                             2, 10, 10, 7, 7,  13, 9, 12, 2,  12, 14, 14, 14, 15, 4};
    const uint8_t kUpper[kShowcaseSectors] = {4, 2,  9,  9, 10, 10, 8, 6,  11, 2,  2,  10, 9,  2,  12,
                                              2, 10, 10, 7, 7,  13, 9, 12, 2,  12, 14, 14, 14, 15, 4};
    for (const LevelSegmentDesc& seg : level.segments)
        for (const LevelEdge& edge : seg.edges) {
            LevelSideDesc& side = level.sides[static_cast<size_t>(edge.side)];
            // The closets from 29 on take the terminals' picture, the bay a panel.
            const bool own = seg.sector < kShowcaseSectors;
            side.main_texture = own                            ? kMain[seg.sector]
                                : seg.sector == kShowcaseDecks ? 2
                                : seg.sector < kShowcaseBay    ? 14
                                                               : 10;
            side.upper_texture = own ? kUpper[seg.sector] : side.main_texture;
            if (seg.sector == 7) side.scale_flags = 2 | 2 << 2;  // half a texel per unit
            if (seg.sector == 6) side.scale_flags = 3;           // a quarter on the sill
        }
    for (LevelSegmentDesc& seg : level.segments) seg.two_storey = seg.sector == 8;

    // The switch: the wall at the end of the flickering room is a portal into
    // the closed cell behind it, drawn solid; stepping through it (the use key)
    // with the red key flips its picture and opens the far door. Entering the room beyond
    // the far door lights it and heals, once.
    LevelEdge& switch_face = edge(3, 7, kEdgeDown);
    switch_face.draw_solid = true;
    const auto switch_index = size_t(switch_face.side);
    level.sides[switch_index].main_texture = 12;
    level.sides[size_t(edge(3, 8, kEdgeUp).side)].event = 0;
    level.sides[size_t(edge(7, 7, kEdgeLeft).side)].event = 0x40 | 1;
    // In the wing: the face of step g toward its closet p is drawn as a wall;
    // Space there reaches the closet, whose face fires event 2: door l rises.
    // Walking down from the pad room into the corridor fires event 3 once.
    edge(4, 10, kEdgeDown).draw_solid = true;
    level.sides[size_t(edge(4, 11, kEdgeUp).side)].event = 2;
    level.sides[size_t(edge(10, 9, kEdgeUp).side)].event = 0x40 | 3;
    // The terminals: a hall cell's wall drawn solid in the terminals' picture,
    // and the closet behind it, whose face fires the terminal's event (Space
    // reaches it).
    for (const StartMapTerminal& t : START_MAP_TERMINALS) {
        LevelEdge& face = edge(t.column, t.row, t.wall);
        face.draw_solid = true;
        level.sides[size_t(face.side)].main_texture = t.texture;
        const auto [closet_column, closet_row, closet_wall] = beyond(t.column, t.row, t.wall);
        level.sides[size_t(edge(closet_column, closet_row, closet_wall).side)].event = t.event;
    }

    auto [sx, sy] = cell(2, 2);
    level.start_x = sx;
    level.start_y = sy;
    level.start_camera = 192 - 60;
    level.start_heading = 2;  // along +x

    // Three creatures in the bright room, seen through the window. They came
    // from no boarding spot; what the sill keeps out of their reach they do
    // not hunt, so they stand there until the hero comes in.
    const std::pair<int, int> places[3] = {{9, 1}, {10, 2}, {9, 2}};
    for (int i = 0; i < 3; ++i) {
        auto [x, y] = cell(places[i].first, places[i].second);
        LevelMonsterDesc m;
        m.x = x;
        m.y = y;
        m.height = 208;
        m.kind = i;
        m.angle = 2048 * (i + 2);
        m.speed = 20;
        m.spot = BOARDING_SPOT_COUNT;
        level.monsters.push_back(m);
    }
    add_key_and_energy(level, sx, sy, 48, 192, 0x80);
    // A Stasis part and a Nova part in the hall, beside the way south; at
    // its south end five more Stasis parts and thirteen Nova parts. The game
    // makes each Nova part of a map one the bomb misses, at random, when the
    // map is set up: this many hold every part at least twice, two bombs.
    std::vector<std::tuple<int, int, int, int>> parts = {{1, 1, 0, 0xA0}, {1, 3, 0, 0xA6}};
    for (int i = 0; i < 5; ++i) parts.emplace_back(1 + i / 2, 5, i % 2 == 0 ? -32 : 32, 0xA1 + i);
    for (int i = 0; i < 13; ++i) parts.emplace_back(1 + i % 4, 5, -36 + 24 * (i / 4), 0xA6 + i % 4);
    for (auto [column, row, dx, kind] : parts) {
        auto [x, y] = cell(column, row);
        LevelMonsterDesc part;
        part.x = x + dx;
        part.y = static_cast<int16_t>(y + (kind < 0xA6 ? -32 : 32) * (row == 5));
        part.height = 192;
        part.kind = kind;
        level.monsters.push_back(part);
    }
    // Intruders that left their boarding spots wait in the room behind door
    // l (sector n, floor 160): one turns shots back, one fires, one strikes.
    const std::pair<int, int> kinds_in_n[3] = {{10, 3}, {11, 12}, {13, 5}};
    for (auto [column, kind] : kinds_in_n) {
        auto [x, y] = cell(column, 11);
        LevelMonsterDesc m;
        m.x = x;
        m.y = y;
        m.height = 160;
        m.kind = kind;
        m.angle = 4096;
        m.speed = 20;
        m.spot = BOARDING_SPOT_COUNT;
        level.monsters.push_back(m);
    }
    add_free_records(level);
    put_bounds_first(level);

    // The switch's key names its points as they are numbered at last.
    const LevelSideDesc& switch_side = level.sides[switch_index];
    level.actions = {
        level_action(12, {d32(side_key(switch_side.a, switch_side.b)), d32(69), d32(0)}),
        level_action(0, {w16(12), w16(192), w16(64), b8(0), b8(0), b8(6), b8(1), b8(4), b8(0)}),
        level_action(10, {w16(13), b8(230)}),
        level_action(17, {}),
        level_action(0, {w16(21), w16(160), w16(32), b8(0), b8(0), b8(6), b8(1), b8(8), b8(0)}),  // door l up
        level_action(10, {w16(15), b8(255)}),  // the corridor lights up
        level_action(29, {w16(2)}),            // space combat
        level_action(28, {w16(0), w16(0)}),    // the red key is held
        level_action(29, {w16(5)}),            // the automap
        level_action(29, {w16(0)}),            // the star map
        level_action(29, {w16(3)}),            // the pod
        level_action(29, {w16(4)}),            // the teleport screen
        level_action(29, {w16(1)}),            // the bridge
    };
    // The switch works only with the red key, and as often as it is used.
    level.events = {{7, 0, 1}, {2, 3}, {4}, {5}, {6}, {8}, {9}, {10}, {11}, {12}};
    return level_file(level);
}

std::vector<DemoFile> demo_level_files() {
    std::vector<DemoFile> files;
    uint32_t index = 0;
    files.emplace_back("MAP.KLV", showcase_level());
    ++index;
    files.emplace_back("SPAM\\BASE\\PL4.KLV", demo_level(index++, Pad::teleport));
    for (const ShipMap& ship : kShipMaps) {
        if (ship.variants == 0) {
            std::string name = ship.name;
            files.emplace_back("SPAM\\" + name + ".KLV",
                               name == "VARG\\TOWER" ? tower_level(index++) : demo_level(index++, ship.pad));
            continue;
        }
        for (int v = 1; v <= ship.variants; ++v)
            files.emplace_back(std::string("SPAM\\") + ship.name + std::to_string(v) + ".KLV",
                               demo_level(index++, ship.pad));
    }
    for (int b = 1; b <= 7; ++b)
        files.emplace_back("SPAM\\BASE\\BASE" + std::to_string(b) + ".KLV", demo_level(index++, Pad::home));
    for (int b = 1; b <= 6; ++b)
        files.emplace_back("SPAM\\BASE\\P_BASE" + std::to_string(b) + ".KLV", demo_level(index++, Pad::home));
    for (int b = 1; b <= 5; ++b)
        files.emplace_back("SPAM\\BASE\\V_BASE" + std::to_string(b) + ".KLV", demo_level(index++, Pad::home));
    return files;
}

std::vector<DemoFile> demo_texture_files() {
    const char* const sets[] = {"TEMPTEX", "IMPTEX",  "VARGTEX",  "PIROTEX",  "PSCUTEX",
                                "DARKTEX", "SHAALTEX", "BASETEX", "PBASETEX", "VBASETEX"};
    std::vector<DemoFile> files;
    uint32_t seed = 1;
    for (const char* set : sets) files.emplace_back(std::string("TEXAS\\") + set + ".TEX", texture_set(16, seed++));
    return files;
}

std::vector<StartMapPlace> start_map_places() {
    // The rooms' cell (column, row) of the plan below lies 128 units a cell
    // from the world's origin, as the start map puts it.
    auto at = [](double column, double row) {
        return std::pair{static_cast<int16_t>(column * 128 + 64), static_cast<int16_t>(row * 128 + 64)};
    };
    std::vector<StartMapPlace> places;
    auto add = [&](StartMapPlace::Kind kind, const std::string& label, std::pair<int16_t, int16_t> xy) {
        places.push_back({kind, label, xy.first, xy.second});
    };
    for (const StartMapTerminal& t : START_MAP_TERMINALS) {
        const double dx = t.wall == kEdgeRight ? 0.5 : t.wall == kEdgeLeft ? -0.5 : 0;
        const double dy = t.wall == kEdgeDown ? 0.5 : t.wall == kEdgeUp ? -0.5 : 0;
        add(StartMapPlace::TERMINAL, t.screen, at(t.column + dx, t.row + dy));
    }
    const auto [sx, sy] = at(2, 2);
    add(StartMapPlace::START, "start", {sx, sy});
    // As add_key_and_energy and the parts of showcase_level lay them.
    add(StartMapPlace::ITEM, "red key", {static_cast<int16_t>(sx + 48), static_cast<int16_t>(sy + 32)});
    add(StartMapPlace::ITEM, "energy", {sx, static_cast<int16_t>(sy + 128)});
    add(StartMapPlace::ITEM, "Stasis part", at(1, 1));
    add(StartMapPlace::ITEM, "Nova part", at(1, 3));
    add(StartMapPlace::ITEM, "5 Stasis parts", at(2, 5 - 0.25));
    add(StartMapPlace::ITEM, "13 Nova parts", at(2.5, 5 + 0.25));
    add(StartMapPlace::ROOM, "hall", at(2.5, 3.5));
    add(StartMapPlace::ROOM, "window", at(7, 1));
    add(StartMapPlace::ROOM, "bright room", at(9, 1.5));
    add(StartMapPlace::ROOM, "closed door", at(1, 6));
    add(StartMapPlace::ROOM, "flickering room", at(3.5, 6.5));
    add(StartMapPlace::ROOM, "switch", at(3, 7.5));
    add(StartMapPlace::ROOM, "far door", at(6, 7));
    add(StartMapPlace::ROOM, "half-open door", at(5, 5));
    add(StartMapPlace::ROOM, "pad room", at(9, 5));
    add(StartMapPlace::ROOM, "device bay", at(12, 5));
    add(StartMapPlace::ROOM, "wing", at(7, 9));
    add(StartMapPlace::ROOM, "door l", at(10, 10));
    add(StartMapPlace::ROOM, "switch for door l", at(4, 10));
    add(StartMapPlace::ROOM, "door to the decks", at(0, 5));
    return places;
}

}  // namespace testdata
