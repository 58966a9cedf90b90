// Ships, stations and projectiles: the record of the space-object array and
// its device slots. The array lives in the game-state block, so this is a
// stored layout.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int MAX_SPACE_OBJECTS = 512;
inline constexpr int DEVICE_SLOT_COUNT = 18;
inline constexpr int32_t NO_POSITION = INT32_MIN;

#pragma pack(push, 1)

struct DeviceSlot {
    uint8_t level_bits;  // bits 0-3 level, 4-6 damage steps, 7 disabled
    uint8_t wear;
    uint8_t charge;
    uint8_t timer;
};
static_assert(sizeof(DeviceSlot) == 4);

struct SpaceObject {
    int32_t map_x;  // next free index while the record is free
    int32_t map_y;
    int32_t map_dest_x;
    int32_t map_dest_y;
    int32_t pos_x;
    int32_t pos_y;
    int32_t pos_z;
    int32_t dest_x;
    int32_t dest_y;
    int32_t dest_z;
    int32_t speed;
    uint8_t share_weapons;
    uint8_t share_hull;
    uint8_t share_devices;
    uint8_t throttle;
    uint32_t target;    // space-object reference
    uint32_t launcher;  // space-object reference
    int32_t weapon;
    int32_t steering_mode;
    int32_t type;
    int32_t apparent_type;
    DeviceSlot slots[DEVICE_SLOT_COUNT];
    int32_t hull;
    int32_t max_hull;
    uint32_t disable_victim;  // space-object reference
    uint32_t damage_victim;   // space-object reference
    uint8_t disable_victim_slot;
    uint8_t damage_victim_slot;
    int8_t weapon_energy;
    uint8_t charge_cursor;
    int32_t weapon_remainder;
    int32_t device_remainder;
    int32_t hull_remainder;
    int32_t power;
    uint32_t drain_fraction;
    uint16_t age;
    uint8_t seed;
    uint8_t heading;
    int32_t next;
    int32_t index;
};

#pragma pack(pop)

static_assert(sizeof(SpaceObject) == 196);
static_assert(offsetof(SpaceObject, speed) == 0x28);
static_assert(offsetof(SpaceObject, target) == 0x30);
static_assert(offsetof(SpaceObject, launcher) == 0x34);
static_assert(offsetof(SpaceObject, type) == 0x40);
static_assert(offsetof(SpaceObject, slots) == 0x48);
static_assert(offsetof(SpaceObject, hull) == 0x90);
static_assert(offsetof(SpaceObject, disable_victim) == 0x98);
static_assert(offsetof(SpaceObject, damage_victim) == 0x9C);
static_assert(offsetof(SpaceObject, weapon_energy) == 0xA2);
static_assert(offsetof(SpaceObject, weapon_remainder) == 0xA4);
static_assert(offsetof(SpaceObject, drain_fraction) == 0xB4);
static_assert(offsetof(SpaceObject, age) == 0xB8);
static_assert(offsetof(SpaceObject, seed) == 0xBA);
static_assert(offsetof(SpaceObject, heading) == 0xBB);
static_assert(offsetof(SpaceObject, next) == 0xBC);
static_assert(offsetof(SpaceObject, index) == 0xC0);
