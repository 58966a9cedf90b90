/*
 * Tests joystick calibration and the wait for released buttons through the emulated machine's
 * joystick input and its script events. Each test sets pc::joystick_input() before the call under
 * test, because that call takes its reading from it. joystick_off does two jobs here: calibration
 * sets it when the reading is unusable, and once it is set, both calls return without touching the
 * stick.
 */
#include "video_fixture.h"

namespace drune_test {
namespace {

using JoystickTest = VideoTest;

// A reading is used only when the stick is present and each axis lies from 1 to 127. An axis of 64
// or more is halved, so 100 gives 50 and 127 gives 63. Any other reading sets off to 1 and puts
// both centres at 40. The range reaches half the centre on either side: a centre of 50 gives min
// 25 and max 75.
TEST_F(JoystickTest, CalibrationHalvesLargeCentresAndSetsTheRange) {
    struct Case {
        bool present;
        uint16_t x, y;
        uint32_t off, cx, cy;
    } cases[] = {
        {true, 100, 50, 0, 50, 50},  // x of 64 or more is halved
        {true, 30, 64, 0, 30, 32},
        {true, 1, 127, 0, 1, 63},
        {false, 40, 40, 1, 40, 40},  // no stick: off, centre 40
        {true, 0, 50, 1, 40, 40},    // a reading of 0 is no reading
        {true, 50, 128, 1, 40, 40},  // nor is one of 128 or more
    };
    for (const Case& c : cases) {
        // Both are reset for every case, since a case that switches the stick off would otherwise
        // make the next calibration do nothing.
        joystick_off = 0;
        joystick = JoystickState{};
        pc::joystick_input() = pc::JoystickInput{c.present, c.x, c.y, 0};
        joystick_calibrate();
        EXPECT_EQ(joystick_off, c.off) << c.x << "," << c.y;
        EXPECT_EQ(joystick.centre_x, c.cx);
        EXPECT_EQ(joystick.last_x, c.cx);
        EXPECT_EQ(joystick.min_x, c.cx / 2);
        EXPECT_EQ(joystick.max_x, c.cx + c.cx / 2);
        EXPECT_EQ(joystick.centre_y, c.cy);
        EXPECT_EQ(joystick.last_y, c.cy);
        EXPECT_EQ(joystick.min_y, c.cy / 2);
        EXPECT_EQ(joystick.max_y, c.cy + c.cy / 2);
    }
}

// The reading would be valid, but because joystick_off is already 1 the state stays zeroed.
TEST_F(JoystickTest, NothingWhenSwitchedOff) {
    joystick_off = 1;
    pc::joystick_input() = pc::JoystickInput{true, 100, 50, 0};
    joystick_calibrate();
    EXPECT_EQ(joystick.centre_x, 0u);
}

TEST_F(JoystickTest, WaitingForReleasedButtonsRunsTheClock) {
    // Button bit 0x02 is held from the start, and the script releases it at tick 30.
    pc::joystick_input() = pc::JoystickInput{true, 40, 40, 0x02};
    start_tick();
    pc::ScriptEvent release;
    release.kind = pc::ScriptEvent::JoyButton;
    release.tick = 30;
    release.a = 1;
    release.down = false;
    host_->add_event(release);
    wait_joystick_release();
    // The wait has to run the emulated clock up to the release; the upper bound of 32 ticks shows
    // that it returns soon after.
    EXPECT_GE(pc::now_us(), 30 * pc::kTickMicroseconds);
    EXPECT_LT(pc::now_us(), 32 * pc::kTickMicroseconds);
}

// Both early returns leave the clock at zero: first with no stick present, then with the stick
// present and buttons held but joystick_off set.
TEST_F(JoystickTest, WaitingReturnsAtOnceWithoutAStickOrWhenOff) {
    pc::joystick_input() = pc::JoystickInput{false, 40, 40, 0x0F};
    wait_joystick_release();
    joystick_off = 1;
    pc::joystick_input().present = true;
    wait_joystick_release();
    EXPECT_EQ(pc::now_us(), 0u);
}

}  // namespace
}  // namespace drune_test
