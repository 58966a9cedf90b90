// The game's start-up and shutdown: the program's main, the fixed loads, the
// big buffers and the common exit path.
#pragma once

#include <cstdint>

// Big buffers, as linear addresses in PC memory (0 until taken).
extern uint32_t level_buffer;        // 250,000 bytes from the C heap
extern uint32_t back_buffer;         // 311,552 bytes of DOS memory: back buffer and shade table room
extern uint32_t sound_bank_buffer;   // 424,852 bytes from the C heap
extern uint32_t doubling_table;      // 262,400 bytes from the C heap (rounded up to 256 by game_main)
extern uint32_t sine_table;          // 17,216 bytes of static storage: the table, then palette_picture
extern uint32_t palette_picture;     // sine_table + 16,388
extern uint32_t fonts[3];            // f_12X22, f_7X12, f_SMALL from the C heap
extern uint32_t font_sizes[3];       // their file sizes: glyph lookups stay inside these
extern char texture_path_buffer[20]; // "TEXAS\TEMPTEX.TEX" or "TEXAS\<name>.TEX"
extern uint32_t joystick_off;        // 1: do not use the joystick

inline constexpr uint32_t LEVEL_BUFFER_SIZE = 250000;
inline constexpr uint32_t SOUND_BANK_BUFFER_SIZE = 424852;
inline constexpr uint32_t DOUBLING_TABLE_BLOCK_SIZE = 262400;
inline constexpr uint32_t SINE_FILE_SIZE = 17216;  // the table's 16,388 bytes and the palette picture
inline constexpr uint32_t PALETTE_PICTURE_OFFSET = 16388;
inline constexpr uint32_t BASE_MEMORY_SIZE = 0x4C100;  // back buffer and the room for the shade table

// The file last read into the level buffer and its length: the level check
// reads no further than the file did.
extern char level_file_name[32];
extern uint32_t level_file_size;

// The game main routine's result code, kept current during its start-up:
// 1 no mouse driver, 2 no SVGA mode, GAME_RESULT_REFUSED_FILE a file it cannot
// use, GAME_RESULT_NO_TIMER no timer for the tick.
extern uint32_t game_result;
// The result code of a game ended by a file it cannot use: main prints the
// file and the reason in place of the farewell and ends with status 1.
inline constexpr uint32_t GAME_RESULT_REFUSED_FILE = 3;
// The result code of a game whose sound kit could not start the tick's timer:
// main names the failure and ends with this status.
inline constexpr uint32_t GAME_RESULT_NO_TIMER = 4;
// The BIOS video mode game_main reads on entry; the exit path sets it again.
extern uint32_t entry_video_mode;

// `size` (optional) receives the file's size.
uint32_t load_required_file(uint32_t* holder, const char* path, int required, uint32_t* size = nullptr);
void ask_joystick_use();
int reserve_base_memory();
// Leaves the game from any depth back to main, with the current result code,
// through the whole exit path.
[[noreturn]] void exit_to_dos();
// The same, entered behind the keyboard restore: for failures before the
// keyboard is hooked.
[[noreturn]] void exit_to_dos_after_key_restore();
// Leaves the game through the whole exit path because a file cannot be used;
// `kind` names what it is ("Map file", "Texture set").
[[noreturn]] void exit_refusing_file(const char* kind, const char* path, const char* why);

int game_main(int argc, char** argv);

// Runs `routine` in the place of game_main: whatever leaves it through the
// exit path (exit_to_dos, a host's request to end) comes back here as the
// current result code. main calls it with game_main.
int run_game_main(int (*routine)(int, char**), int argc, char** argv);
// The end of main behind the game: shuts the sound kit down, prints the
// result code's message, deletes the actor store. Returns the process status:
// 1 or 2 for those result codes, else 0 (1 when the actor store stays).
int finish_game(int result);
