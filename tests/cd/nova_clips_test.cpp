// The bridge's clips after a Nova launch, played from a disc: the blast,
// then the Stasis clip when units are held, then the Dark Beings' shock in
// the strongest mode when the hero is not alone.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "cd_fixture.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/campaign/program_image.h"
#include "world/screens/bridge_screen.h"
#include "world/space/nova_bomb.h"
#include "world/space/space_object.h"

namespace drune_test {
namespace {

constexpr int kNovaFrames = 3, kStasisFrames = 4, kShockFrames = 5;

// A clip of `frames` frames of 32 x 8, frame f in colour f + 1.
std::vector<uint8_t> clip(int frames) {
    std::vector<testdata::Pixels> pictures;
    for (int f = 0; f < frames; ++f) pictures.emplace_back(32 * 8, static_cast<uint8_t>(f + 1));
    return testdata::mpg_stream(32, 8, std::vector<uint8_t>(768, 0), pictures);
}

class NovaClipsTest : public CdTest {
public:
    void SetUp() override {
        sheet_ = write_disc(anim_tree({{"ANIMS/PL/PLNOVA.MPG", clip(kNovaFrames)},
                                       {"ANIMS/PL/PLSTASIS.MPG", clip(kStasisFrames)},
                                       {"ANIMS/DBB/DBBSHOCK.MPG", clip(kShockFrames)}}));
    }

    // A fresh PC with the disc, its clips cached, on the bridge.
    void start() {
        boot(sheet_);
        auto sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        ASSERT_NE(cd_cache_anim_dirs(), 0);
        anim_init(ANIM_SLOTS);
        program_constants() = ProgramConstants{};
        current_screen = SCREEN_BRIDGE;
        GameState& g = game_state();
        g.object_free_head = -1;
        g.object_high_water = 0;
        g.planet_layout.orbit_radius[0] = 40;
        g.dark_beings_halted = 0;
    }

    // The hero at the system's centre with the bomb's four parts, `units`
    // Stasis units and, with `company`, a ship beside him.
    void prepare(int32_t units, bool company) {
        GameState& g = game_state();
        g.nova_parts = NOVA_ALL_PARTS;
        g.stasis_units = units;
        SpaceObject* hero = ship(OBJ_HERO_SHIP);
        g.player_object = object_ref(*hero);
        if (company) append_to_hero_list(*ship(OBJ_IMP_SCOUT));
    }
    static SpaceObject* ship(int32_t type) {
        SpaceObject* o = spaceobj_alloc();
        o->type = o->apparent_type = type;
        o->map_x = o->map_y = 0;
        o->pos_x = NO_POSITION;
        o->hull = o->max_hull = 100000;
        return o;
    }

    // The bridge's clip step frame after frame from the launch in `mode`
    // until no clip is on: the clips shown, each with its frames.
    std::vector<std::pair<int32_t, int>> launch(int mode) {
        update_clips();  // the first frame asks for the Nova clips
        nova_mode = static_cast<uint8_t>(mode);
        nova_click(600, 360);
        nova_click(560, 360);
        std::vector<std::pair<int32_t, int>> shown;
        for (int frame = 0; frame < 100 && anim_current_slot >= 0; ++frame) {
            int32_t slot = anim_current_slot;
            update_clips();
            if (shown.empty() || shown.back().first != slot) shown.emplace_back(slot, 0);
            ++shown.back().second;
        }
        return shown;
    }

private:
    std::filesystem::path sheet_;
};

TEST_F(NovaClipsTest, TheBlastThenStasisThenTheShockInTheStrongestModeWithCompany) {
    using Shown = std::vector<std::pair<int32_t, int>>;
    struct Case {
        int mode;
        int32_t units;
        bool company;
        int32_t hero_damage;
        Shown shown;
    };
    const Case cases[] = {
        {4, 2, true, 3334, {{CLIP_NOVA, kNovaFrames}, {CLIP_STASIS, kStasisFrames}, {CLIP_SHOCK, kShockFrames}}},
        {4, 6, true, 0, {{CLIP_NOVA, kNovaFrames}, {CLIP_STASIS, kStasisFrames}, {CLIP_SHOCK, kShockFrames}}},
        {4, 2, false, 3334, {{CLIP_NOVA, kNovaFrames}, {CLIP_STASIS, kStasisFrames}}},
        {3, 2, true, 600, {{CLIP_NOVA, kNovaFrames}, {CLIP_STASIS, kStasisFrames}}},
        {1, 1, true, 209, {{CLIP_NOVA, kNovaFrames}, {CLIP_STASIS, kStasisFrames}}},
        {4, 0, true, 5000, {{CLIP_NOVA, kNovaFrames}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.units << " units"
                                        << (c.company ? ", company" : ", alone"));
        if (&c != cases) pc::shutdown();
        start();
        prepare(c.units, c.company);
        EXPECT_EQ(launch(c.mode), c.shown);
        EXPECT_EQ(game_state().nova_parts, 0) << "the bomb is spent";
        EXPECT_EQ(hero_ship()->hull, 100000 - c.hero_damage) << "the blast, less what the units held off";
    }
}

}  // namespace
}  // namespace drune_test
