/*
 * Drives player_controls one call at a time on a 3×3 open grid with the player at (192, 192),
 * after setting the interrupt record's held key bits and last scan code, the mouse or globals, and
 * then checks position, heading, speeds, view state, video mode or screenshot files. key_bits
 * carries held movement keys; last_key carries one key press, which handled hotkeys and the jump
 * clear. Speeds carry over between calls, so cases that loop reload the level or reset walk_speed
 * first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "movement_fixture.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/text.h"
#include "pc/video_card.h"
#include "platform/video.h"
#include "testdata/demo_maps.h"
#include "support/file_size_limit.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_main.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/render/view_mode.h"
#include "world/texts.h"

namespace drune_test {
namespace {

// Keyboard scan codes as last_key holds them; other codes below are written out in the cases.
constexpr uint8_t SC_TAB = 0x0F, SC_J = 0x24, SC_SPACE = 0x39, SC_F2 = 0x3C, SC_5 = 0x06, SC_2 = 0x03;

class ControlsTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        testdata::GridLevel grid;
        grid.rows = {"000", "000", "000"};
        // The centre of the middle cell, camera at 68.
        load(testdata::grid_level(grid, {{}}), 192, 192, 68);
    }
    // Held movement keys go in key_bits, a single pressed key's scan code in last_key.
    void keys(uint16_t bits, uint8_t last = 0) {
        irq_record().key_bits = bits;
        irq_record().last_key = last;
    }
};

TEST_F(ControlsTest, ReleasedKeysCoastToAStop) {
    keys(KEY_FORWARD);
    player_controls();
    EXPECT_EQ(g().player_y, 192 + 40);
    keys(0);
    std::vector<int32_t> speeds, steps;
    for (int i = 0; i < 7; ++i) {
        int32_t y = g().player_y;
        player_controls();
        speeds.push_back(coast_speed);
        steps.push_back(g().player_y - y);
    }
    // With no key held the speed falls by about half a frame at a time and reaches 0 on the sixth
    // call.
    EXPECT_EQ(speeds, (std::vector<int32_t>{39, 19, 9, 4, 1, 0, 0}));
    // Half a unit per unit of speed, in quarter units: the half quarters are lost.
    EXPECT_EQ(steps, (std::vector<int32_t>{19, 9, 4, 2, 0, 0, 0}));
}

TEST_F(ControlsTest, MovementKeysWalkTurnAndStrafe) {
    struct Case {
        const char* what;
        uint16_t bits;
        int32_t dx, dy, turn;
    };
    // Heading 0 walks along +y. At START_WALK_SPEED a step is 40 units; a diagonal moves 40 on
    // each axis. A turn is 364, a fast turn 728, and held turn keys add up.
    const Case cases[] = {
        {"forward (W, up)", KEY_FORWARD, 0, 40, 0},
        {"forward (S, keypad 5)", KEY_FORWARD_2, 0, 40, 0},
        {"both forward keys move once", KEY_FORWARD | KEY_FORWARD_2, 0, 40, 0},
        {"back", KEY_BACK, 0, -40, 0},
        {"strafe right", KEY_STRAFE_RIGHT, 40, 0, 0},
        {"strafe left", KEY_STRAFE_LEFT, -40, 0, 0},
        {"diagonal: forward and strafe right", KEY_FORWARD | KEY_STRAFE_RIGHT, 40, 40, 0},
        {"turn right", KEY_TURN_RIGHT, 0, 0, 364},
        {"turn left", KEY_TURN_LEFT, 0, 0, -364},
        {"fast right", KEY_FAST_RIGHT, 0, 0, 728},
        {"fast left and left", KEY_FAST_LEFT | KEY_TURN_LEFT, 0, 0, -728 - 364},
    };
    for (const Case& c : cases) {
        // Reloaded so each case starts at (192, 192) with nothing left coasting.
        load(testdata::grid_level({{"000", "000", "000"}}, {{}}), 192, 192, 68);
        g().player_heading = 0;
        walk_speed = START_WALK_SPEED;
        keys(c.bits);
        player_controls();
        EXPECT_EQ(g().player_x - 192, c.dx) << c.what;
        EXPECT_EQ(g().player_y - 192, c.dy) << c.what;
        EXPECT_EQ(g().player_heading, c.turn & ANGLE_MASK) << c.what;
    }
}

TEST_F(ControlsTest, WalkingSpeedDropsWhileTurningAndClimbsBack) {
    keys(KEY_TURN_LEFT);
    player_controls();
    // Turning drops the walking speed at once to TURNING_WALK_SPEED.
    EXPECT_EQ(walk_speed, TURNING_WALK_SPEED);
    std::vector<int32_t> speeds;
    keys(KEY_FORWARD);
    for (int i = 0; i < 3; ++i) {
        player_controls();
        speeds.push_back(walk_speed);
    }
    // Walking afterwards climbs back toward max_walk_speed in shrinking steps: 50, 57, 62.
    EXPECT_EQ(speeds, (std::vector<int32_t>{50, 57, 62}));
    // Slower frames raise the limit; the speed follows a quarter at a time.
    max_walk_speed = 106;
    player_controls();
    // A quarter of the gap, rounded down: 62 + 11 = 73.
    EXPECT_EQ(walk_speed, 62 + (106 - 62) / 4);
}

TEST_F(ControlsTest, JumpOnlyFromTheGround) {
    keys(0, SC_J);
    player_controls();
    // J starts a jump and is consumed from last_key.
    EXPECT_EQ(g().vertical_accel, JUMP_ACCEL);
    EXPECT_EQ(g().vertical_speed, JUMP_SPEED);
    EXPECT_EQ(irq_record().last_key, 0);
    // One frame of vertical motion leaves the player in the air.
    settle_player_height();
    int32_t accel = g().vertical_accel, speed = g().vertical_speed;
    keys(0, SC_J);
    player_controls();  // still rising: nothing
    EXPECT_EQ(g().vertical_accel, accel);
    EXPECT_EQ(g().vertical_speed, speed);
}

TEST_F(ControlsTest, HandledHotkeysResynchronise) {
    struct Case {
        const char* what;
        uint8_t key;
        bool resyncs;
    };
    // 5 and F5 resynchronise: last_key, ticks and the frame counter are reset. 2 resets the eye
    // height but not the timing; 8, 9 and a key that is no hotkey do neither.
    const Case cases[] = {{"5", SC_5, true}, {"F5", 0x3F, true}, {"2", SC_2, false}, {"8", 0x09, false},
                          {"9", 0x0A, false}, {"not a hotkey", 0x13, false}};
    for (const Case& c : cases) {
        // Preset to values the resynchronisation and the eye reset each change.
        g().eye_height = 50;
        irq_record().ticks = 77;
        view_frame_counter = 99;
        last_view_pose.heading = 5;
        keys(0, c.key);
        player_controls();
        EXPECT_EQ(irq_record().last_key == 0, c.resyncs) << c.what;
        EXPECT_EQ(irq_record().ticks == 0, c.resyncs) << c.what;
        EXPECT_EQ(view_frame_counter == 1, c.resyncs) << c.what;
        EXPECT_EQ(g().eye_height == EYE_HEIGHT, c.key == SC_2) << c.what;
    }
}

TEST_F(ControlsTest, TabCyclesTheViewModesBackToTheSvgaMode) {
    view_mode = 0;
    std::vector<int32_t> modes;
    for (int i = 0; i < 4; ++i) {
        keys(0, SC_TAB);
        player_controls();
        modes.push_back(view_mode);
        EXPECT_EQ(panel_redraw, 1u);
        panel_redraw = 0;
        if (view_mode == 3) {
            EXPECT_EQ(pc::video_card().mode(), 0x13);
        }
    }
    // Four presses go round modes 1, 2, 3 and back to 0, each asking for the panel to be redrawn.
    // Mode 3 runs in BIOS mode 0x13; back in mode 0 the card is again in VESA mode 0x101.
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(pc::video_card().mode(), 0x101);
}

TEST_F(ControlsTest, MouseTurnsAndLooksWithinTheHorizonRange) {
    g().player_heading = 100;
    pc::mouse_move(5, 30);
    keys(0);
    player_controls();
    // A mouse step of 5 turns by 40, 8 per unit; a step of 30 moves the horizon row to 230.
    EXPECT_EQ(g().player_heading, 140);
    EXPECT_EQ(current_view.horizon_row, 230);
    EXPECT_EQ(current_view.rows_above, 230);
    EXPECT_EQ(current_view.rows_below, 170);
    // The heading takes the whole mouse step, 8 per unit, wrapped by ANGLE_MASK.
    pc::mouse_move(-20000, 1000);  // past the horizon limit: the look stays
    player_controls();
    EXPECT_EQ(current_view.horizon_row, 230);
    EXPECT_EQ(g().player_heading, (140 - 160000) & ANGLE_MASK);
}

TEST_F(ControlsTest, SpaceOnASwitchFiresItsEventWithoutMoving) {
    // A closet behind a face drawn as a wall, its own face with event 0.
    testdata::GridLevel grid;
    grid.rows = {"00", "01"};
    std::vector<testdata::LevelSectorDesc> sectors(2);
    sectors[1].ceiling = sectors[1].floor = 128;
    auto level = testdata::grid_level(grid, sectors);
    level.events = {{}};
    // Segments: (0,0) 0, (1,0) 1, (0,1) 2, (1,1) 3; cell (1,0) faces the closet with edge 1.
    level.segments[1].edges[1].draw_solid = true;
    level.sides[static_cast<size_t>(level.segments[3].edges[3].side)].event = 0;
    load(level, 192, 64, 68);
    g().player_heading = 0;  // facing the closet, 64 units away
    // flow_countdown is set to FLOW_SOON_FRAMES when the event fires, so any other starting value
    // shows whether it did.
    flow_countdown = 30;
    keys(0, SC_SPACE);
    player_controls();
    EXPECT_EQ(flow_countdown, FLOW_SOON_FRAMES);  // the event fired
    EXPECT_EQ(g().player_x, 192);
    EXPECT_EQ(g().player_y, 64);
    EXPECT_EQ(g().current_segment, 1);
    EXPECT_EQ(placement_mode, 0);
    EXPECT_EQ(coast_speed, 0);
    // Walking there is refused: the closet is closed.
    keys(KEY_FORWARD);
    for (int i = 0; i < 4; ++i) player_controls();
    EXPECT_EQ(g().current_segment, 1);
}

TEST_F(ControlsTest, AScreenshotThatCannotBeWrittenSaysSo) {
    palette_picture = sine_table + 16388;
    set_screenshot_counter(1);
    clear_status_message();
    {
        // The limit lasts for this block only: the write fails inside it and succeeds after it.
        FileSizeLimit full(1000);
        keys(0, SC_F2);
        player_controls();
    }
    // A failed write leaves neither the screenshot nor its temporary file.
    EXPECT_FALSE(exists("KLV00001.LBM"));
    EXPECT_FALSE(exists(SCREENSHOT_TEMPORARY));
    EXPECT_STREQ(status_message.text, SCREENSHOT_FAILED_TEXT);
    // A screenshot that is written says nothing.
    clear_status_message();
    keys(0, SC_F2);
    player_controls();
    EXPECT_TRUE(exists("KLV00001.LBM"));
    EXPECT_EQ(status_message.text, nullptr);
}

// What a reader no one here wrote makes of the screenshot: netpbm's ilbmtoppm.
TEST_F(ControlsTest, ScreenshotOfTheViewReadsBackAsTheFrame) {
    // Skipped, not failed, without the netpbm tools.
    if (std::system("command -v ilbmtoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "netpbm is not installed";
    palette_picture = sine_table + 16388;
    load_showcase();
    view_mode = 0;
    RendererTest::frame(2 * 128 + 64, 2 * 128 + 64, 132, 4096);
    // Rows 400 to 479 are painted in the row number wrapped to a byte, so the picture holds many
    // colours besides the view's.
    for (uint32_t i = 400 * 640; i < 480 * 640; ++i) *pc::lin(back_buffer + i) = uint8_t(i / 640);
    keys(0, SC_F2);
    player_controls();
    ASSERT_TRUE(exists("KLV00001.LBM"));
    std::string command = "ilbmtoppm '" + (root_ / "KLV00001.LBM").string() + "' > '" + (root_ / "shot.ppm").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string ppm = read("shot.ppm");
    std::string header = "P6\n640 480\n255\n";
    // A binary PPM of 640×480 with 8-bit channels, followed by exactly 3 bytes per pixel.
    ASSERT_EQ(ppm.substr(0, header.size()), header);
    ASSERT_EQ(ppm.size(), header.size() + 640 * 480 * 3);
    testdata::Palette pal = testdata::game_palette();
    int wrong = 0;
    // Every pixel must carry the game palette's colour for its index in the back buffer.
    for (uint32_t i = 0; i < 640 * 480; ++i) {
        uint8_t c = *pc::lin(back_buffer + i);
        for (int k = 0; k < 3; ++k)
            if (uint8_t(ppm[header.size() + 3 * i + k]) != pal[size_t(c) * 3 + k]) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace drune_test
