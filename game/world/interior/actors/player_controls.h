// The player's controls in the interior view: the joystick, mouse look, the
// held movement keys turned into walking, turning, strafing and coasting, and
// the hotkeys of the view, among them the use key that probes forward.
#pragma once

#include <cstdint>

inline constexpr int32_t START_WALK_SPEED = 80;
inline constexpr int32_t TURNING_WALK_SPEED = 40;
inline constexpr int32_t START_TURN_RATE = 364;
inline constexpr int32_t PROBE_SPEED = 32;
inline constexpr int32_t PROBE_STEPS = 8;
inline constexpr int32_t JOYSTICK_TURN_DEAD = 15;
inline constexpr int32_t JOYSTICK_WALK_DEAD = 5;
inline constexpr int32_t JUMP_ACCEL = -7;
inline constexpr int32_t JUMP_SPEED = -1;
inline constexpr int SOUND_JUMP = 3;

// key_bits of the interrupt record.
enum MoveKey : uint16_t {
    KEY_STRAFE_RIGHT = 1 << 0,
    KEY_STRAFE_LEFT = 1 << 1,
    KEY_TURN_RIGHT = 1 << 2,
    KEY_TURN_LEFT = 1 << 3,
    KEY_FAST_RIGHT = 1 << 4,
    KEY_FAST_LEFT = 1 << 5,
    KEY_FORWARD_2 = 1 << 6,
    KEY_FORWARD = 1 << 7,
    KEY_BACK = 1 << 8,
};
inline constexpr uint16_t TRANSLATION_KEYS = KEY_STRAFE_RIGHT | KEY_STRAFE_LEFT | KEY_FORWARD_2 | KEY_FORWARD | KEY_BACK;
inline constexpr uint16_t TURNING_KEYS = KEY_TURN_RIGHT | KEY_TURN_LEFT | KEY_FAST_RIGHT | KEY_FAST_LEFT;
inline constexpr uint16_t MOVEMENT_KEYS = TRANSLATION_KEYS | TURNING_KEYS;

extern int32_t walk_speed;
extern int32_t max_walk_speed;
extern int32_t turn_rate;
extern int32_t max_turn_rate;

void player_controls();
// Restarts the timing and forces a redraw after a handled key.
void input_resync();
// Makes the next frame count as moved, so that the view is drawn afresh.
void force_redraw();
// BIOS mode 13h, the VGA mode of view mode 3.
void set_vga_mode();
// The use key: probes forward for switches and device rooms.
void use_probe();
