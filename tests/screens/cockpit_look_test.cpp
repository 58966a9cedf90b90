// What the cockpit shows, saved as pictures to look at (cockpit-look-*.png
// in the test output folder): a scene of the battle driver fought in the
// screen with the hero cloaked, the tinted target and the range diagram;
// every page of the device panel; and the bridge's device panel on the
// bridge's background.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle_driver.h"
#include "look_fixture.h"
#include "platform/pair_packed.h"
#include "platform/text.h"
#include "testdata/ship_screens.h"
#include "testdata/star_map_pictures.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/cockpit_screen.h"
#include "world/screens/ship_panels.h"
#include "world/space/space_view.h"
#include "world/texts.h"

namespace drune_test {
namespace {

constexpr int32_t kIconY = 420;
int32_t icon_x(int slot) { return 168 + 32 * slot + 16; }

class CockpitLookTest : public ScreenLookTest {
protected:
    void SetUp() override {
        ScreenLookTest::SetUp();
        pool_init();
        hold(SLOT_COCKPIT_SCREEN, testdata::pair_pack(testdata::cockpit_screen_pixels(), 16384));
        hold(SLOT_BRIDGE_SCREEN, testdata::pair_pack(testdata::bridge_screen_pixels(), 16384));
        hold(SLOT_SHIP_IMAGES, testdata::ship_panel_bank());
        hold(SLOT_SHIP_SPRITES, testdata::ship_sprite_bank());
        hold(SLOT_SPACE_SPRITES, testdata::space_effect_bank());
        // The hero with every device of the panel, and three ships ahead.
        BattleScene scene;
        scene.hero = {OBJ_HERO_SHIP, {}, 0, -8000, 0, 0, 128};
        for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) scene.hero.levels[size_t(slot)] = 3;
        scene.enemies = {{OBJ_PIR_FRIGATE, {}, -9000, -8000, 14000, 0, 100},
                         {OBJ_IMP_SCOUT, {}, 7000, -6000, 22000, 0, 100},
                         {OBJ_VARG_STALKER, {}, 2000, -9000, 9000, 0, 100}};
        for (ShipSetup& s : scene.enemies)
            for (int slot : {SLOT_SHIELD, SLOT_HULL, SLOT_REACTOR, SLOT_WEAPON_0}) s.levels[size_t(slot)] = 2;
        driver_ = std::make_unique<BattleDriver>(scene);
        open_cockpit(SCREEN_INTERIOR);
    }
    void TearDown() override {
        driver_.reset();
        ScreenLookTest::TearDown();
    }
    static SpaceObject& hero() { return *hero_ship(); }
    // The device panel after a click, redrawn as the frame redraws it.
    static void panel_click(int32_t x, int32_t y) {
        on_device_panel_click(x, y);
        draw_cockpit_device_panel();
    }
    static std::vector<uint8_t> panel() { return area(160, 408, 272, 52); }

    std::unique_ptr<BattleDriver> driver_;
};

TEST_F(CockpitLookTest, AFightWithTheHeroCloakedAndTheTargetTinted) {
    SpaceObject& h = hero();
    h.slots[SLOT_CLOAK].timer = 200;
    h.slots[SLOT_CLOAK].charge = 0;
    for (int f = 0; f < 6; ++f) cockpit_frame();
    const SpaceObject* target = space_object(game_state().target_object);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target, hero_ship()) << "a ship ahead is the target";
    // The frame clears the view after presenting it: drawn again to be seen.
    build_space_grid();
    grid_to_camera();
    draw_objects_below_grid();
    draw_reference_grid();
    draw_objects_above_grid();
    save("cockpit-look-fight");
    // The range diagram: both icons and circles inside its frame.
    std::vector<uint8_t> diagram = area(472, 318, 143, 71);
    EXPECT_GT(std::set<uint8_t>(diagram.begin(), diagram.end()).size(), 3u);
    // The cloak runs: its icon under the view.
    std::vector<uint8_t> cloak = area(16, 352, 40, 39);
    EXPECT_GT(std::set<uint8_t>(cloak.begin(), cloak.end()).size(), 1u);
}

// The target's speed line shows the booster's gain by its effective level,
// as the simulation moves the ship: speed + 2 ((L speed) >> 1), then
// (v >> 3) x 18.
TEST_F(CockpitLookTest, TheTargetsSpeedTakesTheBoostersLevel) {
    SpaceObject* target = space_object(game_state().target_object);
    ASSERT_NE(target, nullptr);
    target->speed = 400;
    struct Case {
        uint8_t level_bits, timer;
        uint32_t shown;
    } const cases[] = {
        {3, 0, 900},       // booster not running
        {1, 72, 1800},     // L 1
        {2, 72, 2700},     // L 2
        {3, 72, 3600},     // L 3 (a doubling would show 1800)
        {4, 72, 4500},     // L 4
        {5, 72, 5400},     // L 5
        {6, 72, 6300},     // L 6
        {7, 72, 7200},     // L 7
        {8, 72, 8100},     // L 8
        {0x25, 72, 3600},  // level 5 with two damage steps: L 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level bits " << int(c.level_bits) << ", timer " << int(c.timer));
        target->slots[SLOT_BOOSTER].level_bits = c.level_bits;
        target->slots[SLOT_BOOSTER].timer = c.timer;
        draw_target_info();
        std::vector<uint8_t> drawn = area(528, 448, 84, 12);
        clear_screen_rect(528, 448, 84, 12);
        set_font(FONT_7X12);
        text_state.ink = 0x2A;
        c_print_text_at((std::to_string(c.shown) + SPEED_UNIT_TEXT).c_str(), 528, 448);
        EXPECT_EQ(drawn, area(528, 448, 84, 12));
    }
}

// The readout's field holds three digits: a larger hull (a saved game's)
// shows 999.
TEST_F(CockpitLookTest, TheHullReadoutStopsAt999) {
    hero().hull = 999;
    draw_hull_percent();
    std::vector<uint8_t> at_999 = area(564, 27, 48, 19);
    hero().hull = 4000;
    draw_hull_percent();
    EXPECT_EQ(area(564, 27, 48, 19), at_999);
    hero().hull = 998;
    draw_hull_percent();
    EXPECT_NE(area(564, 27, 48, 19), at_999);
}

TEST_F(CockpitLookTest, EveryPageOfTheDevicePanel) {
    SpaceObject& h = hero();
    h.slots[SLOT_BOOSTER].charge = 40;                      // charging
    h.slots[SLOT_DEFLECTOR].level_bits |= DEVICE_DISABLED;  // disabled
    h.slots[SLOT_ANTI_MISSILE].level_bits |= 0x20;          // damaged
    h.slots[SLOT_CLOAK].timer = 150;                        // running
    h.slots[SLOT_CLOAK].charge = 0;
    device_flash_timers[SLOT_DECLOAKER] = 5;
    game_state().scanned_types[OBJ_PIR_FRIGATE] = 1;
    std::vector<std::vector<uint8_t>> pages;
    auto page = [&](const char* name) {
        save(std::string("cockpit-look-panel-") + name);
        pages.push_back(panel());
    };
    draw_cockpit_device_panel();
    page("icons");
    // The status under the pointer: the panel stays closed.
    irq_record().pointer_x = uint16_t(icon_x(SLOT_SHIELD));
    irq_record().pointer_y = kIconY;
    draw_device_status();
    page("status");
    ASSERT_EQ(device_panel_state, 0);

    struct Page {
        const char* name;
        int slot;
        uint8_t state;
    };
    const Page cases[] = {{"ready", SLOT_SHIELD, 1},  {"charging", SLOT_BOOSTER, 2},  {"disabled", SLOT_DEFLECTOR, 2},
                          {"running", SLOT_CLOAK, 2}, {"disguise", SLOT_DISGUISE, 1}, {"drain", SLOT_DRAIN, 1}};
    for (const Page& c : cases) {
        SCOPED_TRACE(c.name);
        close_device_panel();
        panel_click(icon_x(c.slot), kIconY);
        EXPECT_EQ(device_panel_state, c.state);
        EXPECT_EQ(device_panel_slot, c.slot);
        if (c.slot == SLOT_DISGUISE) {
            panel_click(316, 420);  // back to the last type scanned before the hero's
            EXPECT_EQ(h.apparent_type, OBJ_PIR_FRIGATE);
        }
        if (c.slot == SLOT_DRAIN) {
            panel_click(360, 440);  // the strongest drain
            EXPECT_EQ(drain_power_choice, 3);
        }
        page(c.name);
    }
    EXPECT_EQ(std::set<std::vector<uint8_t>>(pages.begin(), pages.end()).size(), pages.size())
        << "each page looks different";
    // The disabled device's ring of lamps turns with the frames.
    close_device_panel();
    panel_click(icon_x(SLOT_DEFLECTOR), kIconY);
    std::vector<uint8_t> before = area(352, 414, 40, 40);
    ++frame_counter;
    draw_cockpit_device_panel();
    EXPECT_NE(area(352, 414, 40, 40), before);
}

TEST_F(CockpitLookTest, TheBridgesDevicePanelOnItsBackground) {
    c_unpack_pairs(resource_slots[SLOT_BRIDGE_SCREEN], back_buffer);
    current_screen = SCREEN_BRIDGE;
    hero().slots[SLOT_BOOSTER].charge = 40;
    device_panel_state = 0;
    draw_bridge_device_panel();
    save("cockpit-look-bridge-icons");
    std::vector<uint8_t> icons = area(224, 356, 100, 100);
    bridge_device_panel_click(280, 370);  // the shield: its page with the use button
    ASSERT_EQ(device_panel_state, 1);
    draw_bridge_device_panel();
    save("cockpit-look-bridge-shield");
    EXPECT_NE(area(224, 356, 100, 100), icons);
}

}  // namespace
}  // namespace drune_test
