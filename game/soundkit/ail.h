// The sound kit's interface as the game calls it: start-up and preferences,
// the digital and music drivers chosen by YARDS\DIG.INI and YARDS\MDI.INI,
// sample voices (RIFF WAVE and VOC images), Extended MIDI sequences played
// through a General MIDI synthesiser, the whole-file loader and the timer
// service. Images are given by their linear address in PC memory.
#pragma once

#include <cstdint>

struct KitDigDriver;
struct KitMdiDriver;
struct KitSample;
struct KitSequence;
using HDIGDRIVER = KitDigDriver*;
using HMDIDRIVER = KitMdiDriver*;
using HSAMPLE = KitSample*;
using HSEQUENCE = KitSequence*;

using HTIMER = int32_t;
using AILTIMERCB = void (*)(uint32_t user);

inline constexpr HTIMER AIL_NO_TIMER = -1;

// Results of the driver installation.
inline constexpr int32_t AIL_INIT_SUCCESS = 0;
inline constexpr int32_t AIL_NO_INI_FILE = 1;
inline constexpr int32_t AIL_INIT_FAILURE = 2;

// Preferences (AIL_set_preference). The kit always mixes 16-bit stereo at
// 44,100 Hz; the output preferences are kept and reported back.
inline constexpr uint32_t DIG_OUTPUT_RATE = 1;
inline constexpr uint32_t DIG_DEFAULT_VOLUME = 5;  // 0..127, given to samples by AIL_init_sample
inline constexpr uint32_t DIG_USE_STEREO = 7;
inline constexpr uint32_t DIG_USE_16_BITS = 8;
inline constexpr uint32_t MDI_DEFAULT_VOLUME = 13;  // 0..127, given to sequences by AIL_init_sequence

// Sample and sequence status.
inline constexpr uint32_t SMP_FREE = 1;
inline constexpr uint32_t SMP_DONE = 2;
inline constexpr uint32_t SMP_PLAYING = 4;
inline constexpr uint32_t SEQ_FREE = 1;
inline constexpr uint32_t SEQ_DONE = 2;
inline constexpr uint32_t SEQ_PLAYING = 4;

inline constexpr int AIL_MAX_SAMPLES = 16;
inline constexpr int AIL_MAX_SEQUENCES = 8;

void AIL_startup();
// Ends every sample and sequence, closes the output, releases the drivers and timers.
void AIL_shutdown();
void AIL_set_driver_directory(const char* directory);
// Returns the previous value (0 for an unknown preference, which is ignored).
int32_t AIL_set_preference(uint32_t number, int32_t value);

// Installs the driver that the settings file of the driver directory names:
// AIL_INIT_SUCCESS, AIL_NO_INI_FILE (absent or unreadable) or AIL_INIT_FAILURE.
int32_t AIL_install_DIG_INI(HDIGDRIVER* driver);
int32_t AIL_install_MDI_INI(HMDIDRIVER* driver);

// Samples. A sample plays one image at its own rate, resampled to the output.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);  // null when none is left
void AIL_release_sample_handle(HSAMPLE sample);
void AIL_init_sample(HSAMPLE sample);
// 1 when the image is a RIFF WAVE (PCM, 8 or 16 bits, mono or stereo) or a
// VOC image the kit plays; 0 for anything else, which is never read past the
// end of its memory block. `block` 0 or -1: the whole image.
int32_t AIL_set_sample_file(HSAMPLE sample, uint32_t image, int32_t block);
void AIL_set_sample_volume(HSAMPLE sample, int32_t volume);  // 0..127
void AIL_set_sample_pan(HSAMPLE sample, int32_t pan);        // 0 left, 64 centre, 127 right
void AIL_start_sample(HSAMPLE sample);
void AIL_end_sample(HSAMPLE sample);
uint32_t AIL_sample_status(HSAMPLE sample);
int32_t AIL_sample_volume(HSAMPLE sample);
int32_t AIL_sample_pan(HSAMPLE sample);

// Extended MIDI sequences.
HSEQUENCE AIL_allocate_sequence_handle(HMDIDRIVER driver);  // null when none is left
void AIL_release_sequence_handle(HSEQUENCE sequence);
// 1 when sequence `number` of the XMIDI image is ready; 0 for a malformed
// image, -1 when the image has no such sequence.
int32_t AIL_init_sequence(HSEQUENCE sequence, uint32_t image, int32_t number);
void AIL_start_sequence(HSEQUENCE sequence);
void AIL_end_sequence(HSEQUENCE sequence);
uint32_t AIL_sequence_status(HSEQUENCE sequence);
// 0..127. The kit applies a volume at once, whatever the fade time.
void AIL_set_sequence_volume(HSEQUENCE sequence, int32_t volume, int32_t milliseconds);
int32_t AIL_active_sequence_count(HMDIDRIVER driver);

// The whole-file loader: a new locked block of the C heap holding the file;
// 0 when it cannot be read.
uint32_t AIL_file_read(const char* path);
void AIL_mem_free_lock(uint32_t block);

// Registers a callback for a new timer; -1 when no timer is left.
HTIMER AIL_register_timer(AILTIMERCB callback);
void AIL_set_timer_user(HTIMER timer, uint32_t user);
void AIL_set_timer_period(HTIMER timer, uint32_t microseconds);
void AIL_start_timer(HTIMER timer);
void AIL_stop_timer(HTIMER timer);
void AIL_release_timer_handle(HTIMER timer);
void AIL_release_all_timers();
