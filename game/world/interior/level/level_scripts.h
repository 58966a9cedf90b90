// Level scripts: the events a level fires when the player crosses a portal
// side, and the actions they run (sector heights, channels, lights,
// textures, room types, floor damage, wall sides, moving and hurting the
// player, key tests, terminal screens).
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"

// Side event byte: bits 0-5 the event, bit 6 fire once, bit 7 disabled.
inline constexpr uint8_t SIDE_EVENT_NUMBER = 0x3F;
inline constexpr uint8_t SIDE_EVENT_ONCE = 0x40;
inline constexpr uint8_t SIDE_EVENT_DISABLED = 0x80;

inline constexpr int SOUND_SWITCH = 16;
inline constexpr int SOUND_TERMINAL_OPEN = 17;
inline constexpr int SOUND_TERMINAL_CLOSE = 18;
inline constexpr int SOUND_TELEPORT = 19;
inline constexpr int SOUND_LOCKED = 20;
inline constexpr int SOUND_SECTOR_MOVE = 22;
inline constexpr uint8_t SWITCH_TEXTURE_MARK = 69;  // low byte of action 12's first operand
inline constexpr uint16_t SWITCH_PICTURE_STEP = 0x20;

// -1 when the current move was stopped (a terminal action, a blocked
// passage); the movement code clears it at the start of each move.
extern int32_t move_blocked;
// Written by the moving actions, read by the use probe: x, y.
extern int32_t pending_move[2];

using LevelActionHandler = void (*)(uint32_t operands);
extern const LevelActionHandler LEVEL_ACTION_HANDLERS[MAX_ACTION_OPCODE + 1];

// Runs event (number AND 63) of the level in play.
void run_level_event(uint32_t event);
// A crossing of a portal side that carries an event: a once-event disables
// itself before it runs; a disabled side fires nothing (false).
bool fire_side_event(uint32_t side);
// The first side from `first` on, among `count`, whose point pair is the key
// (point A in the low half) in either order; -1 when none.
int32_t find_side_by_points(uint32_t key, int32_t first, int32_t count);
