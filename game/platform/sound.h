// Sound effects and music: the game's layer on the sound kit. Banks of
// numbered effects play on eight voices, effects in the level are panned and
// attenuated by where they are heard from, and one Extended MIDI sequence
// loops as music. The kit's timer also drives the game tick.
#pragma once

#include <cstdint>

#include "ail.h"

inline constexpr int SOUND_VOICES = 8;
inline constexpr int SOUND_BANKS = 9;
inline constexpr int MUSIC_PIECES = 7;
inline constexpr int32_t SOUND_FADE_DISTANCE = 2048;  // level units at which a sound is faintest
inline constexpr uint32_t SOUND_TIMER_PERIOD = 21845;  // microseconds between two ticks

// File names (SOUNDS\<name>.KDW, SOUNDS\<name>.XMI) by bank and by music number.
extern const char* const SOUND_BANK_NAMES[SOUND_BANKS];
extern const char* const MUSIC_NAMES[MUSIC_PIECES];
// Pan by the sixteenth of a turn a sound comes from, relative to the player's heading.
extern const uint8_t SECTOR_PAN[16];

struct SoundState {
    HMDIDRIVER music_driver = nullptr;
    HDIGDRIVER digital_driver = nullptr;
    bool music_available = false;
    bool digital_available = false;
    HSAMPLE sample_handles[SOUND_VOICES] = {};
    int32_t sample_handle_count = 0;
    uint32_t voice_sample_data[SOUND_VOICES] = {};  // the sound a voice plays; 0: free
    int32_t voice_sound_number[SOUND_VOICES] = {};
    int32_t voice_start_mark[SOUND_VOICES] = {};  // 0 while playing, -1 when free
    uint32_t sound_bank = 0;  // working pointer: 4 bytes into the sound bank buffer
    int32_t sound_count = 0;
    HSEQUENCE music_sequence = nullptr;
    uint32_t music_image = 0;
    int32_t music_number = -1;
    int32_t effects_volume = 64;
    int32_t music_volume = 64;
    int32_t stereo_pan = 64;
    HTIMER timer = AIL_NO_TIMER;
};
// The sound state of the running game (start values on every new machine).
SoundState& sound_state();

// Starts the kit, its drivers, the tick, bank 0 and the first music. 0, or
// 1 when the kit has no timer for the tick (the game could not run).
int sound_startup();
// Stops every voice and makes bank 0..8 current. A bank file that cannot be
// read whole, is larger than the sound bank buffer or points outside itself
// is refused with a console line; the current bank is then empty.
void load_sound_bank(int32_t bank);
// Turns the offsets of the loaded bank into addresses of its sounds.
void relocate_sound_bank();

// Music 0..6 in place of the current one; any other number only stops it.
void play_music(int32_t music);
// Called every frame by the screen loops: a sequence that ended starts again.
void service_music();

void play_sample(int32_t sound, int32_t pan, int32_t volume);
void sound_play_centred(int32_t sound);
void play_sound(int32_t sound);
// Sound n as the player hears it from level position (x, y).
void sound_play_positioned(int32_t x, int32_t y, int32_t sound);
void play_sound_at(int32_t sound, int32_t x, int32_t y);
void stop_all_samples();

void set_music_volume(int32_t volume);
void set_effects_volume(int32_t volume);

// Registered with the kit's timer: runs the game tick.
void sound_timer_callback(uint32_t user);

// Helpers no screen calls.
void next_music();
void reap_samples();
void cycle_test_sample();
void raise_sound_volumes();
void lower_sound_volumes();
void step_sample_pan(int32_t direction);  // -1 left, 1 right, 0 back to the centre
