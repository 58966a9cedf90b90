// The level map: one .KLV file image, read whole into the level buffer and
// used in place. The records below are views over that buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/startup.h"  // LEVEL_BUFFER_SIZE

inline constexpr uint32_t MAX_LEVEL_POINTS = 4096;
inline constexpr uint32_t MAX_LEVEL_SIDES = 32767;
inline constexpr uint32_t MAX_LEVEL_SEGMENTS = 2048;
inline constexpr uint32_t MAX_LEVEL_SECTORS = 512;
inline constexpr uint32_t MAX_LEVEL_MONSTERS = 256;
inline constexpr uint32_t MAX_LEVEL_EVENTS = 64;
inline constexpr uint32_t MAX_LEVEL_ACTIONS = 128;
inline constexpr uint32_t MAX_ACTION_OPCODE = 30;
inline constexpr uint16_t TERMINAL_COUNT = 6;  // the operand of action 29
inline constexpr uint16_t KEY_COLOURS = 8;     // the operand of action 28
inline constexpr int32_t MONSTER_FREE = 0x8000;
inline constexpr int32_t MONSTER_UNLINKING = 0x3FFF;
inline constexpr uint8_t TEXTURE_NONE = 70;

// Room types of a sector.
enum RoomType : uint16_t {
    ROOM_PLAIN = 0,
    ROOM_DOOR = 1,
    ROOM_LIFT = 2,
    ROOM_SINK = 3,
    ROOM_SLIDE_X1 = 4,
    ROOM_SLIDE_HALF = 5,
    ROOM_SLIDE_QUARTER = 6,
    ROOM_SLIDE_X2 = 7,
    ROOM_TELEPORT_PAD = 8,
    ROOM_NEXT_DECK_PAD = 9,
    ROOM_HOME_PAD = 10,
    ROOM_DEVICE_FIRST = 16,
    ROOM_DEVICE_LAST = 87,
};

#pragma pack(push, 1)

struct LevelHeader {
    uint32_t point_count;
    uint32_t side_count;
    uint32_t segment_count;
    uint32_t sector_count;
    uint32_t monster_count;
    uint32_t event_count;
    uint32_t action_count;
    uint32_t event_table;
    uint32_t action_table;
    uint32_t monster_table;
    uint32_t sector_table;
    uint32_t side_array;
    uint32_t point_array;
    uint32_t segment_table;
    uint32_t first_segment;
    uint32_t start_record;
};
static_assert(sizeof(LevelHeader) == 64);
static_assert(offsetof(LevelHeader, event_table) == 28);
static_assert(offsetof(LevelHeader, start_record) == 60);

struct LevelStart {
    int16_t x;
    int16_t y;
    int16_t camera_level;
    uint16_t heading;  // eighths of a turn
};
static_assert(sizeof(LevelStart) == 8);

struct LevelPoint {
    int16_t x;
    int16_t y;
    int16_t view_x;
    int16_t view_depth;
};
static_assert(sizeof(LevelPoint) == 8);

struct LevelSide {
    uint16_t point_a;
    uint16_t point_b;
    int16_t angle;
    uint8_t main_texture;
    uint8_t upper_texture;
    uint16_t main_offset;
    uint16_t upper_offset;
    uint16_t scale_flags;
    uint8_t event;
    uint8_t event_extra;
};
static_assert(sizeof(LevelSide) == 16);
static_assert(offsetof(LevelSide, scale_flags) == 12);
static_assert(offsetof(LevelSide, event) == 14);
inline constexpr uint16_t SIDE_BLOCKED = 0x20 << 4;  // flag bit 5 of bits 4-15

// Fixed part of a segment; corners and edges follow.
struct LevelSegment {
    uint8_t flags;  // bits 0-2 edge count, bit 6 solid edges to draw, bit 7 two-storey
    uint8_t chain_head;
    uint16_t sector;  // bits 0-9
    uint16_t corners[1];  // edge count + 1 corners, then the edges
};
inline constexpr uint32_t level_segment_size(uint32_t edges) { return 6 + 6 * edges; }
inline constexpr uint16_t EDGE_NO_NEIGHBOUR = 0x8000;
inline constexpr uint16_t EDGE_NO_SIDE = 0xFFFF;
// Otherwise a side word: the side's index, and the top bit when the side is
// drawn as a solid wall even where a neighbour lies behind it.
inline constexpr uint16_t SIDE_DRAWN_SOLID = 0x8000;
inline constexpr uint16_t SIDE_INDEX_MASK = 0x7FFF;

// Fixed part of a sector; the child list follows at 0x36.
struct LevelSector {
    uint16_t side_list;  // from the start of this record
    uint8_t light_mode;
    uint8_t light_repeats;
    uint8_t light;
    uint8_t light_start;
    uint8_t light_target;
    uint8_t light_alternate;
    uint8_t light_delay;
    uint8_t light_delay_reload;
    int16_t floor_start;
    int16_t floor_target;
    uint8_t floor_delay;
    uint8_t floor_delay_reload;
    uint8_t floor_mode;
    uint8_t floor_repeats;
    uint8_t floor_step;
    uint8_t floor_phase;
    int16_t ceiling_start;
    int16_t ceiling_target;
    uint8_t ceiling_delay;
    uint8_t ceiling_delay_reload;
    uint8_t ceiling_mode;
    uint8_t ceiling_repeats;
    uint8_t ceiling_step;
    uint8_t ceiling_phase;
    uint8_t ceiling_u;
    uint8_t ceiling_v;
    uint8_t ceiling_u_step;
    uint8_t ceiling_v_step;
    uint8_t floor_u;
    uint8_t floor_v;
    uint8_t push_x;
    uint8_t push_y;
    int8_t damage;
    uint8_t flags;
    uint16_t room_type;
    int16_t ceiling_height;
    int16_t floor_height;
    uint16_t ceiling_texture;
    uint16_t floor_texture;
    uint16_t unused;
    uint16_t linked_sector;
};
static_assert(sizeof(LevelSector) == 0x36);
static_assert(offsetof(LevelSector, floor_start) == 0x0a);
static_assert(offsetof(LevelSector, floor_mode) == 0x10);
static_assert(offsetof(LevelSector, ceiling_start) == 0x14);
static_assert(offsetof(LevelSector, ceiling_u) == 0x1e);
static_assert(offsetof(LevelSector, push_x) == 0x24);
static_assert(offsetof(LevelSector, damage) == 0x26);
static_assert(offsetof(LevelSector, room_type) == 0x28);
static_assert(offsetof(LevelSector, ceiling_height) == 0x2a);
static_assert(offsetof(LevelSector, floor_height) == 0x2c);
static_assert(offsetof(LevelSector, ceiling_texture) == 0x2e);
static_assert(offsetof(LevelSector, floor_texture) == 0x30);
static_assert(offsetof(LevelSector, linked_sector) == 0x34);
inline constexpr uint32_t SECTOR_CHILDREN = 0x36;

struct Monster {
    int32_t x;  // MONSTER_FREE = free record; MONSTER_UNLINKING while it leaves its chain
    int32_t height;  // ground point (creatures: the floor under them; projectiles: flight height)
    int32_t y;
    int32_t view_x;
    int32_t unused_10;
    int32_t view_depth;
    uint8_t storey;  // bit 0 upper storey of a two-storey segment, bit 1 fired since steering
    uint8_t light;   // shade row it was last drawn with
    uint8_t delay;   // frames it is held still
    uint8_t seen;    // bit 7 drawn in the last frame; bits 0-6 boarding spot of an intruder
    int32_t health;  // projectiles: their power
    int32_t aim_rise;
    int32_t aim_distance;  // 0 = fly level
    int32_t kind;
    int32_t angle;
    int32_t segment;
    int32_t frame;
    int32_t state;
    uint32_t anim_table;
    int32_t anchor;
    int32_t owner;  // projectiles: the creature that fired, -1 the player
    int32_t speed;
    int32_t scale;  // 0x4000 = 1.0
    int32_t screen_box[4];  // left, top, right, ground row as last drawn
};
static_assert(sizeof(Monster) == 96);
static_assert(offsetof(Monster, storey) == 0x18 && offsetof(Monster, seen) == 0x1b);
static_assert(offsetof(Monster, health) == 0x1c && offsetof(Monster, aim_distance) == 0x24);
static_assert(offsetof(Monster, kind) == 0x28);
static_assert(offsetof(Monster, segment) == 0x30);
static_assert(offsetof(Monster, anim_table) == 0x3c);
static_assert(offsetof(Monster, owner) == 0x44);
static_assert(offsetof(Monster, scale) == 0x4c && offsetof(Monster, screen_box) == 0x50);

#pragma pack(pop)

inline bool monster_is_key(int32_t kind) { return kind >= 0x80 && kind <= 0x9F; }

// Why a level file image is refused, or LEVEL_OK.
enum LevelCheck {
    LEVEL_OK,
    LEVEL_BAD_SIZE,
    LEVEL_BAD_COUNT,
    LEVEL_BAD_BLOCK,
    LEVEL_BAD_EVENT,
    LEVEL_BAD_ACTION,
    LEVEL_BAD_MONSTER,
    LEVEL_BAD_SECTOR,
    LEVEL_BAD_SIDE,
    LEVEL_BAD_SEGMENT,
    LEVEL_OVERLAP,
};
const char* level_check_text(LevelCheck check);

// Checks a level file image (file offsets, not yet relocated): every table
// and record inside the image, counts within the limits, every index in
// range, every list terminated inside the image, and no table or record that
// the game rewrites overlapping another.
[[nodiscard]] LevelCheck check_level_image(const uint8_t* image, uint32_t size);

// The relocated copy of the buffer's header: the nine offsets are addresses.
extern LevelHeader level_header;

// Addresses of the records of the loaded (relocated) level, by index; the
// indices were checked when the level was loaded.
uint32_t level_monster(uint32_t i);
uint32_t level_sector(uint32_t i);
uint32_t level_segment(uint32_t i);
uint32_t level_event(uint32_t i);
uint32_t level_action(uint32_t i);
inline uint32_t level_side(uint32_t i) { return level_header.side_array + i * sizeof(LevelSide); }
inline uint32_t level_point(uint32_t i) { return level_header.point_array + i * sizeof(LevelPoint); }
