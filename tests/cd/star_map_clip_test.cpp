// The star map's clip from a disc: it shows only the Dark Beings'
// destruction, and only that clip's end restarts their advance.
#include <gtest/gtest.h>

#include <vector>

#include "cd_fixture.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/game_state.h"
#include "world/screens/star_map_screen.h"

namespace drune_test {
namespace {

class StarMapClipTest : public CdTest {
public:
    void SetUp() override {
        // The sun comes in four takes, one chosen at random.
        const std::vector<testdata::Pixels> frames(3, testdata::Pixels(32 * 8, 7));
        Files suns;
        for (char take : {'1', '2', '3', '4'})
            suns.emplace_back(std::string("ANIMS/PL/PLSUN") + take + ".MPG",
                              testdata::mpg_stream(32, 8, std::vector<uint8_t>(768, 0), frames));
        boot(write_disc(anim_tree(suns)));
        ASSERT_NE(cd_cache_anim_dirs(), 0);
        anim_init(ANIM_SLOTS);
    }
    // Frames of the map's clip step; how many until no clip is current.
    static int frames_shown() {
        int frames = 0;
        for (; frames < 100 && anim_current_slot >= 0; ++frames) update_starmap_clip();
        return frames;
    }
};

TEST_F(StarMapClipTest, TheBridgesSunLeftPlayingNeitherShowsNorEndsAStay) {
    // The bridge shows the same clip (the sun) in slot 0, and is left for the
    // map while it plays.
    anim_request(0, DESTRUCTION_CLIP, 0);
    anim_current_slot = 0;
    anim_start_current();
    ASSERT_EQ(anim_current_slot, 0);
    GameState& g = game_state();
    g.ravaged_system = 38;
    g.dark_beings_timer = 100;

    open_starmap_clips();
    EXPECT_EQ(anim_current_slot, -1) << "no clip in the map area";
    for (int frame = 0; frame < 10; ++frame) update_starmap_clip();
    EXPECT_EQ(g.ravaged_system, 38) << "the stay goes on";
    EXPECT_EQ(g.dark_beings_timer, 100);

    // The destruction itself plays the clip the map asked for, and its end
    // restarts the advance.
    anim_current_slot = 0;
    anim_start_current();
    ASSERT_EQ(anim_current_slot, 0);
    EXPECT_GT(frames_shown(), 0);
    EXPECT_EQ(g.ravaged_system, -1);
    EXPECT_EQ(g.dark_beings_timer, 5);
}

// The player left the map while the destruction clip played, and the bridge
// counted the wait down before he came back: the advance goes on.
TEST_F(StarMapClipTest, AWaitForAClipCutShortEndsWhenTheMapOpens) {
    GameState& g = game_state();
    for (int32_t left : {DARK_BEINGS_CLIP_WAIT, DARK_BEINGS_CLIP_WAIT - 3}) {
        g.dark_beings_timer = left;
        open_starmap_clips();
        EXPECT_EQ(g.dark_beings_timer, 5) << left;
    }
    for (int32_t counting : {DARK_BEINGS_STAY, 7, 0}) {  // a stay or a step: left alone
        g.dark_beings_timer = counting;
        open_starmap_clips();
        EXPECT_EQ(g.dark_beings_timer, counting);
    }
}

}  // namespace
}  // namespace drune_test
