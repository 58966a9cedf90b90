// The camera transform, the visibility flood and the drawing order on small
// grid levels.
#include <gtest/gtest.h>

#include <random>

#include "renderer_fixture.h"

namespace drune_test {
namespace {

using testdata::GridLevel;
using testdata::LevelDesc;
using testdata::LevelSectorDesc;

class VisibilityTest : public RendererTest {
protected:
    // Cells of `rows`; sector 0 is never the camera's (it would show all).
    LevelDesc grid(std::vector<std::string> rows, std::vector<LevelSectorDesc> sectors) {
        grid_ = GridLevel{};
        grid_.rows = std::move(rows);
        LevelDesc level = testdata::grid_level(grid_, std::move(sectors));
        return level;
    }
    int32_t segment_at(int col, int row) {
        auto [x, y] = testdata::grid_cell_centre(grid_, col, row);
        return locate_segment(x, y, -1);
    }
    bool visible(int col, int row) { return segment_windows[segment_at(col, row)] != WINDOW_NONE; }
    void look_from(int col, int row, int32_t heading) {
        auto [x, y] = testdata::grid_cell_centre(grid_, col, row);
        camera(x, y, 64, heading);
        find_visible_segments();
        order_visible_segments();
    }
    GridLevel grid_;
};

LevelSectorDesc room(int16_t ceiling = 0, int16_t floor = 128, uint16_t type = 0) {
    LevelSectorDesc s;
    s.ceiling = ceiling;
    s.floor = floor;
    s.room_type = type;
    return s;
}

TEST_F(VisibilityTest, PointsAndMonstersTurnIntoCameraSpace) {
    LevelDesc level = grid({"1"}, {room(), room()});
    level.points.push_back({100, 20});  // an extra point to follow
    testdata::LevelMonsterDesc m;
    m.x = 100;
    m.y = 20;
    level.monsters.push_back(m);
    m.free = true;
    level.monsters.push_back(m);
    load(level);
    struct Case {
        int32_t heading;
        int16_t view_x, view_depth;
    };
    // dx = 36, dy = -44 from the camera at (64, 64).
    const Case cases[] = {{0, 36, -44}, {4096, 44, 36}, {8192, -36, 44}, {12288, -44, -36}, {2048, 56, -6}};
    for (const Case& c : cases) {
        camera(64, 64, 64, c.heading);
        const LevelPoint& p = *pc::at<LevelPoint>(level_point(uint32_t(level.points.size() - 1)));
        EXPECT_EQ(p.view_x, c.view_x) << c.heading;
        EXPECT_EQ(p.view_depth, c.view_depth) << c.heading;
        Monster creature = *pc::at<Monster>(level_monster(0));
        int32_t vx = creature.view_x, vd = creature.view_depth;
        EXPECT_EQ(vx, c.view_x);
        EXPECT_EQ(vd, c.view_depth);
        int32_t free_x = pc::at<Monster>(level_monster(1))->view_x;
        EXPECT_EQ(free_x, 0) << "free records are skipped";
    }
}

TEST_F(VisibilityTest, AClosedDoorHidesWhatLiesBehindItAndOpeningItShowsIt) {
    // Hall 1, door 2, room 3, in a row along +x.
    load(grid({"123"}, {room(), room(), room(64, 64, ROOM_DOOR), room()}));
    look_from(0, 0, 4096);
    EXPECT_TRUE(visible(1, 0)) << "the door's walls are still drawn";
    EXPECT_FALSE(visible(2, 0));
    EXPECT_EQ(visible_count, 2u);

    pc::at<LevelSector>(level_sector(2))->ceiling_height = 63;
    look_from(0, 0, 4096);
    EXPECT_TRUE(visible(2, 0));
    EXPECT_EQ(visible_count, 3u);
}

TEST_F(VisibilityTest, ASegmentSeenThroughTwoPortalsGetsTheUnionOfItsWindows) {
    // From the bottom-left cell of a 2 x 2 room, looking at the far corner
    // cell: half of it is seen through the cell above the camera, half
    // through the cell to its right.
    load(grid({"11", "11"}, {room(), room()}));
    look_from(0, 1, 6144);
    int32_t far = segment_at(1, 0);
    ASSERT_TRUE(visible(1, 0));
    int count = 0;
    for (uint32_t i = 0; i < visible_count; ++i) count += visible_segments[i] == far;
    EXPECT_EQ(count, 1);
    set_segment_column_range(segment_windows[far]);
    EXPECT_NEAR(segment_column_left, -160, 2);
    EXPECT_NEAR(segment_column_right, 160, 2);
}

TEST_F(VisibilityTest, StandingOnACornerShowsTheSegmentsAroundIt) {
    load(grid({"11", "11"}, {room(), room()}));
    GameState& g = game_state();
    camera(128, 128, 64, 0);  // the middle corner, looking along +y
    g.current_segment = segment_at(0, 0);
    find_visible_segments();
    EXPECT_TRUE(visible(0, 1));
    EXPECT_TRUE(visible(1, 1));
}

TEST_F(VisibilityTest, TheDrawingOrderRunsFarToNear) {
    load(grid({"1111"}, {room(), room()}));
    look_from(0, 0, 4096);
    ASSERT_EQ(visible_count, 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(visible_segments[draw_order[i]], segment_at(3 - i, 0)) << i;
    look_from(3, 0, 12288);  // turned round: the other way
    for (int i = 0; i < 4; ++i) EXPECT_EQ(visible_segments[draw_order[i]], segment_at(i, 0)) << i;
}

TEST_F(VisibilityTest, TurningOnTheSpotFloodsAgain) {
    load(grid({"1.", "11"}, {room(), room()}));
    camera(20, 240, 64, 4096);  // along +x: the cell at (1, 1) only
    find_visible_segments();
    EXPECT_TRUE(visible(1, 1));
    EXPECT_FALSE(visible(0, 0));
    camera(20, 240, 64, 12288);  // along -x: neither
    find_visible_segments();
    EXPECT_FALSE(visible(1, 1));
    EXPECT_FALSE(visible(0, 0));
    camera(20, 240, 64, 8192);  // along -y: the cell above
    find_visible_segments();
    EXPECT_TRUE(visible(0, 0));
}

TEST_F(VisibilityTest, EveryLevelTheLoaderAcceptsEndsItsFloodAndOrder) {
    // A large open grid: many segments re-queued as windows widen, many
    // paths between them (the path counts would pass 64 bits).
    std::vector<std::string> rows(40, std::string(40, '1'));
    load(grid(rows, {room(), room()}));
    look_from(20, 39, 8192 + 1000);
    EXPECT_GT(visible_count, 100u);
    // Nearer-than relations keep their order: each segment's neighbour on the
    // camera's side is drawn after it.
    std::vector<int> at(MAX_LEVEL_SEGMENTS, -1);
    for (uint32_t i = 0; i < visible_count; ++i) at[visible_segments[draw_order[i]]] = int(i);
    int s = segment_at(20, 10), nearer = segment_at(20, 11);
    if (at[s] >= 0 && at[nearer] >= 0) {
        EXPECT_LT(at[s], at[nearer]);
    }
}

TEST_F(VisibilityTest, ACameraOutsideEverySegmentSeesEverything) {
    load(grid({"11", "11"}, {room(), room()}));
    camera(-500, -500, 64, 0);
    EXPECT_EQ(game_state().current_segment, -1);
    find_visible_segments();
    order_visible_segments();
    EXPECT_EQ(visible_count, 4u);
}

}  // namespace
}  // namespace drune_test

namespace drune_test {
namespace {

// The loader checks indices, not geometry: corners out of order, segments
// that are not convex, points at the ends of the 16-bit range. Every frame
// of such a level is drawn without reading or writing out of bounds (the
// sanitizers watch) and without hanging.
TEST_F(VisibilityTest, ScrambledGeometryIsDrawnWithinBounds) {
    std::vector<std::string> rows = {"1111", "1221", "1331", "1111"};
    std::vector<LevelSectorDesc> sectors = {room(), room(), room(32, 96, ROOM_DOOR), room(200, 100)};
    sectors[3].linked = 1;
    LevelDesc level = grid(rows, sectors);
    for (auto& seg : level.segments) seg.two_storey = seg.sector == 3;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> any(-32768, 32767), near(-300, 900);
    std::vector<uint8_t> set(3 * TEXTURE_BYTES, 0x35);
    for (int round = 0; round < 40; ++round) {
        LevelDesc scrambled = level;
        // The first cell's corners stay: the start lies in it.
        scrambled.start_x = scrambled.start_y = 64;
        for (size_t i = 4; i < scrambled.points.size(); ++i)
            if (auto& p = scrambled.points[i]; rng() % 3 == 0) p = {int16_t(round % 2 ? any(rng) : near(rng)), int16_t(round % 2 ? any(rng) : near(rng))};
        for (auto& side : scrambled.sides) {
            side.main_texture = uint8_t(rng());
            side.upper_texture = uint8_t(rng());
            side.main_offset = uint16_t(rng());
            side.scale_flags = uint16_t(rng() & 0xF);
        }
        load(scrambled);
        if (round == 0) textures(set);
        for (int view = 0; view < 20; ++view) {
            GameState& g = game_state();
            g.player_x = near(rng);
            g.player_y = near(rng);
            g.player_height = int32_t(rng() % 300) - 50;
            g.player_heading = int32_t(rng() & 0x3FFF);
            g.current_segment = view % 4 == 0 ? -1 : int32_t(rng() % level.segments.size());
            view_moved = -1;
            begin_render();
            render_interior_view();
            EXPECT_LE(visible_count, level.segments.size());
        }
    }
}

}  // namespace
}  // namespace drune_test
