// Device rooms: the sectors of a deck whose floors show the devices of the
// level's ship, and the copy of that ship's device slots they are set from.
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"
#include "world/space/space_object.h"

// Room types 16..87: four types per device room, the first its device block,
// the second its level gauge, the other two plain rooms.
inline constexpr int DEVICE_ROOM_COUNT = 18;
enum DeviceRoomKind { DEVICE_BLOCK = 0, LEVEL_GAUGE = 1 };
// Device room index to device slot.
inline constexpr uint8_t DEVICE_ROOM_SLOTS[DEVICE_ROOM_COUNT] = {0, 1,  3,  4,  5,  2,  6,  7,  8,
                                                                 9, 10, 11, 12, 13, 14, 15, 16, 17};
inline constexpr bool is_device_room(uint32_t room_type) {
    return room_type >= ROOM_DEVICE_FIRST && room_type <= ROOM_DEVICE_LAST;
}
inline constexpr int device_room_kind(uint32_t room_type) { return (room_type - ROOM_DEVICE_FIRST) & 3; }
inline constexpr int device_room_slot(uint32_t room_type) {
    return DEVICE_ROOM_SLOTS[(room_type - ROOM_DEVICE_FIRST) / 4];
}

// The block rises this far when its device is fitted; the gauge this far per level.
inline constexpr int32_t DEVICE_BLOCK_RISE = 64;
inline constexpr int32_t GAUGE_STEP = 8;

// The game-state block's current slots to and from a ship (0: the hero's).
void store_device_slots(uint32_t object);
void load_device_slots(uint32_t object);
void store_player_device_slots();
void load_player_device_slots();

// Sets the floor of every device block and level gauge from the current
// slots. A room whose linked sector is not in the level keeps its floor.
void apply_device_rooms();
