// The disc as players rip it: one BIN of raw sectors for every track, one
// BIN a track, pregaps in the file or left out, MODE2, MOTOROLA audio, the
// way rippers write sheets. Each form gives the table of contents, the
// Q-channel, the data sectors and the music of the ISO-and-audio-files form
// of the same disc; the raw sectors carry EDC and ECC as a disc does.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <regex>

#include "cd_fixture.h"
#include "pc/cd_drive.h"
#include "testdata/cd_sectors.h"
#include "world/screens/cinematics.h"

namespace drune_test {
namespace {

// --- the raw sectors' EDC and ECC, checked as a drive checks them --------

uint8_t gf_times_x(uint8_t a) { return static_cast<uint8_t>(a << 1 ^ (a & 0x80 ? 0x1D : 0)); }

// The two syndromes of a Reed-Solomon word (highest power first): both 0
// when the word is a code word of the P or Q code.
std::pair<uint8_t, uint8_t> syndromes(const std::vector<uint8_t>& word) {
    // s0 sums the bytes; s1 uses Horner's rule, multiplying by x before adding each byte.
    uint8_t s0 = 0, s1 = 0;
    for (uint8_t v : word) {
        s0 ^= v;
        s1 = gf_times_x(s1) ^ v;
    }
    return {s0, s1};
}

// Every P vector and Q diagonal of a sector, from its header (offset 12) on.
bool ecc_holds(const uint8_t* sector) {
    const uint8_t* from = sector + 12;
    // Eighty-six P vectors, one for each column: 24 data bytes and 2 parity bytes, each spaced 86
    // apart.
    for (int m = 0; m < 86; ++m) {
        std::vector<uint8_t> word;
        for (int k = 0; k < 26; ++k) word.push_back(from[m + 86 * k]);
        if (syndromes(word) != std::pair<uint8_t, uint8_t>{0, 0}) return false;
    }
    // Fifty-two Q diagonals of 43 bytes, each stepping 88 and wrapping at 2236, followed by two
    // parity bytes at 2236 + m and 2236 + 52 + m.
    for (int m = 0; m < 52; ++m) {
        std::vector<uint8_t> word;
        for (int k = 0; k < 43; ++k) word.push_back(from[((m >> 1) * 86 + (m & 1) + 88 * k) % 2236]);
        word.push_back(from[2236 + m]);
        word.push_back(from[2236 + 52 + m]);
        if (syndromes(word) != std::pair<uint8_t, uint8_t>{0, 0}) return false;
    }
    return true;
}

TEST(RawSectors, CarryTheirAddressEdcAndEccAsADiscDoes) {
    std::vector<uint8_t> zeros(2048, 0), pattern(2048);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 3);
    for (const auto* user : {&zeros, &pattern}) {
        SCOPED_TRACE(user == &zeros ? "zeros" : "pattern");
        // Sector 4,350 lies at 00:60:00 + 150 frames: 01:00:00.
        testdata::RawSector one = testdata::mode1_sector(4350, user->data());
        // Header bytes 12–15 give minutes, seconds and frames, then mode 1.
        EXPECT_EQ(std::vector<uint8_t>(one.begin() + 12, one.begin() + 16),
                  (std::vector<uint8_t>{0x01, 0x00, 0x00, 1}));
        EXPECT_TRUE(std::equal(user->begin(), user->end(), one.begin() + 16));
        // A CRC followed by itself leaves no remainder.
        EXPECT_EQ(testdata::cd_edc(one.data(), 2068), 0u);
        EXPECT_TRUE(ecc_holds(one.data()));

        testdata::RawSector two = testdata::mode2_form1_sector(0, user->data());
        // In mode 2 the header's mode byte is 2, user data starts at 24 after the eight-byte
        // subheader, and the EDC covers subheader, data and EDC from byte 16.
        EXPECT_EQ(two[15], 2);
        // Bit 0x20 of the submode byte set would make the sector form 2.
        EXPECT_EQ(two[18] & 0x20, 0) << "form 1";
        EXPECT_TRUE(std::equal(user->begin(), user->end(), two.begin() + 24));
        EXPECT_EQ(testdata::cd_edc(two.data() + 16, 2060), 0u);
        // Form 1 takes its ECC with the header as zeros.
        testdata::RawSector headless = two;
        std::fill(headless.begin() + 12, headless.begin() + 16, 0);
        EXPECT_TRUE(ecc_holds(headless.data()));
        // With the real header in place the same ECC no longer holds.
        EXPECT_FALSE(ecc_holds(two.data()));
    }
    // The check sees a byte gone wrong.
    testdata::RawSector one = testdata::mode1_sector(0, pattern.data());
    // A single flipped bit in the user data breaks both the ECC and the EDC.
    one[100] ^= 1;
    EXPECT_FALSE(ecc_holds(one.data()));
    EXPECT_NE(testdata::cd_edc(one.data(), 2068), 0u);
}

// --- the forms of one disc ----------------------------------------------

pc::Regs cd_call(uint16_t ax) {
    // Real-mode multiplex call with the drive letter in CX; AX=1500h reports in BX how many drives
    // there are.
    pc::Regs r;
    r.eax = ax;
    r.ecx = pc::kCdDriveLetter;
    pc::dpmi_real_mode_interrupt(pc::kMultiplexInterrupt, r);
    return r;
}

std::vector<uint8_t> read_file(const std::filesystem::path& p) {
    // The whole file in binary; a file that cannot be opened gives an empty vector.
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// What the game sees of a disc.
struct Seen {
    // What the drive reports for each track, so forms can be compared entry by entry.
    std::vector<pc::DiscTrack> tracks;
    std::vector<uint32_t> toc;  // each track's start, then the lead-out (Red Book)
    // Sectors 16 and 17 and the last sector of the data track, as read through cd_read_sectors.
    std::vector<std::vector<uint8_t>> sectors;
    std::vector<std::vector<float>> music;  // the first samples of each audio track, left then right
    std::vector<uint32_t> q;                // the Q-channel a second into each audio track
};

class DiscFormsTest : public CdTest {
public:
    // Sample frames taken from the start of each audio track.
    static constexpr size_t kSamples = 3000;
    // Track 2 is one second of WAV after a pregap of 150 frames, two seconds; track 3 is half a
    // second of FLAC with no pregap.
    const std::vector<AudioTrack> audio_ = {{1.0, false, 150}, {0.5, true, 0}};

    // The ISO form: DISC.ISO, T2.WAV (a pregap of two seconds), T3.FLAC.
    std::filesystem::path write_iso_form() {
        return write_disc(anim_tree({{"ANIMS/PL/PLINTRO.MPG", testdata::demo_clip("PL", "PLINTRO.MPG")}}), audio_);
    }
    // The same samples that write_disc writes for each audio track, left and right interleaved.
    std::vector<std::vector<int16_t>> music() const {
        std::vector<std::vector<int16_t>> out;
        for (size_t i = 0; i < audio_.size(); ++i) out.push_back(testdata::demo_music(int(i) + 2, audio_[i].seconds));
        return out;
    }
    std::vector<int> pregaps() const {
        std::vector<int> out;
        for (const AudioTrack& a : audio_) out.push_back(a.pregap);
        return out;
    }

    // Boots the sheet and gathers everything the test compares; each form is passed through the
    // same steps so that differences show up as unequal fields.
    Seen see(const std::filesystem::path& sheet) {
        Seen seen;
        boot(sheet);
        EXPECT_EQ(pc::check_disc_image(sheet), "");
        seen.tracks = pc::cd_disc_tracks();
        cd_init_audio();
        EXPECT_EQ(cd_state.drive, pc::kCdDriveLetter);
        for (int t = cd_state.lowest_track; t <= cd_state.highest_track; ++t)
            seen.toc.push_back(cd_tracks[t - 1].start);
        seen.toc.push_back(cd_state.lead_out);
        const uint32_t data_sectors = seen.tracks.empty() ? 0 : seen.tracks[0].length;
        // A failed read still adds an empty entry, so the three sectors stay in their places for
        // comparison.
        for (uint32_t s : {16u, 17u, data_sectors - 1}) {
            if (!cd_read_sectors(s, 1)) {
                ADD_FAILURE() << "sector " << s;
                seen.sectors.emplace_back();
                continue;
            }
            const uint8_t* p = pc::lin(cd_state.buffer_linear, CD_SECTOR);
            seen.sectors.emplace_back(p, p + CD_SECTOR);
        }
        cd_volume = 255;
        cd_set_volume();
        // Every track after the data track is an audio track.
        seen.music.resize(cd_state.highest_track - 1u);
        seen.q.resize(seen.music.size());
        // Random picks repeat until each audio track has been captured once, for at most 50 tries.
        for (int guard = 0; guard < 50; ++guard) {
            cd_play_random_track();
            // Track 2 goes to entry 0; a track already captured is skipped.
            const size_t k = size_t(cd_state.current_track) - 2;
            if (k >= seen.music.size() || !seen.music[k].empty()) continue;
            std::vector<float> left(kSamples), right(kSamples);
            // The mix is taken straight after play starts, so it holds the first samples of the
            // track.
            pc::cd_input_mix(left.data(), right.data(), int(kSamples));
            seen.music[k] = left;
            seen.music[k].insert(seen.music[k].end(), right.begin(), right.end());
            pc::wait_until(pc::now_us() + 400'000);
            CdTime t = cd_query_position();
            // Packs the position as 0x00MMSSFF, the same layout as the table of contents.
            seen.q[k] = uint32_t(t.minutes) << 16 | uint32_t(t.seconds) << 8 | t.frames;
        }
        return seen;
    }
};

TEST_F(DiscFormsTest, EveryFormOfTheDiscReadsAsTheIsoForm) {
    const Seen iso = see(write_iso_form());
    ASSERT_EQ(iso.tracks.size(), 3u);
    // The ISO's music is what the drive plays, and the two seconds of pregap lie before track 2.
    const auto tracks = music();
    for (size_t k = 0; k < tracks.size(); ++k) {
        ASSERT_EQ(iso.music[k].size(), 2 * kSamples) << "track " << k + 2 << " never played";
        for (size_t i = 0; i < kSamples; ++i) ASSERT_EQ(iso.music[k][i], float(tracks[k][2 * i])) << i;
    }
    // Track 2 starts 150 frames after the data track, the two seconds of its pregap.
    EXPECT_EQ(iso.tracks[1].sector, iso.tracks[0].length + 150);
    const std::vector<uint8_t> image = read_file(dir() / "DISC.ISO");
    // The sector read through the drive matches sector 16 of the ISO byte for byte.
    EXPECT_TRUE(std::equal(iso.sectors[0].begin(), iso.sectors[0].end(), image.begin() + 16 * 2048));

    using Edit = std::function<std::string(const std::string&)>;
    const Edit as_written = [](const std::string& s) { return s; };
    struct Form {
        const char* name;
        testdata::RawDisc raw;
        std::string folder;  // of the BINs, beside the sheet
        Edit edit;
    };
    // Each form writes the same image and music as raw sectors with different options, and may
    // then rewrite the sheet text.
    const std::vector<Form> forms = {
        {"one BIN", {}, "", as_written},
        {"one BIN a track", {.one_file = false}, "", as_written},
        {"PREGAP not in the file", {.silent_pregaps = true}, "", as_written},
        {"one BIN a track, PREGAP", {.one_file = false, .silent_pregaps = true}, "", as_written},
        {"MODE2/2352", {.mode2 = true}, "", as_written},
        {"MOTOROLA, one a track", {.one_file = false, .motorola = true}, "", as_written},
        {"lowercase keywords, CRLF, byte-order mark",
         {},
         "",
         [](const std::string& s) {
             std::string out = "\xEF\xBB\xBF";
             std::regex keyword("FILE|TRACK|INDEX|PREGAP|BINARY|AUDIO|MODE1/2352");
             // Marks each keyword match with \x01 before and \x02 after, so the loop lowercases
             // only the keywords.
             std::string lower = std::regex_replace(s, keyword, "\x01$&\x02");
             bool in = false;
             for (char c : lower) {
                 if (c == '\x01' || c == '\x02') {
                     in = c == '\x01';
                     continue;
                 }
                 // A carriage return goes before each line feed, and the output starts with a
                 // UTF-8 byte-order mark.
                 if (c == '\n') out += '\r';
                 out += in ? char(std::tolower(static_cast<unsigned char>(c))) : c;
             }
             return out;
         }},
        {"names unquoted, in a subfolder",
         {.one_file = false},
         "RIP",
         [](const std::string& s) { return std::regex_replace(s, std::regex("FILE \"([^\"]+)\""), "FILE RIP/$1"); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string sheet =
            form.edit(testdata::write_raw_disc(dir() / form.folder, "RAW", image, tracks, pregaps(), form.raw));
        const Seen bin = see(write_sheet(sheet));
        // Every part of what the game sees must equal the ISO form.
        EXPECT_EQ(bin.tracks, iso.tracks);
        EXPECT_EQ(bin.toc, iso.toc);
        EXPECT_EQ(bin.sectors, iso.sectors);
        EXPECT_EQ(bin.music, iso.music);
        EXPECT_EQ(bin.q, iso.q);
    }
}

TEST_F(DiscFormsTest, TheDemoDiscPlaysTheSameIntroAndMusicFromEachForm) {
    testdata::write_demo_disc(dir());
    const auto cd = dir() / "CD";
    const testdata::DemoAudio audio = testdata::demo_disc_audio();
    // Builds a third form, one BIN for each track, from the demo disc's ISO and its music, beside
    // the demo's two sheets.
    const std::string tracks = testdata::write_raw_disc(cd, "TRACKS", read_file(cd / "KELVA.ISO"), audio.tracks,
                                                        audio.pregaps, {.one_file = false});
    testdata::write_file(cd / "TRACKS.CUE", std::vector<uint8_t>(tracks.begin(), tracks.end()));
    std::vector<std::pair<Seen, std::vector<testdata::Pixels>>> forms;
    for (const char* sheet : {"KELVA.CUE", "KELVA-BIN.CUE", "TRACKS.CUE"}) {
        SCOPED_TRACE(sheet);
        Seen seen = see(cd / sheet);
        // The intro, frame by frame, as the stream player decodes it.
        std::vector<testdata::Pixels> frames;
        EXPECT_NE(cd_cache_anim_dirs(), 0);
        anim_init(1);
        // The intro is opened in slot 0 and made current, then stepped one frame at a time.
        anim_open(0, anim_clip_key(ANIM_SET_PL, INTRO_ACTION));
        anim_current_slot = 0;
        anim_start_current();
        // Stops when the clip ends or the player leaves slot 0, with 1,000 steps as a bound.
        for (int guard = 0; guard < 1000 && anim_current_slot == 0; ++guard) {
            const bool ended = anim_step();
            // Copies each decoded frame so that the frames of each form can be compared.
            const uint8_t* p = pc::lin(pool_address(anim_state.frame_buffer), 320 * 200);
            frames.emplace_back(p, p + 320 * 200);
            if (ended) break;
        }
        anim_shutdown();
        EXPECT_EQ(frames.size(), size_t(testdata::demo_clip_frames("PLINTRO.MPG")));
        forms.emplace_back(std::move(seen), std::move(frames));
    }
    const auto& [iso, intro] = forms[0];
    ASSERT_EQ(iso.music.size(), audio.tracks.size());
    for (size_t k = 0; k < audio.tracks.size(); ++k) {
        ASSERT_EQ(iso.music[k].size(), 2 * kSamples);
        for (size_t i = 0; i < kSamples; ++i) ASSERT_EQ(iso.music[k][i], float(audio.tracks[k][2 * i])) << i;
    }
    for (size_t f = 1; f < forms.size(); ++f) {
        SCOPED_TRACE(f == 1 ? "one BIN" : "one BIN a track");
        const auto& [bin, bin_intro] = forms[f];
        EXPECT_EQ(bin.tracks, iso.tracks);
        EXPECT_EQ(bin.toc, iso.toc);
        EXPECT_EQ(bin.sectors, iso.sectors);
        EXPECT_EQ(bin.music, iso.music);
        EXPECT_EQ(bin.q, iso.q);
        // The BIN forms must decode the same intro frames as the ISO form.
        EXPECT_TRUE(bin_intro == intro);
    }
}

TEST_F(DiscFormsTest, PostgapsLengthenTheirTrack) {
    const std::vector<uint8_t> image = [&] {
        write_iso_form();
        return read_file(dir() / "DISC.ISO");
    }();
    // A raw form without pregaps, so that only the postgap moves the tracks.
    std::string sheet = testdata::write_raw_disc(dir(), "RAW", image, music(), {0, 0}, {});
    sheet =
        std::regex_replace(sheet, std::regex("(  TRACK 02 AUDIO\n    INDEX 01 [0-9:]+\n)"), "$1  POSTGAP 00:01:00\n");
    boot(write_sheet(sheet));
    const auto& t = pc::cd_disc_tracks();
    ASSERT_EQ(t.size(), 3u);
    // With no pregap, track 2 starts right after the image's 2048-byte sectors.
    EXPECT_EQ(t[1].sector, image.size() / 2048);
    // The one-second track is 75 frames, and the postgap adds another 75.
    EXPECT_EQ(t[1].length, 75u + 75u);
    // Track 3 starts after both: 150 frames after track 2.
    EXPECT_EQ(t[2].sector, t[1].sector + 150);
}

TEST_F(DiscFormsTest, SoundFilesDecodedTo16BitsAreTakenAndOtherSampleSizesRefused) {
    write_iso_form();
    struct Case {
        const char* file;
        int format;
        bool taken;
    };
    // A file the library decodes to 16-bit samples is taken; 24-bit and float samples are refused
    // with the file's name.
    const std::vector<Case> cases = {
        {"T.OGG", SF_FORMAT_OGG | SF_FORMAT_VORBIS, true},
        {"T24.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24, false},
        {"F.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
    };
    const std::vector<int16_t> music = testdata::demo_music(2, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = c.format;
        SNDFILE* f = sf_open((dir() / c.file).c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        sf_writef_short(f, music.data(), sf_count_t(music.size() / 2));
        sf_close(f);
        // A sheet of the ISO data track followed by a single audio track in the file under test.
        const auto sheet = write_sheet(testdata::cue_sheet({{"DISC.ISO", false, 0}}) + "FILE \"" + c.file +
                                       "\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
        const std::string why = pc::check_disc_image(sheet);
        if (!c.taken) {
            EXPECT_NE(why.find(std::string(c.file) + " is not 44,100 Hz 16-bit stereo"), std::string::npos) << why;
            continue;
        }
        EXPECT_EQ(why, "");
        boot(sheet);
        ASSERT_EQ(pc::cd_disc_tracks().size(), 2u);
        EXPECT_EQ(pc::cd_disc_tracks()[1].length, 38u);  // 22,050 sample frames, the last frame part silence
        cd_init_audio();
        cd_volume = 255;
        cd_set_volume();
        cd_play_random_track();
        std::vector<float> left(4096), right(4096);
        pc::cd_input_mix(left.data(), right.data(), 4096);
        // The decoded music must reach the CD input above a peak of 100.
        EXPECT_GT(*std::max_element(left.begin(), left.end()), 100.0f);
    }
}

// A BIN of the small disc as raw MODE1 sectors, one of them changed by `hurt`.
class BrokenSectorTest : public DiscFormsTest {
public:
    // Writes the data track alone as raw sectors, replaces the chosen sector with its damaged
    // copy, and boots that BIN. Each sector takes 2,352 bytes at sector × 2,352.
    void boot_with(uint32_t sector, const std::function<void(testdata::RawSector&)>& hurt, bool mode2) {
        write_iso_form();
        const std::vector<uint8_t> image = read_file(dir() / "DISC.ISO");
        testdata::RawDisc form;
        form.mode2 = mode2;
        const std::string sheet = testdata::write_raw_disc(dir(), "RAW", image, {}, {}, form);
        std::vector<uint8_t> bin = read_file(dir() / "RAW.BIN");
        testdata::RawSector s;
        std::copy_n(bin.begin() + std::ptrdiff_t(sector) * 2352, 2352, s.begin());
        hurt(s);
        std::copy(s.begin(), s.end(), bin.begin() + std::ptrdiff_t(sector) * 2352);
        testdata::write_file(dir() / "RAW.BIN", bin);
        boot(write_sheet(sheet));
        cd_init_audio();
        ASSERT_EQ(cd_state.drive, pc::kCdDriveLetter);
    }
};

TEST_F(BrokenSectorTest, AWrongSyncOrAForm2SectorIsAReadErrorForThatSectorAlone) {
    struct Case {
        const char* name;
        bool mode2;
        std::function<void(testdata::RawSector&)> hurt;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"sync", false, [](testdata::RawSector& s) { s[5] = 0; }, false},
        {"form 2", true, [](testdata::RawSector& s) { s[18] |= 0x20, s[22] |= 0x20; }, false},
        // EDC and ECC go unchecked: a drive would have corrected this one.
        {"data under a good sync", false, [](testdata::RawSector& s) { s[100] ^= 0xFF; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot_with(20, c.hurt, c.mode2);
        // The sectors on either side of the damaged one must still be readable.
        EXPECT_TRUE(cd_read_sectors(19, 1));
        EXPECT_EQ(cd_read_sectors(20, 1), c.readable);
        // A read of several sectors that includes the damaged one fails as a whole.
        EXPECT_EQ(cd_read_sectors(18, 3), c.readable);
        EXPECT_TRUE(cd_read_sectors(21, 1));
    }
}

TEST_F(DiscFormsTest, SheetsTheDriveCannotUseSayWhichFileAndWhy) {
    write_iso_form();
    const std::vector<uint8_t> image = read_file(dir() / "DISC.ISO");
    testdata::write_raw_disc(dir(), "RAW", image, music(), pregaps(), {});
    // One byte more than 20 whole raw sectors.
    testdata::write_file(dir() / "ODD.BIN", std::vector<uint8_t>(2352 * 20 + 1));
    std::filesystem::create_directories(dir() / "FOLDER.BIN");
    struct Case {
        const char* sheet;
        const char* why;
    };
    // Each sheet fails for a single reason, and check_disc_image must name it with the file or
    // track concerned.
    const std::vector<Case> cases = {
        {"FILE \"GONE.BIN\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n",
         "GONE.BIN cannot be read: No such file or directory"},
        {"FILE \"FOLDER.BIN\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n",
         "FOLDER.BIN cannot be read: Is a directory"},
        {"FILE \"RAW.BIN\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\nFILE \"T2.WAV\" WAV\n TRACK 02 AUDIO\n"
         "  INDEX 01 00:00:00\n",
         "gives T2.WAV the file type WAV, which is none of BINARY, MOTOROLA, WAVE, AIFF and MP3"},
        {"FILE \"RAW.BIN\" BINARY\n TRACK 01 MODE2/2336\n  INDEX 01 00:00:00\n",
         "track 1 is MODE2/2336, which the drive does not read"},
        {"FILE \"T2.WAV\" WAVE\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n",
         "track 1 is data in the sound file T2.WAV"},
        {"FILE \"DISC.ISO\" BINARY\n TRACK 01 MODE1/2048\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 01 00:20:00\n",
         "DISC.ISO mixes 2,048- and 2,352-byte sectors"},
        {"FILE \"ODD.BIN\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
         "ODD.BIN is not made of whole 2,352-byte sectors"},
        {"FILE \"RAW.BIN\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 01 59:00:00\n",
         "track 2 starts behind the end of RAW.BIN"},
        {"FILE \"RAW.BIN\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 00 00:01:00\n"
         "  INDEX 01 00:00:50\n",
         "track 2 has its INDEX 00 behind its INDEX 01"},
        // Audio sectors taken for data: no sync pattern where the descriptor should be.
        {"FILE \"RAW.BIN\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 MODE1/2352\n  INDEX 01 00:00:01\n",
         "RAW.BIN has no ISO 9660 volume descriptor"},
        {"FILE \"sub/../RAW.BIN\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n", "not a file beside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const auto sheet = write_sheet(c.sheet);
        EXPECT_NE(pc::check_disc_image(sheet).find(c.why), std::string::npos) << pc::check_disc_image(sheet);
        boot(sheet);
        // A drive is still reported, but cd_init_audio does not take it.
        EXPECT_EQ(cd_call(0x1500).bx(), 1);
        cd_init_audio();
        EXPECT_EQ(cd_state.drive, 0);
    }
}

}  // namespace
}  // namespace drune_test
