// Writer of level maps (.KLV) from a readable description: points, sectors
// with heights, light, textures and channels, convex segments with portals
// and sides, events, actions, monsters and the start record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace testdata {

struct LevelChannel {
    uint8_t mode = 0;  // 0 none
    uint8_t repeats = 0;
    int16_t start = 0;
    int16_t target = 0;
    uint8_t delay = 0;
    uint8_t delay_reload = 0;
    uint8_t step = 0;
    uint8_t phase = 0;
};

struct LevelLightChannel {
    uint8_t mode = 0;
    uint8_t repeats = 0;
    uint8_t start = 0;
    uint8_t target = 0;
    uint8_t alternate = 0;
    uint8_t delay = 0;
    uint8_t delay_reload = 0;
};

struct LevelSectorDesc {
    int16_t ceiling = 0;  // the vertical axis grows downward: ceiling < floor
    int16_t floor = 128;
    uint8_t light = 200;
    uint8_t ceiling_texture = 0;
    uint8_t floor_texture = 1;
    uint16_t room_type = 0;
    int8_t damage = 0;
    uint8_t flags = 0;  // 0x40 channels run, 0x80 storey marker
    uint8_t ceiling_u_step = 0, ceiling_v_step = 0;
    uint8_t push_x = 0, push_y = 0;
    uint16_t linked = 0;
    LevelLightChannel light_channel;
    LevelChannel floor_channel;
    LevelChannel ceiling_channel;
    std::vector<uint16_t> children;
    // Walls of the sector; empty: the sides of its segments' edges.
    std::vector<uint16_t> sides;
    bool sides_given = false;
};

struct LevelSideDesc {
    uint16_t a = 0, b = 0;
    uint8_t main_texture = 2;
    uint8_t upper_texture = 2;
    uint16_t main_offset = 0, upper_offset = 0;
    uint16_t scale_flags = 0;
    uint8_t event = 0x80;  // bits 0-5 event, 6 once, 7 disabled (no event)
    bool angle_given = false;
    int16_t angle = 0;  // else from the points
};

struct LevelEdge {
    int neighbour = -1;  // -1: solid
    int side = -1;       // -1: none
    bool draw_solid = false;
};

struct LevelSegmentDesc {
    uint16_t sector = 0;
    std::vector<uint16_t> corners;  // in the game's order (inside: cross product <= 0), not closed
    std::vector<LevelEdge> edges;   // edge k runs from corner k to corner k+1
    bool two_storey = false;
};

struct LevelMonsterDesc {
    int32_t x = 0, height = 0, y = 0;
    int32_t kind = 0;
    int32_t angle = 0;
    int32_t health = 0;
    int32_t speed = 0;
    uint8_t spot = 0;   // an intruder's boarding spot (32: released, acting freely)
    bool free = false;  // x = 0x8000
};

struct LevelActionDesc {
    uint16_t opcode = 0;
    std::vector<uint8_t> operands;
};

// Operands of a level action, packed little-endian in the order given.
struct ActionOperand {
    uint32_t value;
    uint8_t bytes;
};
inline ActionOperand b8(uint32_t v) { return {v, 1}; }
inline ActionOperand w16(uint32_t v) { return {v, 2}; }
inline ActionOperand d32(uint32_t v) { return {v, 4}; }
LevelActionDesc level_action(uint16_t opcode, std::initializer_list<ActionOperand> operands);
// The key of the sides between two points: a side's first 32 bits.
inline uint32_t side_key(uint16_t a, uint16_t b) { return uint32_t(a) | uint32_t(b) << 16; }

struct LevelDesc {
    std::vector<std::pair<int16_t, int16_t>> points;
    std::vector<LevelSideDesc> sides;
    std::vector<LevelSegmentDesc> segments;
    std::vector<LevelSectorDesc> sectors;
    std::vector<LevelMonsterDesc> monsters;
    std::vector<std::vector<int8_t>> events;  // action numbers; the end mark is added
    std::vector<LevelActionDesc> actions;
    int16_t start_x = 0, start_y = 0, start_camera = 0;
    uint16_t start_heading = 0;
};

// Where the writer put each block, for tests that damage a file on purpose.
struct LevelLayout {
    uint32_t event_table = 0, action_table = 0, monster_table = 0, sector_table = 0, segment_table = 0;
    uint32_t side_array = 0, point_array = 0, first_segment = 0;
    std::vector<uint32_t> sectors, segments, monsters, events, actions;
};

std::vector<uint8_t> level_file(const LevelDesc& level, LevelLayout* layout = nullptr);

// A level of square rooms on a grid: each character of `rows` is a cell of
// `cell` units; '.' is solid rock, a digit d a floor cell of sector d, a
// letter from 'a' up one of sector 10 up, from 'A' up one of sector 36 up. Cells
// side by side are joined by portals; every other edge is a wall.
// Row 0 lies at the smallest y. The sectors are given by the caller.
struct GridLevel {
    std::vector<std::string> rows;
    int16_t cell = 128;
    int16_t origin_x = 0, origin_y = 0;
    uint8_t wall_texture = 2;
};
LevelDesc grid_level(const GridLevel& grid, std::vector<LevelSectorDesc> sectors);
// Centre of grid cell (column, row).
std::pair<int16_t, int16_t> grid_cell_centre(const GridLevel& grid, int column, int row);

}  // namespace testdata
