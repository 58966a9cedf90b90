// Player movement and collision: moves in sub-steps through the segment
// graph with portal crossing, steps, headroom, sliding along walls, pushing
// against monsters and doors opened by bumping; the vertical motion of each
// frame (falls, jumps, lifts, sinks, storeys); the clearance rule that the
// flow field and the monsters share; and the view bob.
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"

inline constexpr int32_t STEP_HEIGHT = 30;        // highest step climbed
inline constexpr int32_t HEADROOM = 75;           // lowest room passed
inline constexpr int32_t EYE_HEIGHT = 60;
inline constexpr uint8_t SECTOR_STOREY_MARKER = 0x80;
inline constexpr int32_t SUB_STEPS = 4;           // of one move
inline constexpr int32_t REACH_SQUARED = 256;     // collision radius 16
inline constexpr int32_t MONSTER_CLEARANCE = 70;  // from a creature's centre
inline constexpr int32_t MONSTER_HEIGHT_RANGE = 80;
inline constexpr int32_t SLIDE_TILT = 128;        // off the wall, when sliding along it
inline constexpr int32_t LANDING_SNAP = 16;
inline constexpr int32_t LIFT_STEP = 5;
inline constexpr int32_t LIFT_TOP = 100;          // below the ceiling
inline constexpr int32_t SINK_STEP = 5;
inline constexpr int32_t FIRST_VERTICAL_ACCEL = 2;
inline constexpr int32_t CLIP_LIST_SIZE = 64;

// The move of the moment: speed, angle and its 2.30 sine and cosine.
extern int32_t move_speed;
extern int32_t move_angle;
extern int32_t move_sine;
extern int32_t move_cosine;
// Quarter units carried to the next move (0..3 after a move), plus a pending
// floor push (4 per unit).
extern int32_t motion_remainder[2];
extern int32_t coast_speed;
extern int32_t coast_angle;
// 1 while the player is placed at level entry, -1 during the use probe (no
// clearance, wall or monster tests), else 0.
extern int32_t placement_mode;
// The camera level plus the eye height, and the plan point the wall test
// looks from (the player, or a creature that borrows the test).
extern int32_t feet_level;
extern int32_t clip_x;
extern int32_t clip_y;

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

void move_player(int32_t speed, int32_t angle);
// One sub-step of the current move; false when it was refused.
bool resolve_move();
// Follows the line from the player to (x, y) through the portals, from the
// player's segment; the segment reached, or -1 when a wall, a blocked side or
// (outside the probe) a passage too low or too high for the feet stops it.
int32_t cross_portals(int32_t x, int32_t y);
// The wall test at (clip_x, clip_y): passable or not; sets standing_level
// and, against a wall, turns and slows the move.
bool clip_against_walls(uint32_t segment, int32_t floor);
int32_t wall_distance(const LevelPoint& a, const LevelPoint& b, int32_t x, int32_t y);
void open_door_on_bump(uint32_t sector);
void settle_player_height();
// Level entry: the same in placement mode.
void settle_player_placement();
void view_bob();
// Puts the player at a plan point in a segment (known to hold it).
void place_player(int32_t x, int32_t y, int32_t segment);
