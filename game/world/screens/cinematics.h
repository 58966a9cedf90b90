// The three full-screen cinematics (the intro, the victory and the defeat
// clips), the palette fades and the DAC loader.
#pragma once

#include <cstdint>

inline constexpr uint16_t INTRO_TICKS_BEFORE = 300;  // minimum picture time before the clip
inline constexpr int CINEMATIC_READ_AHEAD_STEPS = 400;
inline constexpr uint32_t CINEMATIC_READ_LIMIT = 1000000;
inline constexpr uint16_t INTRO_FRAME_TICKS = 3;
inline constexpr uint16_t DEFEAT_READ_AHEAD_TICKS = 40;
inline constexpr uint16_t DEFEAT_FRAME_TICKS = 4;
inline constexpr uint16_t PICTURE_TICKS_AFTER = 120;
inline constexpr int FADE_STEPS = 16;
inline constexpr uint16_t FADE_STEP_TICKS = 2;
inline constexpr int INTRO_ACTION = 23;
inline constexpr int VICTORY_ACTION = 24;
inline constexpr int DEFEAT_ACTION = 16;
// Where the doubled intro and victory frames and the defeat frames land.
inline constexpr int DOUBLED_FIRST_ROW = 40;
inline constexpr int DEFEAT_FIRST_ROW = 4;
inline constexpr int DEFEAT_FIRST_COLUMN = 8;
inline constexpr int DEFEAT_ROWS = 191;

void play_intro_cinematic();
// The intro's and the victory's frame buffer, each pixel doubled, on every
// second screen row from DOUBLED_FIRST_ROW, written through the bank window.
void draw_doubled_frame();
void play_victory_cinematic();
[[noreturn]] void play_defeat_cinematic();
void fade_out_palette_8bit(const uint8_t* palette);
void fade_out_palette_6bit(const uint8_t* palette);
void set_vga_palette(const uint8_t* palette);
// The new game's fade: the game palette to black.
void fade_palette_out();
