/*
 * Tests the audio kit on its own: installing drivers from settings files, sample and sequence
 * status over time, mixer output at a volume and pan, resampling and mixing, refusal of damaged
 * images, and handle limits. KitTest::boot writes both settings files under a per-process scratch
 * root and boots the machine. It uses a plain headless host or a PullHost whose output the test
 * pulls, then starts the kit and installs both drivers. TearDown shuts the kit and machine down
 * and removes the root. place copies an image into a heap block of exactly its size, so the
 * block's end is the image's end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "ail.h"
#include "pc/clib.h"
#include "pc/host/headless.h"
#include "support/pull_host.h"
#include "pc/machine.h"
#include "testdata/bytes.h"
#include "testdata/game_sound.h"
#include "support/scratch.h"

namespace {

using testdata::Bytes;

using drune_test::PullHost;

class KitTest : public ::testing::Test {
protected:
    void TearDown() override {
        AIL_shutdown();
        pc::shutdown();
        std::filesystem::remove_all(root_);
    }

    // A PC with both settings files; `pull`: a host output the test pulls.
    void boot(bool pull) {
        root_ = drune_test::scratch_root() / ("drune-kit-" + std::to_string(::getpid()));
        // Clears files left by an earlier run with the same process id.
        std::filesystem::remove_all(root_);
        testdata::write_file(root_ / "YARDS" / "DIG.INI", testdata::driver_settings("MIXER"));
        testdata::write_file(root_ / "YARDS" / "MDI.INI", testdata::driver_settings("GENERAL MIDI"));
        pc::Config config;
        config.root = root_;
        std::unique_ptr<pc::HeadlessHost> host;
        if (pull) {
            auto p = std::make_unique<PullHost>();
            // The machine owns the host after boot; these raw pointers keep access to it.
            pull_ = p.get();
            host = std::move(p);
        } else {
            host = std::make_unique<pc::HeadlessHost>();
        }
        host_ = host.get();
        pc::boot(config, std::move(host));
        AIL_startup();
        AIL_set_driver_directory("YARDS");
        ASSERT_EQ(AIL_install_DIG_INI(&dig_), AIL_INIT_SUCCESS);
        ASSERT_EQ(AIL_install_MDI_INI(&mdi_), AIL_INIT_SUCCESS);
    }

    // An image in a C heap block of its own size.
    uint32_t place(const Bytes& image) {
        uint32_t block = pc::malloc(static_cast<uint32_t>(image.size()));
        std::memcpy(pc::lin(block, static_cast<uint32_t>(image.size())), image.data(), image.size());
        return block;
    }

    HSAMPLE playing(const Bytes& image, int volume, int pan) {
        HSAMPLE s = AIL_allocate_sample_handle(dig_);
        AIL_init_sample(s);
        // 1 means the kit accepted the image.
        EXPECT_EQ(AIL_set_sample_file(s, place(image), 0), 1);
        AIL_start_sample(s);
        AIL_set_sample_volume(s, volume);
        AIL_set_sample_pan(s, pan);
        return s;
    }

    void advance_ms(uint64_t ms) { host_->advance(ms * 1000); }

    std::filesystem::path root_;
    pc::HeadlessHost* host_ = nullptr;
    PullHost* pull_ = nullptr;
    HDIGDRIVER dig_ = nullptr;
    HMDIDRIVER mdi_ = nullptr;
};

Bytes one_note_tune(uint32_t length) {
    testdata::XmidiEvents e;
    // Sets program 0, then one note held for `length` ticks and a wait as long; 120 ticks lasts
    // about a second here.
    e.program(0, 0).note(0, 60, 120, length).wait(length).end();
    return testdata::xmidi_file({e});
}

TEST_F(KitTest, DriversInstallOnlyFromASettingsFileThatNamesOne) {
    boot(false);
    struct Case {
        const char* what;
        const char* contents;  // null: no file
        int32_t result;
    } cases[] = {
        {"no file", nullptr, AIL_NO_INI_FILE},
        {"no driver line", "; nothing\r\n", AIL_INIT_FAILURE},
        {"empty driver", "DRIVER=\r\n", AIL_INIT_FAILURE},
        {"a driver", "[sound]\nDRIVER=ANY\n", AIL_INIT_SUCCESS},
    };
    for (const auto& c : cases) {
        // Both settings files get the same contents in each case.
        for (const char* file : {"DIG.INI", "MDI.INI"}) {
            std::filesystem::remove(root_ / "YARDS" / file);
            if (c.contents) testdata::write_file(root_ / "YARDS" / file, Bytes(c.contents, c.contents + std::strlen(c.contents)));
        }
        HDIGDRIVER dig = nullptr;
        HMDIDRIVER mdi = nullptr;
        EXPECT_EQ(AIL_install_DIG_INI(&dig), c.result) << c.what;
        EXPECT_EQ(AIL_install_MDI_INI(&mdi), c.result) << c.what;
        EXPECT_EQ(dig != nullptr, c.result == AIL_INIT_SUCCESS) << c.what;
        EXPECT_EQ(mdi != nullptr, c.result == AIL_INIT_SUCCESS) << c.what;
    }
}

TEST_F(KitTest, ASilentSampleEndsWhenItsTimeHasPassed) {
    boot(false);
    // Half a second at 22,050 Hz.
    HSAMPLE s = playing(testdata::wave_file(22050, 1, 16, std::vector<int16_t>(11025, 1000)), 127, 64);
    EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);
    // 11025 frames at 22050 Hz last 500 ms: still playing at 490 ms, done at 510 ms.
    advance_ms(490);
    EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);
    advance_ms(20);
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
    AIL_start_sample(s);  // again from the start
    EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);
    AIL_end_sample(s);
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
}

TEST_F(KitTest, TheMixerPlaysASampleAtItsVolumeAndPan) {
    boot(true);
    const Bytes image = testdata::wave_file(44100, 1, 16, std::vector<int16_t>(2000, 10000));
    struct Case {
        int volume, pan;
        int left, right;
    } cases[] = {
        {127, 64, 10000, 10000}, {127, 0, 10000, 0},  {127, 127, 0, 10000},
        {64, 64, 5039, 5039},    {127, 32, 10000, 5000}, {0, 64, 0, 0},
    };
    for (const auto& c : cases) {
        HSAMPLE s = playing(image, c.volume, c.pan);
        auto out = pull_->pull(1000);
        for (int i : {0, 500, 999}) {
            // Within 2 of the expected level on each channel, at the start, middle and end.
            EXPECT_NEAR(out[size_t(2 * i)], c.left, 2) << c.volume << "/" << c.pan << " frame " << i;
            EXPECT_NEAR(out[size_t(2 * i + 1)], c.right, 2) << c.volume << "/" << c.pan << " frame " << i;
        }
        AIL_end_sample(s);
        AIL_release_sample_handle(s);
    }
}

TEST_F(KitTest, SamplesAreResampledAndMixedTogether) {
    boot(true);
    // 100 frames at 11,025 Hz last 400 output frames; a stereo one plays beside it.
    HSAMPLE slow = playing(testdata::wave_file(11025, 1, 8, std::vector<int16_t>(100, 64 * 256)), 127, 64);
    HSAMPLE stereo = playing(testdata::wave_file(44100, 2, 16, {1000, -1000, 1000, -1000}), 127, 64);
    auto out = pull_->pull(600);
    // The stereo sample's first frame, 1000 left and -1000 right, adds to the slow tone in each
    // channel.
    EXPECT_NEAR(out[0], 64 * 256 + 1000, 2);
    EXPECT_NEAR(out[1], 64 * 256 - 1000, 2);
    // By frame 390 the two-frame stereo sample has long ended, leaving only the slow tone.
    EXPECT_NEAR(out[2 * 390], 64 * 256, 2);
    EXPECT_EQ(out[2 * 420], 0) << "ended after 400 frames";
    EXPECT_EQ(AIL_sample_status(slow), SMP_DONE);
    EXPECT_EQ(AIL_sample_status(stereo), SMP_DONE);
}

TEST_F(KitTest, AMalformedImageIsRefusedWithinItsBlock) {
    boot(false);
    Bytes wave = testdata::wave_file(22050, 1, 16, std::vector<int16_t>(100, 1));
    wave[40] = 0xFF;  // data longer than the block
    wave[41] = 0xFF;
    HSAMPLE s = AIL_allocate_sample_handle(dig_);
    AIL_init_sample(s);
    // The refused image leaves the sample done, and starting it plays nothing.
    EXPECT_EQ(AIL_set_sample_file(s, place(wave), 0), 0);
    AIL_start_sample(s);
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
    // Block 0 is refused too.
    EXPECT_EQ(AIL_set_sample_file(s, 0, 0), 0);
}

TEST_F(KitTest, HandlesRunOut) {
    boot(false);
    std::vector<HSAMPLE> samples;
    while (HSAMPLE s = AIL_allocate_sample_handle(dig_)) samples.push_back(s);
    EXPECT_EQ(samples.size(), size_t(AIL_MAX_SAMPLES));
    AIL_release_sample_handle(samples[3]);
    // A released handle is the next one handed out.
    EXPECT_EQ(AIL_allocate_sample_handle(dig_), samples[3]);
    int sequences = 0;
    while (AIL_allocate_sequence_handle(mdi_)) ++sequences;
    EXPECT_EQ(sequences, AIL_MAX_SEQUENCES);
}

TEST_F(KitTest, ASilentSequenceEndsAfterItsLengthAndStartsAgain) {
    boot(false);
    testdata::write_file(root_ / "SOUNDS" / "TUNE.XMI", one_note_tune(120));  // one second
    uint32_t image = AIL_file_read("SOUNDS\\tune.xmi");
    ASSERT_NE(image, 0u);
    HSEQUENCE q = AIL_allocate_sequence_handle(mdi_);
    // The file holds one sequence, so index 1 returns -1 while index 0 returns 1.
    EXPECT_EQ(AIL_init_sequence(q, image, 1), -1);
    ASSERT_EQ(AIL_init_sequence(q, image, 0), 1);
    AIL_start_sequence(q);
    EXPECT_EQ(AIL_sequence_status(q), SEQ_PLAYING);
    EXPECT_EQ(AIL_active_sequence_count(mdi_), 1);
    advance_ms(990);
    EXPECT_EQ(AIL_sequence_status(q), SEQ_PLAYING);
    advance_ms(20);
    // The one-second sequence is done by 1010 ms and no longer counted as active.
    EXPECT_EQ(AIL_sequence_status(q), SEQ_DONE);
    EXPECT_EQ(AIL_active_sequence_count(mdi_), 0);
    AIL_start_sequence(q);
    EXPECT_EQ(AIL_sequence_status(q), SEQ_PLAYING);
    AIL_end_sequence(q);
    EXPECT_EQ(AIL_sequence_status(q), SEQ_DONE);
    AIL_mem_free_lock(image);
    EXPECT_EQ(AIL_file_read("SOUNDS\\NONE.XMI"), 0u);

    // A damaged image leaves nothing to start.
    Bytes damaged = one_note_tune(120);
    // Cutting 5 bytes off the end makes the image one the kit refuses.
    damaged.resize(damaged.size() - 5);
    EXPECT_EQ(AIL_init_sequence(q, place(damaged), 0), 0);
    AIL_start_sequence(q);
    EXPECT_EQ(AIL_sequence_status(q), SEQ_DONE);
}

TEST_F(KitTest, MusicIsRenderedIntoTheMix) {
    // Music rendering needs this sound font; without it the test is skipped.
    if (!std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) GTEST_SKIP() << "no sound font";
    boot(true);
    HSEQUENCE q = AIL_allocate_sequence_handle(mdi_);
    ASSERT_EQ(AIL_init_sequence(q, place(one_note_tune(60)), 0), 1);
    AIL_start_sequence(q);
    AIL_set_sequence_volume(q, 127, 0);
    // A quarter second of mix at full sequence volume.
    auto out = pull_->pull(pc::kAudioRate / 4);
    int loudest = 0;
    for (int16_t v : out) loudest = std::max(loudest, std::abs(int(v)));
    EXPECT_GT(loudest, 1000);
    AIL_set_sequence_volume(q, 0, 0);
    // This tenth of a second, which holds the note's release, is discarded; only the following one
    // is measured.
    pull_->pull(pc::kAudioRate / 10);  // the note's release under the new volume
    out = pull_->pull(pc::kAudioRate / 10);
    int quiet = 0;
    for (int16_t v : out) quiet = std::max(quiet, std::abs(int(v)));
    EXPECT_LT(quiet, loudest / 10) << "volume 0 silences the sequence";
}

}  // namespace
