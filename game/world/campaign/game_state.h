// The game-state block: everything a running campaign needs to continue. It
// is saved and loaded whole, so its layout is a file layout. It lives in the
// program's static storage in PC memory, so the references it holds are
// 32-bit linear addresses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/space/space_object.h"
#include "world/campaign/star_system.h"

inline constexpr int MONSTER_LINK_COUNT = 256;
inline constexpr int BOARDING_SPOT_COUNT = 32;
inline constexpr int MONSDATA_SLOT_COUNT = 25;
inline constexpr int HOLD_PLACES = 12;
inline constexpr int DARK_BEINGS_ROUTE_LENGTH = 41;
// Stored values below this are never references: 0, -1, minus a base index,
// the deck counters 13..15 of the Didoz Uraz.
inline constexpr int32_t FIRST_REFERENCE = 100;

#pragma pack(push, 1)

// A creature chain cell of the current level.
struct MonsterLink {
    uint32_t monster;
    int32_t next;  // reference to the next link, -1 = end (a distance in saved games)
};
static_assert(sizeof(MonsterLink) == 8);

// An intruder spawn spot of the hero's ship.
struct BoardingSpot {
    int32_t x;
    int32_t y;
    int32_t heading;  // eighths of a turn
    uint32_t target;  // bits 0-30 target code, bit 31 in use
};
static_assert(sizeof(BoardingSpot) == 16);

// The planets of the last drawn planet-system picture.
struct PlanetLayout {
    int32_t count;
    int32_t base_index;  // among the planets, -1 none
    int32_t base_tile;
    int32_t position[7][2];  // the planets, then the star
    uint8_t reserved_a[8];
    int32_t orbit_radius[6];
    uint8_t reserved_b[8];
};
static_assert(sizeof(PlanetLayout) == 0x6C);

struct GameState {
    int32_t player_x;
    int32_t player_height;
    int32_t player_y;
    int32_t player_heading;
    uint32_t player_object;  // ref
    int32_t dark_beings_pos[3];
    int32_t ravaged_system;
    uint8_t dark_beings_halted;
    uint8_t difficulty;
    uint8_t autofire_armed;
    uint8_t reserved_027[33];
    int32_t map_darkness;
    int32_t dark_beings_timer;
    int32_t dark_beings_route[DARK_BEINGS_ROUTE_LENGTH];
    uint8_t scanned_types[16];
    int32_t reactivation_progress;
    uint32_t target_object;   // ref
    uint32_t scanned_object;  // ref
    int32_t target_list_index;
    uint8_t remote_panels[2];
    uint8_t remote_panel_slot[2];
    uint32_t remote_panel_victim[2];  // ref
    uint8_t remote_damage_value;
    uint8_t remembered_throttle;
    int8_t intruder_count;
    uint8_t all_hostile;
    int32_t map_focal;
    int32_t map_lift;
    int32_t map_distance;
    int32_t map_pitch;
    int32_t map_yaw;
    int32_t level_kind;
    uint32_t texture_file_name;  // linear address of the name (a distance in saved games)
    uint8_t key_flags[8];
    int32_t pad_countdown;
    int32_t hold_kinds[HOLD_PLACES];
    DeviceSlot hold_devices[HOLD_PLACES];
    uint8_t reserved_1ac[144];
    int32_t health;
    int32_t pending_damage;
    int32_t energy;
    int32_t vertical_speed;  // airborne: camera change of the next frame
    int32_t standing_level;
    int32_t eye_height;
    int32_t vertical_accel;  // airborne: change of the vertical speed
    int32_t player_motion_rest[2];
    int32_t selected_system;
    int32_t hero_system;
    int32_t course_target;
    int32_t time_factor;
    int32_t stasis_units;
    int32_t nova_parts;
    int32_t scanner_display_type;
    PlanetLayout planet_layout;
    int32_t teleport_candidates;
    int32_t teleport_target;  // ref, or minus a base index, or 0, or a deck counter 13..15
    int32_t teleport_selection;
    // ability state
    int32_t ability_count;
    uint8_t ability_list[20];
    uint8_t ability_state_30c[4];
    int32_t strip_index;
    uint8_t ability_state_314[4];
    uint32_t hand_abilities[2];
    uint8_t ability_flags[16];
    int32_t ability_timers[4];
    DeviceSlot current_device_slots[DEVICE_SLOT_COUNT];
    uint32_t star_count;
    StarSystem star_table[MAX_STAR_SYSTEMS];
    int32_t object_free_head;
    int32_t object_high_water;
    SpaceObject space_objects[MAX_SPACE_OBJECTS];
    uint32_t saved_array_base;
    MonsterLink monster_links[MONSTER_LINK_COUNT];
    int32_t link_free_list;
    int32_t link_high_water;
    int32_t current_segment;
    uint32_t current_segment_ref;
    int32_t current_sector;
    BoardingSpot boarding_spots[BOARDING_SPOT_COUNT];
    BoardingSpot reserved_spot;
    uint8_t sabotage_timers[20];
    int32_t monsdata_slot_ids[MONSDATA_SLOT_COUNT];
};

#pragma pack(pop)

static_assert(sizeof(GameState) == 115208);
static_assert(offsetof(GameState, player_object) == 0x010);
static_assert(offsetof(GameState, dark_beings_pos) == 0x014);
static_assert(offsetof(GameState, ravaged_system) == 0x020);
static_assert(offsetof(GameState, dark_beings_halted) == 0x024);
static_assert(offsetof(GameState, difficulty) == 0x025);
static_assert(offsetof(GameState, autofire_armed) == 0x026);
static_assert(offsetof(GameState, reserved_027) == 0x027);
static_assert(offsetof(GameState, map_darkness) == 0x048);
static_assert(offsetof(GameState, dark_beings_timer) == 0x04C);
static_assert(offsetof(GameState, dark_beings_route) == 0x050);
static_assert(offsetof(GameState, scanned_types) == 0x0F4);
static_assert(offsetof(GameState, reactivation_progress) == 0x104);
static_assert(offsetof(GameState, target_object) == 0x108);
static_assert(offsetof(GameState, scanned_object) == 0x10C);
static_assert(offsetof(GameState, target_list_index) == 0x110);
static_assert(offsetof(GameState, remote_panels) == 0x114);
static_assert(offsetof(GameState, remote_panel_slot) == 0x116);
static_assert(offsetof(GameState, remote_panel_victim) == 0x118);
static_assert(offsetof(GameState, remote_damage_value) == 0x120);
static_assert(offsetof(GameState, remembered_throttle) == 0x121);
static_assert(offsetof(GameState, intruder_count) == 0x122);
static_assert(offsetof(GameState, all_hostile) == 0x123);
static_assert(offsetof(GameState, map_focal) == 0x124);
static_assert(offsetof(GameState, map_lift) == 0x128);
static_assert(offsetof(GameState, map_distance) == 0x12C);
static_assert(offsetof(GameState, map_pitch) == 0x130);
static_assert(offsetof(GameState, map_yaw) == 0x134);
static_assert(offsetof(GameState, level_kind) == 0x138);
static_assert(offsetof(GameState, texture_file_name) == 0x13C);
static_assert(offsetof(GameState, key_flags) == 0x140);
static_assert(offsetof(GameState, pad_countdown) == 0x148);
static_assert(offsetof(GameState, hold_kinds) == 0x14C);
static_assert(offsetof(GameState, hold_devices) == 0x17C);
static_assert(offsetof(GameState, reserved_1ac) == 0x1AC);
static_assert(offsetof(GameState, health) == 0x23C);
static_assert(offsetof(GameState, pending_damage) == 0x240);
static_assert(offsetof(GameState, energy) == 0x244);
static_assert(offsetof(GameState, vertical_speed) == 0x248);
static_assert(offsetof(GameState, standing_level) == 0x24C);
static_assert(offsetof(GameState, eye_height) == 0x250);
static_assert(offsetof(GameState, vertical_accel) == 0x254);
static_assert(offsetof(GameState, selected_system) == 0x260);
static_assert(offsetof(GameState, hero_system) == 0x264);
static_assert(offsetof(GameState, course_target) == 0x268);
static_assert(offsetof(GameState, time_factor) == 0x26C);
static_assert(offsetof(GameState, stasis_units) == 0x270);
static_assert(offsetof(GameState, nova_parts) == 0x274);
static_assert(offsetof(GameState, scanner_display_type) == 0x278);
static_assert(offsetof(GameState, planet_layout) == 0x27C);
static_assert(offsetof(GameState, planet_layout) + offsetof(PlanetLayout, base_tile) == 0x284);
static_assert(offsetof(GameState, planet_layout) + offsetof(PlanetLayout, position) == 0x288);
static_assert(offsetof(GameState, planet_layout) + offsetof(PlanetLayout, reserved_a) == 0x2C0);
static_assert(offsetof(GameState, planet_layout) + offsetof(PlanetLayout, orbit_radius) == 0x2C8);
static_assert(offsetof(GameState, planet_layout) + offsetof(PlanetLayout, reserved_b) == 0x2E0);
static_assert(offsetof(GameState, teleport_candidates) == 0x2E8);
static_assert(offsetof(GameState, teleport_target) == 0x2EC);
static_assert(offsetof(GameState, teleport_selection) == 0x2F0);
static_assert(offsetof(GameState, ability_count) == 0x2F4);
static_assert(offsetof(GameState, ability_list) == 0x2F8);
static_assert(offsetof(GameState, strip_index) == 0x310);
static_assert(offsetof(GameState, hand_abilities) == 0x318);
static_assert(offsetof(GameState, ability_flags) == 0x320);
static_assert(offsetof(GameState, ability_timers) == 0x330);
static_assert(offsetof(GameState, current_device_slots) == 0x340);
static_assert(offsetof(GameState, star_count) == 0x388);
static_assert(offsetof(GameState, star_table) == 0x38C);
static_assert(offsetof(GameState, object_free_head) == 0x2F60);
static_assert(offsetof(GameState, object_high_water) == 0x2F64);
static_assert(offsetof(GameState, space_objects) == 0x2F68);
static_assert(offsetof(GameState, saved_array_base) == 0x1B768);
static_assert(offsetof(GameState, monster_links) == 0x1B76C);
static_assert(offsetof(GameState, link_free_list) == 0x1BF6C);
static_assert(offsetof(GameState, link_high_water) == 0x1BF70);
static_assert(offsetof(GameState, current_segment) == 0x1BF74);
static_assert(offsetof(GameState, current_segment_ref) == 0x1BF78);
static_assert(offsetof(GameState, current_sector) == 0x1BF7C);
static_assert(offsetof(GameState, boarding_spots) == 0x1BF80);
static_assert(offsetof(GameState, reserved_spot) == 0x1C180);
static_assert(offsetof(GameState, sabotage_timers) == 0x1C190);
static_assert(offsetof(GameState, monsdata_slot_ids) == 0x1C1A4);

inline constexpr int32_t LEVEL_KIND_HERO_SHIP = 13;
inline constexpr int32_t LEVEL_KIND_BASE = 14;

extern const int32_t DEFAULT_DARK_BEINGS_ROUTE[DARK_BEINGS_ROUTE_LENGTH];
// The boarding spots of the hero's ship as a new game has them.
inline constexpr const BoardingSpot HERO_BOARDING_SPOTS[BOARDING_SPOT_COUNT] = {
    {-1232, 574, 4, 0},   {576, -30, 0, 1},    {-2046, -736, 6, 3}, {1298, -160, 6, 4},   {1336, 802, 0, 5},
    {-1242, 1778, 0, 2},  {612, 574, 4, 6},    {-2000, -228, 4, 7}, {-588, 412, 2, 8},    {224, -274, 4, 9},
    {-240, -1104, 6, 10}, {-80, 1488, 6, 11},  {200, 1422, 4, 12},  {454, -728, 6, 13},   {1092, 748, 0, 14},
    {-1724, 748, 0, 14},  {-428, -390, 0, 15}, {-208, -390, 0, 15}, {-1212, 1384, 0, 16}, {574, 1384, 0, 16},
    {-320, -316, 0, 17},  {848, 2504, 4, 18},  {640, 2064, 0, 18},  {-1512, 2008, 0, 18}, {-1312, 2688, 4, 18},
    {-312, 968, 0, 19},   {-832, 1752, 2, 19}, {-832, 1200, 2, 19}, {232, 1096, 6, 19},   {-40, 592, 0, 19},
    {-40, -794, 0, 19},   {-760, 208, 2, 19},
};

// The block of the current machine, created with its initial contents on
// first use (program start).
GameState& game_state();
uint32_t game_state_address();
// Address of the space-object array and the reference to object i (0 for none).
uint32_t space_objects_address();
uint32_t space_object_ref(int32_t index);
// Index of the object a reference designates, or -1 when it names no record.
int32_t space_object_index(uint32_t ref);
inline SpaceObject* space_object(uint32_t ref) {
    int32_t i = space_object_index(ref);
    return i < 0 ? nullptr : &game_state().space_objects[i];
}
