/*
 * Drives animate_sectors, the per-frame step of each sector's light, floor and ceiling channels,
 * on a one-row level of three sectors built in SetUp, where sector 1 is a door. Each case writes a
 * channel's mode, ends, step and delay fields directly and compares the values read after each
 * frame with the expected list. The mode byte at the end is checked too; the test data shows the
 * 0x80 bit set once a ping-pong channel has used up its repeats. Only sectors flagged
 * SECTOR_CHANNELS_RUN move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "testdata/level.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/sector_animation.h"
#include "world/world_fixture.h"

namespace drune_test {
namespace {

class SectorAnimationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        testdata::GridLevel grid;
        grid.rows = {"012"};
        std::vector<testdata::LevelSectorDesc> sectors(3);
        // Every sector gets floor 128 and ceiling 0; the door below gets a ceiling equal to its
        // floor.
        for (auto& s : sectors) s.floor = 128, s.ceiling = 0;
        sectors[1].room_type = ROOM_DOOR;
        sectors[1].ceiling = 128;  // closed
        testdata::LevelDesc level = testdata::grid_level(grid, sectors);
        level.start_x = level.start_y = 64;
        level.start_camera = 68;
        std::vector<uint8_t> bytes = testdata::level_file(level);
        // The built file is copied into level_buffer with its size before init_level_state, so the
        // level state comes from this level.
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
    }
    // A reference into the live level buffer, so writes through it change what animate_sectors
    // sees.
    static LevelSector& sector(uint32_t i) { return *pc::at<LevelSector>(level_sector(i)); }
    // The value `read` gives after each of `frames` frames.
    template <class F>
    static std::vector<int> run(int frames, F read) {
        // Reads after each frame, so the first entry is the value after one step, not the starting
        // value.
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            animate_sectors();
            out.push_back(read());
        }
        return out;
    }
};

TEST_F(SectorAnimationTest, ABumpedDoorRisesIn6FramesWaits25ClosesAndStops) {
    LevelSector& door = sector(1);
    start_door_cycle(door);
    EXPECT_TRUE(door.flags & SECTOR_CHANNELS_RUN);
    // The ceiling falls 25 per frame from 128: 103, 78, 53, 28, 3, then is held at 0 instead of
    // -22. It stays for 25 frames, rises 25 per frame until 125 is held at 128, and then does not
    // move again.
    std::vector<int> expected = {103, 78, 53, 28, 3, 0};
    expected.insert(expected.end(), 25, 0);
    for (int h : {25, 50, 75, 100, 125, 128}) expected.push_back(h);
    expected.insert(expected.end(), 30, 128);
    EXPECT_EQ(run(int(expected.size()), [&] { return int(door.ceiling_height); }), expected);
    EXPECT_EQ(door.ceiling_mode, DOOR_MODE | CHANNEL_STOPPED);
    EXPECT_EQ(door.ceiling_repeats, 0);
    EXPECT_EQ(door.floor_height, 128);
}

TEST_F(SectorAnimationTest, LightChannelsByMode) {
    struct Case {
        const char* name;
        // Light channels move 16 per frame in these cases: a ramp from 0 to 40 gives 16, 32, then
        // 40 held at the target, then restarts at 0. A reload of 1 holds each end one extra frame,
        // as in 200, 200, 10, 10.
        uint8_t mode, repeats, light, start, target, alternate, reload;
        std::vector<int> lights;
        uint8_t final_mode;
    } cases[] = {
        {"random between equal ends", 1, 0, 7, 100, 0, 100, 0, {100, 100, 100}, 1},
        {"swap, waiting a frame", 2, 0, 10, 0, 200, 0, 1, {200, 200, 10, 10, 200}, 2},
        {"ramp and restart", 3, 0, 0, 0, 40, 0, 0, {16, 32, 40, 0, 16}, 3},
        // Three returns to the start, then stopped.
        {"ping-pong, 3 repeats", 4, 3, 0, 0, 32, 32, 0, {16, 32, 16, 0, 16, 32, 16, 0, 16, 32, 16, 0, 0, 0}, 4 | 0x80},
        {"ping-pong waiting at both ends", 5, 0, 0, 0, 32, 32, 2, {16, 32, 32, 32, 16, 0, 0, 0, 16}, 5},
        {"ramp waiting at the target", 6, 0, 0, 0, 40, 0, 1, {16, 32, 40, 40, 0, 16}, 6},
        {"stopped", 3 | 0x80, 0, 5, 0, 40, 0, 0, {5, 5}, 3 | 0x80},
        {"ramp stops at 255", 3, 0, 250, 0, 255, 0, 0, {255, 0}, 3},
    };
    for (const Case& c : cases) {
        LevelSector& s = sector(0);
        // The same sector serves every case, so each case sets every field a channel reads, with
        // the delay starting at 0.
        s.flags = SECTOR_CHANNELS_RUN;
        s.light_mode = c.mode, s.light_repeats = c.repeats, s.light = c.light, s.light_start = c.start;
        s.light_target = c.target, s.light_alternate = c.alternate, s.light_delay = 0, s.light_delay_reload = c.reload;
        EXPECT_EQ(run(int(c.lights.size()), [&] { return int(s.light); }), c.lights) << c.name;
        EXPECT_EQ(s.light_mode, c.final_mode) << c.name;
    }
    // A random light stays between its ends.
    LevelSector& s = sector(0);
    // Random mode here picks between the alternate 50 and the start 200; the flag from the last
    // case still lets the sector run.
    s.light_mode = 1, s.light_start = 200, s.light_alternate = 50, s.light_delay_reload = 0;
    for (int v : run(200, [&] { return int(s.light); })) {
        EXPECT_GE(v, 50);
        EXPECT_LE(v, 200);
    }
}

TEST_F(SectorAnimationTest, HeightChannelsByMode) {
    struct Case {
        const char* name;
        bool ceiling;
        uint8_t mode, repeats;
        int16_t height, start, target;
        uint8_t step, reload;
        std::vector<int> heights;
        // Height traces: a ramp from 0 to 10 by 4 gives 4, 8, then 10 held at the target.
        // Ping-pong with 1 repeat gives 4, 8, 4, 0 and then stays stopped at 0.
        uint8_t final_mode;
    } cases[] = {
        {"random between equal ends", false, 1, 0, 128, 50, 50, 0, 0, {50, 50}, 1},
        {"swap", true, 2, 0, 0, 10, 20, 0, 0, {20, 10, 20}, 2},
        // Not a multiple of the step away: ends exactly on the target.
        {"ramp and restart", false, 3, 0, 0, 0, 10, 4, 0, {4, 8, 10, 0, 4}, 3},
        // The repeat is counted on every second arrival.
        {"ping-pong, 1 repeat", false, 4, 1, 0, 0, 8, 4, 0, {4, 8, 4, 0, 0, 0}, 4 | 0x80},
        {"ping-pong waits at both ends", true, 5, 0, 0, 0, -8, 4, 1, {-4, -8, -8, -4, 0, 0, -4}, 5},
        {"ramp waiting at the target", true, 6, 0, 0, 0, -8, 8, 1, {-8, -8, 0, -8}, 6},
        {"no animation", true, 0, 0, 3, 0, -8, 8, 0, {3, 3}, 0},
    };
    for (const Case& c : cases) {
        LevelSector& s = sector(2);
        s.flags = SECTOR_CHANNELS_RUN;
        s.floor_mode = s.ceiling_mode = 0;
        // Only one channel runs per case; the other height is kept to check that it did not move,
        // and is put back afterwards.
        int16_t kept_floor = s.floor_height, kept_ceiling = s.ceiling_height;
        if (c.ceiling) {
            s.ceiling_mode = c.mode, s.ceiling_repeats = c.repeats, s.ceiling_height = c.height;
            s.ceiling_start = c.start, s.ceiling_target = c.target, s.ceiling_step = c.step;
            s.ceiling_delay = 0, s.ceiling_delay_reload = c.reload, s.ceiling_phase = 0;
        } else {
            s.floor_mode = c.mode, s.floor_repeats = c.repeats, s.floor_height = c.height;
            s.floor_start = c.start, s.floor_target = c.target, s.floor_step = c.step;
            s.floor_delay = 0, s.floor_delay_reload = c.reload, s.floor_phase = 0;
        }
        EXPECT_EQ(run(int(c.heights.size()), [&] { return int(c.ceiling ? s.ceiling_height : s.floor_height); }), c.heights)
            << c.name;
        EXPECT_EQ(c.ceiling ? s.ceiling_mode : s.floor_mode, c.final_mode) << c.name;
        EXPECT_EQ(c.ceiling ? s.floor_height : s.ceiling_height, c.ceiling ? kept_floor : kept_ceiling) << c.name;
        // Restored so the next case starts from the level's heights.
        s.floor_height = kept_floor, s.ceiling_height = kept_ceiling;
    }
}

TEST_F(SectorAnimationTest, OnlySectorsWhoseChannelsRunMoveAndScrollTheirFloors) {
    for (uint32_t i : {0u, 2u}) {
        LevelSector& s = sector(i);
        s.flags = i == 0 ? SECTOR_CHANNELS_RUN : 0;
        s.floor_mode = 3, s.floor_start = 0, s.floor_target = 64, s.floor_step = 8, s.floor_height = 0;
        s.light_mode = 3, s.light_start = 0, s.light_target = 255, s.light = 0;
        // After two frames, sector 0's floor has ramped to 8*2 = 16 and its light to 16*2 = 32.
        // Its floor_u wraps as (126 + 2*3) & 127 = 4, and floor_v as (1 + 2*125) & 127 = 123.
        s.floor_u = 126, s.floor_v = 1, s.push_x = 3, s.push_y = 125;  // 125 stands for -3
    }
    animate_sectors();
    animate_sectors();
    EXPECT_EQ(sector(0).floor_height, 16);
    EXPECT_EQ(sector(0).light, 32);
    EXPECT_EQ(sector(0).floor_u, (126 + 6) & 127);
    EXPECT_EQ(sector(0).floor_v, (1 + 250) & 127);
    // Sector 2 has the same settings but no flag, so nothing about it changes.
    EXPECT_EQ(sector(2).floor_height, 0);
    EXPECT_EQ(sector(2).light, 0);
    EXPECT_EQ(sector(2).floor_u, 126);
    EXPECT_EQ(sector(2).floor_v, 1);
}

TEST_F(SectorAnimationTest, AMovingCeilingRedrawsTheNextFrameAMovingFloorDoesNot) {
    GameState& g = game_state();
    LevelSector& s = sector(2);
    s.flags = SECTOR_CHANNELS_RUN;
    s.floor_mode = 3, s.floor_start = 0, s.floor_target = 64, s.floor_step = 8;
    // The stored pose starts equal to the player's, so a heading that differs afterwards can only
    // come from animate_sectors.
    last_view_pose = ViewPose{g.player_x, g.player_height, g.player_y, g.player_heading};
    animate_sectors();
    EXPECT_EQ(last_view_pose.heading, g.player_heading);
    s.ceiling_mode = 3, s.ceiling_start = 0, s.ceiling_target = -64, s.ceiling_step = 8;
    animate_sectors();
    // Only the moving ceiling changes the stored heading, so the next frame does not match the
    // stored pose and is redrawn.
    EXPECT_NE(last_view_pose.heading, g.player_heading);
}

}  // namespace
}  // namespace drune_test
