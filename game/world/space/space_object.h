// Ships, stations and projectiles: the record of the space-object array and
// its device slots, the pool and the hero's list, the values derived from the
// devices and the distances. The array lives in the game-state block, so the
// record is a stored layout.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int MAX_SPACE_OBJECTS = 512;
inline constexpr int DEVICE_SLOT_COUNT = 18;
inline constexpr int32_t NO_POSITION = INT32_MIN;

// Slot roles. 0-9 are charged and activated, 10-13 act by their level, 14-17
// are the weapons.
inline constexpr int SLOT_CLOAK = 0;
inline constexpr int SLOT_SHIELD = 1;
inline constexpr int SLOT_DECLOAKER = 2;
inline constexpr int SLOT_BOOSTER = 3;
inline constexpr int SLOT_DRAIN = 4;
inline constexpr int SLOT_DEFLECTOR = 5;
inline constexpr int SLOT_ANTI_MISSILE = 6;
inline constexpr int SLOT_DISGUISE = 7;
inline constexpr int SLOT_DISABLER = 8;
inline constexpr int SLOT_DAMAGER = 9;
inline constexpr int SLOT_HULL = 10;
inline constexpr int SLOT_SCANNER = 11;
inline constexpr int SLOT_HACK_DEFENCE = 12;
inline constexpr int SLOT_REACTOR = 13;
inline constexpr int SLOT_WEAPON_0 = 14;
inline constexpr int SLOT_WEAPON_1 = 15;
inline constexpr int SLOT_WEAPON_2 = 16;
inline constexpr int SLOT_WEAPON_3 = 17;

// Object types: race x 4 + class for the ships and stations of three races.
inline constexpr int32_t OBJ_IMP_SCOUT = 0;
inline constexpr int32_t OBJ_IMP_ENFORCER = 1;
inline constexpr int32_t OBJ_IMP_CRUISER = 2;
inline constexpr int32_t OBJ_IMP_STARBASE = 3;
inline constexpr int32_t OBJ_VARG_STALKER = 4;
inline constexpr int32_t OBJ_VARG_DESTROYER = 5;
inline constexpr int32_t OBJ_VARG_ANNIHILATOR = 6;
inline constexpr int32_t OBJ_VARG_TOWER = 7;
inline constexpr int32_t OBJ_PIR_MARAUDER = 8;
inline constexpr int32_t OBJ_PIR_FRIGATE = 9;
inline constexpr int32_t OBJ_PIR_GALLEON = 10;
inline constexpr int32_t OBJ_PIR_HIDEOUT = 11;
inline constexpr int32_t OBJ_BLACK_SHIP = 12;  // the Didoz Uraz
inline constexpr int32_t OBJ_HERO_SHIP = 13;
inline constexpr int32_t OBJ_SHOT = 14;
inline constexpr int32_t OBJ_MISSILE = 15;
inline constexpr int32_t OBJ_FADING_SHOT_A = 16;
inline constexpr int32_t OBJ_FADING_SHOT_B = 17;
inline constexpr int32_t RACE_BITS = 12;
inline constexpr int32_t STATION_CLASS = 3;

inline constexpr uint8_t DEVICE_LEVEL_MASK = 0x0F;
inline constexpr uint8_t DEVICE_DAMAGE_MASK = 0x70;
inline constexpr uint8_t DEVICE_DISABLED = 0x80;
inline constexpr int DEVICE_WEAR_LIMIT = 100;
inline constexpr uint8_t DEVICE_CHARGED = 100;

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

// A level-1 device in these slots is a standard fitting: never worn, never
// loot, and what is left when the slot's device goes.
inline constexpr bool is_standard_fitting_slot(int slot) {
    return (slot >= SLOT_HULL && slot <= SLOT_WEAPON_0) || slot == SLOT_WEAPON_3;
}
inline constexpr bool is_station(int32_t type) { return type < OBJ_BLACK_SHIP && (type & 3) == STATION_CLASS; }
inline bool is_placed(const SpaceObject& o) { return o.pos_x != NO_POSITION; }

// The pool. A null result means all 512 records are in use.
SpaceObject* spaceobj_alloc();
void spaceobj_free(SpaceObject& object);

// The hero's list: its ship first, then the ships and stations of the
// system, then the projectiles. A stored index outside the array ends it.
SpaceObject* hero_ship();
SpaceObject* next_in_list(const SpaceObject& object);
uint32_t object_ref(const SpaceObject& object);
void append_to_hero_list(SpaceObject& object);
// Unlinks the object found by its own index; returns the object before it,
// or null when it is not in the list (or is the head).
SpaceObject* unlink_from_hero_list(const SpaceObject& object);

// The effective level of a device: 0 while disabled, else its level less its
// damage steps, never below 0.
int32_t device_level(uint8_t level_bits);
inline int32_t slot_level(const SpaceObject& o, int slot) { return device_level(o.slots[slot].level_bits); }
inline bool timer_runs(const SpaceObject& o, int slot) { return o.slots[slot].timer != 0; }
// The type the object shows: its disguise's while that runs.
int32_t shown_type(const SpaceObject& o);

int32_t ship_max_hull(SpaceObject& o);
int32_t ship_cruise_speed(SpaceObject& o);
void activate_device(SpaceObject& o, int slot, int32_t level);
// True when the slot's device is ready; *level gets its effective level.
bool device_ready(const SpaceObject& o, int slot, int32_t* level);

uint32_t distance_between(const SpaceObject& a, const SpaceObject& b);
uint32_t distance_from_player(const SpaceObject& b);
uint32_t distance_to_destination(const SpaceObject& o);
uint32_t object_map_distance(const SpaceObject& b);
SpaceObject* find_missile_aimed_at(const SpaceObject& o);
int32_t incoming_threat(const SpaceObject& o);
// After a weapon slot of the hero's ship changed. Returns the weapon now
// selected, or -1 when no weapon slot has a level above 0 (the selection is
// then left as it was and nothing should be fired).
int32_t select_best_weapon(int slot);

// The device that the object's disabler (slot 8) or damager (slot 9) holds
// on another ship gets its disabled bit or damage steps back; the hold ends.
void release_hold(SpaceObject& o, int slot);
// Every disabler, damager and remote panel holding a device of the object
// lets go (their timers stop).
void end_holds_on(uint32_t ref);
// Ends every hold on the object and every hold of its own, stops its device
// timers and clears their damage and disabling.
void release_object_refs(uint32_t ref);
