#include <gtest/gtest.h>

#include <cstring>

#include "testdata/level.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/level/segment_map.h"
#include "world/world_fixture.h"

namespace drune_test {
namespace {

class SegmentMapTest : public WorldTest {
protected:
    // Loads the level with the player in grid cell (column, row).
    void load(testdata::LevelDesc level, const testdata::GridLevel& grid, int column, int row) {
        auto [x, y] = testdata::grid_cell_centre(grid, column, row);
        level.start_x = x;
        level.start_y = y;
        level.start_camera = static_cast<int16_t>(level.sectors[0].floor - EYE_HEIGHT);
        std::vector<uint8_t> bytes = testdata::level_file(level);
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
    }
    static testdata::GridLevel row_grid(const std::string& cells) {
        testdata::GridLevel grid;
        grid.rows = {cells};
        return grid;
    }
    static int32_t segment_at(const testdata::GridLevel& grid, int column, int row) {
        auto [x, y] = testdata::grid_cell_centre(grid, column, row);
        return locate_segment(x, y, -1);
    }
};

TEST_F(SegmentMapTest, LocatingPrefersTheHintOnASharedEdge) {
    testdata::GridLevel grid = row_grid("000");
    load(testdata::grid_level(grid, {{}}), grid, 0, 0);
    // The edge between cells 0 and 1 lies at x = 128.
    EXPECT_EQ(locate_segment(128, 64, 0), 0);
    EXPECT_EQ(locate_segment(128, 64, 1), 1);
    EXPECT_EQ(locate_segment(128, 64, -1), 0);   // the full scan in index order
    EXPECT_EQ(locate_segment(128, 64, 99), 0);   // a hint past the count counts as none
    EXPECT_EQ(locate_segment(300, 64, 0), 2);    // a neighbour of a neighbour: the scan
    EXPECT_EQ(locate_segment(400, 64, 1), -1);
    EXPECT_EQ(locate_segment(64, -1, 0), -1);
    // Far points whose 16-bit differences would wrap into the segment.
    EXPECT_EQ(locate_segment(64 + 65536, 64, 0), -1);
    EXPECT_EQ(locate_segment(64, 64 - 65536, 0), -1);
    EXPECT_TRUE(point_in_segment(0, 0, 0));  // a corner lies on the boundary
    EXPECT_FALSE(point_in_segment(0, 129, 64));
}

TEST_F(SegmentMapTest, FlowFieldRingsReachNineteenSegmentsAndPointHome) {
    testdata::GridLevel grid = row_grid("0000000000000000000000000");
    load(testdata::grid_level(grid, {{}}), grid, 0, 0);
    build_flow_field();
    EXPECT_EQ(flow_field[segment_at(grid, 0, 0)], FLOW_PLAYER);
    for (int c = 1; c < 25; ++c) {
        uint8_t byte = flow_field[segment_at(grid, c, 0)];
        if (c <= FLOW_RINGS)
            EXPECT_EQ(byte, 0x70) << c;  // edge 0 of a grid cell leads to -x, toward the player
        else
            EXPECT_EQ(byte, FLOW_UNSET) << c;
    }
}

TEST_F(SegmentMapTest, FlowStopsAtHighStepsAndClosedDoors) {
    struct Case {
        const char* what;
        int16_t ceiling, floor;
        bool passes;
    };
    const Case cases[] = {
        {"step up 30", 0, 128 - 30, true},   {"step up 31", 0, 128 - 31, false},
        {"step down 30", 0, 128 + 30, true}, {"step down 31", 0, 128 + 31, false},
        {"closed door", 128, 128, false},    {"room 75 high", 128 - 75, 128, true},
        {"room 74 high", 128 - 74, 128, false},
    };
    for (const Case& c : cases) {
        testdata::GridLevel grid = row_grid("010");
        std::vector<testdata::LevelSectorDesc> sectors(2);
        sectors[1].ceiling = c.ceiling;
        sectors[1].floor = c.floor;
        load(testdata::grid_level(grid, sectors), grid, 0, 0);
        build_flow_field();
        EXPECT_EQ(flow_field[segment_at(grid, 1, 0)] != FLOW_UNSET, c.passes) << c.what;
        EXPECT_EQ(flow_field[segment_at(grid, 2, 0)] != FLOW_UNSET, c.passes) << c.what;
    }
}

TEST_F(SegmentMapTest, TwoStoreySegmentsKeepAnExitPerStorey) {
    // A slab from 64 (top) to 96 (underside) over cell 1; cell 2 is a balcony at
    // the upper floor, cell 0 the hall at the lower floor.
    testdata::GridLevel grid = row_grid("012");
    std::vector<testdata::LevelSectorDesc> sectors(4);
    sectors[0].ceiling = -64;
    sectors[0].floor = 192;
    sectors[1].ceiling = 96;
    sectors[1].floor = 64;
    sectors[1].linked = 3;
    sectors[1].flags = SECTOR_STOREY_MARKER;  // the slab's record is the upper storey
    sectors[2].ceiling = -64;
    sectors[2].floor = 64;
    sectors[3].ceiling = -64;
    sectors[3].floor = 192;
    auto level = testdata::grid_level(grid, sectors);
    for (auto& seg : level.segments) seg.two_storey = seg.sector == 1;
    load(level, grid, 0, 0);
    build_flow_field();
    // From the hall the lower storey is reached through edge 0; the balcony
    // beyond cannot be climbed onto from below.
    EXPECT_EQ(flow_field[segment_at(grid, 1, 0)], 0xF0);
    EXPECT_EQ(flow_field[segment_at(grid, 2, 0)], FLOW_UNSET);

    GameState& g = game_state();
    auto [bx, by] = testdata::grid_cell_centre(grid, 2, 0);
    g.player_x = bx;
    g.player_y = by;
    g.player_height = 64 - EYE_HEIGHT;
    g.current_segment = segment_at(grid, 2, 0);
    build_flow_field();
    EXPECT_EQ(flow_field[segment_at(grid, 1, 0)], 0x2F);  // upper storey: edge 2 leads to the balcony
    EXPECT_EQ(flow_field[segment_at(grid, 0, 0)], FLOW_UNSET);
}

TEST_F(SegmentMapTest, FlowFieldIsRebuiltEveryThirtyFiveFrames) {
    testdata::GridLevel grid = row_grid("00");
    load(testdata::grid_level(grid, {{}}), grid, 0, 0);
    flow_countdown = FLOW_REBUILD_FRAMES;
    std::memset(flow_field, 0x12, 2);
    for (int frame = 1; frame < FLOW_REBUILD_FRAMES; ++frame) flow_field_tick();
    EXPECT_EQ(flow_field[0], 0x12);
    flow_field_tick();
    EXPECT_EQ(flow_field[0], FLOW_PLAYER);
    EXPECT_EQ(flow_countdown, FLOW_REBUILD_FRAMES);
}

TEST_F(SegmentMapTest, MonstersAreChainedInTableOrderWithTheirStorey) {
    testdata::GridLevel grid = row_grid("01");
    std::vector<testdata::LevelSectorDesc> sectors(3);
    sectors[1].ceiling = 96;
    sectors[1].floor = 64;
    sectors[1].linked = 2;
    sectors[1].flags = SECTOR_STOREY_MARKER;
    sectors[2].ceiling = -64;
    sectors[2].floor = 192;
    auto level = testdata::grid_level(grid, sectors);
    for (auto& seg : level.segments) seg.two_storey = seg.sector == 1;
    auto monster = [](int x, int height, bool free = false) {
        testdata::LevelMonsterDesc m;
        m.x = x;
        m.y = 64;
        m.height = height;
        m.free = free;
        return m;
    };
    level.monsters = {monster(40, 128), monster(200, 64), monster(90, 128), monster(0, 0, true), monster(200, 192),
                      monster(900, 128)};
    load(level, grid, 0, 0);
    link_monsters_to_segments();
    GameState& g = game_state();
    auto chain = [&](uint32_t segment) {
        std::vector<uint32_t> monsters;
        for (int32_t cell = segment_chain_first(segment); cell != LINK_NONE; cell = monster_link_at(g.monster_links[cell].next))
            monsters.push_back(g.monster_links[cell].monster);
        return monsters;
    };
    EXPECT_EQ(chain(0), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(chain(1), (std::vector<uint32_t>{1, 4}));
    auto record = [](uint32_t i) { return pc::at<Monster>(level_monster(i)); };
    EXPECT_EQ(int32_t{record(1)->storey} & 0xFF, 1);  // on the slab
    EXPECT_EQ(int32_t{record(4)->storey} & 0xFF, 0);  // under it
    EXPECT_EQ(int32_t{record(3)->segment}, -1);      // free records are left alone
    EXPECT_EQ(int32_t{record(5)->segment}, -1);      // in no segment: in no chain
    EXPECT_EQ(g.link_high_water, 4);

    // Linking again rebuilds rather than adds.
    link_monsters_to_segments();
    EXPECT_EQ(chain(0), (std::vector<uint32_t>{0, 2}));
    unchain_monster(0, 0);
    EXPECT_EQ(chain(0), (std::vector<uint32_t>{2}));
    unchain_monster(0, 7);  // not in it
    EXPECT_EQ(chain(0), (std::vector<uint32_t>{2}));
    unchain_monster(0, 2);
    EXPECT_EQ(segment_chain_first(0), LINK_NONE);
    // Freed cells are taken again before new ones.
    EXPECT_TRUE(chain_monster(0, 9));
    EXPECT_EQ(g.link_high_water, 4);
}

TEST_F(SegmentMapTest, LinkCellsRunOutAtTwoHundredFiftySix) {
    testdata::GridLevel grid = row_grid("00");
    load(testdata::grid_level(grid, {{}}), grid, 0, 0);
    link_monsters_to_segments();
    for (uint32_t m = 0; m < 255; ++m) ASSERT_TRUE(chain_monster(0, m)) << m;
    // Cell 255 cannot start a chain: the head byte would wrap to 0.
    EXPECT_FALSE(chain_monster(1, 255));
    EXPECT_EQ(segment_chain_first(1), LINK_NONE);
    // It can follow in one.
    EXPECT_TRUE(chain_monster(0, 255));
    EXPECT_EQ(monster_link_alloc(), LINK_NONE);
    EXPECT_FALSE(chain_monster(0, 256));
    // Taking the head out when cell 255 follows keeps the chain nameable.
    GameState& g = game_state();
    for (uint32_t m = 0; m < 254; ++m) unchain_monster(0, m);
    unchain_monster(0, 254);
    int32_t head = segment_chain_first(0);
    ASSERT_NE(head, LINK_NONE);
    EXPECT_LT(head, 255);
    EXPECT_EQ(g.monster_links[head].monster, 255u);
    EXPECT_EQ(g.monster_links[head].next, -1);
}

}  // namespace
}  // namespace drune_test
