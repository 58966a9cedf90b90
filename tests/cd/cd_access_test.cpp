// CD access as the game sees it: the tracks the IOCTL calls report, the
// jukebox, the volume, ISO path walks and the directory cache.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "cd_fixture.h"
#include "pc/cd_drive.h"
#include "pc/dpmi.h"
#include "pc/machine.h"

namespace drune_test {
namespace {

// Boots the fixture's PC with disc images written for the test and checks what the game's CD
// access code learns and does through the drive. It covers the track table built from the drive's
// answers, the jukebox's choice and replay of tracks, volume clamping, the animation directory
// cache and ISO 9660 record walks. Tests that use the drive call boot() with a fresh sheet before
// cd_init_audio() or cd_cache_anim_dirs(), because both read the drive that boot sets up; cd_state
// and cd_tracks then hold the results. Two helpers turn Red Book addresses and seconds of audio
// into frames of 1/75 s, so expected values can be worked out from the sheet. The last test wraps
// the INT 2Fh service to log every IOCTL request the calls send.
class CdAccessTest : public CdTest {};

// Converts a packed 0x00MMSSFF Red Book address to frames at 60 seconds a minute and 75 frames a
// second; 0x000200 gives (0 * 60 + 2) * 75 + 0 = 150.
uint32_t frames_of(uint32_t red_book) {
    return ((red_book >> 16 & 0xFF) * 60 + (red_book >> 8 & 0xFF)) * 75 + (red_book & 0xFF);
}
// Sample frames at 44,100 Hz divided into CD frames of 588 samples, rounded up so that a part
// frame counts. For 1.0 s, (44100 + 587) / 588 = 75, and for 0.1 s, (4410 + 587) / 588 = 8.
uint32_t cd_frames(double seconds) { return uint32_t((uint64_t(seconds * 44100) + 587) / 588); }

TEST_F(CdAccessTest, TracksAndLeadOutAreThoseOfTheSheet) {
    struct Case {
        const char* name;
        std::vector<AudioTrack> audio;
    };
    const std::vector<Case> cases = {
        {"one wave track", {{1.0}}},
        {"a pregap before the first", {{1.0, false, 150}, {0.5, true}}},
        {"three with pregaps", {{0.4, true, 75}, {0.3, false, 10}, {0.2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(write_disc(anim_tree(), c.audio));
        cd_init_audio();
        ASSERT_NE(cd_state.drive, 0);
        const auto& disc = pc::cd_disc_tracks();
        // The data track comes first, then one entry for each audio track.
        ASSERT_EQ(disc.size(), c.audio.size() + 1);
        EXPECT_EQ(cd_state.lowest_track, 1);
        EXPECT_EQ(cd_state.highest_track, c.audio.size() + 1);
        // Track 1 lies at 00:02:00; each audio track after the one before and its pregap.
        EXPECT_EQ(cd_tracks[0].start, 0x000200u);
        // Running position in frames counted from the data track's start, without the 150-frame
        // lead-in that the Red Book addresses carry.
        uint32_t at = disc[0].length;
        for (size_t i = 0; i < c.audio.size(); ++i) {
            at += uint32_t(c.audio[i].pregap);
            // A track's Red Book start is the running position plus its pregap plus 150. For "one
            // wave track" that is the data track's length + 0 + 150.
            EXPECT_EQ(frames_of(cd_tracks[i + 1].start), at + 150) << "track " << i + 2;
            at += cd_frames(c.audio[i].seconds);
        }
        // The lead-out is compared in the same frame count as `at`, with no 150 added, so it
        // equals the end of the last audio track.
        EXPECT_EQ(cd_state.lead_out, at);
        // Each track but the last is as long as the gap to the next track's start, and that gap
        // includes the next track's pregap.
        for (size_t i = 0; i + 1 < disc.size(); ++i)
            EXPECT_EQ(cd_tracks[i].length, frames_of(cd_tracks[i + 1].start) - frames_of(cd_tracks[i].start));
        // The last track's length comes from its own samples, because no next start follows it.
        EXPECT_EQ(cd_tracks[c.audio.size()].length, cd_frames(c.audio.back().seconds));
    }
}

TEST_F(CdAccessTest, MoreThan32TracksKnowsThe32First) {
    // Thirty-four audio tracks plus the data track give 35 on the disc.
    std::vector<AudioTrack> audio(34, AudioTrack{0.1});
    boot(write_disc(anim_tree(), audio));
    cd_init_audio();
    ASSERT_NE(cd_state.drive, 0);
    // Only 32 tracks are kept, so the highest is 32 and not 35.
    EXPECT_EQ(cd_state.highest_track, 32);
    EXPECT_EQ(cd_tracks[31].length, cd_frames(0.1));  // ends where track 33 starts
    // The random pick stays within 2..32: it never takes the data track or a track past the 32
    // kept.
    for (int i = 0; i < 50; ++i) {
        cd_play_random_track();
        EXPECT_GE(cd_state.current_track, 2);
        EXPECT_LE(cd_state.current_track, 32);
    }
}

TEST_F(CdAccessTest, TheJukeboxReplaysTheOnlyTrackWhenItEnds) {
    boot(write_disc(anim_tree(), {{6.0}}));
    // The timer makes run_ticks advance the tick count that the jukebox watches.
    start_tick();
    cd_init_audio();
    cd_play_random_track();
    int plays = 1;
    // With a single 6-second track, 2,000 ticks give the jukebox room to see it end twice, so
    // plays can reach 3.
    for (int frame = 1; frame < 2000 && plays < 3; ++frame) {
        run_ticks(1);
        uint8_t before = cd_state.playing_seen;
        cd_jukebox_tick();
        // playing_seen dropping from set to clear marks the jukebox having started a track again.
        if (before && !cd_state.playing_seen) ++plays;
    }
    EXPECT_EQ(plays, 3);
    // Track 2 is the only audio track, so each replay is of it.
    EXPECT_EQ(cd_state.current_track, 2);
}

TEST_F(CdAccessTest, ATrackWithinTwoSecondsOfItsEndCountsAsEnded) {
    // One minute of music: at 58 s the jukebox moves on once it has seen it play.
    boot(write_disc(anim_tree(), {{60.0}, {1.0}}));
    cd_init_audio();
    cd_play_random_track();
    while (cd_state.current_track != 2) cd_play_random_track();
    // The counter is given the same value before both ticks, so the two calls differ only in the
    // clock.
    view_frame_counter = 31;
    cd_jukebox_tick();
    EXPECT_EQ(cd_state.playing_seen, 1);
    // 58.1 s into a 60 s track, less than two seconds remain.
    pc::wait_until(pc::now_us() + 58'100'000);
    view_frame_counter = 31;
    cd_jukebox_tick();
    EXPECT_EQ(cd_state.playing_seen, 0);  // a new track started
}

TEST_F(CdAccessTest, VolumeStaysWithin0And255AndReachesTheDrive) {
    boot(write_disc(anim_tree(), {{1.0}}));
    cd_init_audio();
    cd_volume = 250;
    // 250 raised by one step would pass 255, so the value is clamped there.
    cd_volume_up();
    EXPECT_EQ(cd_volume, 255u);
    const uint8_t* control = reinterpret_cast<CdRequests*>(real_mode_object().cd_requests)->control;
    // Control code 3 followed by four channel and volume pairs: channels 0 and 1 at 255, channels
    // 2 and 3 at 0.
    const uint8_t full[9] = {3, 0, 255, 1, 255, 2, 0, 3, 0};
    EXPECT_EQ(std::memcmp(control, full, 9), 0);
    cd_volume = 10;
    // Lowering from 10 clamps at 0, and a further step leaves it at 0 without wrapping to 255.
    cd_volume_down();
    EXPECT_EQ(cd_volume, 0u);
    cd_volume_down();
    EXPECT_EQ(cd_volume, 0u);
}

TEST_F(CdAccessTest, TheCacheHoldsEverySetAndAMissingSetFindsNothing) {
    // A small clip built from an all-zero palette and one 16-pixel frame, stored under two set
    // directories.
    const std::vector<uint8_t> clip = testdata::mpg_stream(8, 2, std::vector<uint8_t>(768), {testdata::Pixels(16, 1)});
    boot(write_disc(anim_tree({{"ANIMS/VSC/VSCFL.MPG", clip}, {"ANIMS/PL/PLLM.MPG", clip}})));
    // A full cache returns the drive letter.
    EXPECT_EQ(cd_cache_anim_dirs(), pc::kCdDriveLetter);
    anim_init(8);
    // The keys (4, 0) and (13, 4) must reach the two clip files added above; (5, 0) has no file on
    // this disc.
    anim_open(0, anim_clip_key(4, 0));
    EXPECT_TRUE(anim_slots[0].flags & SLOT_CLIP_PRESENT);
    // The slot's byte count is the whole file size as read from the directory.
    EXPECT_EQ(anim_slots[0].bytes_left, int64_t(clip.size()));
    anim_open(1, anim_clip_key(13, 4));
    EXPECT_TRUE(anim_slots[1].flags & SLOT_CLIP_PRESENT);
    anim_open(2, anim_clip_key(5, 0));
    EXPECT_FALSE(anim_slots[2].flags & SLOT_CLIP_PRESENT);

    // Without the set IMB the cache is not built; the sets found before it are kept.
    Files files;
    // Builds the same tree without any file under a directory named IMB.
    for (const auto& f : anim_tree({{"ANIMS/PL/PLLM.MPG", clip}}))
        if (f.first.find("/IMB/") == std::string::npos) files.push_back(f);
    boot(write_disc(files));
    // The cache reports failure with 0.
    EXPECT_EQ(cd_cache_anim_dirs(), 0);
    anim_init(8);
    anim_open(0, anim_clip_key(13, 4));
    EXPECT_TRUE(anim_slots[0].flags & SLOT_CLIP_PRESENT);
    anim_open(1, anim_clip_key(0, 4));
    EXPECT_FALSE(anim_slots[1].flags & SLOT_CLIP_PRESENT);
}

TEST_F(CdAccessTest, ADirectoryLargerThanTheTransferBufferIsNotFound) {
    Files extra;
    for (int i = 0; i < 500; ++i)
        extra.emplace_back("ANIMS/PSC/CLIP" + std::to_string(1000 + i) + ".MPG", std::vector<uint8_t>{1});
    boot(write_disc(anim_tree(extra)));
    EXPECT_EQ(cd_cache_anim_dirs(), 0);
    EXPECT_NE(pc::console_captured().find("larger than the transfer buffer"), std::string::npos);
    // Only the directory that is too large goes unfound; PL on the same disc still resolves.
    EXPECT_FALSE(iso_find_path("ANIMS\\PSC\\").found);
    EXPECT_TRUE(iso_find_path("ANIMS\\PL\\").found);
}

TEST_F(CdAccessTest, RecordWalksStopAtRecordsThatLeaveTheSector) {
    uint8_t sector[2048] = {};
    // Writes an ISO 9660 directory record: its length at byte 0, the first byte of its extent at
    // 2, its name length at 32 and its name from 33.
    auto record = [&](uint32_t at, uint8_t length, const char* name) {
        sector[at] = length;
        sector[at + 32] = static_cast<uint8_t>(std::strlen(name));
        std::memcpy(sector + at + 33, name, std::strlen(name));
        sector[at + 2] = 7;
    };
    record(0, 34, "\0");
    record(34, 34, "\1");
    // The first two records take 34 bytes each, so this one lies at 68 and ends at 108.
    record(68, 40, "A.MPG");
    EXPECT_TRUE(iso_find_record(sector, "A.MPG", 5).found);
    // A name of 200 bytes from offset 33 runs past the record's 40 bytes, so the walk must not
    // match it.
    sector[68 + 32] = 200;  // a name longer than its record
    EXPECT_FALSE(iso_find_record(sector, "A.MPG", 5).found);
    record(68, 40, "A.MPG");
    // Records of 255 bytes from 108 on: the one at 1893 runs out of the sector.
    for (uint32_t at = 108; at < 1893; at += 255) record(at, 255, "X");
    record(1893, 255, "B.MPG");
    // The name is in the record, but the record leaves the sector, so the walk stops before
    // comparing it.
    EXPECT_FALSE(iso_find_record(sector, "B.MPG", 5).found);
}

// What the drive receives: each IOCTL request's command, control code and
// transfer count, and the status it answered with.
struct SentIoctl {
    uint8_t command, code;
    uint16_t count;
    // Field-by-field equality lets the vectors of sent requests be compared with EXPECT_EQ.
    bool operator==(const SentIoctl&) const = default;
};
// Prints a request readably when a gtest expectation on SentIoctl values fails.
std::ostream& operator<<(std::ostream& out, const SentIoctl& s) {
    return out << "{command " << int(s.command) << ", code " << int(s.code) << ", count " << s.count << "}";
}

TEST_F(CdAccessTest, EveryIoctlRequestCarriesItsTransferCount) {
    boot(write_disc(anim_tree(), {{1.0}}));
    std::vector<SentIoctl> sent;
    std::vector<uint16_t> statuses;
    // Keeps the drive's own service so that each call can be passed through to it.
    pc::InterruptService driver = pc::machine().services[0x2F];
    pc::attach_interrupt(0x2F, [&](pc::Regs& r) {
        uint8_t* request = nullptr;
        // AX=1510h sends a device driver request whose header lies at ES:BX; other multiplex calls
        // have no header to read.
        if (r.ax() == 0x1510) request = pc::lin(pc::real_address(r.es, r.bx()), sizeof(CdIoctlRequest));
        // Byte 2 of the header is the command code; only IOCTL input and output are logged.
        const bool is_ioctl = request && (request[2] == CD_IOCTL_INPUT || request[2] == CD_IOCTL_OUTPUT);
        // The original driver runs before the header is read back, so the status word holds the
        // drive's answer.
        driver(r);
        if (!is_ioctl) return;
        // The transfer address sits at header bytes 14–17 as offset then segment, little-endian,
        // and the control code is the first byte it points to.
        const uint16_t segment = uint16_t(request[16] | request[17] << 8);
        const uint16_t offset = uint16_t(request[14] | request[15] << 8);
        const uint8_t code = *pc::lin(pc::real_address(segment, offset));
        // The transfer count is read from header bytes 18–19.
        sent.push_back({request[2], code, uint16_t(request[18] | request[19] << 8)});
        // Bytes 3–4 hold the status word that the driver filled in.
        statuses.push_back(uint16_t(request[3] | request[4] << 8));
    });
    constexpr uint8_t in = CD_IOCTL_INPUT, out = CD_IOCTL_OUTPUT;
    struct Case {
        const char* name;
        void (*call)();
        std::vector<SentIoctl> expected;
    };
    // Each case runs a single game call and lists, in order, every IOCTL it must send with its
    // control code and byte count.
    const std::vector<Case> cases = {
        // Volume, device status, door lock, disc information, then each track.
        {"drive and tracks",
         [] { cd_init_audio(); },
         {{out, 3, 9}, {in, 6, 9}, {out, 1, 9}, {in, 10, 9}, {in, 11, 9}, {in, 11, 9}}},
        {"volume", [] { cd_volume_up(); }, {{out, 3, 9}}},
        {"door locked", [] { cd_lock_door(); }, {{out, 1, 9}}},
        {"door unlocked", [] { cd_unlock_door(); }, {{out, 1, 9}}},
        {"Q-channel", [] { (void)cd_query_position(); }, {{in, 12, 11}}},
        {"head location", [] { (void)cd_head_position(); }, {{in, 1, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The logs are cleared so that each case sees only its own requests.
        sent.clear();
        statuses.clear();
        c.call();
        EXPECT_EQ(sent, c.expected);
        // Bit 15 of the status word is the error flag.
        for (uint16_t status : statuses) EXPECT_EQ(status & 0x8000, 0) << "the drive refused a request";
    }
}

}  // namespace
}  // namespace drune_test
