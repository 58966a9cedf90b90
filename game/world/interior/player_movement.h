// Player movement and collision: moves in sub-steps through the segment
// graph with portal crossing, steps, headroom, sliding along walls, pushing
// against monsters and doors opened by bumping; the vertical motion of each
// frame (falls, jumps, lifts, sinks, storeys); the clearance rule that the
// flow field and the monsters share; and the view bob.
#pragma once

#include <cstdint>

#include "world/interior/level_map.h"

inline constexpr int32_t STEP_HEIGHT = 30;        // highest step climbed
inline constexpr int32_t HEADROOM = 75;           // lowest room passed
inline constexpr int32_t EYE_HEIGHT = 60;
inline constexpr uint8_t SECTOR_STOREY_MARKER = 0x80;

// The storey a clearance test chose: its sector record, floor and ceiling.
struct Storey {
    int32_t sector;
    LevelSector* record;
    int32_t floor;
    int32_t ceiling;
};

// Whether a body whose feet are at `feet_level` fits into the sector (the
// segment's sector; a slab chooses one of its two storeys): the floor at most
// a step above the feet and room for the head. `storey` gets the choice.
bool clearance_ok(int32_t sector, int32_t feet_level, Storey* storey);
bool monster_clearance_ok(const Monster& monster, Storey* storey);
// The storey flag byte of a monster record (bit 0: upper storey).
void set_monster_storey(Monster& monster, uint8_t upper);
