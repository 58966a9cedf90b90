/*
 * Tests the game's sound layer on a booted emulated machine, using generated wave, bank and XMIDI
 * files written under the machine root. The layer covers start-up, plain and positioned sample
 * play, voice bookkeeping, volume setters, music play and looping, and bank loading. SoundTest
 * sets sound_bank_buffer and console capture after MachineTest boots, and shuts the audio kit down
 * before the machine. start() runs sound_startup and then stops its tick, so nothing serviced by
 * the timer runs on its own. The last test boots its own headless host that dumps the mix to a WAV
 * file, then checks the left and right energy of each positioned sound.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>

#include "ail.h"
#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "support/machine_fixture.h"
#include "testdata/bytes.h"
#include "testdata/game_sound.h"
#include "world/campaign/game_state.h"
#include "support/scratch.h"

namespace {

using testdata::Bytes;

// A bank of `count` tones of a second each.
Bytes bank_of(int count) {
    // Each tone is 11025 mono 8-bit samples at 11025 Hz, one second, at level 1000 × n, so sound 0
    // is silent and each sound differs.
    std::vector<Bytes> sounds;
    for (int n = 0; n < count; ++n)
        sounds.push_back(testdata::wave_file(11025, 1, 8, std::vector<int16_t>(11025, int16_t(1000 * n))));
    return testdata::sound_bank(sounds);
}

Bytes tune(uint32_t intervals) {
    testdata::XmidiEvents e;
    // One note held for `intervals` ticks, then a wait as long before the end; these tests use 120
    // for a one-second tune.
    e.note(0, 60, 100, intervals).wait(intervals).end();
    return testdata::xmidi_file({e});
}

class SoundTest : public drune_test::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        sound_bank_buffer = pc::malloc(SOUND_BANK_BUFFER_SIZE);
        // Captured console output is read back with console_captured, as the bank refusal test
        // does.
        pc::console_capture(true);
    }
    void TearDown() override {
        // The kit is shut down before the machine so no kit state carries into the next test.
        AIL_shutdown();
        MachineTest::TearDown();
    }

    void write_bytes(const std::string& relative, const Bytes& bytes) {
        write(relative, std::string(bytes.begin(), bytes.end()));
    }
    // Both settings files, bank 0 of 10 sounds and every tune.
    void write_sound_files() {
        write_bytes("YARDS/DIG.INI", testdata::driver_settings("MIXER"));
        write_bytes("YARDS/MDI.INI", testdata::driver_settings("GENERAL MIDI"));
        write_bytes("SOUNDS/PL_HUMAN.KDW", bank_of(10));
        for (const char* name : MUSIC_NAMES) write_bytes(std::string("SOUNDS/") + name + ".XMI", tune(120));
    }
    // Started as the game starts it; the tick stopped, as no interrupt record is set up.
    void start() {
        ASSERT_EQ(sound_startup(), 0);
        AIL_stop_timer(sound_state().timer);
    }
    void advance_ms(uint64_t ms) { host_->advance(ms * 1000); }

    int playing_voices() {
        int n = 0;
        // A voice counts as busy when its voice_start_mark is 0.
        for (int v = 0; v < SOUND_VOICES; ++v) n += sound_state().voice_start_mark[v] == 0;
        return n;
    }
    // The voice that took the last sound.
    HSAMPLE last_voice() {
        SoundState& s = sound_state();
        // Scans from the highest voice down, so with one sound playing it returns that sound's
        // voice.
        for (int v = SOUND_VOICES - 1; v >= 0; --v)
            if (s.voice_start_mark[v] == 0) return s.sample_handles[v];
        return nullptr;
    }
};

TEST_F(SoundTest, StartUpInstallsWhatItsSettingsFilesAllow) {
    struct Case {
        const char* what;
        bool dig, mdi;
    } cases[] = {{"both", true, true}, {"no digital", false, true}, {"no music", true, false}, {"none", false, false}};
    for (const auto& c : cases) {
        // Each case starts from a fresh machine, so the buffer and the sound files are set up
        // again.
        pc::shutdown();
        boot(pc::MemoryConfig{});
        sound_bank_buffer = pc::malloc(SOUND_BANK_BUFFER_SIZE);
        write_sound_files();
        // A missing settings file leaves that side uninstalled, yet start-up still returns 0.
        if (!c.dig) std::filesystem::remove(root_ / "YARDS/DIG.INI");
        if (!c.mdi) std::filesystem::remove(root_ / "YARDS/MDI.INI");
        ASSERT_EQ(sound_startup(), 0) << c.what;
        const SoundState& s = sound_state();
        EXPECT_EQ(s.digital_available, c.dig) << c.what;
        EXPECT_EQ(s.sample_handle_count, c.dig ? SOUND_VOICES : 0) << c.what;
        EXPECT_EQ(s.music_available, c.mdi) << c.what;
        EXPECT_EQ(s.sound_count, 10) << c.what << ": bank 0 is loaded either way";
        // music_number -1 goes with no music being loaded.
        EXPECT_EQ(s.music_number, c.mdi ? 0 : -1) << c.what;
        EXPECT_EQ(s.music_sequence != nullptr, c.mdi) << c.what;
        if (c.mdi) {
            EXPECT_EQ(AIL_sequence_status(s.music_sequence), SEQ_PLAYING) << c.what;
        }
        ASSERT_NE(s.timer, AIL_NO_TIMER) << c.what;
        EXPECT_TRUE(pc::machine().timers.back().running) << c.what << ": the tick runs";
        EXPECT_EQ(pc::machine().timers.back().period_us, SOUND_TIMER_PERIOD) << c.what;
        // Silent sides do nothing, and nothing fails.
        play_sound(1);
        EXPECT_EQ(playing_voices(), c.dig ? 1 : 0) << c.what;
        service_music();
        set_music_volume(10);
        // Timer stopped and kit shut down before the next case reboots.
        AIL_stop_timer(s.timer);
        AIL_shutdown();
    }
}

TEST_F(SoundTest, WithoutATimerStartUpReportsIt) {
    write_sound_files();
    // Registers empty timers until the kit returns AIL_NO_TIMER, so none is left for
    // sound_startup, which then returns 1.
    while (AIL_register_timer([](uint32_t) {}) != AIL_NO_TIMER) {
    }
    EXPECT_EQ(sound_startup(), 1);
}

TEST_F(SoundTest, PositionedSoundsArePannedAndFadedByWhereTheyAre) {
    write_sound_files();
    start();
    GameState& g = game_state();
    struct Case {
        const char* what;
        int32_t x, y, heading, effects;
        int32_t pan, volume;
    } cases[] = {
        {"at the player", 100, 200, 0, 64, 64, 64},
        {"ahead, 1,000 away", 100, 1200, 0, 64, 64, 32},
        {"behind: sector 8 plays centred", 100, -300, 0, 64, 64, 48},
        {"2,048 away plays at 1", 100, 2248, 0, 64, 64, 1},
        {"far beyond plays at 1", 100, 200 + 100000, 0, 64, 64, 1},
        {"effects off: 0", 100, 2248, 0, 0, 64, 0},
        {"at the ends of the plane", INT32_MAX, INT32_MIN, 0, 64, -1, 1},
        {"ahead at full effects", 100, 712, 0, 127, 64, 95},
    };
    for (const auto& c : cases) {
        g.player_x = 100;
        g.player_y = 200;
        g.player_heading = c.heading;
        set_effects_volume(c.effects);
        // Stopping every sample first makes the positioned sound the only busy voice, so
        // last_voice finds it.
        stop_all_samples();
        sound_play_positioned(c.x, c.y, 3);
        HSAMPLE h = last_voice();
        ASSERT_NE(h, nullptr) << c.what;
        if (c.pan >= 0) {
            EXPECT_EQ(AIL_sample_pan(h), c.pan) << c.what;
        }
        EXPECT_EQ(AIL_sample_volume(h), c.volume) << c.what;
    }
}

TEST_F(SoundTest, EachSixteenthOfATurnHasItsPan) {
    write_sound_files();
    start();
    GameState& g = game_state();
    g.player_x = 0;
    g.player_y = 0;
    for (int sector = 0; sector < 16; ++sector) {
        // The sound straight ahead of the world's +y; the heading turns it into the sector.
        g.player_heading = ((16 - sector) * 1024) & 16383;
        stop_all_samples();
        play_sound_at(2, 0, 500);
        EXPECT_EQ(AIL_sample_pan(last_voice()), SECTOR_PAN[sector]) << "sector " << sector;
    }
    // Sector 8, straight behind, plays centred.
    EXPECT_EQ(SECTOR_PAN[8], 64);
}

TEST_F(SoundTest, PlaySampleKeepsItsArgumentsInRange) {
    write_sound_files();
    start();
    set_effects_volume(100);
    struct Case {
        int32_t pan, volume;
        int32_t played_pan, played_volume;
    } cases[] = {{128, 50, 64, 50}, {-1, 50, 64, 50}, {0, -1, 0, 100}, {127, 101, 127, 100}, {30, 100, 30, 100}};
    for (const auto& c : cases) {
        stop_all_samples();
        play_sample(1, c.pan, c.volume);
        EXPECT_EQ(AIL_sample_pan(last_voice()), c.played_pan) << c.pan;
        EXPECT_EQ(AIL_sample_volume(last_voice()), c.played_volume) << c.volume;
    }
    stop_all_samples();
    // The bank holds sounds 0 to 9, so -1, 10 and 1000 all lie outside it.
    for (int32_t n : {-1, 10, 1000}) play_sample(n, 64, 64);
    EXPECT_EQ(playing_voices(), 0) << "numbers outside the bank play nothing";
}

TEST_F(SoundTest, EightVoicesAtMostAndEndedOnesAreReaped) {
    write_sound_files();
    start();
    // Nine sounds are asked for but only eight voices exist.
    for (int n = 0; n < 9; ++n) sound_play_centred(n);
    EXPECT_EQ(playing_voices(), 8);
    // Voice 7 holds sound 7, so sound 8 found no voice.
    EXPECT_EQ(sound_state().voice_sound_number[7], 7) << "the ninth sound is not played";
    advance_ms(1100);  // every sound has ended
    // The one-second tones have ended, so their voices are reaped and sound 9 takes voice 0.
    sound_play_centred(9);
    EXPECT_EQ(playing_voices(), 1);
    EXPECT_EQ(sound_state().voice_sound_number[0], 9);
    stop_all_samples();
    EXPECT_EQ(playing_voices(), 0);
    EXPECT_EQ(sound_state().voice_sample_data[0], 0u);
}

TEST_F(SoundTest, ASoundTheKitRefusesFreesItsVoice) {
    write_sound_files();
    // Sound 0 is 100 bytes of 'x', not a wave image, so the kit refuses it and the voice is given
    // back with sound number -1.
    write_bytes("SOUNDS/PL_HUMAN.KDW", testdata::sound_bank({Bytes(100, 'x'), bank_of(1)}));
    start();
    sound_play_centred(0);
    EXPECT_EQ(playing_voices(), 0);
    EXPECT_EQ(sound_state().voice_sound_number[0], -1);
}

TEST_F(SoundTest, VolumeSettersClampAndApply) {
    write_sound_files();
    start();
    // Music clamps at 127 and effects at 0.
    set_music_volume(200);
    EXPECT_EQ(sound_state().music_volume, 127);
    set_effects_volume(-5);
    EXPECT_EQ(sound_state().effects_volume, 0);
    set_effects_volume(64);
    set_music_volume(120);
    raise_sound_volumes();
    EXPECT_EQ(sound_state().music_volume, 127);
    EXPECT_EQ(sound_state().effects_volume, 72);
    lower_sound_volumes();
    EXPECT_EQ(sound_state().music_volume, 120);
    EXPECT_EQ(sound_state().effects_volume, 64);
}

TEST_F(SoundTest, MusicStopsStartsAndLoopsThroughTheService) {
    write_sound_files();
    start();
    SoundState& s = sound_state();
    // Music -1 stops the music and frees its image.
    play_music(-1);
    EXPECT_EQ(s.music_sequence, nullptr);
    EXPECT_EQ(s.music_image, 0u);
    EXPECT_EQ(AIL_active_sequence_count(s.music_driver), 0);
    play_music(3);
    ASSERT_NE(s.music_sequence, nullptr);
    EXPECT_EQ(s.music_number, 3);
    EXPECT_EQ(AIL_active_sequence_count(s.music_driver), 1);
    advance_ms(1100);  // the one-second tune has ended
    EXPECT_EQ(AIL_sequence_status(s.music_sequence), SEQ_DONE);
    // The service restarts a finished sequence, and leaves one that is still playing alone.
    service_music();
    EXPECT_EQ(AIL_sequence_status(s.music_sequence), SEQ_PLAYING);
    advance_ms(500);
    service_music();
    EXPECT_EQ(AIL_sequence_status(s.music_sequence), SEQ_PLAYING);
    // A missing or damaged tune leaves the music stopped.
    std::filesystem::remove(root_ / "SOUNDS/GOVER.XMI");
    play_music(5);
    EXPECT_EQ(s.music_sequence, nullptr);
    write_bytes("SOUNDS/GOVER.XMI", Bytes(30, 'x'));
    play_music(5);
    EXPECT_EQ(s.music_sequence, nullptr);
    EXPECT_EQ(s.music_image, 0u);
    next_music();  // nothing plays: the next one after 5 is 0
    EXPECT_EQ(s.music_number, 0);
    EXPECT_NE(s.music_sequence, nullptr);
}

TEST_F(SoundTest, BanksAreRelocatedAndDamagedOnesRefused) {
    write_sound_files();
    start();
    SoundState& s = sound_state();
    // With ten 4-byte offsets, sound 0 starts 40 bytes in; after loading, the first offset reads
    // as the address sound_bank + 40.
    EXPECT_EQ(*pc::at<uint32_t>(s.sound_bank), s.sound_bank + 40) << "sound 0 follows the 10 offsets";

    Bytes too_long = bank_of(1);
    too_long.resize(SOUND_BANK_BUFFER_SIZE + 1);
    Bytes outside = bank_of(2);
    outside[11] = 0x7F;  // sound 1 far past the end
    Bytes long_table = bank_of(1);
    long_table[0] = 200;
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(root_ / "SOUNDS/UPTIME.KDW"); }},
        {"larger than the buffer", [&] { write_bytes("SOUNDS/UPTIME.KDW", too_long); }},
        {"shorter than its count", [&] { write_bytes("SOUNDS/UPTIME.KDW", {1, 0}); }},
        {"a sound outside the file", [&] { write_bytes("SOUNDS/UPTIME.KDW", outside); }},
        {"a table past the end", [&] { write_bytes("SOUNDS/UPTIME.KDW", long_table); }},
    };
    for (const auto& c : cases) {
        // Each case first reloads the good bank 0 and starts a sound, so the refused load can be
        // seen stopping it.
        load_sound_bank(0);
        ASSERT_EQ(s.sound_count, 10);
        sound_play_centred(1);
        c.spoil();
        // Reading the capture empties it, so the refusal message found next comes from this load.
        pc::console_captured();
        load_sound_bank(4);
        EXPECT_EQ(s.sound_count, 0) << c.what;
        EXPECT_EQ(playing_voices(), 0) << c.what << ": loading stops every voice";
        EXPECT_NE(pc::console_captured().find("SOUNDS\\UPTIME.KDW refused"), std::string::npos) << c.what;
        sound_play_centred(0);
        EXPECT_EQ(playing_voices(), 0) << c.what;
    }
    write_bytes("SOUNDS/UPTIME.KDW", bank_of(3));
    load_sound_bank(4);
    EXPECT_EQ(s.sound_count, 3);
    load_sound_bank(9);  // no such bank: only the voices stop
    EXPECT_EQ(s.sound_count, 3);
}

// The game's sound as a person hears it: the demo tune with effects around
// the player, mixed into build/<preset>/tests/sound-look.wav (a picture of it:
// sox sound-look.wav -n spectrogram -o sound-look.png).
TEST(SoundLook, EffectsArePannedOverTheMusicInTheDump) {
    // A scratch root per process id keeps concurrent runs apart.
    auto root = drune_test::scratch_root() / ("drune-look-" + std::to_string(::getpid()));
    for (const auto& [path, bytes] : testdata::demo_sound_files()) {
        std::string host_path = path;
        // Game paths use backslashes; the host files are written with forward slashes.
        std::replace(host_path.begin(), host_path.end(), '\\', '/');
        testdata::write_file(root / host_path, bytes);
    }
    const char* dump = "sound-look.wav";
    pc::HeadlessOptions options;
    options.audio_dump = dump;
    auto host = std::make_unique<pc::HeadlessHost>(options);
    pc::HeadlessHost* clock = host.get();
    pc::Config config;
    config.root = root;
    pc::boot(config, std::move(host));
    sound_bank_buffer = pc::malloc(SOUND_BANK_BUFFER_SIZE);
    ASSERT_EQ(sound_startup(), 0);
    // With the tick stopped, the mix advances only as the clock below is moved on.
    AIL_stop_timer(sound_state().timer);
    set_effects_volume(127);

    GameState& g = game_state();
    g.player_x = 0;
    g.player_y = 0;
    g.player_heading = 0;
    // Every 0.8 s a sound: on the left, on the right, ahead far off, behind.
    struct Heard {
        int32_t x, y, sound;
        int louder;  // channel expected louder: 0 left, 1 right, -1 same
    } heard[] = {{-400, 0, 4, 0}, {400, 0, 4, 1}, {0, 1800, 19, -1}, {0, -300, 21, -1}};
    for (const auto& h : heard) {
        sound_play_positioned(h.x, h.y, h.sound);
        clock->advance(800'000);
    }
    AIL_shutdown();
    pc::shutdown();
    std::filesystem::remove_all(root);

    std::ifstream in(dump, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte WAV header, then 4 bytes per stereo 16-bit frame for 3.2 seconds at kAudioRate.
    ASSERT_EQ(bytes.size(), 44u + 4u * (4 * 800'000ull * pc::kAudioRate / 1'000'000));
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    const auto* frames = reinterpret_cast<const int16_t*>(bytes.data() + 44);
    for (int i = 0; i < 4; ++i) {
        // The first 0.2 s of each sound, over the music.
        double energy[2] = {0, 0};
        // The figures 35280 frames per 0.8 seconds and 8820 per 0.2 seconds take kAudioRate to be
        // 44,100.
        size_t first = size_t(i) * 35280;
        for (size_t f = first; f < first + 8820; ++f)
            for (int c = 0; c < 2; ++c) energy[c] += double(frames[2 * f + size_t(c)]) * frames[2 * f + size_t(c)];
        if (heard[i].louder < 0) {
            // Sounds ahead and behind must stay within 30% balance between the channels.
            EXPECT_NEAR(energy[0] / energy[1], 1.0, 0.3) << "sound " << i;
        } else {
            // A panned sound must put over four times the energy into its side.
            EXPECT_GT(energy[heard[i].louder], 4 * energy[1 - heard[i].louder]) << "sound " << i;
        }
    }
}

}  // namespace
