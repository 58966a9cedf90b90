#include <gtest/gtest.h>

#include "game_fixture.h"
#include "world/interior/actors/player_controls.h"  // max_turn_rate, max_walk_speed
#include "world/interior/actors/health_step.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "testdata/font.h"

namespace {

struct StepCase {
    int32_t health, pending;
    int32_t health_after, pending_after;
};

TEST(HealthStep, ShippedRule) {
    const StepCase cases[] = {
        {100, 0, 100, 0},        // nothing pending (the caller does not even redraw)
        {60, 25, 35, 0},         // damage at once
        {30, 30, 0, 0},          // the kill action: pending = health
        {10, 50, 0, 0},          // health never goes below 0
        {101, 1, 100, 0},        // the new-game reset's first step shows 100
        {50, -100, 52, -98},     // 2 while 100 or more is pending
        {50, -111, 54, -107},    // 2 + 1 + 1
        {50, -12, 52, -10},      // 1 + 1
        {50, -10, 51, -9},       // then 1 a frame
        {50, -1, 51, 0},
        {99, -40, 100, -38},     // the clamp at 100 keeps using up the heal
        {100, -5, 100, -4},
        {0, INT32_MIN, 4, INT32_MIN + 4},  // a heal too large for a 32-bit magnitude
    };
    for (const StepCase& c : cases) {
        HealthStep s = shipped_health_step({c.health, c.pending});
        EXPECT_EQ(s.health, c.health_after) << c.health << " " << c.pending;
        EXPECT_EQ(s.pending, c.pending_after) << c.health << " " << c.pending;
    }
}

TEST(HealthStep, IllRuleDoublesDamageAndHealsAtTheShippedRate) {
    const StepCase cases[] = {
        {100, 10, 80, 0},
        {101, 1, 100, 0},                // 99 counts as full
        {50, 25, 0, 0},                  // pending = health / 2 kills
        {60, INT32_MAX, 0, 0},           // doubling never wraps
        {50, -100, 52, -98},
        {96, -1, 97, 0},                 // 97 is not yet full...
        {96, -12, 100, -10},             // ...98 is
        {97, -1, 100, 0},
        {0, INT32_MIN, 4, INT32_MIN + 4},
    };
    for (const StepCase& c : cases) {
        HealthStep s = ill_health_step({c.health, c.pending});
        EXPECT_EQ(s.health, c.health_after) << c.health << " " << c.pending;
        EXPECT_EQ(s.pending, c.pending_after) << c.health << " " << c.pending;
    }
}

TEST(HealthStep, AHundredPointsHealIn55Frames) {
    HealthStep s{0, -100};
    int frames = 0;
    while (s.pending != 0) s = shipped_health_step(s), ++frames;
    EXPECT_EQ(frames, 55);
    EXPECT_EQ(s.health, 100);
}

class HealthDisplayTest : public drune_test::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        back_buffer = pc::malloc(BACK_BUFFER_SIZE);
        auto font = testdata::game_font(testdata::GameFont::Large12x22);
        fonts[FONT_12X22] = pc::malloc(uint32_t(font.size()));
        std::memcpy(pc::lin(fonts[FONT_12X22], uint32_t(font.size())), font.data(), font.size());
        font_sizes[FONT_12X22] = uint32_t(font.size());
        reset_text_state();
    }
    // The first column of the health box that the number is drawn in.
    int32_t number_column(int32_t health) {
        std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), 0, BACK_BUFFER_SIZE);
        GameState& g = game_state();
        g.health = health;
        g.pending_damage = 0;
        redraw_health();
        for (int32_t x = HEALTH_BOX_X; x < HEALTH_BOX_X + 60; ++x)
            for (int32_t y = HEALTH_BOX_Y; y < HEALTH_BOX_Y + HEALTH_BOX_HEIGHT; ++y)
                if (*pc::lin(back_buffer + uint32_t(y * 640 + x))) return x;
        return -1;
    }
};

TEST_F(HealthDisplayTest, NumbersStartSixPixelsFurtherRightBelowAHundredAndThirteenBelowTen) {
    // Compared between numbers that begin with the same digit.
    ASSERT_GE(number_column(100), HEALTH_BOX_X);
    EXPECT_EQ(number_column(10) - number_column(100), 6);
    EXPECT_EQ(number_column(1) - number_column(100), 13);
    EXPECT_EQ(number_column(5) - number_column(50), 7);
}

class FrameTimeTest : public drune_test::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        lowmem_setup();
        frame_time_ring = FrameTimeRing{};
    }
    // Frames `length` ticks apart, starting from a reset tick count.
    void frames(uint32_t count, uint32_t length) {
        for (uint32_t i = 0; i < count; ++i) {
            irq_record().ticks += length;
            update_frame_time();
        }
    }
};

TEST_F(FrameTimeTest, LimitsFollowTheTicksOfTheLastSevenFrames) {
    struct Case {
        uint32_t length;
        int32_t turn, walk;
    } cases[] = {{3, 364, 80}, {4, 485, 106}, {2, 242, 53}, {6, 728, 160}};
    for (const Case& c : cases) {
        frames(8, c.length);
        EXPECT_EQ(max_turn_rate, c.turn) << c.length;
        EXPECT_EQ(max_walk_speed, c.walk) << c.length;
    }
}

TEST_F(FrameTimeTest, AResetTickCountRefillsTheRing) {
    irq_record().ticks = 5000;
    frames(8, 3);
    irq_record().ticks = 0;  // a view mode change
    frames(1, 3);
    EXPECT_EQ(max_turn_rate, 242);
    EXPECT_EQ(max_walk_speed, 53);
    EXPECT_EQ(frame_time_ring.stamps[frame_time_ring.newest], 16u);
    // Until the ticks pass the refilled stamps the ring keeps refilling;
    // then it settles to the measured rate.
    frames(20, 3);
    EXPECT_EQ(max_turn_rate, 364);
}

}  // namespace
