// The segment map: finding the segment that holds a plan point, the chains
// of monsters standing in each segment, and the flow field that tells the
// monsters near the player through which edge to leave toward him.
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"

struct Monster;

inline constexpr uint32_t FLOW_LIST_SIZE = 1024;
inline constexpr int32_t FLOW_RINGS = 19;
inline constexpr int32_t FLOW_REBUILD_FRAMES = 35;
inline constexpr int32_t FLOW_SOON_FRAMES = 5;  // after an event or a door opening
inline constexpr uint8_t FLOW_UNSET = 0xFF;
inline constexpr uint8_t FLOW_PLAYER = 0x77;
inline constexpr uint8_t FLOW_NO_EXIT = 7;
inline constexpr int32_t LINK_NONE = -1;

// One byte per segment: low nibble the exit edge of the segment (or its lower
// storey), high nibble that of the upper storey; bit 3 of a nibble = not reached.
extern uint8_t flow_field[MAX_LEVEL_SEGMENTS];
extern int32_t flow_countdown;

bool point_in_segment(uint32_t segment, int32_t x, int32_t y);
// The segment holding the point, trying the hint and its neighbours first; -1 none.
int32_t locate_segment(int32_t x, int32_t y, int32_t hint);
int32_t locate_player_segment();
int32_t locate_monster_segment(const Monster& monster);

// Link cells: the index of a new cell, or LINK_NONE when all 256 are taken.
int32_t monster_link_alloc();
void monster_link_free(int32_t cell);
// Address of a cell, and the cell an address (a chain's next) names (LINK_NONE
// for -1 or anything that is not a cell).
uint32_t monster_link_address(int32_t cell);
int32_t monster_link_at(int32_t address);
// The first cell of a segment's chain (LINK_NONE when empty).
int32_t segment_chain_first(uint32_t segment);
// Appends the monster to the segment's chain; false when no cell could be had
// (cell 255 cannot start a chain: the head byte holds the index + 1).
bool chain_monster(uint32_t segment, uint32_t monster);
// Takes the monster out of the segment's chain (nothing when not in it).
void unchain_monster(uint32_t segment, uint32_t monster);
void link_monsters_to_segments();

void build_flow_field();
void flow_field_tick();
