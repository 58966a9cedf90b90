#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "cd_fixture.h"

namespace drune_test {
namespace {

using testdata::Pixels;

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

const uint8_t* frame_buffer_bytes() { return pc::lin(pool_address(anim_state.frame_buffer), ANIM_FRAME_BUFFER_SIZE); }

class AnimStreamsTest : public CdTest {
protected:
    // A disc with `stream` as PL's INTRO, booted, cached, the player set up.
    void load(const std::vector<uint8_t>& stream, int slots = 1) {
        boot(write_disc(anim_tree({{"ANIMS/PL/PLINTRO.MPG", stream}})));
        ASSERT_NE(cd_cache_anim_dirs(), 0);
        anim_init(slots);
    }
    // Plays slot 0 from the start: the frames it showed.
    std::vector<Pixels> play(uint32_t pixels) {
        anim_current_slot = 0;
        anim_start_current();
        std::vector<Pixels> shown;
        for (int guard = 0; guard < 100000 && anim_current_slot == 0; ++guard) {
            bool ended = anim_step();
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

}  // namespace
}  // namespace drune_test
