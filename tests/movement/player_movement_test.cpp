#include <gtest/gtest.h>

#include <cmath>

#include "movement_fixture.h"
#include "world/interior/level/level_scripts.h"

namespace drune_test {
namespace {

// Rooms of one row of 128-unit cells; the player starts in the middle of cell 0.
testdata::LevelDesc row(const char* cells, std::vector<testdata::LevelSectorDesc> sectors) {
    testdata::GridLevel grid;
    grid.rows = {cells};
    return testdata::grid_level(grid, std::move(sectors));
}
testdata::LevelSectorDesc room(int16_t ceiling, int16_t floor, uint16_t type = 0) {
    testdata::LevelSectorDesc s;
    s.ceiling = ceiling;
    s.floor = floor;
    s.room_type = type;
    return s;
}
constexpr int32_t EAST = 4096;  // along +x
constexpr int32_t WALK = 80;

TEST_F(MovementTest, StepsAndHeadroomDecideWhetherTheNextRoomIsEntered) {
    struct Case {
        const char* what;
        int16_t ceiling, floor;
        bool enters;
    };
    const Case cases[] = {
        {"step up 30", 0, 98, true},        {"step up 31", 0, 97, false},
        {"room 75 high", 53, 128, true},    {"room 74 high", 54, 128, false},
        {"step down 100", 0, 228, true},    {"closed", 128, 128, false},
    };
    for (const Case& c : cases) {
        load(row("01", {room(0, 128), room(c.ceiling, c.floor)}), 64, 64, 68);
        for (int i = 0; i < 8; ++i) frame(WALK, EAST);
        EXPECT_EQ(g().current_segment == 1, c.enters) << c.what;
        if (c.enters) {
            EXPECT_GT(g().player_x, 128) << c.what;
        } else {
            EXPECT_LE(g().player_x, 128 - 16) << c.what;
            EXPECT_EQ(g().player_height, 68) << c.what;
        }
    }
    // Having climbed the step, the camera stands eye height above it.
    load(row("01", {room(0, 128), room(0, 98)}), 64, 64, 68);
    for (int i = 0; i < 8; ++i) frame(WALK, EAST);
    EXPECT_EQ(g().player_height, 98 - 60);
}

// A face drawn as a wall over a portal (a terminal's or a switch's) lets
// the body's reach past it, but the body never stands on the face's own line
// when the room behind cannot be entered: from there the eye lies in the
// face's plane and the view shows nothing.
TEST_F(MovementTest, ABodyPressedIntoAFaceDrawnAsAWallStaysInFrontOfIt) {
    struct Case {
        const char* what;
        int16_t ceiling, floor;
        bool enters;
    };
    const Case cases[] = {
        {"a closed closet at the floor's height", 128, 128, false},
        {"a closed closet 64 above the floor", 64, 64, false},
        {"a room behind (a hidden passage)", 0, 128, true},
    };
    for (const Case& c : cases) {
        for (int32_t angle : {EAST, EAST - 1024, EAST + 1024, EAST - 3072}) {
            testdata::LevelDesc level = row("01", {room(0, 128), room(c.ceiling, c.floor)});
            level.segments[0].edges[2].draw_solid = true;  // cell 0's face toward cell 1
            load(level, 64, 64, 68);
            for (int i = 0; i < 16; ++i) {
                frame(WALK, angle);
                if (c.enters) continue;
                ASSERT_LT(g().player_x, 128) << c.what << ", angle " << angle << ", frame " << i;
                ASSERT_EQ(g().current_segment, 0) << c.what << ", angle " << angle << ", frame " << i;
            }
            if (c.enters) {
                EXPECT_EQ(g().current_segment, 1) << c.what << ", angle " << angle;
            }
        }
    }
}

TEST_F(MovementTest, WalkingAtAMonsterStopsSeventyFromItsCentre) {
    auto level = row("000000", {room(-64, 128)});
    testdata::LevelMonsterDesc m;
    m.x = 364;
    m.y = 64;
    m.height = 128;
    level.monsters = {m};
    load(level, 64, 64, 68);
    for (int i = 0; i < 12; ++i) frame(WALK, EAST);
    EXPECT_EQ(g().player_x, 364 - 70);
    EXPECT_EQ(g().player_y, 64);
    // Objects (a key) are no obstacle.
    level.monsters[0].kind = 0x80;
    load(level, 64, 64, 68);
    for (int i = 0; i < 12; ++i) frame(WALK, EAST);
    EXPECT_GT(g().player_x, 364);
}

TEST_F(MovementTest, WalkingPastAMonsterSlidesAroundItAtHalfSpeed) {
    testdata::GridLevel grid;
    grid.rows = {"000000", "000000", "000000"};
    auto level = testdata::grid_level(grid, {room(-64, 128)});
    testdata::LevelMonsterDesc m;
    m.x = 364;
    m.y = 200;
    m.height = 128;
    level.monsters = {m};
    load(level, 64, 192, 68);
    bool slid = false;
    for (int i = 0; i < 20; ++i) {
        int32_t x = g().player_x;
        frame(WALK, EAST);
        double dx = g().player_x - 364.0, dy = g().player_y - 200.0;
        EXPECT_GE(std::sqrt(dx * dx + dy * dy), 69.0) << "frame " << i;
        if (move_speed == WALK / 2 && g().player_x != x) slid = true;
    }
    EXPECT_TRUE(slid);
    EXPECT_GT(g().player_x, 364 + 70);  // it went round
}

TEST_F(MovementTest, AClosedDoorBlocksTheBumpAndLetsThroughOnceRisen) {
    load(row("012", {room(0, 128), room(128, 128, ROOM_DOOR), room(0, 128)}), 64, 64, 68);
    flow_countdown = 30;
    frame(WALK, EAST);
    frame(WALK, EAST);
    auto& door = *pc::at<LevelSector>(level_sector(1));
    EXPECT_EQ(g().current_segment, 0);
    EXPECT_EQ(door.ceiling_mode, 5);  // the door cycle started
    EXPECT_EQ(door.ceiling_target, 0);
    EXPECT_EQ(flow_countdown, FLOW_SOON_FRAMES);
    door.ceiling_height = 128 - 75;  // risen far enough
    for (int i = 0; i < 6; ++i) frame(WALK, EAST);
    EXPECT_EQ(g().current_segment, 2);
}

TEST_F(MovementTest, CrossingFiresTheEnteredFaceAndOnceEventsOnlyOnce) {
    auto level = row("00", {room(0, 128)});
    level.events.resize(6);
    level.sides[4].event = 0x40 | 3;  // cell 1's face of the portal: once
    level.sides[2].event = 5;         // cell 0's face
    load(level, 64, 64, 68);
    auto event_of = [](uint32_t s) { return pc::at<LevelSide>(level_side(s))->event; };
    const int32_t WEST = 12288;
    struct Leg {
        int32_t angle;
        int32_t segment;
        bool fires;
        uint8_t side4, side2;
    };
    const Leg legs[] = {{EAST, 1, true, 0xC3, 5}, {WEST, 0, true, 0xC3, 5}, {EAST, 1, false, 0xC3, 5},
                        {WEST, 0, true, 0xC3, 5}};
    for (const Leg& leg : legs) {
        flow_countdown = 30;
        for (int i = 0; i < 5; ++i) frame(WALK, leg.angle);
        EXPECT_EQ(g().current_segment, leg.segment);
        EXPECT_EQ(flow_countdown == FLOW_SOON_FRAMES, leg.fires) << leg.angle;
        EXPECT_EQ(event_of(4), leg.side4);
        EXPECT_EQ(event_of(2), leg.side2);
    }
}

TEST_F(MovementTest, ABlockedSideStopsTheMove) {
    auto level = row("00", {room(0, 128)});
    level.sides[4].scale_flags = SIDE_BLOCKED;
    load(level, 64, 64, 68);
    for (int i = 0; i < 5; ++i) frame(WALK, EAST);
    EXPECT_EQ(g().current_segment, 0);
    EXPECT_LE(g().player_x, 128);
    EXPECT_EQ(move_blocked, -1);
    // The probe skips clearance: it crosses into a closed room, not a blocked side.
    load(row("01", {room(0, 128), room(128, 128)}), 64, 64, 68);
    placement_mode = -1;
    for (int i = 0; i < 5; ++i) move_player(32, EAST);
    placement_mode = 0;
    EXPECT_EQ(g().current_segment, 1);
}

TEST_F(MovementTest, VerticalMotionFrameByFrame) {
    struct Case {
        const char* what;
        testdata::LevelSectorDesc sector;
        int32_t camera;  // placed here, at rest
        int32_t accel, speed;
        std::vector<int32_t> rises;  // camera level changes, upward positive
    };
    const Case cases[] = {
        {"fall from 100", room(-200, 228), 68, 0, 0, {0, -2, -6, -12, -20, -30, -30, 0}},
        {"jump", room(-200, 128), 68, -7, -1, {1, 6, 9, 10, 9, 6, 1, -6, -15, -21, 0}},
        {"lift", room(-72, 128, ROOM_LIFT), 68, 0, 0, {5, 5, 5, 5, 5, 5, 5, 5, 0, 0}},
        {"sink", room(-200, 128, ROOM_SINK), 48, 0, 0, {-5, -5, -5, -5, -0, 0}},
    };
    for (const Case& c : cases) {
        load(row("0", {c.sector}), 64, 64, 68);
        g().player_height = c.camera;
        g().vertical_accel = c.accel;
        g().vertical_speed = c.speed;
        std::vector<int32_t> rises;
        for (size_t i = 0; i < c.rises.size(); ++i) {
            int32_t before = g().player_height;
            settle_player_height();
            rises.push_back(before - g().player_height);
        }
        EXPECT_EQ(rises, c.rises) << c.what;
    }
}

TEST_F(MovementTest, JumpingUnderALowCeilingKeepsTheHeadInside) {
    load(row("0", {room(128 - 80, 128)}), 64, 64, 68);
    g().vertical_accel = -7;
    g().vertical_speed = -1;
    for (int i = 0; i < 12; ++i) {
        settle_player_height();
        EXPECT_GE(g().player_height + 60 - (128 - 80), HEADROOM) << i;
    }
}

TEST(WallDistance, SquaredPerpendicularDistanceWithinTheEdge) {
    LevelPoint a{0, 0, 0, 0}, b{100, 0, 0, 0};
    EXPECT_EQ(wall_distance(a, b, 50, 10), 100);
    EXPECT_EQ(wall_distance(a, b, 50, -15), 225);
    EXPECT_EQ(wall_distance(a, b, -1, 0), REACH_SQUARED);   // before A
    EXPECT_EQ(wall_distance(a, b, 101, 0), REACH_SQUARED);  // past B
    EXPECT_EQ(wall_distance(a, b, 0, 3), 9);
    LevelPoint far{-32768, -32768, 0, 0}, near{32767, 32767, 0, 0};
    EXPECT_EQ(wall_distance(far, near, 0, 0), 0);
    EXPECT_EQ(wall_distance(far, near, 32767, -32768), 2147418112);  // 65535^2 / 2: no wrap
}

TEST_F(MovementTest, SlidingAlongAWallAndIntoACorner) {
    testdata::GridLevel grid;
    grid.rows = {"000", "000", "000"};
    load(testdata::grid_level(grid, {room(-64, 128)}), 192, 192, 68);
    // Into the +x wall at 45 degrees: the player slides along it toward +y.
    for (int i = 0; i < 40; ++i) {
        frame(WALK, EAST - 2048 + 4096);  // 6144: +x and -y
        ASSERT_LE(g().player_x, 384 - 16) << i;
        ASSERT_GE(g().player_y, 16) << i;
    }
    // Into the corner at (384, 0): it slides to and fro there, inside both walls.
    for (int i = 0; i < 20; ++i) {
        frame(WALK, 6144);
        EXPECT_LE(g().player_x, 384 - 16);
        EXPECT_GE(g().player_y, 16);
        EXPECT_GE(g().player_x, 384 - 32);
        EXPECT_LE(g().player_y, 32);
    }
}

TEST_F(MovementTest, PlacementChoosesTheStoreyByTheCamera) {
    struct Case {
        int32_t camera;
        int32_t sector;
        int32_t settled;
    };
    // Slab: top 64, underside 96 (sector 0); the storeys' other bounds in sector 1.
    // A camera more than 15 below the underside stands in the lower storey; one
    // too far above its floor there starts to fall.
    const Case cases[] = {{4, 0, 4}, {96 + 15, 0, 4}, {96 + 16, 1, 112}, {120, 1, 132}, {132, 1, 132}};
    for (const Case& c : cases) {
        auto slab = room(96, 64);
        slab.linked = 1;
        auto level = row("0", {slab, room(-64, 192)});
        level.segments[0].two_storey = true;
        load(level, 64, 64, c.camera);
        EXPECT_EQ(g().current_sector, c.sector) << c.camera;
        EXPECT_EQ(g().player_height, c.settled) << c.camera;
    }
}

}  // namespace
}  // namespace drune_test
