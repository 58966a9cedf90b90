// The bridge's zones, gates, gauge, time factor, throttle, message line and
// keys on a prepared hero's group (no screen: the drawing steps pass over a
// missing back buffer).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "space/space_fixture.h"
#include "world/campaign/course_and_jump.h"
#include "world/screens/bridge_screen.h"
#include "world/screens/cockpit_panels.h"
#include "world/texts.h"
#include "world/screens/space_screens.h"
#include "world/space/bridge_actions.h"

namespace drune_test {
namespace {

// Each test starts from three star systems: system 0 links to system 2 through slot 1 and to
// system 1 through slot 3. The time factor is 1, the gauge is empty, every marker phase is zero
// and there is no status message.
class BridgeTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        current_screen = SCREEN_BRIDGE;
        GameState& g = game_state();
        // Three systems: 0 linked to 2 and 1 through its link slots 1 and 3.
        g.star_count = 3;
        for (uint32_t s = 0; s < 3; ++s) {
            StarSystem& star = g.star_table[s];
            star = StarSystem{};
            // Every link byte becomes NO_LINK, so only the slots set below count as links; systems
            // 1 and 2 keep none.
            std::memset(star.links, NO_LINK, sizeof star.links);
            std::snprintf(star.name, sizeof star.name, "STAR %u", s);
        }
        g.star_table[0].links[1] = 2;
        g.star_table[0].links[3] = 1;
        g.hero_system = 0;
        g.time_factor = 1;
        g.intruder_count = 0;
        time_factor_choice = 1;
        jump_gauge = 0;
        jump_charging = 0;
        std::memset(gate_marker_phase, 0, sizeof gate_marker_phase);
        // Clearing the message and draining any pending screen request means each test sees only
        // the requests its own calls make.
        clear_status_message();
        (void)take_space_screen_request();
    }

    // The map position of a point of the bridge's picture.
    static void put_on_screen(SpaceObject& o, int32_t sx, int32_t sy) {
        // Screen point (320, 172) is map origin; one screen pixel is 256 map units across and 768
        // down, so (552, 66) gives map (59392, -81408).
        o.map_x = (sx - 320) * 256;
        o.map_y = (sy - 172) * 256 * 3;
    }
    // The default puts the hero at map (0, 0), the centre of the picture.
    SpaceObject& hero_on_map(int32_t sx = 320, int32_t sy = 172) {
        SpaceObject& h = make_hero();
        put_on_screen(h, sx, sy);
        return h;
    }
};

TEST_F(BridgeTest, ClickPointsFindTheirZones) {
    struct Case {
        uint16_t x, y;
        int zone;
    };
    // The cases sit on zone edges: x 39 and 80 fall just outside their zones. The last y has bit
    // 15 set yet still lands in the jump zone, so that bit does not change the result.
    const Case cases[] = {
        {40, 49, BRIDGE_ZONE_COURSE},
        {600, 288, BRIDGE_ZONE_COURSE},
        {39, 100, -1},
        {24, 400, BRIDGE_ZONE_ENGAGE},
        {79, 479, BRIDGE_ZONE_ENGAGE},
        {80, 420, -1},
        {88, 400, BRIDGE_ZONE_STAR_MAP},
        {152, 479, BRIDGE_ZONE_SCANNER},
        {208, 420, -1},
        {468, 348, BRIDGE_ZONE_NOVA},
        {607, 384, BRIDGE_ZONE_NOVA},
        {224, 356, BRIDGE_ZONE_DEVICE_PANEL},
        {323, 455, BRIDGE_ZONE_DEVICE_PANEL},
        {324, 434, BRIDGE_ZONE_THROTTLE},
        {448, 463, BRIDGE_ZONE_THROTTLE},
        {452, 440, BRIDGE_ZONE_JUMP},
        {616, 460, BRIDGE_ZONE_JUMP},
        {456, 408, BRIDGE_ZONE_TIME_FACTOR},
        {615, 427, BRIDGE_ZONE_TIME_FACTOR},
        {617, 450, -1},
        {300, 300, -1},
        {500, 450 | 0x8000, BRIDGE_ZONE_JUMP},
    };
    // The result is -1 where no zone holds the point.
    for (const Case& c : cases)
        EXPECT_EQ(hit_test_hot_zones(BRIDGE_HOT_ZONES, BRIDGE_ZONE_COUNT - 1, c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST_F(BridgeTest, TwoLinksGiveGatesZeroAndOneWhateverTheirSlots) {
    SpaceObject& hero = hero_on_map();
    draw_gate_panel();
    // Gates are numbered by the order of the filled link slots, not by slot number: slot 1 (system
    // 2) is gate 0, slot 3 (system 1) is gate 1, and gate 2 has no link, -1.
    EXPECT_EQ(gate_link(0, 0), 2);
    EXPECT_EQ(gate_link(0, 1), 1);
    EXPECT_EQ(gate_link(0, 2), -1);
    // Idle markers of gates 0 and 1 started their turn; 2 and 3 are not there.
    EXPECT_EQ(gate_marker_phase[0], 7);
    EXPECT_EQ(gate_marker_phase[1], 7);
    EXPECT_EQ(gate_marker_phase[2], 0);
    EXPECT_EQ(gate_marker_phase[3], 0);
    (void)hero;
}

TEST_F(BridgeTest, MarkerPhasesLoopIdleAndOpenWhileAShipIsAtTheGate) {
    SpaceObject& hero = hero_on_map();
    SpaceObject& other = add(OBJ_IMP_SCOUT);
    put_on_screen(other, 320, 172);
    // Idle: 7 down to 0, then again from 7 (images 124..121).
    const uint8_t idle[20] = {7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4};
    // The idle phase counts down and wraps from 0 back to 7; the image is 121 + phase / 2, so it
    // stays within 121..124.
    for (uint8_t expected : idle) {
        draw_gate_marker(0);
        ASSERT_EQ(gate_marker_phase[0], expected);
        EXPECT_GE(121 + gate_marker_phase[0] / 2, 121);
        EXPECT_LE(121 + gate_marker_phase[0] / 2, 124);
    }
    // Another ship at gate 0: the marker opens and loops 14..21 (images 128..131);
    // the gauge does not charge.
    put_on_screen(other, 552, 66);
    gate_marker_phase[0] = 0;
    const uint8_t occupied[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // While the gate is occupied, the phase rises by one per draw up to 21; the next draw goes
    // back to 14.
    for (uint8_t expected : occupied) {
        draw_gate_marker(0);
        ASSERT_EQ(gate_marker_phase[0], expected);
        EXPECT_EQ(jump_charging, 0);
    }
    const uint8_t looping[6] = {21, 14, 15, 16, 17, 18};
    for (uint8_t expected : looping) {
        draw_gate_marker(0);
        EXPECT_EQ(gate_marker_phase[0], expected);
    }
    // A phase of 21 or more starts the loop again at 14; idle from 0 starts at 7.
    gate_marker_phase[0] = 40;
    draw_gate_marker(0);
    EXPECT_EQ(gate_marker_phase[0], 14);
    (void)hero;
}

TEST_F(BridgeTest, TheGaugeChargesOnlyWhileTheHeroIsAtAGate) {
    SpaceObject& hero = hero_on_map();
    SpaceObject& other = add(OBJ_IMP_SCOUT);
    put_on_screen(other, 552, 66);  // another ship at gate 0
    for (int frame = 0; frame < 3; ++frame) draw_gate_panel();
    EXPECT_EQ(jump_gauge, 0);
    // The hero 25 pixels from gate 1: the gauge rises by one a frame up to 6.
    put_on_screen(hero, 80 + 25, 66);
    for (int frame = 1; frame <= 8; ++frame) {
        draw_gate_panel();
        EXPECT_EQ(jump_charging, 1);
        EXPECT_EQ(jump_gauge, std::min(frame, 6));
    }
    // 26 pixels away is too far: it falls one step a frame.
    put_on_screen(hero, 80 + 26, 66);
    draw_gate_panel();
    EXPECT_EQ(jump_charging, 0);
    EXPECT_EQ(jump_gauge, 5);
}

TEST_F(BridgeTest, ThrottleClicksFollowTheSliderAndAStoppedHullChangesNothing) {
    SpaceObject& hero = hero_on_map();
    struct Case {
        int32_t x;
        uint8_t throttle;
    };
    // Clicks at or left of 344 give 0 and at or right of 436 give 255. In between the slider is
    // linear: 390, halfway, gives 128.
    const Case cases[] = {{330, 0}, {344, 0}, {390, 128}, {436, 255}, {448, 255}};
    for (const Case& c : cases) {
        hero.throttle = 77;
        bridge_throttle_click(c.x, 440);
        EXPECT_EQ(hero.throttle, c.throttle) << c.x;
        EXPECT_EQ(game_state().remembered_throttle, c.throttle) << c.x;
    }
    // With no hull left a click is ignored, and both the throttle and the remembered throttle keep
    // their values.
    hero.hull = 0;
    hero.throttle = 0;
    game_state().remembered_throttle = 40;
    bridge_throttle_click(436, 440);
    EXPECT_EQ(hero.throttle, 0);
    EXPECT_EQ(game_state().remembered_throttle, 40);
}

TEST_F(BridgeTest, TheTimeFactorZoneGivesTheFactorAndItFallsBackOnItsOwn) {
    SpaceObject& hero = hero_on_map();
    struct Case {
        int32_t x, factor;
    };
    // The zone splits into 32-pixel steps from x 456: 456..487 gives 1, then 2, 4, 8, and 584
    // onward gives 16. The mark is the factor's bit position, so 8 marks 3.
    const Case cases[] = {{456, 1}, {487, 1}, {488, 2}, {520, 4}, {552, 8}, {584, 16}, {615, 16}};
    for (const Case& c : cases) {
        bridge_time_factor_click(c.x, 415);
        EXPECT_EQ(game_state().time_factor, c.factor) << c.x;
        EXPECT_EQ(time_factor_choice, c.factor) << c.x;
        EXPECT_EQ(time_factor_mark(c.factor), std::bit_width(static_cast<unsigned>(c.factor)) - 1);
    }
    // Moving, damaged or charging: the factor stays.
    hero.throttle = 0;
    hero.hull = hero.max_hull;
    for (DeviceSlot& d : hero.slots) d.charge = DEVICE_CHARGED;
    hero.slots[SLOT_SHIELD].charge = 99;
    auto_time_factor_reset();
    EXPECT_EQ(game_state().time_factor, 16);
    hero.slots[SLOT_SHIELD].charge = DEVICE_CHARGED;
    hero.hull = hero.max_hull - 1;
    auto_time_factor_reset();
    EXPECT_EQ(game_state().time_factor, 16);
    hero.hull = hero.max_hull;
    hero.throttle = 1;
    auto_time_factor_reset();
    EXPECT_EQ(game_state().time_factor, 16);
    // Stopped, repaired and charged: back to 1, the choice kept.
    hero.throttle = 0;
    auto_time_factor_reset();
    EXPECT_EQ(game_state().time_factor, 1);
    EXPECT_EQ(time_factor_choice, 16);
}

TEST_F(BridgeTest, ALoadedFactorOutsideItsRangeRunsOneStep) {
    // Factors outside the five allowed powers of two are forced back to 1 and run a single step.
    // The allowed ones run as many steps as their value.
    for (int32_t factor : {0, -3, 17, 1000}) {
        game_state().time_factor = factor;
        EXPECT_EQ(bridge_simulation_steps(), 1) << factor;
        EXPECT_EQ(game_state().time_factor, 1) << factor;
    }
    for (int32_t factor : {1, 2, 4, 8, 16}) {
        game_state().time_factor = factor;
        EXPECT_EQ(bridge_simulation_steps(), factor);
    }
}

TEST_F(BridgeTest, MessagesShowForHalfTheirFramesAndIntrudersKeepTheAlertOn) {
    struct Case {
        int32_t frames, shown;
    };
    // A message lasting n frames shows on n / 2 of the following frames, rounded down: 10 shows 5,
    // 3 shows 1 and 1 shows none.
    const Case cases[] = {{10, 5}, {1, 0}, {2, 1}, {3, 1}, {0, 0}};
    for (const Case& c : cases) {
        set_status_message("HELLO", nullptr, c.frames);
        int shown = 0;
        for (int frame = 0; frame < 12; ++frame) shown += bridge_message_shows();
        EXPECT_EQ(shown, c.shown) << c.frames;
    }
    // With intruders aboard, the line switches to the aboard alert and shows on every frame
    // whatever the message's length.
    game_state().intruder_count = 2;
    set_status_message("HELLO", nullptr, 4);
    for (int frame = 0; frame < 6; ++frame) EXPECT_TRUE(bridge_message_shows()) << frame;
    EXPECT_STREQ(status_message.text, INTRUDER_ALERT_TEXTS.aboard);
}

TEST_F(BridgeTest, KeysOneToFourUseReadyDevicesOnly) {
    SpaceObject& hero = hero_on_map();
    // The third value is the charge: 100 counts as ready here, and 60 is still charging.
    hero.slots[SLOT_CLOAK] = {2, 0, 100, 0};
    hero.slots[SLOT_SHIELD] = {3, 0, 100, 0};
    hero.slots[SLOT_DECLOAKER] = {1, 0, 60, 0};  // charging
    hero.slots[SLOT_BOOSTER] = {0, 0, 100, 0};   // not fitted
    // Scancodes 0x02..0x05 are keys 1..4. A level-2 cloak gets a timer of 2 * 16 + 71 = 103 and
    // its charge is spent; the level-3 shield gets 90.
    handle_bridge_key(0x02);
    EXPECT_EQ(hero.slots[SLOT_CLOAK].timer, 2 * 16 + 71);
    EXPECT_EQ(hero.slots[SLOT_CLOAK].charge, 0);
    handle_bridge_key(0x03);
    EXPECT_EQ(hero.slots[SLOT_SHIELD].timer, 90);
    handle_bridge_key(0x04);
    EXPECT_EQ(hero.slots[SLOT_DECLOAKER].timer, 0);
    EXPECT_EQ(hero.slots[SLOT_DECLOAKER].charge, 60);
    handle_bridge_key(0x05);
    EXPECT_EQ(hero.slots[SLOT_BOOSTER].timer, 0);
    // Already running: nothing again.
    hero.slots[SLOT_CLOAK].charge = 100;
    handle_bridge_key(0x02);
    EXPECT_EQ(hero.slots[SLOT_CLOAK].timer, 2 * 16 + 71);
    EXPECT_EQ(hero.slots[SLOT_CLOAK].charge, 100);
    // A damaged booster runs at its effective level, then for 72.
    hero.slots[SLOT_BOOSTER] = {0x10 | 3, 0, 100, 0};
    handle_bridge_key(0x05);
    EXPECT_EQ(hero.slots[SLOT_BOOSTER].timer, 72);
    // A disabled one does not.
    hero.slots[SLOT_DECLOAKER] = {DEVICE_DISABLED | 2, 0, 100, 0};
    handle_bridge_key(0x04);
    EXPECT_EQ(hero.slots[SLOT_DECLOAKER].timer, 0);
    EXPECT_FALSE(space_screen_requested());
}

TEST_F(BridgeTest, KeysAndButtonsNameTheScreenThatFollows) {
    struct Case {
        uint8_t scancode;
        SpaceScreen next;
    };
    // Set-1 scancodes: Esc leaves, S opens the scanner, G the star map and C the cockpit; B (0x30)
    // requests nothing.
    const Case cases[] = {{0x01, SpaceScreen::Leave},
                          {0x1F, SpaceScreen::Scanner},
                          {0x22, SpaceScreen::StarMap},
                          {0x2E, SpaceScreen::Cockpit}};
    for (const Case& c : cases) {
        hero_on_map();
        handle_bridge_key(c.scancode);
        ASSERT_TRUE(space_screen_requested()) << int(c.scancode);
        EXPECT_EQ(take_space_screen_request(), c.next) << int(c.scancode);
    }
    handle_bridge_key(0x30);
    EXPECT_FALSE(space_screen_requested());
}

// Entering the bridge unplaces the hero and the other ship and drops the shot from its list.
// Because the hero has company, the factor goes back to 1, and the Bridge screen is requested.
TEST_F(BridgeTest, EnteringTheBridgeTakesTheGroupOutOfCombatFirst) {
    SpaceObject& hero = hero_on_map();
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 500, 0, 500);
    SpaceObject& shot = add(OBJ_SHOT, 100, 0, 100);
    game_state().time_factor = 8;
    enter_bridge_screen();
    EXPECT_FALSE(is_placed(ship));
    EXPECT_FALSE(is_placed(hero));
    EXPECT_FALSE(in_list(shot));
    EXPECT_EQ(game_state().time_factor, 1) << "the hero is not alone";
    ASSERT_TRUE(space_screen_requested());
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::Bridge);
}

TEST_F(BridgeTest, TheJumpTakesTheGateOfTheHerosQuadrant) {
    // (90, 66) lies in the upper-left quadrant, whose gate 1 is the link to system 1; with a full
    // gauge the click jumps there.
    SpaceObject& hero = hero_on_map(80 + 10, 66);  // upper left: gate 1, the link to system 1
    jump_gauge = JUMP_GAUGE_FULL;
    bridge_jump_click(500, 450);
    EXPECT_EQ(game_state().hero_system, 1);
    ASSERT_TRUE(space_screen_requested());
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::Bridge);
    // Lower right is gate 3, which system 1 has not got.
    put_on_screen(hero, 552, 280);
    jump_gauge = JUMP_GAUGE_FULL;
    bridge_jump_click(500, 450);
    EXPECT_EQ(game_state().hero_system, 1);
    EXPECT_FALSE(space_screen_requested());
}

}  // namespace
}  // namespace drune_test
