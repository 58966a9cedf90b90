// Monsters: every thing that stands or moves in a level besides the player.
// The kind tables of the creatures and objects, the animation state machine
// every record runs, the creatures' chase along the flow field, their blows
// and shots, projectile flight and hits, debris, and the pickup of keys,
// Stasis parts, Nova parts and energy.
#pragma once

#include <array>
#include <cstdint>

#include "world/interior/level/level_map.h"

inline constexpr int32_t CREATURE_KINDS = 20;
inline constexpr int32_t OBJECT_KIND_FIRST = 0x80;
inline constexpr int32_t OBJECT_KINDS = 77;  // 0x80..0xCC
inline constexpr int32_t KIND_KEY_LAST = 0x9F;
inline constexpr int32_t KIND_STASIS_FIRST = 0xA0;
inline constexpr int32_t KIND_NOVA_FIRST = 0xA6;
inline constexpr int32_t KIND_ENERGY_FIRST = 0xAA;
inline constexpr int32_t KIND_ENERGY_LAST = 0xB8;
inline constexpr int32_t KIND_PROJECTILE_FIRST = 0xB9;
inline constexpr int32_t KIND_STUN_SHOT = 0xBB;
inline constexpr int32_t KIND_DEBRIS_FIRST = 0xC7;
inline constexpr int32_t PROJECTILE_KINDS = 14;
inline constexpr int32_t ANIM_STATES = 7;
inline constexpr uint8_t SHOT_INSTANT = 128;  // 128 + n: an instant shot of power n
inline constexpr uint8_t SHOT_NONE = 255;
inline constexpr int32_t SPAWN_RAISE = 54;     // a shot leaves this far above the height given
inline constexpr int32_t SUB_STEP_LIMIT = 25;  // of a projectile's step
inline constexpr int32_t STASIS_UNITS_MAX = 6;
inline constexpr int32_t NOVA_COMPLETE = 0xF;
inline constexpr int32_t ENERGY_MAX = 9999;
inline constexpr int32_t PICKUP_MESSAGE_FRAMES = 200;

// Animation states of a creature.
enum AnimState : int32_t {
    STATE_WALK = 0,
    STATE_STAND = 1,
    STATE_PAIN = 2,
    STATE_DYING = 3,
    STATE_DEAD = 4,
    STATE_FIRE = 5,
    STATE_MELEE = 6,
};

// Flags of an animation record.
inline constexpr int32_t ANIM_DYING = 0x01;  // no target, no obstacle
inline constexpr int32_t ANIM_WALKER = 0x02;
inline constexpr int32_t ANIM_PROJECTILE = 0x08;
inline constexpr int32_t ANIM_FLOATING = 0x10;
inline constexpr int32_t ANIM_NO_SNAP = 0x20;

// End actions when the frame count is reached.
inline constexpr int32_t END_RESTART = 0;
inline constexpr int32_t END_NEXT_STATE = 1;
inline constexpr int32_t END_FREE = 2;

#pragma pack(push, 1)
struct AnimRecord {
    int32_t first_frame;
    int32_t frame_count;
    int32_t directions;  // 1 or 8
    int32_t flags;
    int32_t end_action;
    int32_t end_value;
};
#pragma pack(pop)
static_assert(sizeof(AnimRecord) == 24);

// First frames of a creature kind's states; count 0 = the state repeats stand.
struct CreatureFrames {
    int32_t stand, pain, dying, dead, fire_first, fire_count, melee_first, melee_count;
};
struct CreatureKind {
    int32_t sprite_file;  // into CREATURE_SPRITE_FILES
    int32_t scale;
    int32_t anchor;
    int32_t health;
    int32_t melee_damage;
    uint8_t shot;
    uint8_t fire_sound;
    uint8_t attack_sound;
    CreatureFrames frames;
};
struct ObjectKind {
    int32_t sprite;  // entry of the object sprite bank
    int32_t scale;
    int32_t anchor;
};
extern const CreatureKind CREATURE_KIND_TABLE[CREATURE_KINDS];
extern const std::array<ObjectKind, OBJECT_KINDS> OBJECT_KIND_TABLE;
extern const int32_t SHOT_POWER[PROJECTILE_KINDS];
extern const int32_t SHOT_SPEED[PROJECTILE_KINDS];
extern const int32_t SHOT_DEBRIS[PROJECTILE_KINDS];
extern const uint8_t DEBRIS_SOUND[6];

// The texts of the pickups.
extern const char* const KEY_TEXTS[8];
extern const char* const KEY_SECOND_TEXT;
extern const char* const STASIS_TEXTS[STASIS_UNITS_MAX];
extern const char* const NOVA_PART_TEXT;
extern const char* const NOVA_ASSEMBLED_TEXT;
extern const char* const NOVA_COMPLETE_TEXT;
extern const char* const ENERGY_TEXT;

inline bool is_creature_kind(int32_t kind) { return (kind & 0x80) == 0; }
// Kind lookups: a kind outside its table takes entry 0 of it.
int32_t creature_entry(int32_t kind);
int32_t object_entry(int32_t kind);
int32_t creature_sprite_file(int32_t kind);
// The sprite scale and anchor a kind gives its records.
int32_t kind_scale(int32_t kind);
int32_t kind_anchor(int32_t kind);
// Linear address of a kind's table of 7 animation records.
uint32_t kind_animation_table(int32_t kind);
// The animation record of the record's state (a state outside 0..6 takes 0).
const AnimRecord& monster_animation(const Monster& m);

// Globals of the update.
extern int32_t current_monster;  // also the owner of a new projectile
extern int32_t half_rate_toggle;
extern uint32_t monster_frame_counter;
extern int32_t projectile_fraction[3];  // x, y, height, in quarter units
extern int32_t last_spawned_projectile;

Monster& monster_record(uint32_t index);
// The first free record, or -1 when every record is in use.
int32_t find_free_monster();
// The animation table, scale and anchor of the record's kind.
void take_kind(Monster& m);

void reset_monster_links();
void setup_level_monsters();
void update_monsters();
void collect_pickup();

// Takes the first free record; the shot leaves SPAWN_RAISE above `height`.
// shot: a projectile index 0..13 or SHOT_INSTANT + power. The record index,
// or -1 when no record is free or no segment holds the point.
int32_t spawn_projectile(int32_t x, int32_t y, int32_t height, int32_t segment_hint, int32_t angle, uint8_t shot);
// The player's shot: the same with owner -1; an instant one is flown at once
// and gives -1.
int32_t spawn_player_shot(int32_t x, int32_t y, int32_t height, int32_t segment_hint, int32_t angle, uint8_t shot);

// Moves the record into the chain of the segment that holds its position;
// whether the clearance test at its height passed there.
bool relink_monster_segment(uint32_t index);
void free_monster(uint32_t index);
void turn_into_debris(Monster& m);
// One flight step of a projectile; false when it stopped (debris) or was freed.
bool move_monster(uint32_t index);
// Whether the projectile hit something (it is then turned into debris by the
// caller); a projectile turned back flies on.
bool projectile_hit(uint32_t index);
void monster_melee(uint32_t index);
void monster_fire(uint32_t index);
