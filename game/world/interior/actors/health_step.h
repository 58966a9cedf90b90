// The two small per-frame services of the interior loop: the frame timing
// that scales the player's turning and walking limits by the ticks the last
// frames took, and the health step that pays pending damage and healing out.
#pragma once

#include <cstdint>

inline constexpr int FRAME_TIME_SLOTS = 8;
inline constexpr int32_t NOMINAL_TURN_RATE = 364;
inline constexpr int32_t NOMINAL_WALK_SPEED = 80;
inline constexpr uint32_t NOMINAL_SEVEN_FRAMES = 21;  // 7 frames of 3 ticks

// The tick counts at the start of the last 8 frames.
struct FrameTimeRing {
    uint32_t stamps[FRAME_TIME_SLOTS];
    uint32_t newest;  // index of the newest stamp
};
extern FrameTimeRing frame_time_ring;

// Where the health number stands in the status panel.
inline constexpr int32_t HEALTH_BOX_X = 448;
inline constexpr int32_t HEALTH_BOX_Y = 416;
inline constexpr int32_t HEALTH_BOX_WIDTH = 36;
inline constexpr int32_t HEALTH_BOX_HEIGHT = 19;
inline constexpr uint8_t HEALTH_COLOUR = 41;

void update_frame_time();
// Applies one step of pending_damage to health (the variant the program
// image holds) and redraws the number; nothing when nothing is pending.
void update_health();
// Draws the number again after the status panel was redrawn.
void redraw_health();

// One step of each variant on plain values, for the callers above and tests.
struct HealthStep {
    int32_t health;
    int32_t pending;
};
HealthStep shipped_health_step(HealthStep state);
HealthStep ill_health_step(HealthStep state);
