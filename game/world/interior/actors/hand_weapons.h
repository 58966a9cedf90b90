// Hand weapons and psionic abilities: the ability tables, the two hands with
// their fire inputs and sprites, the kinds of effect with their energy
// costs, the timed abilities, the ability strip and the full-screen ability
// selector.
#pragma once

#include <cstdint>

inline constexpr int ABILITY_COUNT = 15;
inline constexpr int TIMER_COUNT = 4;
inline constexpr int32_t TIMED_ABILITY_FRAMES = 1024;
inline constexpr int SELECTOR_SLOTS = 10;
inline constexpr int ABILITY_LIST_SIZE = 20;
inline constexpr uint8_t NO_SHOT = 0xFF;
inline constexpr uint8_t NO_TIMER = 0xFF;

enum AbilityKind : uint8_t {
    ABILITY_NOTHING = 0,
    ABILITY_INSTANT = 1,
    ABILITY_TIMED = 2,
    ABILITY_PROJECTILE = 3,
    ABILITY_HAND_BLOW = 4,
};
enum Hand { HAND_LEFT = 0, HAND_RIGHT = 1, HAND_STRIP = 2 };

extern const uint8_t ABILITY_KIND[ABILITY_COUNT];
extern const uint8_t ABILITY_SOUND[ABILITY_COUNT];
extern const uint8_t ABILITY_SHOT[ABILITY_COUNT];
extern const uint8_t ABILITY_TIMER[ABILITY_COUNT];
extern const uint8_t ABILITY_EFFECT[ABILITY_COUNT];
extern const uint8_t TIMER_ABILITY[TIMER_COUNT];
extern const uint8_t HAND_FURY_ABILITIES[4];
extern const int32_t STRIP_WEAPON_IDS[5];
// The ability list names the strip's weapons from this entry on.
inline constexpr int FIRST_STRIP_WEAPON = 16;
// In-game texts, one per id 0..15; the second line of the timer-ended message.
extern const char* const ABILITY_NAMES[16];
extern const char* const ABILITY_ENDED_TEXT;
// The energy cost of an id (signed: a negative cost adds energy); the
// program image's table.
int32_t ability_cost(int id);

// A hand or strip value: the id in the low byte, 0xFF in the others (up to
// four ids, ended by a byte of 15 or more, for the drawing routines).
inline constexpr uint32_t hand_value(int id) { return 0xFFFFFF00u | static_cast<uint32_t>(id); }
// The ids a value holds (0 to 4) into `ids`.
int hand_value_ids(uint32_t value, int ids[4]);

// Per hand: the position in its script (-1 idle) and whether it may fire.
struct HandAnimation {
    int32_t script_position;
    int32_t ready;
};
extern HandAnimation hand_animation[2];
extern int32_t ability_selector_cursor;

// Every interior frame: reads the fire inputs, fires, draws both hands.
void hud_weapons_frame();
// Both hands' sprites, the one holding the bare hand first (the death
// sequence draws them without firing).
void draw_hand_weapons();
void fire_weapon(int hand);
void draw_left_weapon();
void draw_right_weapon();
void tick_ability_timers();
void build_ability_list();
// The new game's hands and strip.
void reset_hand_weapons();
// The creature under the crosshair within `height_range` of the camera
// level, nearest first; its record index or -1.
int32_t target_nearest_monster(int32_t height_range);

// The hotkeys '-' and '=' (step -1 / +1, wrapping) and '[' / ']'.
void ability_strip_step(int32_t step);
void ability_selector();
