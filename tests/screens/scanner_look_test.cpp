// What the scanner shows, drawn into the back buffer and saved as pictures
// to look at (scanner-*.png in the test output folder): a ship inspected
// with a good scanner, and the remote panels in each state and during a
// contest.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pc/clib.h"
#include "pc/host/host.h"
#include "platform/memory_pool.h"
#include "platform/pair_packed.h"
#include "look_fixture.h"
#include "testdata/ilbm_picture.h"
#include "testdata/images.h"
#include "testdata/ship_screens.h"
#include "world/campaign/course_and_jump.h"
#include "world/screens/bridge_screen.h"
#include "world/screens/scanner_panels.h"
#include "world/screens/scanner_screen.h"

namespace drune_test {
namespace {

class ScannerLookTest : public ScreenLookTest {
protected:
    // Both pointers are filled by SetUp and stay valid for the whole test, because the objects
    // live in the game's object table.
    SpaceObject* hero = nullptr;
    SpaceObject* ship = nullptr;

    // The base SetUp runs first. Then the screen's pictures are held in the pool, and the object
    // table's free head and high-water mark are reset. After that the hero is allocated first and
    // the destroyer second, and the destroyer is appended to the hero's list.
    void SetUp() override {
        ScreenLookTest::SetUp();
        // The scanner screen's pixels are packed by pair_pack before they are held, so the slot
        // gets the same packed form as the other screen resources.
        hold(SLOT_SCANNER_SCREEN, testdata::pair_pack(testdata::scanner_screen_pixels(), 16384));
        hold(SLOT_SHIP_IMAGES, testdata::ship_panel_bank());
        hold(SLOT_SHIP_PICTURES, testdata::ship_picture_bank());
        GameState& g = game_state();
        g.object_free_head = -1;
        g.object_high_water = 0;
        g.star_table[0] = star(0, 0, 0, "Testhome");
        g.star_count = 1;
        g.hero_system = 0;
        g.remote_panels[0] = g.remote_panels[1] = PANEL_IDLE;
        hero = spaceobj_alloc();
        hero->type = OBJ_HERO_SHIP;
        hero->map_x = hero->map_y = 0;
        // The hero's scanner is level 4, which gives the inspection budget of 6 checked in
        // AShipAndTheHerosOwn. Its disabler and damager are charged, so the panels can open.
        for (auto [slot, level] : {std::pair{SLOT_SHIELD, 3},
                                   {SLOT_DISABLER, 5},
                                   {SLOT_DAMAGER, 6},
                                   {SLOT_SCANNER, 4},
                                   {SLOT_HULL, 2},
                                   {SLOT_WEAPON_0, 2}})
            hero->slots[slot] = {static_cast<uint8_t>(level), 12, DEVICE_CHARGED, 0};
        hero->hull = ship_max_hull(*hero);
        g.player_object = object_ref(*hero);
        ship = spaceobj_alloc();
        ship->type = ship->apparent_type = OBJ_VARG_DESTROYER;
        ship->map_x = 60000;
        ship->map_y = -30000;
        // The destroyer has no disguise, so its visibility is the budget less each device's level.
        // For example, shield 4 gives 6 - 4 = 2 and cloak 2 gives 6 - 2 = 4.
        for (auto [slot, level] : {std::pair{SLOT_CLOAK, 2},
                                   {SLOT_SHIELD, 4},
                                   {SLOT_BOOSTER, 1},
                                   {SLOT_HULL, 3},
                                   {SLOT_HACK_DEFENCE, 2},
                                   {SLOT_WEAPON_0, 1},
                                   {SLOT_WEAPON_1, 3}})
            ship->slots[slot] = {static_cast<uint8_t>(level), 40, 70, 0};
        // One device is disabled and one carries a damage step (0x10, the lowest bit of the damage
        // field). The pictures therefore show both markings.
        ship->slots[SLOT_BOOSTER].level_bits |= DEVICE_DISABLED;
        ship->slots[SLOT_WEAPON_1].level_bits |= 0x10;
        // The hull is set only once the slots are fitted, so it matches ship_max_hull for the
        // finished fit.
        ship->hull = ship_max_hull(*ship);
        // Appended after the hero, the ship is at list position 1. target_list_index must match
        // it.
        append_to_hero_list(*ship);
        g.target_object = object_ref(*ship);
        g.scanned_object = object_ref(*ship);
        g.target_list_index = 1;
        current_screen = SCREEN_SCANNER;
        // A fixed seed makes the contest, and so the saved contest pictures, come out the same on
        // every run.
        pc::srand(1);
    }

    static void save(const std::string& name) { ScreenLookTest::save("scanner-" + name); }
    // One frame of the screen's redraw. The tests call it after scanner_draw_screen and after each
    // timer step, so the animated rows and icons show their current state.
    void frame() {
        scanner_draw_device_list();
        scanner_draw_device_icons();
        scanner_animate_attacked_rows();
    }
    // Reads one palette index of the back buffer, whose rows are 640 bytes apart.
    static uint8_t at(int32_t x, int32_t y) { return *pc::lin(back_buffer + uint32_t(y) * 640 + uint32_t(x), 1); }
};

// Setting the list index to 0 and redrawing makes the hero the scanned object. The hero's own ship
// gets a budget of 100 instead of one derived from the scanner.
TEST_F(ScannerLookTest, AShipAndTheHerosOwn) {
    scanner_draw_screen();
    frame();
    save("ship");
    EXPECT_NE(at(320, 92), 0) << "the ship's picture";
    EXPECT_EQ(scanner_budget, 6);
    EXPECT_EQ(scan_visibility[SLOT_SHIELD], 2);
    EXPECT_EQ(scan_visibility[SLOT_CLOAK], 4);
    game_state().target_list_index = 0;
    scanner_draw_screen();
    frame();
    save("own-ship");
    EXPECT_EQ(game_state().scanned_object, object_ref(*hero));
    EXPECT_EQ(scanner_budget, 100);
}

TEST_F(ScannerLookTest, EachPanelState) {
    scanner_draw_screen();
    frame();
    GameState& g = game_state();
    // A click at (150, 420) in the idle disabler panel opens it for choosing. The damager panel's
    // clicks use the same layout shifted 236 pixels to the right.
    scanner_click_disabler_panel(150, 420);
    save("panel-a-choosing");
    scanner_pick_device(SLOT_SHIELD);
    EXPECT_EQ(g.remote_panels[PANEL_DISABLER], PANEL_CHOSEN);
    save("panel-a-chosen");
    scanner_click_damager_panel(400, 420);
    scanner_pick_device(SLOT_HULL);
    EXPECT_EQ(g.remote_panels[PANEL_DAMAGER], PANEL_CHOSEN);
    save("panel-b-chosen");
    // 290 + 236 falls on the damager's button (276..303 in panel A's coordinates), and y 440 is in
    // its lower half, so the click starts the attack.
    scanner_click_damager_panel(290 + 236, 440);
    EXPECT_EQ(g.remote_panels[PANEL_DAMAGER], PANEL_ATTACKING);
    save("panel-b-attacking");
    // The damager strikes only after DAMAGER_DELAY_FRAMES timer steps. Then its panel moves to
    // holding.
    for (int f = 0; f < DAMAGER_DELAY_FRAMES; ++f) {
        scanner_panel_timers();
        frame();
    }
    EXPECT_EQ(g.remote_panels[PANEL_DAMAGER], PANEL_HOLDING);
    save("panel-b-holding");

    scanner_click_disabler_panel(150, 420);
    scanner_pick_device(SLOT_SHIELD);
    scanner_click_disabler_panel(290, 440);
    ASSERT_EQ(g.remote_panels[PANEL_DISABLER], PANEL_ATTACKING);
    // With seed 1, the first three steps of this contest end neither way, so the saved picture
    // shows bars mid-contest.
    for (int f = 0; f < 3; ++f) ASSERT_EQ(scanner_contest_step(), CONTEST_GOES_ON);
    save("contest");
    ContestResult r = CONTEST_GOES_ON;
    // The cap of 2000 steps keeps the loop finite. Which picture is saved depends on how the
    // seeded contest ends.
    for (int f = 0; f < 2000 && r == CONTEST_GOES_ON; ++f) r = scanner_contest_step();
    save(r == CONTEST_WON ? "contest-won" : "contest-lost");
    EXPECT_NE(r, CONTEST_GOES_ON);
    // After the result has been shown, a win leaves the panel holding and a loss leaves it idle,
    // as ContestTest checks.
    for (int f = 0; f < RESULT_DISPLAY_FRAMES; ++f) {
        scanner_panel_timers();
        frame();
    }
    save(r == CONTEST_WON ? "panel-a-holding" : "panel-a-idle");
}

// The title is the bridge's title routine, which takes a step of the jump
// gauge: up while the hero's ship was last seen at a gate, else down.
TEST_F(ScannerLookTest, TheTitleStepsTheJumpGauge) {
    // Each case gives the charging flag, the gauge before and the gauge expected after. The gauge
    // rises or falls by one and stays put at 6 going up and at 0 going down.
    struct Case {
        uint8_t charging, before, after;
    } const cases[] = {{1, 3, 4}, {0, 3, 2}, {1, 6, 6}, {0, 0, 0}};
    for (const Case& c : cases) {
        jump_charging = c.charging;
        jump_gauge = c.before;
        scanner_draw_screen();
        EXPECT_EQ(jump_gauge, c.after) << "charging " << int(c.charging) << ", from " << int(c.before);
    }
}

// The line primitives draw length + 1 pixels: the minimap's dots are 2 x 2,
// the contest's rows 2 pixels high, the boxes' rules 48 pixels long and the
// header's rule runs from x 104 to 299 of panel A.
TEST_F(ScannerLookTest, ShapesHaveTheirSizes) {
    GameState& g = game_state();
    // The hero's dot: what changes when the hero moves from outside the map
    // onto it.
    hero->map_x = 10'000'000;
    // A hero far outside the map draws no dot inside the minimap area, which gives the reference
    // picture.
    scanner_draw_screen();
    // Captures the 233 x 136 block of the back buffer from (204, 228), which contains the minimap.
    std::vector<uint8_t> without = area(204, 228, 233, 136);
    // Using the x mapping traced in MinimapPicksWithinThreePixels: -60000 * 110 / 280 truncates to
    // -23571, and the arithmetic shift by 8 gives -93, so x = 320 - 93 = 227.
    hero->map_x = -60000;
    hero->map_y = 90000;  // the dot at (227, 335)
    scanner_draw_screen();
    std::vector<uint8_t> with = area(204, 228, 233, 136);
    std::vector<std::pair<int32_t, int32_t>> changed;
    // Each index i of the captured block maps back to the screen point (204 + i % 233, 228 + i /
    // 233).
    for (int32_t i = 0; i < int32_t(with.size()); ++i)
        if (with[size_t(i)] != without[size_t(i)]) changed.emplace_back(204 + i % 233, 228 + i / 233);
    EXPECT_EQ(changed, (std::vector<std::pair<int32_t, int32_t>>{{227, 335}, {228, 335}, {227, 336}, {228, 336}}));

    // Panel A idle: its two boxes at (104, 406) and (252, 406).
    for (int32_t left : {104, 252})
        for (int32_t y : {406, 452}) {
            EXPECT_EQ(at(left, y), 0xE7);
            EXPECT_EQ(at(left + 47, y), 0xE7);
            EXPECT_NE(at(left + 48, y), 0xE7) << "the rule at y " << y << " from x " << left;
        }
    // Choosing: the header's rule.
    scanner_click_disabler_panel(150, 420);
    // The header's rule in the choosing state covers x 104 to 299 inclusive, so it is 196 pixels
    // long.
    EXPECT_EQ(at(104, 429), 0xE7);
    EXPECT_EQ(at(299, 429), 0xE7);
    EXPECT_NE(at(300, 429), 0xE7);
    // The contest: the hero's start marks and bars, 2 rows each.
    scanner_pick_device(SLOT_SHIELD);
    scanner_click_disabler_panel(290, 440);
    ASSERT_EQ(g.remote_panels[PANEL_DISABLER], PANEL_ATTACKING);
    // Every own bar is given a length before the step, so the hero's bars are drawn beside their
    // start marks.
    for (int32_t i = 0; i < CONTEST_BARS; ++i) contest_own_bars[i] = 5;
    ASSERT_EQ(scanner_contest_step(), CONTEST_GOES_ON);
    for (int32_t i = 0; i < contest_counts[0]; ++i) {
        // The row of the i-th hero bar comes from the CONTEST_ROWS entry for the current bar
        // count, 4 pixels per row position below y 418. Each mark (x 160) and bar (x 162) fills
        // two rows and not a third.
        int32_t y = 418 + 4 * CONTEST_ROWS[contest_counts[0] - 1][i];
        SCOPED_TRACE(testing::Message() << "row at y " << y);
        EXPECT_EQ(at(160, y), 0x2B);
        EXPECT_EQ(at(160, y + 1), 0x2B);
        EXPECT_NE(at(160, y + 2), 0x2B);
        EXPECT_EQ(at(162, y), 0x59);
        EXPECT_EQ(at(162, y + 1), 0x59);
        EXPECT_NE(at(162, y + 2), 0x59);
    }
    save("shapes");
}

}  // namespace
}  // namespace drune_test
