// What the scanner shows, drawn into the back buffer and saved as pictures
// to look at (scanner-*.png in the test output folder): a ship inspected
// with a good scanner, and the remote panels in each state and during a
// contest.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/clib.h"
#include "pc/host/host.h"
#include "platform/memory_pool.h"
#include "platform/pair_packed.h"
#include "look_fixture.h"
#include "testdata/ilbm_picture.h"
#include "testdata/images.h"
#include "testdata/ship_screens.h"
#include "world/screens/scanner_panels.h"
#include "world/screens/scanner_screen.h"

namespace drune_test {
namespace {

class ScannerLookTest : public ScreenLookTest {
protected:
    SpaceObject* hero = nullptr;
    SpaceObject* ship = nullptr;

    void SetUp() override {
        ScreenLookTest::SetUp();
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
        for (auto [slot, level] : {std::pair{SLOT_CLOAK, 2},
                                   {SLOT_SHIELD, 4},
                                   {SLOT_BOOSTER, 1},
                                   {SLOT_HULL, 3},
                                   {SLOT_HACK_DEFENCE, 2},
                                   {SLOT_WEAPON_0, 1},
                                   {SLOT_WEAPON_1, 3}})
            ship->slots[slot] = {static_cast<uint8_t>(level), 40, 70, 0};
        ship->slots[SLOT_BOOSTER].level_bits |= DEVICE_DISABLED;
        ship->slots[SLOT_WEAPON_1].level_bits |= 0x10;
        ship->hull = ship_max_hull(*ship);
        append_to_hero_list(*ship);
        g.target_object = object_ref(*ship);
        g.scanned_object = object_ref(*ship);
        g.target_list_index = 1;
        current_screen = SCREEN_SCANNER;
        pc::srand(1);
    }

    static void save(const std::string& name) { ScreenLookTest::save("scanner-" + name); }
    void frame() {
        scanner_draw_device_list();
        scanner_draw_device_icons();
        scanner_animate_attacked_rows();
    }
    static uint8_t at(int32_t x, int32_t y) { return *pc::lin(back_buffer + uint32_t(y) * 640 + uint32_t(x), 1); }
};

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
    scanner_click_disabler_panel(150, 420);
    save("panel-a-choosing");
    scanner_pick_device(SLOT_SHIELD);
    EXPECT_EQ(g.remote_panels[PANEL_DISABLER], PANEL_CHOSEN);
    save("panel-a-chosen");
    scanner_click_damager_panel(400, 420);
    scanner_pick_device(SLOT_HULL);
    EXPECT_EQ(g.remote_panels[PANEL_DAMAGER], PANEL_CHOSEN);
    save("panel-b-chosen");
    scanner_click_damager_panel(290 + 236, 440);
    EXPECT_EQ(g.remote_panels[PANEL_DAMAGER], PANEL_ATTACKING);
    save("panel-b-attacking");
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
    for (int f = 0; f < 3; ++f) ASSERT_EQ(scanner_contest_step(), CONTEST_GOES_ON);
    save("contest");
    ContestResult r = CONTEST_GOES_ON;
    for (int f = 0; f < 2000 && r == CONTEST_GOES_ON; ++f) r = scanner_contest_step();
    save(r == CONTEST_WON ? "contest-won" : "contest-lost");
    EXPECT_NE(r, CONTEST_GOES_ON);
    for (int f = 0; f < RESULT_DISPLAY_FRAMES; ++f) {
        scanner_panel_timers();
        frame();
    }
    save(r == CONTEST_WON ? "panel-a-holding" : "panel-a-idle");
}

}  // namespace
}  // namespace drune_test
