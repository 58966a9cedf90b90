// Views of the demo start map to look at, saved as PNG in the tests' folder.
// Each view is drawn twice over two different backgrounds: a pixel that both
// still show was never drawn, a gap between walls, floors and ceilings.
#include <gtest/gtest.h>

#include "renderer_fixture.h"
#include "testdata/demo_maps.h"

namespace drune_test {
namespace {

class LookTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        load_map();
    }
    void load_map() {
        std::vector<uint8_t> map = testdata::showcase_level();
        std::memcpy(pc::lin(level_buffer, uint32_t(map.size())), map.data(), map.size());
        init_level_state();
        for (const auto& [path, bytes] : testdata::demo_texture_files())
            if (path == "TEXAS\\TEMPTEX.TEX") textures(bytes);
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
        EXPECT_TRUE(pc::write_png(std::string("renderer-") + name + ".png", picture()));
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
    };
    for (const View& v : views) {
        int undrawn = draw_view(v.name, v.col, v.row, v.level, v.heading, v.dx, v.dy);
        EXPECT_EQ(undrawn, 0) << "undrawn in " << v.name;
    }
}

}  // namespace
}  // namespace drune_test
