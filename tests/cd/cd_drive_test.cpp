// The drive on INT 2Fh over disc images: refused sheets, the door, sector
// reads, and play that follows the PC's clock into the card's CD input.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "cd_fixture.h"
#include "pc/cd_drive.h"

namespace drune_test {
namespace {

// Drives the emulated CD drive behind INT 2Fh from disc sheets of several kinds and checks what
// the game and the PC see. cd_call issues a real-mode multiplex call with AX and with CX set to
// the drive letter; AX=1500h reports in BX how many drives there are. Each test boots the CdTest
// fixture with a sheet, then uses the game's CD calls: a missing sheet gives no drive, while an
// unusable one gives a drive that cd_init_audio rejects, and check_disc_image gives the reason.
// Sector reads, the door, the Q-channel position and the audio sent to the card's CD input are
// checked against the clock moved by wait_until.
pc::Regs cd_call(uint16_t ax, uint16_t cx = pc::kCdDriveLetter) {
    pc::Regs r;
    r.eax = ax;
    r.ecx = cx;
    pc::dpmi_real_mode_interrupt(pc::kMultiplexInterrupt, r);
    return r;
}

class CdDriveTest : public CdTest {};

TEST_F(CdDriveTest, WithoutASheetThereIsNoDrive) {
    boot({});
    // With no sheet, the install check counts zero drives.
    EXPECT_EQ(cd_call(0x1500).bx(), 0);
    cd_init_audio();
    EXPECT_EQ(cd_state.drive, 0);
}

TEST_F(CdDriveTest, AnUnusableImageIsADriveWithoutADiscAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(CdTest&)> make;
        const char* why;
    };
    // Each case builds a sheet or image the drive cannot use and names a part of the reason text
    // check_disc_image must give.
    const std::vector<Case> cases = {
        {"missing sheet", [](CdTest& t) { return t.dir() / "NONE.CUE"; }, "cannot be read: No such file or directory"},
        {"not a sheet", [](CdTest& t) { return t.write_sheet("garbage\n"); }, "not a CUE sheet"},
        {"missing image",
         [](CdTest& t) {
             return t.write_sheet("FILE \"GONE.ISO\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n");
         },
         "GONE.ISO cannot be read: No such file or directory"},
        {"not ISO 9660",
         [](CdTest& t) {
             // Forty sectors of zeros hold nothing at sector 16 where the volume descriptor
             // belongs.
             testdata::write_file(t.dir() / "ZERO.ISO", std::vector<uint8_t>(40 * 2048, 0));
             return t.write_sheet("FILE \"ZERO.ISO\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n");
         },
         "no ISO 9660 volume descriptor"},
        {"outside the folder",
         [](CdTest& t) {
             return t.write_sheet("FILE \"../x.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n");
         },
         "not a file beside it"},
        {"mono audio",
         [](CdTest& t) {
             SF_INFO info{};
             info.samplerate = 44100;
             info.channels = 1;
             info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
             SNDFILE* f = sf_open((t.dir() / "MONO.WAV").c_str(), SFM_WRITE, &info);
             // One CD frame of 588 silent samples, but in a single channel.
             short zero[588] = {};
             sf_writef_short(f, zero, 588);
             sf_close(f);
             return t.write_sheet("FILE \"MONO.WAV\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         },
         "not 44,100 Hz 16-bit stereo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = c.make(*this);
        boot(sheet);
        // An unusable image still counts as one drive, but cd_init_audio leaves cd_state.drive at
        // 0.
        EXPECT_EQ(cd_call(0x1500).bx(), 1);
        cd_init_audio();
        EXPECT_EQ(cd_state.drive, 0);
        const std::string why = pc::check_disc_image(sheet);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST_F(CdDriveTest, SectorsReadFromTheDataTrackAndTheDoorStopsThem) {
    boot(write_disc(anim_tree()));
    cd_init_audio();
    ASSERT_EQ(cd_state.drive, pc::kCdDriveLetter);
    ASSERT_TRUE(cd_read_sectors(16, 1));
    // Sector 16 holds the volume descriptor, whose bytes 1–5 are the standard identifier "CD001".
    EXPECT_EQ(std::memcmp(pc::lin(cd_state.buffer_linear + 1, 5), "CD001", 5), 0);
    // A sector far past the image's end cannot be read.
    EXPECT_FALSE(cd_read_sectors(100000, 1));
    // With the door open, reads fail and a new cd_init_audio finds no usable drive.
    pc::cd_set_door_open(true);
    EXPECT_FALSE(cd_read_sectors(16, 1));
    cd_init_audio();
    EXPECT_EQ(cd_state.drive, 0);
}

TEST_F(CdDriveTest, TheDoorIsLockedAtStartAndUnlockedOnTheWayOut) {
    boot(write_disc(anim_tree()));
    cd_init_audio();
    EXPECT_TRUE(pc::cd_door_locked());
    cd_unlock_door();
    EXPECT_FALSE(pc::cd_door_locked());
}

TEST_F(CdDriveTest, PlayFollowsTheClockAndFeedsTheCdInputAtItsVolume) {
    boot(write_disc(anim_tree(), {{3.0}}));
    cd_init_audio();
    cd_play_random_track();
    ASSERT_EQ(cd_state.current_track, 2);
    // After one second of play, the relative position is 00:01:00.
    pc::wait_until(pc::now_us() + 1'000'000);
    CdTime t = cd_query_position();
    EXPECT_EQ(t.minutes, 0);
    EXPECT_EQ(t.seconds, 1);
    EXPECT_EQ(t.frames, 0);
    // What the drive decoded is the track's music, at the volume the game set.
    std::vector<float> left(4096), right(4096);
    pc::cd_input_skip(44100 / 4 - 4096);  // what a silent output would have let pass
    pc::cd_input_mix(left.data(), right.data(), 4096);
    float peak = 0;
    for (float v : left) peak = std::max(peak, std::abs(v));
    // A peak above 100 shows real music and not near-silence.
    EXPECT_GT(peak, 100.0f);
    cd_volume = 0;
    cd_set_volume();
    // Waits until audio decoded after the volume change is what the mix returns.
    pc::wait_until(pc::now_us() + 100'000);
    std::fill(left.begin(), left.end(), 0.0f);
    pc::cd_input_mix(left.data(), right.data(), 4096);
    for (float v : left) ASSERT_EQ(v, 0.0f);
    // Past the track's end the position stays at its end.
    pc::wait_until(pc::now_us() + 5'000'000);
    t = cd_query_position();
    // A 3-second track is (132300 + 587) / 588 = 225 frames, and the position stays at 3 * 75 + 0
    // = 225.
    EXPECT_EQ(t.seconds * 75 + t.frames, int(cd_tracks[1].length));
}

TEST_F(CdDriveTest, TheMusicReachesTheOutputWholeAndInOrderHoweverOftenTheGamePumps) {
    boot(write_disc(anim_tree(), {{3.0}}));
    cd_init_audio();
    // At full volume the mixed samples must equal the track's 16-bit samples exactly.
    cd_volume = 255;
    cd_set_volume();
    cd_play_random_track();
    ASSERT_EQ(cd_state.current_track, 2);
    const std::vector<int16_t> music = testdata::demo_music(2, 3.0);
    // An output that takes 10 ms of sound at a time, while the game pumps
    // every millisecond between: it never runs short, and gets every sample
    // of the track once.
    constexpr int kTaken = 441;
    std::vector<float> left(kTaken), right(kTaken);
    // Stops at the end of the music or after two seconds of samples, whichever comes first.
    for (size_t taken = 0; taken + kTaken <= music.size() / 2 && taken < 2 * 44100; taken += kTaken) {
        for (int ms = 0; ms < 10; ++ms) pc::wait_until(pc::now_us() + 1000);
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        pc::cd_input_mix(left.data(), right.data(), kTaken);
        for (int i = 0; i < kTaken; ++i) {
            // The music is interleaved stereo, so sample frame n is left at index 2n and right at
            // 2n + 1.
            ASSERT_EQ(left[size_t(i)], float(music[2 * (taken + size_t(i))])) << "sample " << taken + size_t(i);
            ASSERT_EQ(right[size_t(i)], float(music[2 * (taken + size_t(i)) + 1])) << "sample " << taken + size_t(i);
        }
    }
}

}  // namespace
}  // namespace drune_test
