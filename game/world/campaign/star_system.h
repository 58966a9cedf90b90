// One star system of the galaxy: the same 44 bytes in PACS\STARS.DAT and in
// the star table of the game-state block.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int MAX_STAR_SYSTEMS = 255;
inline constexpr uint8_t NO_LINK = 255;

#pragma pack(push, 1)
struct StarSystem {
    int32_t x;
    int32_t y;
    int32_t z;
    uint8_t colour_class;
    uint8_t enemy_strength;
    int16_t base_planet;  // index into BASE_MAPS, -1 = no base
    uint32_t ships;       // file form or run-time form, or SHIPS_DESTROYED
    uint8_t links[4];
    uint8_t race;
    uint8_t course_next_hop;
    uint8_t spare;
    uint8_t course_flag;
    char name[16];
};
#pragma pack(pop)

static_assert(sizeof(StarSystem) == 44);
static_assert(offsetof(StarSystem, colour_class) == 12);
static_assert(offsetof(StarSystem, enemy_strength) == 13);
static_assert(offsetof(StarSystem, base_planet) == 14);
static_assert(offsetof(StarSystem, ships) == 16);
static_assert(offsetof(StarSystem, links) == 20);
static_assert(offsetof(StarSystem, race) == 24);
static_assert(offsetof(StarSystem, course_next_hop) == 25);
static_assert(offsetof(StarSystem, course_flag) == 27);
static_assert(offsetof(StarSystem, name) == 28);

// The ships field.
inline constexpr uint32_t SHIPS_DESTROYED = 0xFFFFFFFEu;  // -2
inline constexpr uint32_t SHIPS_NO_LIST = 0xFFFFFFFFu;    // -1: run-time form, empty list
inline constexpr uint32_t SHIPS_RUN_TIME = 0x08;          // bit 3
inline constexpr uint32_t SHIPS_DARK_BEINGS = 0xC1;       // one Didoz Uraz
inline constexpr uint8_t SHIPS_ENTRY_BASE = 15;
// The run-time form names its first object in bits 8-15 (255 = none). An
// object index of 255 or more does not fit there; such a list is kept in a
// wide form instead: low byte exactly 0x08, the index in bits 8-23. It only
// exists in memory and in saved games, never in the galaxy file.
inline constexpr uint32_t SHIPS_WIDE_FORM = 0x08;

inline bool ships_run_time_form(uint32_t ships) { return ships != SHIPS_DESTROYED && (ships & SHIPS_RUN_TIME); }
// First object of a stored list, or -1 when the field names none.
int32_t ships_first_object(uint32_t ships);
// The run-time value for a stored list starting at `first` (-1: empty list).
uint32_t ships_stored_list(int32_t first);
// File form: count in bits 0-2, four-bit entries from bit 4.
inline int ships_file_count(uint32_t ships) { return static_cast<int>(ships & 7); }
inline uint8_t ships_file_entry(uint32_t ships, int i) { return static_cast<uint8_t>((ships >> (4 + 4 * i)) & 15); }
