/*
 * Tests the automap on the four-room level AutomapTest builds: bounds and zoom from the plan
 * points, projection between plan and screen, keys that zoom, pan and leave, recentring by click,
 * and drawing of walls, device icons and gauge links. The tests share the automap global, which
 * the helpers set directly before calling automap_read_controls, automap_click or automap_draw;
 * press and hold feed one pass of input through the irq record. The last tests load the demo start
 * map, run script action 29 and the full screen loop on fed keys.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "deck_fixture.h"
#include "pc/host/host.h"
#include "platform/video.h"
#include "support/input_feed.h"
#include "testdata/demo_maps.h"
#include "world/interior/level/level_scripts.h"
#include "world/interior/render/render_level.h"
#include "world/screens/automap_screen.h"

namespace drune_test {
namespace {

constexpr uint8_t SC_ESC = 0x01, SC_MINUS = 0x0C, SC_EQUALS = 0x0D, SC_SPACE = 0x39, SC_F5 = 0x3F;
constexpr int kBoosterRoom = 2;

class AutomapTest : public DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        // Rooms along x: 0 and 1 alike, 2 a step down, 3 the booster's gauge.
        load_rooms({room(0, 0, 128), room(0, 0, 128), room(0, 0, 160),
                    room(device_room_type(kBoosterRoom, LEVEL_GAUGE), 0, 128)});
        game_state().level_kind = LEVEL_KIND_HERO_SHIP;
    }
    // Sets the view directly, overriding the centre and zoom computed when the level was loaded.
    void look_at(int32_t x, int32_t y, int32_t denominator) {
        automap.centre_x = x;
        automap.centre_y = y;
        automap.denominator = denominator;
    }
    uint8_t pixel_at(int32_t x, int32_t y) { return pixel(x, y); }
    // Recomputes the plan's extent as the tests expect the automap to: over the points from index
    // 4 on, since the fixture puts four non-plan points first.
    AutomapView plan_bounds() {
        AutomapView v;
        v.min_x = v.min_y = std::numeric_limits<int32_t>::max();
        v.max_x = v.max_y = std::numeric_limits<int32_t>::min();
        const LevelPoint* p = render_level::points();
        for (uint32_t i = 4; i < level_header.point_count; ++i) {
            v.min_x = std::min<int32_t>(v.min_x, p[i].x);
            v.max_x = std::max<int32_t>(v.max_x, p[i].x);
            v.min_y = std::min<int32_t>(v.min_y, p[i].y);
            v.max_y = std::max<int32_t>(v.max_y, p[i].y);
        }
        return v;
    }
    // Presses a key for one pass of the controls.
    bool press(uint8_t key) {
        // The result is true while the screen stays open; Esc, Space and F5 make it false.
        irq_record().last_key = key;
        return automap_read_controls();
    }
    // Holds the movement bits for one pass, then releases them, so each call moves the view a
    // single step.
    bool hold(uint16_t bits) {
        irq_record().key_bits = bits;
        bool stay = automap_read_controls();
        irq_record().key_bits = 0;
        return stay;
    }
};

TEST_F(AutomapTest, BoundsComeFromThePlanPointsAndSetTheZoom) {
    const AutomapView want = plan_bounds();
    EXPECT_EQ(automap.min_x, want.min_x);
    EXPECT_EQ(automap.max_x, want.max_x);
    EXPECT_EQ(automap.min_y, want.min_y);
    EXPECT_EQ(automap.max_y, want.max_y);
    // The starting zoom is twice the larger of the plan's width and height.
    EXPECT_EQ(automap.denominator, 2 * std::max(want.max_x - want.min_x, want.max_y - want.min_y));
}

TEST_F(AutomapTest, APlanWithoutExtentGetsTheStartAndTheClosestZoom) {
    // 4 leaves no plan point, 5 leaves one, and 3 is fewer than the four reserved; each must
    // collapse the bounds onto the start 64,64 and take the closest zoom.
    for (uint32_t count : {4u, 5u, 3u}) {
        level_header.point_count = count;  // no point from 4 on, or only one
        automap_compute_bounds();
        automap.centre_x = automap.centre_y = 64;
        EXPECT_EQ(automap.denominator, AUTOMAP_ZOOM_MIN) << count;
        EXPECT_EQ(automap.min_x, 64);
        EXPECT_EQ(automap.max_y, 64);
        EXPECT_EQ(automap_project(64, 64).x, 320) << "never a division by 0";
    }
}

TEST_F(AutomapTest, ProjectionAndItsInverse) {
    // The checks agree with screen x = 320 + (x − centre_x) × 1000 / denominator and y = 200 − (y
    // − centre_y) × 1000 / denominator, truncated: 300 gives 320 + 100 = 420, and 99 gives −0.5,
    // cut to 320.
    look_at(100, 50, 2000);
    EXPECT_EQ(automap_project(100, 50).x, 320);
    EXPECT_EQ(automap_project(100, 50).y, 200);
    EXPECT_EQ(automap_project(300, 50).x, 420);
    EXPECT_EQ(automap_project(100, 250).y, 100) << "plan y grows upward";
    EXPECT_EQ(automap_project(99, 50).x, 320) << "truncating";
    // The inverse scales by denominator / 1000: screen 420 gives 100 + 100 × 2 = 300, and screen y
    // 100 gives 50 + 100 × 2 = 250.
    EXPECT_EQ(automap_unproject(420, 100).x, 300);
    EXPECT_EQ(automap_unproject(420, 100).y, 250);
    look_at(0, 0, 200);
    // 32767 × 1000 / 200 = 163835 pixels right of the centre.
    EXPECT_EQ(automap_project(32767, -32768).x, 320 + 163835);
    look_at(std::numeric_limits<int32_t>::max(), 0, 200);
    // The difference of the extremes, scaled by 5, is far outside int32; the result must clamp to
    // its minimum.
    EXPECT_EQ(automap_project(std::numeric_limits<int32_t>::min(), 0).x, std::numeric_limits<int32_t>::min())
        << "held in range, never wrapped";
}

TEST_F(AutomapTest, ZoomStopsAtItsLimitsAndWhereTheMapWouldLeaveTheScreen) {
    look_at(256, 64, 280);
    // Each = press takes 80 off the denominator (1000 to 840 in two below), so from 280 it reaches
    // AUTOMAP_ZOOM_MIN and stays, and every press keeps the screen open.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(press(SC_EQUALS));
    EXPECT_EQ(automap.denominator, AUTOMAP_ZOOM_MIN);
    press(0x4E);
    EXPECT_EQ(automap.denominator, AUTOMAP_ZOOM_MIN);
    for (int i = 0; i < 300; ++i) press(SC_MINUS);
    EXPECT_EQ(automap.denominator, AUTOMAP_ZOOM_MAX);
    // Off centre, zooming out pulls the map toward the middle and stops
    // once its far edge would pass the screen's edge.
    look_at(-20000, 64, 200);
    // At centre −20000 and denominator 200, plan x 0 lands at 320 + 20000 × 5 = 100320, far off
    // screen, so the step out is refused.
    press(SC_MINUS);
    EXPECT_EQ(automap.denominator, 200) << "the level is off screen at any zoom from here";
}

TEST_F(AutomapTest, PanningPastTheLevelsEdgeIsRefused) {
    look_at(256, 64, 1000);
    // At this zoom the turn keys pan 40 plan units across a pass, and forward and back 40 up and
    // down.
    const uint16_t left = KEY_TURN_LEFT, right = KEY_TURN_RIGHT, up = KEY_FORWARD, down = KEY_BACK;
    EXPECT_TRUE(hold(right));
    EXPECT_EQ(automap.centre_x, 296);
    EXPECT_TRUE(hold(up));
    EXPECT_EQ(automap.centre_y, 104);
    EXPECT_TRUE(hold(left | right));
    EXPECT_EQ(automap.centre_x, 296) << "opposite keys cancel";
    // Holding right is bounded to 100 passes, enough to run into the right edge.
    int steps = 0;
    while (steps < 100 && (hold(right), automap.centre_x != 256 + 40 * (steps + 1))) ++steps;
    const int32_t stopped = automap.centre_x;
    hold(right);
    EXPECT_EQ(automap.centre_x, stopped) << "the view stays where it was";
    EXPECT_LT(automap_project(automap.min_x, automap.max_y).x, 600);
    // Panning down moves the plan up the screen until its lowest edge stops within 40 pixels of
    // the top.
    for (int i = 0; i < 100; ++i) hold(down);
    const int32_t bottom = automap_project(automap.max_x, automap.min_y).y;
    EXPECT_GE(bottom, 0);
    EXPECT_LT(bottom, 40) << "stopped by the bottom edge";
}

TEST_F(AutomapTest, TheLastKeyActsAgainWhileAMovementKeyIsHeld) {
    look_at(256, 64, 1000);
    // With forward held and = as the last key, both passes zoom (1000 to 840), so the last key is
    // not used up while movement is held.
    irq_record().key_bits = KEY_FORWARD;
    irq_record().last_key = SC_EQUALS;
    automap_read_controls();
    automap_read_controls();
    EXPECT_EQ(automap.denominator, 840);
    // Esc waits for the movement bits to be released, then leaves and clears last_key.
    irq_record().last_key = SC_ESC;
    EXPECT_TRUE(automap_read_controls()) << "no leaving while a movement key is held";
    irq_record().key_bits = 0;
    EXPECT_FALSE(automap_read_controls());
    EXPECT_EQ(irq_record().last_key, 0);
    for (uint8_t key : {SC_SPACE, SC_F5}) EXPECT_FALSE(press(key));
    EXPECT_TRUE(press(0x1E)) << "other keys are dropped";
}

TEST_F(AutomapTest, AClickRecentresOnlyInsideTheLevel) {
    look_at(256, 64, 1000);
    // Screen (420, 180) unprojects to 256 + 100, 64 + 20, inside the level, so the centre moves
    // there.
    automap_click(320 + 100, 200 - 20);
    EXPECT_EQ(automap.centre_x, 356);
    EXPECT_EQ(automap.centre_y, 84);
    // From the new centre 356, x 720 unprojects to 756 and y 500 to −216, both outside the bounds.
    automap_click(320 + 400, 200);
    EXPECT_EQ(automap.centre_x, 356) << "outside the bounds";
    automap_click(320, 200 + 300);
    EXPECT_EQ(automap.centre_y, 84);
}

TEST_F(AutomapTest, WallsShowWhereHeightsChangeAndTheDevicesLinkToTheirGauges) {
    look_at(256, 64, 1000);  // a plan unit a pixel: x 0 at 64, y 64 at 200
    automap_draw();
    // At this view the room edges at plan x 128, 256 and 384 fall at screen x 192, 320 and 448;
    // 255 is the wall colour.
    EXPECT_NE(pixel_at(320 - 128, 200), 255) << "rooms 0 and 1 alike: no line";
    EXPECT_EQ(pixel_at(320, 200), 255) << "the step into room 2";
    EXPECT_EQ(pixel_at(320 + 128, 200), 255) << "room 3's floor is lower than room 2's";
    // Screen y 264 is plan y 0, the row's bottom edge, and x 250 is plan x 186 in room 1.
    EXPECT_EQ(pixel_at(250, 264), 255) << "a solid wall";
    EXPECT_EQ(pixel_at(100, 300), AUTOMAP_COLOURS[3].background);
    // Row 465, below the map, holds the device icons; with no slot fitted none is drawn.
    EXPECT_EQ(pixel_at(320, 465), AUTOMAP_COLOURS[3].background) << "standard fittings only: no row";

    GameState& g = game_state();
    g.current_device_slots[SLOT_HULL] = {1, 0, 100, 0};
    g.current_device_slots[SLOT_SHIELD] = {2, 0, 100, 0};
    g.current_device_slots[SLOT_BOOSTER] = {1, 0, 100, 0};
    automap_draw();
    // Icons sit 24 pixels apart: the shield's from 296, the booster's from 320, and nothing from
    // 344.
    EXPECT_NE(pixel_at(296 + 12, 465), AUTOMAP_COLOURS[3].background) << "the shield's icon";
    EXPECT_NE(pixel_at(320 + 12, 465), AUTOMAP_COLOURS[3].background) << "the booster's";
    EXPECT_EQ(pixel_at(344 + 12, 465), AUTOMAP_COLOURS[3].background);
    // (332, 455) lies on the line from the booster's gauge in room 3 down to its icon's centre at
    // 320 + 12.
    EXPECT_EQ(pixel_at(332, 455), 19) << "the booster's gauge links to its icon";

    g.level_kind = LEVEL_KIND_BASE;
    automap_draw();
    EXPECT_EQ(pixel_at(332, 455), AUTOMAP_COLOURS[3].background) << "no devices in a base";
}

// The two long lines on the demo start map's automap are the links of the
// bay's gauges: the reactor's and the shield's, each to its icon; the cloak
// the ship lacks has none, and nothing else is drawn in their colour.
TEST_F(AutomapTest, TheStartMapsLongLinesAreItsBaysGaugesLinkedToTheirIcons) {
    // Copies the demo start map straight into the level buffer and initialises it, as load_rooms
    // does for built levels.
    const std::vector<uint8_t> bytes = testdata::showcase_level();
    std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
    level_file_size = uint32_t(bytes.size());
    init_level_state();
    GameState& g = game_state();
    g.level_kind = LEVEL_KIND_HERO_SHIP;
    g.current_device_slots[SLOT_SHIELD] = {2, 0, 100, 0};
    g.current_device_slots[SLOT_REACTOR] = {2, 0, 100, 0};
    automap.centre_x = g.player_x;
    automap.centre_y = g.player_y;
    automap_draw();
    // The bay's gauges lie in the rooms' row 6, the reactor's in column 12 and
    // the shield's in 13 (cell centres 128c + 64); the icons: shield, reactor.
    struct Link {
        ScreenPoint from;
        int32_t icon_x;
    };
    // Each link runs from the projected centre of its gauge's cell to its icon's centre at y 455;
    // the reactor's icon is the second in the row.
    const Link links[] = {{automap_project(12 * 128 + 64, 6 * 128 + 64), 296 + 24 + 12},
                          {automap_project(13 * 128 + 64, 6 * 128 + 64), 296 + 12}};
    auto near_a_link = [&](int32_t x, int32_t y) {
        for (const Link& l : links) {
            const int64_t dx = l.icon_x - l.from.x, dy = 455 - l.from.y;
            // Cross product of the pixel's offset with the link's direction; its square at most
            // twice the squared length puts the pixel within √2 of the line, in 64 bits so the
            // products cannot overflow.
            const int64_t across = (int64_t{x} - l.from.x) * dy - (int64_t{y} - l.from.y) * dx;
            if (y >= l.from.y - 1 && y <= 455 && across * across <= 2 * (dx * dx + dy * dy)) return true;
        }
        return false;
    };
    int drawn = 0;
    // Every pixel in link colour 19 over the map must lie near a link, and more than 400 must,
    // enough for two long lines.
    for (int32_t y = 0; y <= 455; ++y)
        for (int32_t x = 32; x <= 607; ++x)
            if (pixel_at(x, y) == 19) {
                EXPECT_TRUE(near_a_link(x, y)) << x << "," << y;
                ++drawn;
            }
    for (const Link& l : links) EXPECT_EQ(pixel_at(l.icon_x, 455), 19) << "the line reaches the icon at " << l.icon_x;
    EXPECT_GT(drawn, 2 * 200) << "two lines across the map";
}

TEST_F(AutomapTest, ScriptAction29OpensItAndComesBackToTheView) {
    // Event 0 runs action 29 with one 16-bit argument 5 on a plain two-room level.
    load_rooms({room(0, 0, 128), room(0, 0, 128)}, {testdata::level_action(29, {testdata::w16(5)})});
    load_interior_resources();
    std::vector<uint8_t> before = buffer_bytes(level_file_size);
    move_blocked = 0;
    // The first key is one the controls drop, and Esc then leaves, so both inputs are consumed.
    InputFeed feed({key_input(0x1E), key_input(SC_ESC)});
    run_level_event(0);
    EXPECT_EQ(feed.used(), 2u) << "left by Esc";
    EXPECT_EQ(move_blocked, -1);
    EXPECT_EQ(buffer_bytes(level_file_size), before) << "the plan is only read";
    EXPECT_EQ(current_screen, SCREEN_INTERIOR);
}

TEST_F(AutomapTest, AGaugeWithoutSidesLinksNothing) {
    testdata::LevelSectorDesc gauge = room(device_room_type(kBoosterRoom, LEVEL_GAUGE), 0, 128);
    // sides_given with an empty list leaves the gauge room with no sides, so no link can start
    // from it.
    gauge.sides_given = true;  // an empty side list
    load_rooms({room(0, 0, 128), room(0, 0, 128), gauge});
    game_state().level_kind = LEVEL_KIND_HERO_SHIP;
    game_state().current_device_slots[SLOT_BOOSTER] = {2, 0, 100, 0};
    look_at(256, 64, 1000);
    automap_draw();
    EXPECT_NE(pixel_at(320, 465), AUTOMAP_COLOURS[3].background) << "the booster's icon, alone in the row";
    for (int32_t y = 300; y <= 455; ++y) EXPECT_NE(pixel_at(320, y), 19) << y;
}

TEST_F(AutomapTest, TheZoomStaysInALevelAndALoadResetsIt) {
    InputFeed feed({key_input(SC_EQUALS), key_input(SC_EQUALS), key_input(SC_ESC)});
    const int32_t fresh = automap.denominator;
    // Runs the whole screen on fed keys: two = presses, 80 each, then Esc.
    automap_screen();
    EXPECT_EQ(feed.used(), 3u);
    EXPECT_EQ(automap.denominator, fresh - 160);
    InputFeed again({key_input(SC_ESC)});
    // Reopening keeps the zoom but puts the centre back on the player at x 64.
    automap_screen();
    EXPECT_EQ(automap.denominator, fresh - 160);
    EXPECT_EQ(automap.centre_x, 64) << "the centre starts at the player every time";
    // Presents the last frame and writes it as a PNG to the test output directory.
    page_reset();
    present_back_buffer();
    pc::Picture picture;
    ASSERT_TRUE(pc::shown_picture(picture));
    ASSERT_TRUE(pc::write_png(DRUNE_TEST_OUTPUT_DIR "/automap-screen.png", picture));
    // Computing the bounds again, as a level load does, restores the starting zoom.
    automap_compute_bounds();
    EXPECT_EQ(automap.denominator, fresh);
}

}  // namespace
}  // namespace drune_test
