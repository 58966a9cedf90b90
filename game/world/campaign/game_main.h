// The game main routine: the platform set-up in its fixed order, the entry
// into the interior and its frame loop, the pads, the hero's death and the
// end of a lost or won campaign with the new-game reset.
#pragma once

#include <cstdint>

inline constexpr uint16_t TICKS_PER_FRAME = 3;
inline constexpr uint16_t LEVEL_WARM_UP_TICKS = 5;
inline constexpr int32_t PAD_FRAMES = 40;             // the pad fires on the frame after these
inline constexpr uint16_t DEATH_FRAME_TICKS = 3;
inline constexpr int32_t DEATH_SINK_STEP = 4;
inline constexpr uint16_t GAME_LOST_TICKS = 450;
inline constexpr int32_t DIDOZ_URAZ_FIRST_DECK = 13;  // DARK\DARK_2; 14 is DARK\DARK_3
inline constexpr int32_t DIDOZ_URAZ_WON = 15;
inline constexpr int32_t RESET_HEALTH = 101;          // the first health step shows 100

// The full-screen pictures by number.
inline constexpr int PICTURE_VICTORY = 0;
inline constexpr int PICTURE_GAME_LOST = 1;
inline constexpr int PICTURE_START = 2;
inline constexpr int PICTURE_VICTORY_2 = 3;

struct ViewPose {
    int32_t x;
    int32_t camera_level;
    int32_t y;
    int32_t heading;
};

extern uint32_t view_frame_counter;
extern ViewPose last_view_pose;
extern int32_t view_moved;
// Makes the next frame count as one in which the camera moved.
void force_view_redraw();

// The entries of the game flow. Entering one throws back to game_main's
// dispatcher, which restarts it on a clean stack; game code run outside
// game_main (the headless battle driver) catches it there.
enum class FlowEntry { LevelEnter, LevelRun, LevelRestart, GameLost, GameWon };
struct FlowJump {
    FlowEntry entry;
};

void level_setup();
// Entries of the game flow. Each leaves the caller's stack behind (as the
// loop restores its saved stack position) and never returns.
[[noreturn]] void level_enter();
[[noreturn]] void level_run();
[[noreturn]] void level_restart();
[[noreturn]] void game_lost();
[[noreturn]] void game_won();
void draw_alert_line();
// The blinking colour of the intruder alert in a frame: 48 + |t - 16|.
uint8_t alert_blink_colour(uint32_t frame_counter);
