// Sector animation: the light, floor and ceiling channels of the sectors
// whose channels run (doors, lifts, crushers, flickering and pulsing lights,
// moving platforms), advanced once per interior frame, and the floor
// textures those sectors scroll.
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"

inline constexpr uint8_t SECTOR_CHANNELS_RUN = 0x40;
inline constexpr uint8_t CHANNEL_STOPPED = 0x80;
inline constexpr uint8_t LIGHT_STEP = 16;
inline constexpr int SOUND_DOOR_CLOSING = 21;

// The door cycle a bump starts on the ceiling channel.
inline constexpr int16_t DOOR_RISE = 128;
inline constexpr uint8_t DOOR_STEP = 25;
inline constexpr uint8_t DOOR_WAIT = 25;
inline constexpr uint8_t DOOR_MODE = 5;

void animate_sectors();
// Loads the door cycle into the sector's ceiling channel: up 128 units from
// the floor, a wait, down again, stop.
void start_door_cycle(LevelSector& sector);
