// Combat space: one simulation step moves everything placed there, steers the
// hero's autopilot, turns arriving projectiles into hits and misses and
// settles the damage to shields, devices and hulls. Also the weapons and the
// launch of a projectile, which the hero's fire control and the enemies use.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

inline constexpr int WEAPON_COUNT = 4;
inline constexpr int32_t WEAPON_PROJECTILE_KIND[WEAPON_COUNT] = {OBJ_FADING_SHOT_A, OBJ_SHOT, OBJ_MISSILE,
                                                                 OBJ_FADING_SHOT_B};
inline constexpr int32_t WEAPON_COST[WEAPON_COUNT] = {5, 20, 38, 10};
inline constexpr int32_t WEAPON_RANGE[WEAPON_COUNT] = {29500, 40000, 65000, 40000};
inline constexpr int32_t PROJECTILE_SPEED[WEAPON_COUNT] = {2000, 1000, 375, 2000};
inline constexpr uint8_t WEAPON_RANGE_COLOURS[WEAPON_COUNT] = {0xDF, 0xFC, 0x7F, 0x2F};
inline constexpr int32_t WEAPON_ENERGY_FULL = 42;

// By projectile type - 14.
inline constexpr int32_t DAMAGE_PER_POWER[4] = {5, 20, 2, 4};
inline constexpr int32_t BASE_DAMAGE[4] = {20, 40, 0, 0};
inline constexpr int32_t PROJECTILE_CLIP_COLUMN[4] = {1, 2, 0, 3};
inline constexpr int32_t SHOT_LIFE = 160;
inline constexpr int32_t MISSILE_LIFE = 800;
inline constexpr int32_t DYING_MISSILE_LIFE = 20;

// Clip action codes by column, and a disabled ship's clip.
inline constexpr uint32_t MISS_CLIPS[4] = {4, 5, 6, 7};
inline constexpr uint32_t HIT_CLIPS[4] = {8, 9, 10, 11};
inline constexpr uint32_t DISABLED_SHIP_CLIP = 0x10;
// Clip slots of the space screens.
inline constexpr int CLIP_SLOT_TARGET = 0;
inline constexpr int CLIP_SLOT_HERO_HIT = 1;
inline constexpr int CLIP_SLOT_HERO_MISS = 2;
inline constexpr int CLIP_SLOT_OTHER_HIT = 3;
inline constexpr int CLIP_SLOT_OTHER_MISS = 4;

// Sounds of the combat.
inline constexpr int SOUND_HIT = 6;
inline constexpr int SOUND_HIT_WRECK = 7;
inline constexpr int SOUND_DESTROYED = 8;
inline constexpr int SOUND_DEVICE_LOST = 9;
inline constexpr int SOUND_DEVICE_REPLACED = 10;

inline constexpr int32_t HULL_OF_DIDOZ_URAZ = 999;
inline constexpr int32_t MISS_DISTANCE = 2000;
inline constexpr int32_t HIT_DISTANCE = 768;
inline constexpr uint32_t MISSILE_REAIM_DISTANCE = 1000;

// The hero's autopilot, set by the cockpit's buttons.
extern int32_t approach_state;  // -1 off, 1 on
extern int32_t approach_lamp;   // 0..6
extern int32_t approach_distance;
extern int32_t evasive_state;   // -1 off, 1 on, 0 armed
extern int32_t evasive_lamp;    // 0..6
extern int32_t course_mode;     // 0 pursue the target, 2 manual course
extern int8_t throttle_request;  // applied at the end of a step
inline constexpr int32_t COURSE_PURSUE = 0;
inline constexpr int32_t COURSE_MANUAL = 2;
// The slot where the next pass of device wear starts, shared by all ships.
extern int32_t device_damage_cursor;

void update_space_objects();

struct StepResult {
    int32_t x, y, z;
    uint32_t remaining;
    bool moved;
    bool arrived;
};
StepResult step_toward_destination(const SpaceObject& o, int32_t step);

// The new projectile, or null when none was fired (a boarding instead, or
// no free record).
SpaceObject* launch_projectile(SpaceObject& shooter, uint32_t target);
// Wears the ship's devices by the amount; false when the ship is destroyed
// (disabled, with nothing left to wear).
bool damage_ship_devices(SpaceObject& ship, int32_t amount);
