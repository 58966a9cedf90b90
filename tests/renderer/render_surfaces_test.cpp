// Pixels of one square room seen straight on: texel addressing of walls and
// flats, the light row, transparent texels, scale codes and texture bytes.
#include <gtest/gtest.h>

#include <cmath>

#include "renderer_fixture.h"

namespace drune_test {
namespace {

using testdata::LevelDesc;

// Textures whose texels name their own coordinates: 0 u + 1, 1 v + 1,
// 2 zero on the left half (transparent there with bit 7), 3 a constant.
std::vector<uint8_t> addressing_set() {
    std::vector<uint8_t> set(4 * TEXTURE_BYTES);
    for (uint32_t v = 0; v < 128; ++v)
        for (uint32_t u = 0; u < 128; ++u) {
            set[0 * TEXTURE_BYTES + v * 128 + u] = uint8_t(u + 1);
            set[1 * TEXTURE_BYTES + v * 128 + u] = uint8_t(v + 1);
            set[2 * TEXTURE_BYTES + v * 128 + u] = u < 64 ? 0 : 0x21;
            set[3 * TEXTURE_BYTES + v * 128 + u] = 0x37;
        }
    return set;
}

class SurfaceTest : public RendererTest {
protected:
    // A 256-unit room of sector 1 (ceiling 0, floor 128); the camera stands
    // in the middle at level 64 looking along +y at the far wall, 128 away:
    // that wall fills rows -160..159 and columns -320..319.
    LevelDesc room(uint8_t light = 255) {
        testdata::GridLevel g;
        g.rows = {"1"};
        g.cell = 256;
        g.wall_texture = 0;
        std::vector<testdata::LevelSectorDesc> sectors(2);
        sectors[1].ceiling = 0;
        sectors[1].floor = 128;
        sectors[1].light = light;
        sectors[1].ceiling_texture = 0;
        sectors[1].floor_texture = 1;
        return testdata::grid_level(g, sectors);
    }
    testdata::LevelSideDesc& far_wall(LevelDesc& level) { return level.sides[1]; }
    void draw(const LevelDesc& level, int32_t heading = 0) {
        load(level);
        textures(addressing_set());
        clear(0xEE);
        frame(128, 128, 64, heading);
    }
};

TEST_F(SurfaceTest, WallTexelsFollowTheDistanceAlongTheWallAndTheHeight) {
    LevelDesc level = room();
    draw(level);
    // Column c meets the wall 128 + 0.4 c units from its left end.
    EXPECT_EQ(pixel(0, 0), 1);      // u 0 (128 wraps)
    EXPECT_EQ(pixel(160, 0), 65);   // u 64
    EXPECT_EQ(pixel(-160, 0), 65);  // 64 from the left end
    EXPECT_EQ(pixel(0, -160), 1) << "the wall's top row";
    EXPECT_EQ(pixel(0, 159), 1) << "the wall's bottom row";
    EXPECT_NE(pixel(0, -161), 0xEE) << "the ceiling meets the wall";
    EXPECT_NE(pixel(0, 160), 0xEE) << "the floor meets the wall";

    far_wall(level).main_texture = 1;
    far_wall(level).main_offset = 5 | 10 << 7;  // column 5, row 10
    draw(level);
    EXPECT_EQ(pixel(0, -160), 11) << "rows start at the offset's row";
    EXPECT_EQ(pixel(0, 0), 11 + 64);
    far_wall(level).main_texture = 0;
    draw(level);
    EXPECT_EQ(pixel(160, 0), 65 + 5) << "the column offset is added once";
}

TEST_F(SurfaceTest, TexturesStayOnTheWallAndFloorAsTheCameraTurns) {
    LevelDesc level = room();
    for (int32_t heading : {-400, -150, 0, 250, 600}) {
        draw(level, heading & 0x3FFF);
        // The wall point 168 units along the far wall (u 40) and the floor
        // point (150, 240) (v -240 -> 16), wherever they land on the screen.
        double a = heading * M_PI / 8192.0;
        auto column = [&](double dx, double dy) {
            double vx = dx * std::cos(a) - dy * std::sin(a), vd = dx * std::sin(a) + dy * std::cos(a);
            return std::pair<int, double>(int(std::lround(vx * 320 / vd)), vd);
        };
        auto [wall_col, wall_depth] = column(168 - 128, 128);
        int texel = pixel(wall_col, 0);
        EXPECT_GE(texel, 40) << heading;
        EXPECT_LE(texel, 42) << heading;
        auto [floor_col, floor_depth] = column(150 - 128, 240 - 128);
        int floor_row = int(64 * 320 / floor_depth);
        int v = pixel(floor_col, floor_row);
        EXPECT_GE(v, 16) << heading;
        EXPECT_LE(v, 18) << heading;
    }
}

TEST_F(SurfaceTest, TheHalfWidthViewsProjectWithTheirOwnHalfWidth) {
    for (int record : {1, 2}) {
        current_view = VIEW_RECORDS[record];
        LevelDesc level = room();
        draw(level);
        // Column 80 of 160 meets the wall 128 + 64 units along: u 64.
        EXPECT_EQ(pixel(80, 0), 65) << record;
        // The wall's rows: 64 x 160 / 128 = 80 each way, clipped to the view.
        int top = -std::min(80, current_view.rows_above);
        EXPECT_EQ(pixel(0, top), record == 1 ? 1 : 1 + 64 - current_view.rows_above * 128 / 160) << record;
        EXPECT_NE(pixel(0, current_view.rows_below - 1), 0xEE) << record;
    }
}

TEST_F(SurfaceTest, ScaleCodesStretchAndShrinkTheTexture) {
    struct Case {
        uint16_t code;
        uint8_t u_at_160, v_at_row_0;
    };
    // Column 160 lies 192 units along; row 0 is 64 units down the wall.
    const Case cases[] = {{0, 65, 65}, {1, 1, 1}, {2, 97, 33}, {3, 49, 17}};
    for (const Case& c : cases) {
        LevelDesc level = room();
        far_wall(level).scale_flags = c.code;
        draw(level);
        EXPECT_EQ(pixel(160, 0), c.u_at_160) << c.code;
        far_wall(level).main_texture = 1;
        draw(level);
        EXPECT_EQ(pixel(0, 0), c.v_at_row_0) << c.code;
    }
}

TEST_F(SurfaceTest, FlatsTakeOneTexelPerPlanUnit) {
    LevelDesc level = room();
    draw(level);
    // Row 180 below the horizon sees the floor 64 x 320 / 180 = 113.8 ahead:
    // plan y 241.8, v = -241.8 -> 14 (floor's y runs the other way).
    EXPECT_EQ(pixel(0, 180), 14 + 1);
    // Row -180 sees the ceiling at the same place: one column right of the
    // centre u = x = 128.4 -> 0; 100 columns right, x = 163.5 -> 35.
    EXPECT_EQ(pixel(1, -180), 1);
    EXPECT_EQ(pixel(100, -180), 36);
}

TEST_F(SurfaceTest, TheLightRowComesFromLightDistanceAndDarkness) {
    struct Case {
        uint8_t light;
        int32_t darkness;
        int row;  // at depth 128: min((128 + 64) / 128, 12) = 1, plus the term
    };
    const Case cases[] = {{255, 0, 0}, {191, 0, 1}, {0, 0, 12}, {191, -3, 4}, {120, -3, 8}, {0, -3, 15}};
    for (const Case& c : cases) {
        LevelDesc level = room(c.light);
        far_wall(level).main_texture = 3;
        game_state().map_darkness = c.darkness;
        draw(level);
        EXPECT_EQ(pixel(0, 0), c.row ? shade(c.row)[0x37] : 0x37) << int(c.light) << " " << c.darkness;
    }
}

TEST_F(SurfaceTest, TextureBytesChooseTransparencyAndTheFallbackTexture) {
    LevelDesc level = room();
    far_wall(level).main_texture = 0x82;  // texture 2, colour 0 not written
    draw(level);
    EXPECT_EQ(pixel(-200, 0), 0xEE) << "u 48 shows through";
    EXPECT_EQ(pixel(-160, 0), 0x21);

    level.sectors[1].ceiling_texture = 0x82;  // bit 7 has no effect on flats
    draw(level);
    bool zeros = false;
    for (int c = -300; c < 300; ++c) zeros |= pixel(c, -190) == 0;
    EXPECT_TRUE(zeros);

    far_wall(level).main_texture = 70;  // nothing drawn
    draw(level);
    EXPECT_EQ(pixel(0, 0), 0xEE);
    far_wall(level).main_texture = 69;  // past the loaded set: texture 0
    draw(level);
    EXPECT_EQ(pixel(160, 0), 65);
    far_wall(level).main_texture = 0xC6;  // number 70 with bit 7: texture 0
    draw(level);
    EXPECT_EQ(pixel(160, 0), 65);
}

TEST_F(SurfaceTest, AFloorAtTheCameraLevelIsNotDrawn) {
    LevelDesc level = room();
    level.sectors[1].floor = 64;
    level.sectors[1].floor_texture = 3;
    draw(level);
    for (int r = 60; r < 200; r += 20) EXPECT_NE(pixel(0, r), 0x37) << r;
}

TEST_F(SurfaceTest, CeilingsScrollByTheirStepEachTimeTheyAreDrawn) {
    LevelDesc level = room();
    level.sectors[1].ceiling_u_step = 1;
    draw(level);
    uint8_t first = pixel(0, -180);
    render_interior_view();
    EXPECT_EQ(pixel(0, -180), first + 1);
    EXPECT_EQ(pc::at<LevelSector>(level_sector(1))->ceiling_u, 2);
}

TEST_F(SurfaceTest, NoTexturesLoadedDrawsNothing) {
    load(room());
    clear(0xEE);
    frame(128, 128, 64, 0);
    EXPECT_EQ(pixel(0, 0), 0xEE);
    EXPECT_EQ(pixel(0, 180), 0xEE);
}

class StepWallTest : public RendererTest {
protected:
    // A room (sector 1, ceiling 0, floor 128) with a second cell along +x
    // (sector 2, ceiling 32); every wall shows texture 1 (texel v + 1). The
    // camera stands 96 units before the shared edge: the lintel above the
    // opening fills rows -200..-107, the far wall of the second cell, 224
    // away, rows -46..91.
    void draw(uint16_t type, uint8_t room_light, uint8_t cell_light) {
        testdata::GridLevel g;
        g.rows = {"12"};
        g.wall_texture = 1;
        std::vector<testdata::LevelSectorDesc> sectors(3);
        sectors[1].ceiling = 0;
        sectors[1].light = room_light;
        sectors[2].ceiling = 32;
        sectors[2].light = cell_light;
        sectors[2].room_type = type;
        load(testdata::grid_level(g, sectors));
        textures(addressing_set());
        frame(32, 64, 64, 4096);
    }
};

TEST_F(StepWallTest, AnOpeningDoorSlidesItsWallsOneWayAndItsStepWallsTheOther) {
    draw(ROOM_PLAIN, 255, 255);
    EXPECT_EQ(pixel(0, -150), 20);  // 19 rows below the lintel's top
    EXPECT_EQ(pixel(0, 0), 33);     // 32 rows below the far wall's top
    draw(ROOM_DOOR, 255, 255);      // open by 96: the rows move by 96
    EXPECT_EQ(pixel(0, -150), (19 + 96) % 128 + 1);
    EXPECT_EQ(pixel(0, 0), (32 - 96 + 128) % 128 + 1);
}

TEST_F(StepWallTest, AStepWallTakesTheLightOfTheSectorItIsSeenFrom) {
    draw(ROOM_PLAIN, 191, 255);
    // At depth 96 the distance adds 1 row; the room's light adds 0, the
    // cell's own (255) would clamp the row to 0.
    EXPECT_EQ(pixel(0, -150), shade(1)[20]);
    EXPECT_EQ(pixel(0, 0), 33) << "the far wall keeps its own sector's light";
}

TEST(LightTerm, MatchesTheSectorLight) {
    EXPECT_EQ(light_term_of(191), 0);
    EXPECT_EQ(light_term_of(0), 11);
    EXPECT_EQ(light_term_of(255), -67);
    EXPECT_EQ(wall_slide_of(ROOM_DOOR, 0, 64), 64 * 128);
    EXPECT_EQ(wall_slide_of(ROOM_SLIDE_HALF, 0, 64), 32 * 128);
    EXPECT_EQ(wall_slide_of(ROOM_SLIDE_QUARTER, 0, 64), 16 * 128);
    EXPECT_EQ(wall_slide_of(ROOM_SLIDE_X2, 0, 64), 128 * 128);
    EXPECT_EQ(wall_slide_of(ROOM_PLAIN, 0, 64), 0);
}

}  // namespace
}  // namespace drune_test
