// The cinematics on the virtual clock: their timing, Esc, where the frames
// land in video memory, and the defeat's way out.
#include <gtest/gtest.h>

#include <algorithm>

#include "cd_fixture.h"
#include "pc/host/script.h"
#include "pc/ports.h"
#include "pc/video_card.h"
#include "platform/ilbm_pictures.h"
#include "platform/memory_pool.h"
#include "testdata/ilbm_picture.h"
#include "world/campaign/game_main.h"
#include "world/screens/cinematics.h"

namespace drune_test {
namespace {

using testdata::Pixels;

// Plays the intro and defeat cinematics from a written disc on the virtual clock and checks their
// length in ticks, Esc handling, where the decoded frames are written in video memory and the
// palette fade. set_up must be run first in each test: it writes the clip and start picture,
// boots, starts the tick timer and keyboard, sets the video mode and doubling table, and fills the
// directory cache, then shows the start picture. Timing is read through ticks() from the interrupt
// record, and Esc is queued as a scripted host event at a chosen tick. The last tests hook the DAC
// data port to see the values written during a fade.
class CinematicsTest : public CdTest {
public:
    // A disc whose intro has `frames` frames of 320 x 200, each row r of
    // frame f drawn in colour (r + f) & 0xFF; and the start picture shown.
    // `below`: bytes of a block allocated before the picture and freed after
    // it is shown, so the pool moves the picture when it is purged.
    void set_up(int frames, const std::vector<uint8_t>& defeat = {}, uint32_t below = 0) {
        std::vector<Pixels> clip;
        for (int f = 0; f < frames; ++f) {
            Pixels p(320 * 200);
            for (int r = 0; r < 200; ++r)
                for (int c = 0; c < 320; ++c) p[size_t(r * 320 + c)] = static_cast<uint8_t>(r + f + (c >= 160));
            clip.push_back(p);
        }
        std::vector<uint8_t> palette(768, 7);
        Files extra = {{"ANIMS/PL/PLINTRO.MPG", testdata::mpg_stream(320, 200, palette, clip)}};
        if (!defeat.empty())
            extra.push_back({"ANIMS/PL/PLEXPL1.MPG", defeat}), extra.push_back({"ANIMS/PL/PLEXPL2.MPG", defeat});
        auto sheet = write_disc(anim_tree(extra));
        // The start picture lives in the game folder and not on the disc.
        testdata::write_file(dir() / "game" / "PACS" / "GAMEIN.PAC", testdata::demo_picture(2));
        boot(sheet);
        start_tick();
        key_install();
        ASSERT_EQ(svga_detect(), 7);
        svga_set_mode();
        build_doubling_table();
        // The cinematics find their clips through the cache, so it must be built.
        ASSERT_NE(cd_cache_anim_dirs(), 0);
        // A block below the picture, freed once the picture is shown, leaves a hole that a purge
        // can move the picture into.
        PoolHandle gap = below ? pool_alloc(below) : 0;
        ASSERT_EQ(show_picture(PICTURE_START), 1);
        if (gap) pool_free(gap);
    }
    uint32_t ticks() { return irq_record().ticks; }
};

TEST_F(CinematicsTest, TheIntroKeepsItsTimes) {
    for (int frames : {1, 10}) {
        SCOPED_TRACE(frames);
        set_up(frames);
        const uint32_t start = ticks();
        play_intro_cinematic();
        const uint32_t took = ticks() - start;
        // 300 of the picture, a fade of 16 x 2, 3 a frame, a fade, 120 of the picture.
        const uint32_t expected = INTRO_TICKS_BEFORE + 2 * FADE_STEPS * FADE_STEP_TICKS +
                                  INTRO_FRAME_TICKS * uint32_t(frames) + PICTURE_TICKS_AFTER;
        // Four ticks either way are allowed around the sum of the phases.
        EXPECT_NEAR(double(took), double(expected), 4.0);
        EXPECT_EQ(picture_handle, 0u);
        EXPECT_EQ(anim_state.rings, 0u);
    }
}

TEST_F(CinematicsTest, EscDuringTheReadAheadSkipsEverythingAndFreesThePicture) {
    set_up(10);
    // The Esc press comes two ticks in, well before the picture's wait before the clip is over.
    host_->add_event(pc::parse_script(std::to_string(irq_record().ticks + 2) + " key down Esc\n")[0]);
    const uint32_t start = ticks();
    play_intro_cinematic();
    EXPECT_LT(ticks() - start, uint32_t(INTRO_TICKS_BEFORE));
    EXPECT_EQ(picture_handle, 0u);
    EXPECT_EQ(anim_state.rings, 0u);
    // Skipping must also release the frame buffer and the read rings.
    EXPECT_EQ(anim_state.frame_buffer, 0u);
}

TEST_F(CinematicsTest, DoubledFramesLandOnEverySecondRowFrom40) {
    // Esc in the middle of the clip's frames: the last frame drawn stays.
    set_up(10);
    // One fade after the wait before the clip, then four frames, puts Esc within the clip's
    // frames.
    const uint32_t mid_clip = ticks() + INTRO_TICKS_BEFORE + FADE_STEPS * FADE_STEP_TICKS + 4 * INTRO_FRAME_TICKS;
    host_->add_event(pc::parse_script(std::to_string(mid_clip) + " key down Esc\n")[0]);
    play_intro_cinematic();
    const uint8_t* vram = pc::video_card().vram();
    // Row 0 of frame f has colour f, so the first drawn row gives the frame shown.
    const int frame = vram[40 * 640];
    EXPECT_GE(frame, 1);
    EXPECT_LE(frame, 9);
    for (int r : {0, 1, 100, 199}) {
        // Video memory rows are 640 bytes; source row r is drawn on row 40 + 2r, with each half of
        // the source widened to 320 bytes.
        const uint8_t* row = vram + (40 + 2 * r) * 640;
        EXPECT_EQ(row[0], uint8_t(r + frame)) << "row " << r;
        EXPECT_EQ(row[319], uint8_t(r + frame));
        EXPECT_EQ(row[320], uint8_t(r + frame + 1));
        EXPECT_EQ(row[639], uint8_t(r + frame + 1));
        // The odd rows between drawn rows stay black.
        EXPECT_EQ(vram[(41 + 2 * r) * 640 + 5], 0) << "row " << r;
    }
    // Nothing is drawn above row 40 or below row 439, the last of the 200 doubled rows.
    EXPECT_EQ(vram[39 * 640], 0);
    EXPECT_EQ(vram[439 * 640], 0);
}

TEST_F(CinematicsTest, TheDefeatShowsAWindowOfItsFramesAndGivesThePointerBack) {
    std::vector<Pixels> clip;
    for (int f = 0; f < 3; ++f) {
        Pixels p(340 * 191);
        for (int r = 0; r < 191; ++r)
            for (int c = 0; c < 340; ++c)
                p[size_t(r * 340 + c)] = static_cast<uint8_t>(c == 8 ? 200 + f : c == 327 ? 100 : r);
        clip.push_back(p);
    }
    set_up(1, testdata::mpg_stream(340, 191, std::vector<uint8_t>(768), clip));
    try {
        play_defeat_cinematic();
    } catch (const FlowJump& jump) {
        EXPECT_EQ(jump.entry, FlowEntry::GameLost);
    }
    EXPECT_EQ(irq_record().busy, 0);
    const uint8_t* vram = pc::video_card().vram();
    // Source column 8 lands on screen column 0 and column 327 on column 319, a 320-column window.
    EXPECT_EQ(vram[4 * 320], 201);  // column 8 of the last frame drawn: the clip ends on its third
    EXPECT_EQ(vram[4 * 320 + 319], 100);
    // Screen column 5 of row 100 shows source row 96, column 13: the clip is drawn from screen row
    // 4.
    EXPECT_EQ(vram[100 * 320 + 5], 96);
    // Rows above row 4 and from row 195 down stay black, because the 191 rows fill rows 4 to 194.
    EXPECT_EQ(vram[3 * 320 + 5], 0);
    EXPECT_EQ(vram[195 * 320 + 5], 0);
    EXPECT_EQ(anim_state.rings, 0u);
}

TEST_F(CinematicsTest, TheFadeStartsFromThePicturesPaletteAfterThePoolMovedThePicture) {
    set_up(1, {}, 4096);
    const uint32_t picture_before = pool_address(picture_handle);
    const std::vector<uint8_t> picture = testdata::demo_picture(2);
    IlbmChunks chunks;
    ASSERT_TRUE(find_ilbm_chunks(picture.data(), picture.size(), chunks));
    std::vector<uint8_t> first_step(768);
    for (size_t i = 0; i < first_step.size(); ++i)
        first_step[i] = uint8_t(std::max(picture[chunks.cmap + i] / 4 - 4, 0));
    std::vector<uint8_t> written;
    uint32_t picture_during_clip = 0;
    // Hooks the DAC data port to log each written value and the picture's pool address at that
    // moment, then passes the value on to the card.
    pc::attach_port(
        0x3C9, [] { return uint8_t(0); },
        [&](uint8_t v) {
            written.push_back(v);
            if (picture_handle) picture_during_clip = pool_address(picture_handle);
            pc::video_card().write_dac_data(v);
        });
    play_intro_cinematic();
    ASSERT_NE(picture_during_clip, 0u);
    EXPECT_NE(picture_during_clip, picture_before) << "the purge moved the picture down";
    // The first step is found among the written bytes only if it was taken from the picture's
    // palette at its new address.
    EXPECT_NE(std::search(written.begin(), written.end(), first_step.begin(), first_step.end()), written.end());
}

TEST_F(CinematicsTest, AFadeFromValuesBelow4IsBlackOnItsFirstStep) {
    set_up(1);
    std::vector<uint8_t> dim(768, 3);
    // 3 − 4 falls below 0 and is clamped to 0, so the first step is all black.
    fade_out_palette_6bit(dim.data());
    for (uint8_t v : pc::video_card().dac()) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace drune_test
