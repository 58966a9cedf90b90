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
extern char texture_path_buffer[20]; // "TEXAS\TEMPTEX.TEX" or "TEXAS\<name>.TEX"
extern uint32_t joystick_off;        // 1: do not use the joystick

// The game main routine's result code, kept current during its start-up.
extern uint32_t game_result;

uint32_t load_required_file(uint32_t* holder, const char* path, int required);
void ask_joystick_use();
int reserve_base_memory();
// Leaves the game from any depth back to main, with the current result code.
[[noreturn]] void exit_to_dos();

int game_main(int argc, char** argv);
