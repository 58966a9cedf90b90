/*
 * Keeps one SoundState per machine boot and drives the sound kit from it. sound_startup installs
 * the drivers, takes up to eight sample handles and the tick timer, then loads bank 0 and starts
 * music. load_sound_bank checks a .KDW file, copies it into sound_bank_buffer and turns its offset
 * table into addresses. Every effect goes through play_sample, which first reaps finished voices
 * and then takes the first free one. A voice slot holds a sample address, a sound number and a
 * start mark, and free_voice resets all three together.
 */
#include "sound.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "file_io.h"
#include "fixed_point_maths.h"
#include "interrupt_record.h"
#include "pc/clib.h"
#include "pc/machine.h"
#include "startup.h"
#include "world/campaign/game_state.h"

const char* const SOUND_BANK_NAMES[SOUND_BANKS] = {"PL_HUMAN", "PL_VARG", "PL_HUMAN", "PL_DARK", "UPTIME",
                                                   "IMPERIAL", "VARGS",   "PIRATE",   "DARKIES"};
const char* const MUSIC_NAMES[MUSIC_PIECES] = {"INTRO", "P_EDIT2", "P_EDIT1", "I_EDIT1", "I_EDIT2", "GOVER", "INTRO"};
// Index 0 is the player's own heading and gives the centre value 64; sectors 3 to 5 give 127 and
// sector 12 gives 0.
const uint8_t SECTOR_PAN[16] = {64, 80, 96, 127, 127, 127, 96, 80, 64, 48, 32, 48, 0, 48, 32, 48};

namespace {

constexpr int32_t kCentre = 64;
constexpr int32_t kMaxLevel = 127;
constexpr int32_t kVolumeStep = 8;

struct MachineSound {
    uint64_t generation = 0;
    SoundState state;
};
MachineSound machine_sound;

// Entry n of the offset table, which starts at s.sound_bank, 4 bytes past the count; the reference
// lets relocate_sound_bank rewrite it in place.
uint32_t& bank_entry(const SoundState& s, int32_t n) {
    return *pc::at<uint32_t>(s.sound_bank + 4 * static_cast<uint32_t>(n));
}

// Marks the voice free for both tests the code makes: zero data (stop_all_samples, reap_samples,
// step_sample_pan) and start mark -1 (play_sample).
void free_voice(SoundState& s, int v) {
    s.voice_sample_data[v] = 0;
    s.voice_sound_number[v] = -1;
    s.voice_start_mark[v] = -1;
}

// The bank file whole, when it fits the buffer and every sound lies inside it;
// else the reason it is refused.
const char* read_bank_file(const char* path, std::vector<uint8_t>& bytes) {
    uint32_t size = 0;
    int32_t handle = file_open_sized(path, &size);
    if (handle < 0) return "it cannot be opened";
    const char* why = nullptr;
    uint32_t got = 0;
    if (size > SOUND_BANK_BUFFER_SIZE)
        why = "it is larger than the sound bank buffer";
    else if (size < 4)
        why = "it is shorter than its count";
    else {
        bytes.resize(size);
        if (!file_read(static_cast<uint16_t>(handle), bytes.data(), size, &got) || got != size)
            why = "it cannot be read whole";
    }
    file_close(static_cast<uint16_t>(handle));
    if (why) return why;
    auto le32 = [&](uint32_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    uint32_t count = le32(0);
    // Dividing instead of multiplying avoids overflow of 4 * count; a 12-byte file allows at most
    // 2 entries.
    if (count > (size - 4) / 4) return "its offset table is longer than the file";
    for (uint32_t n = 0; n < count; ++n)
        if (le32(4 + 4 * n) >= size - 4) return "a sound lies outside the file";
    return nullptr;
}

// Clears both fields so that play_music and service_music see no music afterwards.
void release_music(SoundState& s) {
    if (s.music_sequence) {
        AIL_end_sequence(s.music_sequence);
        AIL_release_sequence_handle(s.music_sequence);
    }
    AIL_mem_free_lock(s.music_image);
    s.music_sequence = nullptr;
    s.music_image = 0;
}

}  // namespace

SoundState& sound_state() {
    // A new boot generation resets the whole state to its member defaults: volumes 64,
    // music_number -1, no drivers.
    if (machine_sound.generation != pc::boot_generation()) machine_sound = MachineSound{pc::boot_generation(), {}};
    return machine_sound.state;
}

int sound_startup() {
    SoundState& s = sound_state();
    AIL_set_driver_directory("YARDS");
    for (int v = 0; v < SOUND_VOICES; ++v) {
        free_voice(s, v);
        s.sample_handles[v] = nullptr;
    }
    AIL_startup();
    AIL_set_preference(MDI_DEFAULT_VOLUME, s.music_volume);
    s.music_available = AIL_install_MDI_INI(&s.music_driver) == AIL_INIT_SUCCESS;
    AIL_set_preference(DIG_DEFAULT_VOLUME, s.effects_volume);
    AIL_set_preference(DIG_OUTPUT_RATE, 44100);
    AIL_set_preference(DIG_USE_16_BITS, 1);
    AIL_set_preference(DIG_USE_STEREO, 1);
    s.sample_handle_count = 0;
    if (AIL_install_DIG_INI(&s.digital_driver) == AIL_INIT_SUCCESS) {
        // Takes handles until eight are held or the kit gives no more; digital effects are
        // available with even one.
        while (s.sample_handle_count < SOUND_VOICES) {
            HSAMPLE h = AIL_allocate_sample_handle(s.digital_driver);
            if (!h) break;
            AIL_init_sample(h);
            s.sample_handles[s.sample_handle_count++] = h;
        }
    }
    s.digital_available = s.sample_handle_count > 0;

    // Without the tick no frame would ever be paced: the game cannot run.
    s.timer = AIL_register_timer(&sound_timer_callback);
    if (s.timer == AIL_NO_TIMER) return 1;
    AIL_set_timer_period(s.timer, SOUND_TIMER_PERIOD);
    AIL_start_timer(s.timer);

    // Bank offsets count from the table that follows the 4-byte count at the buffer's start.
    s.sound_bank = sound_bank_buffer + 4;
    load_sound_bank(0);

    // With music_number -1 this yields (−1 + 1) % 6 = 0, so a fresh start plays INTRO.
    if (s.music_available && (s.music_number < 0 || AIL_active_sequence_count(s.music_driver) == 0)) {
        s.music_number = (s.music_number + 1) % 6;
        play_music(s.music_number);
    }
    return 0;
}

void load_sound_bank(int32_t bank) {
    SoundState& s = sound_state();
    // Voices hold addresses into the buffer about to be overwritten, so all are stopped first,
    // even when the bank number is then rejected.
    stop_all_samples();
    if (bank < 0 || bank >= SOUND_BANKS || !s.sound_bank) return;
    std::string path = std::string("SOUNDS\\") + SOUND_BANK_NAMES[bank] + ".KDW";
    std::vector<uint8_t> bytes;
    // A refused file is never half copied: the buffer keeps what it held, and
    // the bank plays nothing.
    if (const char* why = read_bank_file(path.c_str(), bytes)) {
        s.sound_count = 0;
        // Named only where effects would play: a silent game needs no bank.
        if (s.digital_available) pc::printf("\nSound bank %s refused: %s.\n", path.c_str(), why);
        return;
    }
    uint8_t* buffer = pc::lin(sound_bank_buffer, SOUND_BANK_BUFFER_SIZE);
    std::memcpy(buffer, bytes.data(), bytes.size());
    // A sound whose own header runs past the file reads silence, not an older bank.
    std::memset(buffer + bytes.size(), 0, SOUND_BANK_BUFFER_SIZE - bytes.size());
    // The count is read from the copied file, which read_bank_file has already bounded.
    s.sound_count = static_cast<int32_t>(*pc::at<uint32_t>(sound_bank_buffer));
    relocate_sound_bank();
}

void relocate_sound_bank() {
    SoundState& s = sound_state();
    // Each call adds the base again, so it must run exactly once per load.
    for (int32_t n = 0; n < s.sound_count; ++n) bank_entry(s, n) += s.sound_bank;
}

void play_music(int32_t music) {
    SoundState& s = sound_state();
    if (!s.music_available) return;
    release_music(s);
    if (music < 0 || music >= MUSIC_PIECES) return;
    s.music_number = music;
    std::string path = std::string("SOUNDS\\") + MUSIC_NAMES[music] + ".XMI";
    s.music_image = AIL_file_read(path.c_str());
    if (!s.music_image) return;
    s.music_sequence = AIL_allocate_sequence_handle(s.music_driver);
    // A sequence the kit cannot initialise frees both the handle and the image, leaving no music.
    if (!s.music_sequence || AIL_init_sequence(s.music_sequence, s.music_image, 0) <= 0) {
        release_music(s);
        return;
    }
    AIL_start_sequence(s.music_sequence);
    AIL_set_sequence_volume(s.music_sequence, s.music_volume, 0);
}

void service_music() {
    SoundState& s = sound_state();
    if (!s.music_available || !s.music_sequence) return;
    // Restarts a finished sequence; if it is still done after the restart, it is initialised again
    // from the image and started.
    if (AIL_sequence_status(s.music_sequence) != SEQ_DONE) return;
    AIL_start_sequence(s.music_sequence);
    AIL_set_sequence_volume(s.music_sequence, s.music_volume, 0);
    if (AIL_sequence_status(s.music_sequence) == SEQ_DONE) {
        AIL_init_sequence(s.music_sequence, s.music_image, 0);
        AIL_start_sequence(s.music_sequence);
    }
}

void play_sample(int32_t sound, int32_t pan, int32_t volume) {
    SoundState& s = sound_state();
    if (!s.digital_available || sound < 0 || sound >= s.sound_count) return;
    // An out-of-range pan falls back to the centre; a negative volume or one above the effects
    // volume becomes the effects volume.
    if (pan < 0 || pan > kMaxLevel) pan = kCentre;
    if (volume < 0 || volume > s.effects_volume) volume = s.effects_volume;
    reap_samples();
    // With every voice busy the new sound is not played: no sound is cut off.
    int v = 0;
    while (v < s.sample_handle_count && s.voice_start_mark[v] != -1) ++v;
    if (v == s.sample_handle_count) return;
    HSAMPLE h = s.sample_handles[v];
    // The voice is claimed before the file is set, so a refusal must free it again.
    s.voice_start_mark[v] = 0;
    s.voice_sound_number[v] = sound;
    s.voice_sample_data[v] = bank_entry(s, sound);
    AIL_init_sample(h);
    if (!AIL_set_sample_file(h, s.voice_sample_data[v], 0)) {
        free_voice(s, v);  // a sound the kit refuses does not hold its voice
        return;
    }
    AIL_start_sample(h);
    AIL_set_sample_volume(h, volume);
    AIL_set_sample_pan(h, pan);
}

void sound_play_centred(int32_t sound) { play_sample(sound, kCentre, sound_state().effects_volume); }
void play_sound(int32_t sound) { sound_play_centred(sound); }

void sound_play_positioned(int32_t x, int32_t y, int32_t sound) {
    SoundState& s = sound_state();
    if (!s.digital_available) return;
    const GameState& g = game_state();
    // The differences are taken in 64 bits so that the squares and the far test cannot overflow.
    int64_t dx = int64_t(x) - g.player_x, dy = int64_t(y) - g.player_y;
    // Past 2^30 units every sound is at its faintest; the direction keeps its sign.
    int64_t far = int64_t(1) << 30;
    uint32_t distance =
        std::abs(dx) >= far || std::abs(dy) >= far ? UINT32_MAX : isqrt64(uint64_t(dx * dx + dy * dy));
    while (std::abs(dx) >= far || std::abs(dy) >= far) dx /= 2, dy /= 2;
    int32_t d = direction16_of(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    int32_t pan = kCentre, volume = s.effects_volume;
    // When direction16_of returns -1, the sound plays centred at the full effects volume.
    if (d != -1) {
        // Adding 512 before the shift rounds the heading to units of 1024, and & 15 wraps the
        // difference into 0..15: d 4 with heading 2048 gives sector 2, pan 96.
        pan = SECTOR_PAN[(d - ((g.player_heading + 512) >> 10)) & 15];
        // Linear fade: at distance 1024 and effects volume 64 this gives 32. At 2048 or beyond it
        // gives 1, or 0 when effects are muted.
        int64_t v = (SOUND_FADE_DISTANCE - int64_t(distance)) * s.effects_volume / SOUND_FADE_DISTANCE;
        volume = v > 0 ? static_cast<int32_t>(v) : s.effects_volume ? 1 : 0;
    }
    play_sample(sound, pan, volume);
}

void play_sound_at(int32_t sound, int32_t x, int32_t y) { sound_play_positioned(x, y, sound); }

void stop_all_samples() {
    SoundState& s = sound_state();
    for (int v = 0; v < s.sample_handle_count; ++v) {
        if (!s.voice_sample_data[v]) continue;
        AIL_end_sample(s.sample_handles[v]);
        free_voice(s, v);
    }
}

void set_music_volume(int32_t volume) {
    SoundState& s = sound_state();
    s.music_volume = std::clamp(volume, 0, kMaxLevel);
    if (s.music_sequence) AIL_set_sequence_volume(s.music_sequence, s.music_volume, 0);
}

void set_effects_volume(int32_t volume) { sound_state().effects_volume = std::clamp(volume, 0, kMaxLevel); }

void sound_timer_callback(uint32_t user) { timer_callback(user); }

void next_music() {
    SoundState& s = sound_state();
    if (!s.music_available || AIL_active_sequence_count(s.music_driver) != 0) return;
    // As at start-up, the % 6 cycles through pieces 0 to 5.
    s.music_number = (s.music_number + 1) % 6;
    play_music(s.music_number);
}

void reap_samples() {
    SoundState& s = sound_state();
    for (int v = 0; v < s.sample_handle_count; ++v) {
        if (!s.voice_sample_data[v] || AIL_sample_status(s.sample_handles[v]) != SMP_DONE) continue;
        AIL_end_sample(s.sample_handles[v]);
        free_voice(s, v);
    }
}

void cycle_test_sample() {
    // The counter persists across calls; the modulo keeps it inside a bank smaller than the last
    // one.
    static int32_t next = 0;
    SoundState& s = sound_state();
    if (s.sound_count <= 0) return;
    next %= s.sound_count;
    sound_play_centred(next++);
}

void raise_sound_volumes() {
    SoundState& s = sound_state();
    // Values from 120 to 127 go to 127, and the rest rise by 8: 64 becomes 72.
    auto up = [](int32_t v) { return v >= kMaxLevel - kVolumeStep + 1 ? kMaxLevel : v + kVolumeStep; };
    set_music_volume(up(s.music_volume));
    set_effects_volume(up(s.effects_volume));
}

void lower_sound_volumes() {
    SoundState& s = sound_state();
    // 127 drops to 120, and the rest fall by 8; a result below 0, as from 4, is clamped to 0 by
    // the setters.
    auto down = [](int32_t v) { return v == kMaxLevel ? kMaxLevel - kVolumeStep + 1 : v - kVolumeStep; };
    set_music_volume(down(s.music_volume));
    set_effects_volume(down(s.effects_volume));
}

void step_sample_pan(int32_t direction) {
    SoundState& s = sound_state();
    // Only voices holding data are repanned; new samples still take the pan passed to play_sample.
    s.stereo_pan = direction == 0 ? kCentre : std::clamp(s.stereo_pan + (direction < 0 ? -1 : 1), 0, kMaxLevel);
    for (int v = 0; v < s.sample_handle_count; ++v)
        if (s.voice_sample_data[v]) AIL_set_sample_pan(s.sample_handles[v], s.stereo_pan);
}
