/*
 * Tests the CD animation player. Each test writes a stream built by the testdata helpers into a
 * disc image, boots it, caches the animation directories and sets up the player's slots. It then
 * opens a clip by key and steps it until the current slot changes. The tests check that frames
 * come back exactly and that a clip of N frames ends on step N. They also exercise frame prefixes
 * split across 16 KB chunks, small rings that wrap, the refusal of bad headers, decoder bounds,
 * file names for clip keys, each slot's current-and-queued request pair, and the border drawn
 * around the playing window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <set>

#include "cd_fixture.h"

namespace drune_test {
namespace {

using testdata::Pixels;

// The first picture holds values 0 to 6. Each frame then overwrites about a tenth of its pixels
// with random bytes, so consecutive frames differ only partly. The seed fixes the sequence.
std::vector<Pixels> moving_frames(int w, int h, int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Pixels> frames;
    Pixels p(size_t(w) * h);
    for (auto& v : p) v = static_cast<uint8_t>(rng() % 7);
    for (int f = 0; f < count; ++f) {
        for (int k = 0; k < w * h / 10; ++k) p[rng() % p.size()] = static_cast<uint8_t>(rng());
        frames.push_back(p);
    }
    return frames;
}

// The player's frame buffer, reached through its pool handle as a linear pointer of the full
// buffer size.
const uint8_t* frame_buffer_bytes() { return pc::lin(pool_address(anim_state.frame_buffer), ANIM_FRAME_BUFFER_SIZE); }

class AnimStreamsTest : public CdTest {
protected:
    // A disc with `stream` as PL's INTRO, booted, cached, the player set up.
    void load(const std::vector<uint8_t>& stream, int slots = 1) {
        // The disc holds only PLINTRO.MPG, which the file name test shows key (ANIM_SET_PL, 23)
        // maps to.
        boot(write_disc(anim_tree({{"ANIMS/PL/PLINTRO.MPG", stream}})));
        ASSERT_NE(cd_cache_anim_dirs(), 0);
        anim_init(slots);
    }
    // Plays slot 0 from the start: the frames it showed.
    std::vector<Pixels> play(uint32_t pixels) {
        anim_current_slot = 0;
        anim_start_current();
        std::vector<Pixels> shown;
        // The loop ends when the player moves off slot 0 or reports the end. The guard turns a
        // player that never ends into a failed comparison instead of a hang.
        for (int guard = 0; guard < 100000 && anim_current_slot == 0; ++guard) {
            bool ended = anim_step();
            // The buffer is captured after every step, including the one that reports the end, so
            // a clip of N frames yields N pictures.
            shown.emplace_back(frame_buffer_bytes(), frame_buffer_bytes() + pixels);
            if (ended) break;
        }
        return shown;
    }
};

TEST_F(AnimStreamsTest, FramesComeBackAsTheyWereDrawn) {
    auto frames = moving_frames(64, 40, 30, 1);
    load(testdata::mpg_stream(64, 40, std::vector<uint8_t>(768, 1), frames));
    anim_open(0, anim_clip_key(ANIM_SET_PL, 23));
    ASSERT_TRUE(anim_slots[0].flags & SLOT_CLIP_PRESENT);
    auto shown = play(64 * 40);
    ASSERT_EQ(shown.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(shown[i], frames[i]) << "frame " << i;
    EXPECT_EQ(anim_current_slot, -1);
}

TEST_F(AnimStreamsTest, AClipOfNFramesEndsOnStepN) {
    for (int n : {1, 2, 7}) {
        SCOPED_TRACE(n);
        load(testdata::mpg_stream(16, 4, std::vector<uint8_t>(768), moving_frames(16, 4, n, 2)));
        anim_open(0, anim_clip_key(ANIM_SET_PL, 23));
        EXPECT_EQ(play(64).size(), size_t(n));
    }
}

// Frames whose bytes are laid out so that the 16 KB chunks cut where a test wants.
std::vector<uint8_t> stream_of_frames(uint16_t w, uint16_t h, const std::vector<std::vector<uint8_t>>& frames) {
    // The palette passed is 768 zero bytes. The frames go in back to back, with no padding, so
    // their lengths alone decide where chunk boundaries fall.
    auto out = testdata::mpg_header(w, h, std::vector<uint8_t>(768), static_cast<uint16_t>(frames.size()));
    for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

// A full frame of `length` bytes (prefix included) that draws `value` everywhere.
std::vector<uint8_t> padded_full_frame(uint32_t length, uint8_t value, uint32_t pixels) {
    std::vector<uint8_t> body = {0x80, 0};
    for (uint32_t left = pixels; left;) {
        // A run code is 257 minus its length, for up to 128 pixels. 64 pixels become the code 0xC1
        // (193) followed by the value, and 128 become 0x81, as the decoder test shows.
        uint32_t n = std::min(left, 128u);
        body.push_back(static_cast<uint8_t>(257 - n));
        body.push_back(value);
        left -= n;
    }
    while (body.size() + 4 < length) body.push_back(0x80);  // 80: does nothing
    // The prefix is the body's size, little-endian, and does not count the prefix's own 4 bytes.
    const auto size = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> out = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    for (uint8_t b : body) out.push_back(b);
    return out;
}

TEST_F(AnimStreamsTest, APrefixSplitAcrossTwoChunksIsReadWhole) {
    // The bytes the stream holds before its first frame, as this test counts them: a header whose
    // length field reads 780 is accepted in RefusedHeadersShowNothing.
    const uint32_t header = 776 + 4;
    for (uint32_t split : {1u, 2u, 3u}) {
        SCOPED_TRACE(split);
        // The second frame's prefix starts `split` bytes before the chunk's end.
        const uint32_t first = ANIM_CHUNK - header - split;
        load(stream_of_frames(16, 4, {padded_full_frame(first, 5, 64), padded_full_frame(40, 9, 64)}));
        anim_open(0, anim_clip_key(ANIM_SET_PL, 23));
        auto shown = play(64);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], testdata::Pixels(64, 5));
        EXPECT_EQ(shown[1], testdata::Pixels(64, 9));
    }
}

TEST_F(AnimStreamsTest, AFrameStartingWith8080AtTheRingsEndIsAFrame) {
    // Frames of 6,000 bytes wrap a small ring again and again; the full
    // frames' codes start 80h 80h, the old wrap mark.
    boot(write_disc(anim_tree({{"ANIMS/PL/PLINTRO.MPG", {}}})));
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 40; ++i) {
        auto f = padded_full_frame(6000, static_cast<uint8_t>(i), 64);
        // Byte 5 is the body's second byte, after its opening 80h, so every frame's codes now
        // begin 80h 80h.
        f[5] = 0x80;  // the unused byte
        frames.push_back(f);
    }
    boot(write_disc(anim_tree({{"ANIMS/PL/PLINTRO.MPG", stream_of_frames(16, 4, frames)}})));
    ASSERT_NE(cd_cache_anim_dirs(), 0);
    // A pool so small that each ring holds a few frames.
    anim_init(1);
    // The ring size with the full pool is recorded first, so the test can confirm that shrinking
    // the pool below shrinks the ring.
    const uint32_t ring = anim_slots[0].ring_size;
    anim_shutdown();
    // The test allocates all but a fixed amount of the free pool, so the next anim_init can get
    // only a small ring. The asserts check the ring is under 50000 bytes, which 6000-byte frames
    // wrap repeatedly.
    PoolHandle filler = pool_alloc(pool_state().free_bytes - 64940 - 40000 - 64);
    ASSERT_NE(filler, 0u);
    anim_init(1);
    ASSERT_LT(anim_slots[0].ring_size, ring);
    ASSERT_LT(anim_slots[0].ring_size, 50000u);
    anim_open(0, anim_clip_key(ANIM_SET_PL, 23));
    auto shown = play(64);
    ASSERT_EQ(shown.size(), frames.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], testdata::Pixels(64, static_cast<uint8_t>(i))) << i;
}

TEST_F(AnimStreamsTest, ARingFullInTheMiddleOfAChunkGoesOnWhereItStopped) {
    std::vector<testdata::Pixels> frames = moving_frames(200, 100, 60, 3);
    auto stream = testdata::mpg_stream(200, 100, std::vector<uint8_t>(768), frames);
    boot(write_disc(anim_tree({{"ANIMS/PL/PLINTRO.MPG", stream}})));
    ASSERT_NE(cd_cache_anim_dirs(), 0);
    // The pool is shrunk in the same way, so a ring for 200x100 frames fills before the clip is
    // read.
    PoolHandle filler = pool_alloc(pool_state().free_bytes - 64940 - 70000);
    ASSERT_NE(filler, 0u);
    anim_init(1);
    anim_open(0, anim_clip_key(ANIM_SET_PL, 23));
    // Read ahead until the ring is full: it stops inside a chunk.
    for (int i = 0; i < 100; ++i) anim_step();
    ASSERT_TRUE(anim_slots[0].flags & SLOT_RING_FULL);
    auto shown = play(200 * 100);
    ASSERT_EQ(shown.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(shown[i], frames[i]) << i;
}

TEST_F(AnimStreamsTest, RefusedHeadersShowNothing) {
    struct Case {
        const char* name;
        uint16_t length, w, h;
    };
    // Each row overwrites the header's length word, width and height with one defect. The good
    // values are length 780, a width divisible by 4, a nonzero height, and a pixel count below
    // 400x200 = 80000.
    const Case cases[] = {
        {"one word", 778, 16, 4},
        {"18 words", 776 + 36, 16, 4},
        {"odd length", 781, 16, 4},
        {"width not by 4", 780, 18, 4},
        {"no pixels", 780, 16, 0},
        {"too many pixels", 780, 400, 200},
        {"header past the chunk", 60000, 16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = testdata::mpg_stream(16, 4, std::vector<uint8_t>(768), moving_frames(16, 4, 3, 4));
        stream[0] = static_cast<uint8_t>(c.length);
        stream[1] = static_cast<uint8_t>(c.length >> 8);
        stream[2] = static_cast<uint8_t>(c.w);
        stream[3] = static_cast<uint8_t>(c.w >> 8);
        stream[4] = static_cast<uint8_t>(c.h);
        stream[5] = static_cast<uint8_t>(c.h >> 8);
        load(stream);
        anim_open(0, anim_clip_key(ANIM_SET_PL, 23));
        anim_current_slot = 0;
        anim_start_current();
        // A refused header leaves no slot current and writes a console message containing "is not
        // shown".
        EXPECT_EQ(anim_current_slot, -1);
        EXPECT_NE(pc::console_captured().find("is not shown"), std::string::npos);
    }
}

TEST_F(AnimStreamsTest, DecodersStayInsideTheFrameAndItsBytes) {
    uint8_t frame[8];
    std::memset(frame, 0xEE, sizeof frame);
    const uint8_t full[] = {0x7F, 1, 2};  // a literal of 128 with 2 bytes there
    // The literal asks for 128 bytes, but only 2 follow and the frame has 4 pixels. The two are
    // written, and nothing reaches frame[4].
    anim_decode_full(full, sizeof full, frame, 4);
    EXPECT_EQ(frame[0], 1);
    EXPECT_EQ(frame[1], 2);
    EXPECT_EQ(frame[4], 0xEE);
    const uint8_t runs[] = {0x81, 7, 0x81, 8};  // 128 sevens into 4 pixels
    // The first run is cut off at the frame's 4 pixels, so the second run has no room and frame[4]
    // keeps 0xEE.
    anim_decode_full(runs, sizeof runs, frame, 4);
    EXPECT_EQ(frame[3], 7);
    EXPECT_EQ(frame[4], 0xEE);
    const uint8_t delta[] = {0x00, 2, 0x80, 0x00, 0x7F, 3, 0xFF, 9};  // skip 2, empty 80 00, 128 threes
    std::memset(frame, 0, sizeof frame);
    anim_decode_delta(delta, sizeof delta, frame, 6);
    // The skip of 2 leaves frame[1] at 0, the run fills frames 2 to 5, and it stops at the 6-pixel
    // limit. The final 0xFF, 9 pair changes nothing within the frame.
    EXPECT_EQ(frame[1], 0);
    EXPECT_EQ(frame[2], 3);
    EXPECT_EQ(frame[5], 3);
    EXPECT_EQ(frame[6], 0);
}

TEST(AnimFileName, VariantsOfSetPlAndSingleFiles) {
    char name[24];
    // Set 13 with clip 4 gives PLLM, and set 4 with clip 0 gives VSCFL. With clip 23, set 200
    // still gives PLINTRO.
    anim_file_name(anim_clip_key(13, 4), name);
    EXPECT_STREQ(name, "PLLM.MPG");
    anim_file_name(anim_clip_key(4, 0), name);
    EXPECT_STREQ(name, "VSCFL.MPG");
    anim_file_name(anim_clip_key(200, 23), name);
    EXPECT_STREQ(name, "PLINTRO.MPG");
    std::set<std::string> seen;
    // Key (13, 0) has three names. Over 200 calls all three appear, and no other name does.
    for (int i = 0; i < 200; ++i) {
        anim_file_name(anim_clip_key(13, 0), name);
        seen.insert(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"PLFL1.MPG", "PLFL2.MPG", "PLFL3.MPG"}));
}

// The request rules, with clips that exist: each row is a list of calls and
// the requests they leave in slot 2.
TEST_F(AnimStreamsTest, RequestsAndQueues) {
    // Three clips of set 4, whose files lie under ANIMS/VSC on this disc.
    const uint32_t A = anim_clip_key(4, 4), B = anim_clip_key(4, 5), C = anim_clip_key(4, 6);
    auto clip = testdata::mpg_stream(16, 4, std::vector<uint8_t>(768), moving_frames(16, 4, 2, 5));
    boot(write_disc(
        anim_tree({{"ANIMS/VSC/VSCLM.MPG", clip}, {"ANIMS/VSC/VSCTM.MPG", clip}, {"ANIMS/VSC/VSCMM.MPG", clip}})));
    ASSERT_NE(cd_cache_anim_dirs(), 0);
    struct Case {
        const char* name;
        std::function<void()> calls;
        // The expected request in the field order key, queued_key, owner, queued_owner.
        AnimRequest left;
        // Whether slot 2 should end with a clip open.
        bool open;
    };
    const std::vector<Case> cases = {
        {"first becomes current", [&] { anim_request(2, A, 1); }, {A, 0, 1, 0}, true},
        {"second is queued",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
         },
         {A, B, 1, 2},
         true},
        {"third is ignored",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_request(2, C, 3);
         },
         {A, B, 1, 2},
         true},
        {"same key is ignored too",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_request(2, B, 2);
         },
         {A, B, 1, 2},
         true},
        {"cancel drops both",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_cancel(2);
         },
         {0, 0, 0, 0},
         false},
        {"cancel of the shown slot keeps its clip",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_current_slot = 2;
             anim_cancel(2);
         },
         {A, 0, 1, 0},
         true},
        {"an owner's current clip closes and the queued one is opened",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_cancel_owner_clips(1);
         },
         {B, 0, 2, 0},
         true},
        {"an owner's queued clip is dropped",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_cancel_owner_clips(2);
         },
         {A, 0, 1, 0},
         true},
        {"the shown slot's clip stays with its owner gone",
         [&] {
             anim_request(2, A, 1);
             anim_current_slot = 2;
             anim_cancel_owner_clips(1);
         },
         {A, 0, 1, 0},
         true},
        {"closing promotes",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_close_slot(2);
         },
         {B, 0, 2, 0},
         true},
        {"cancel all",
         [&] {
             anim_request(2, A, 1);
             anim_request(2, B, 2);
             anim_current_slot = 2;
             anim_cancel_all();
         },
         {0, 0, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh 8-slot player and shuts it down afterwards, so no request
        // or open clip carries into the next case.
        anim_init(8);
        c.calls();
        const AnimRequest& r = anim_requests[2];
        EXPECT_EQ(r.key, c.left.key);
        EXPECT_EQ(r.queued_key, c.left.queued_key);
        EXPECT_EQ(r.owner, c.left.owner);
        EXPECT_EQ(r.queued_owner, c.left.queued_owner);
        EXPECT_EQ(bool(anim_slots[2].flags & SLOT_CLIP_PRESENT), c.open);
        anim_shutdown();
    }
}

TEST_F(AnimStreamsTest, TheWindowHasABorderExceptOnTheCockpit) {
    auto clip = testdata::mpg_stream(16, 4, std::vector<uint8_t>(768), {testdata::Pixels(64, 7)});
    // Screen 3 is expected to get no border and screen 4 the border colour.
    for (uint8_t screen : {uint8_t(3), uint8_t(4)}) {
        SCOPED_TRACE(int(screen));
        load(clip, 8);
        std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), 0, BACK_BUFFER_SIZE);
        current_screen = screen;
        anim_request(1, anim_clip_key(ANIM_SET_PL, 23), 9);
        anim_current_slot = 1;
        anim_start_current();
        EXPECT_TRUE(anim_step());
        // The window value is a back-buffer offset that can also carry the no-border flag. Masking
        // the flag out leaves the offset, which is split into x and y across 640-pixel rows.
        const uint32_t offset = anim_state.window & ~ANIM_WINDOW_NO_BORDER;
        const uint32_t x = offset % 640, y = offset / 640;
        EXPECT_EQ(*pc::lin(back_buffer + y * 640 + x), 7);
        // The 16x4 frame covers (x, y) to (x+15, y+3). The border is checked one pixel outside the
        // top-left and bottom-right corners.
        EXPECT_EQ(*pc::lin(back_buffer + (y + 3) * 640 + x + 15), 7);
        const uint8_t border = *pc::lin(back_buffer + (y - 1) * 640 + x - 1);
        EXPECT_EQ(border, screen == 3 ? 0 : ANIM_BORDER_COLOUR);
        EXPECT_EQ(*pc::lin(back_buffer + (y + 4) * 640 + x + 16), screen == 3 ? 0 : ANIM_BORDER_COLOUR);
        anim_shutdown();
    }
}

}  // namespace
}  // namespace drune_test
