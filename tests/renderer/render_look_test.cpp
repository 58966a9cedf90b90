// Views of the demo start map to look at, saved as PNG in the tests' folder.
// Each view is drawn twice over two different backgrounds: a pixel that both
// still show was never drawn, a gap between walls, floors and ceilings.
#include <gtest/gtest.h>

#include "renderer_fixture.h"
#include "support/picture_golden.h"
#include "testdata/demo_maps.h"
#include "world/interior/level/level_map.h"
#include "world/interior/level/level_scripts.h"
#include "world/interior/level/sector_animation.h"

namespace drune_test {
namespace {

class LookTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        load_showcase();
    }
    // Undrawn pixels of the view from the centre of a grid cell.
    int draw_view(const char* name, int col, int row, int32_t level, int32_t heading, int dx = 0, int dy = 0) {
        std::vector<uint8_t> first;
        int undrawn = 0;
        for (uint8_t background : {uint8_t(0xEE), uint8_t(0x11)}) {
            clear(background);
            frame(col * 128 + 64 + dx, row * 128 + 64 + dy, level, heading);
            const uint8_t* b = pc::lin(back_buffer, 640 * 400);
            if (first.empty()) {
                first.assign(b, b + 640 * 400);
                continue;
            }
            for (int i = 0; i < 640 * 400; ++i)
                if (first[size_t(i)] == 0xEE && b[i] == 0x11) {
                    if (undrawn++ < 5) ADD_FAILURE() << name << ": undrawn at column " << i % 640 << " row " << i / 640;
                }
        }
        EXPECT_TRUE(pc::write_png(std::string(DRUNE_TEST_OUTPUT_DIR "/renderer-") + name + ".png", picture()));
        expect_picture_golden("renderer", name, picture());
        return undrawn;
    }
};

TEST_F(LookTest, ViewsOfTheStartMapLeaveNoPixelUndrawn) {
    struct View {
        const char* name;
        int col, row;
        int32_t level, heading;
        int dx, dy;
    };
    const View views[] = {
        {"hall", 2, 2, 132, 4096, 0, 0},
        {"hall-turned", 2, 2, 132, 4096 + 400, 0, 0},
        {"window", 5, 1, 132, 4096, 0, 0},
        {"two-storey", 2, 2, 132, 0, 0, 0},
        {"doors-and-steps", 2, 5, 132, 4096, 0, 0},
        {"closed-door", 2, 5, 132, 16384 - 1400, 0, -60},
        {"bright-room", 9, 2, 148, 12288 - 1000, 40, 40},
        {"corner", 1, 1, 132, 2048 + 8192, -40, -40},
        // Close to the pad room's wall by the step, the portal to the step
        // nearly edge-on with one end behind the camera.
        {"pad-room-wall-1024", 8, 5, 100, 1024, -40, 40},
        {"pad-room-wall-2048", 8, 5, 100, 2048, -40, 40},
    };
    for (const View& v : views) {
        int undrawn = draw_view(v.name, v.col, v.row, v.level, v.heading, v.dx, v.dy);
        EXPECT_EQ(undrawn, 0) << "undrawn in " << v.name;
    }
}

// The flickering light, the switch opening the far door and a bumped door,
// frame by frame.
TEST_F(LookTest, TheStartMapsChannelsAndScriptMove) {
    auto sector = [](uint32_t i) -> LevelSector& { return *pc::at<LevelSector>(level_sector(i)); };
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) animate_sectors();
    };
    std::vector<int> lights;
    for (const char* name : {"flicker-1", "flicker-2", "flicker-3"}) {
        EXPECT_EQ(draw_view(name, 4, 6, 132, 0, 0, -40), 0) << name;
        lights.push_back(sector(10).light);
        frames(3);
    }
    EXPECT_TRUE(lights[0] != lights[1] || lights[1] != lights[2]);

    // The lift stands still at the bottom, out of the way of the far door.
    sector(11).flags = 0;
    sector(11).floor_height = 192;
    game_state().key_flags[0] = 1;  // the switch wants the red key
    run_level_event(0);             // what the switch fires
    for (auto [name, more, ceiling] : {std::tuple{"far-door-0", 0, 192}, {"far-door-16", 16, 128}, {"far-door-open", 24, 64}}) {
        frames(more);
        EXPECT_EQ(sector(12).ceiling_height, ceiling) << name;
        EXPECT_EQ(draw_view(name, 4, 7, 132, 4096, 0, 0), 0) << name;
    }
    start_door_cycle(sector(2));
    for (auto [name, ceiling] : {std::pair{"bumped-door-3", 117}, {"bumped-door-6", 64}}) {
        frames(3);
        EXPECT_EQ(sector(2).ceiling_height, ceiling) << name;
        EXPECT_EQ(draw_view(name, 1, 5, 132, 0, 0, 0), 0) << name;
    }
}

}  // namespace
}  // namespace drune_test
