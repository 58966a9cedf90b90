// The cockpit's handlers, panels and target rules on a prepared hero's group
// (no screen: the drawing steps pass over a missing back buffer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/interrupt_record.h"
#include "platform/text.h"
#include "space/space_fixture.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/cockpit_screen.h"
#include "world/screens/ship_panels.h"
#include "world/texts.h"
#include "world/space/bridge_actions.h"
#include "world/space/space_view.h"

namespace drune_test {
namespace {

// Each test gets the cockpit's globals back to known values on top of a fresh space group, because
// the handlers under test read and write those globals. Without this, a panel page, drain choice
// or range scale left by one test would change the next one's result.
class CockpitTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        device_panel_state = 0;
        device_panel_slot = DEVICE_SLOT_NONE;
        drain_power_choice = 0;
        fire_lamp_image = 0;
        // The fire-button test expects the shot to take 5 from the hero's weapon energy, and that
        // 5 is this value.
        current_weapon_cost = 5;
        autofire_toggle = 1;
        frame_counter = 0;
        // The range-diagram test starts from this zero scale; its first step is then a new target
        // and fits 96 pixels.
        range_scale = range_scale_target = 0;
        game_state().autofire_armed = 0;
        game_state().all_hostile = 0;
        // After clearing, type 0 is the only scanned type. The disguise test relies on this: from
        // type 8 both directions land on 0 until it flags more types.
        std::memset(game_state().scanned_types, 0, sizeof game_state().scanned_types);
        game_state().scanned_types[0] = 1;
        // The view-click test assumes the unturned view left here, and sets the yaw itself when it
        // wants a turned one.
        reset_space_view();
        space_screen_positions.clear();
    }
};

// The zones are checked at their edge pixels, which counts as inside: (506, 184) is still weapon 0
// and (447, 340) is still the view. One step past them, (507, 170) and (447, 341), find no zone
// (-1). Further out, (0, 0) finds none.
TEST_F(CockpitTest, ClickPointsFindTheirZones) {
    struct Case {
        uint16_t x, y;
        int zone;
    };
    const Case cases[] = {
        {474, 155, ZONE_WEAPON_0},
        {506, 184, ZONE_WEAPON_0},
        {507, 170, -1},
        {614, 160, ZONE_WEAPON_3},
        {485, 79, ZONE_SHARE_WEAPONS},
        {640, 109, ZONE_SHARE_HULL},
        {500, 127, ZONE_SHARE_DEVICES},
        {456, 224, ZONE_THROTTLE},
        {470, 64, ZONE_THROTTLE_LEVER},
        {484, 90, ZONE_THROTTLE_LEVER},
        {24, 404, ZONE_BRIDGE},
        {143, 463, ZONE_SCANNER},
        {464, 244, ZONE_APPROACH},
        {624, 290, ZONE_EVASIVE},
        {16, 12, ZONE_SPACE_VIEW},
        {447, 340, ZONE_SPACE_VIEW},
        {447, 341, -1},
        {168, 406, ZONE_DEVICE_PANEL},
        {516, 187, ZONE_FIRE},
        {515, 200, ZONE_AUTOFIRE_ON},
        {572, 216, ZONE_AUTOFIRE_OFF},
        {544, 200, ZONE_FIRE},
        {0, 0, -1},
    };
    // The hit test is given the cockpit's zone table and a count, and returns the zone under the
    // point or -1.
    for (const Case& c : cases)
        EXPECT_EQ(hit_test_hot_zones(COCKPIT_HOT_ZONES, COCKPIT_ZONE_COUNT - 1, c.x, c.y), c.zone) << c.x << "," << c.y;
}

// For slider 0, x 520 is the origin and gives 0. Each click is measured from there, so the
// midpoint 550 gives 128 and 580 reaches 255. Points before the origin are held at 0, and points
// past the end are held at 255.
TEST_F(CockpitTest, SliderClicksGiveValuesFromTheOrigin) {
    EXPECT_EQ(slider_click(0, 400), 0);
    EXPECT_EQ(slider_click(0, 520), 0);
    EXPECT_EQ(slider_click(0, 550), 128);
    EXPECT_EQ(slider_click(0, 580), 255);
    EXPECT_EQ(slider_click(0, 640), 255);
    EXPECT_EQ(slider_click(SLIDER_THROTTLE, 508 + 75), 255);
    EXPECT_EQ(slider_click(5, 476), 0);  // the menu's rows count from their own origin
}

// A throttle click does three things: it sets the hero's throttle, stores the same value as the
// remembered throttle, and cancels an approach by setting approach_state to -1.
TEST_F(CockpitTest, ThrottleSliderSetsTheRememberedThrottleAndStopsTheApproach) {
    SpaceObject& hero = make_hero();
    approach_state = 1;
    on_throttle_click(508 + 75, 230);
    EXPECT_EQ(hero.throttle, 255);
    EXPECT_EQ(game_state().remembered_throttle, 255);
    EXPECT_EQ(approach_state, -1);
    // x 400 lies left of the energy slider's origin, so the hull share is held at 0.
    on_energy_slider1_click(400, 100);
    EXPECT_EQ(hero.share_hull, 0);
}

// The lever is dragged one pixel at a time from y 64 to y 136. The throttle must never fall on the
// way down. It stays at 0 through y 79, and each of those points also turns evasion off. At y 136
// it is full.
TEST_F(CockpitTest, DraggingDownTheLeverRunsTheThrottleFromZeroToFull) {
    SpaceObject& hero = make_hero();
    evasive_state = 1;
    int last = -1;
    for (int y = 64; y <= 136; ++y) {
        on_throttle_strip_click(470, y);
        EXPECT_GE(hero.throttle, last);
        last = hero.throttle;
        // Rows 64 to 79 form the lever's dead band at the top.
        if (y <= 79) {
            EXPECT_EQ(hero.throttle, 0) << y;
            EXPECT_EQ(evasive_state, -1) << "no throttle, no evasion";
        }
    }
    EXPECT_EQ(hero.throttle, 255);
}

// With the hull at 0, both the throttle slider and the lever strip leave the throttle at 0. The
// slider does so even for a click near its full end.
TEST_F(CockpitTest, ADisabledShipKeepsItsThrottleAtZero) {
    SpaceObject& hero = make_hero();
    hero.hull = 0;
    hero.throttle = 40;
    on_throttle_click(580, 230);
    EXPECT_EQ(hero.throttle, 0);
    on_throttle_strip_click(470, 128);
    EXPECT_EQ(hero.throttle, 0);
}

// Each share's percentage is its value over the sum of the three, rounded to the nearest whole.
// For example, weapons 2 and hull 1 give 2/3 = 66.7, shown as 67, and 1/3, shown as 33. An
// all-zero split and an all-255 split both give 33 to each.
TEST_F(CockpitTest, SharePercentagesRoundAndSplitNothingEvenly) {
    SpaceObject& hero = make_hero();
    struct Case {
        uint8_t w, h, d;
        int32_t pw, ph, pd;
    };
    const Case cases[] = {{255, 0, 0, 100, 0, 0},
                          {0, 0, 0, 33, 33, 33},
                          {255, 255, 255, 33, 33, 33},
                          {1, 1, 0, 50, 50, 0},
                          {2, 1, 0, 67, 33, 0}};
    for (const Case& c : cases) {
        hero.share_weapons = c.w;
        hero.share_hull = c.h;
        hero.share_devices = c.d;
        EXPECT_EQ(share_percent(hero, 0), c.pw);
        EXPECT_EQ(share_percent(hero, 1), c.ph);
        EXPECT_EQ(share_percent(hero, 2), c.pd);
    }
}

// The icons are 32 pixels wide from x 168, on rows 406 to 432. So x 200 is icon (200 - 168) / 32 =
// 1, and x 423 is icon 7. x 424, past the eighth icon, and rows 405 and 433 give -1. A y with bit
// 15 set still finds icon 1, so that bit plays no part in the hit test.
TEST_F(CockpitTest, DevicePanelHitTest) {
    struct Case {
        int32_t x, y, icon;
    };
    const Case cases[] = {{168, 406, 0},  {199, 432, 0},  {200, 420, 1},  {423, 420, 7},         {424, 420, -1},
                          {167, 420, -1}, {300, 405, -1}, {300, 433, -1}, {200, 420 | 0x8000, 1}};
    for (const Case& c : cases) EXPECT_EQ(device_panel_hit_test(c.x, c.y), c.icon) << c.x << "," << c.y;
}

// The shield is charged, so its icon opens the ready page (state 1). The booster, still charging,
// and the drain, disabled, open the info page (state 2) instead.
TEST_F(CockpitTest, DeviceIconsOpenTheReadyPageOrTheInfoPage) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_SHIELD, 3}, {SLOT_BOOSTER, 2}, {SLOT_DRAIN, 2}});
    hero.slots[SLOT_SHIELD].charge = 100;
    hero.slots[SLOT_BOOSTER].charge = 40;
    hero.slots[SLOT_DRAIN].charge = 100;
    hero.slots[SLOT_DRAIN].level_bits |= DEVICE_DISABLED;

    on_device_panel_click(168 + 32 * SLOT_CLOAK, 420);  // nothing fitted
    EXPECT_EQ(device_panel_state, 0);
    on_device_panel_click(168 + 32 * SLOT_SHIELD, 420);
    EXPECT_EQ(device_panel_state, 1);
    EXPECT_EQ(device_panel_slot, SLOT_SHIELD);
    on_device_panel_click(410, 420);  // the activate button
    // Using the shield starts its 90-frame timer, spends the whole charge and closes the panel.
    EXPECT_EQ(hero.slots[SLOT_SHIELD].timer, 90);
    EXPECT_EQ(hero.slots[SLOT_SHIELD].charge, 0);
    EXPECT_EQ(device_panel_state, 0);

    // On the info page, a click anywhere closes it; it has no use button.
    for (int slot : {SLOT_BOOSTER, SLOT_DRAIN}) {
        on_device_panel_click(168 + 32 * slot, 420);
        EXPECT_EQ(device_panel_state, 2) << slot;
        on_device_panel_click(200, 440);  // any click closes the info page
        EXPECT_EQ(device_panel_state, 0);
    }
}

// On the drain's ready page, clicks pick its power.
TEST_F(CockpitTest, TheDrainPageChoosesItsPower) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_DRAIN, 2}});
    hero.slots[SLOT_DRAIN].charge = 100;
    hero.hull = 80;
    on_device_panel_click(168 + 32 * SLOT_DRAIN, 420);
    ASSERT_EQ(device_panel_state, 1);
    // (360, 440) picks power 3, (330, 425) picks 0 and (350, 425) picks 1, so the button row and
    // column decide the choice.
    on_device_panel_click(360, 440);
    EXPECT_EQ(drain_power_choice, 3);
    on_device_panel_click(330, 425);
    EXPECT_EQ(drain_power_choice, 0);
    on_device_panel_click(350, 425);
    EXPECT_EQ(drain_power_choice, 1);
    on_device_panel_click(410, 420);
    EXPECT_EQ(hero.slots[SLOT_DRAIN].timer, 72);
    // With power 1 chosen and hull 80, the expected gain is ((80 >> 2) * 2) << 8 = (20 * 2) << 8 =
    // 10240.
    EXPECT_EQ(hero.power, ((80 >> 2) * 2) << 8);
}

// next_scanned_type walks from a type in the given direction to the next flagged type, wrapping
// round the table.
TEST_F(CockpitTest, TheDisguiseChooserSkipsTypesNotScanned) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_DISGUISE, 1}});
    hero.apparent_type = 8;
    EXPECT_EQ(next_scanned_type(8, 1), 0);
    EXPECT_EQ(next_scanned_type(8, -1), 0);
    game_state().scanned_types[5] = 1;
    game_state().scanned_types[10] = 1;
    // With types 0, 5 and 10 flagged, from 8 the walk finds 10 going up and 5 going down. From 10
    // going up, it wraps round to 0.
    EXPECT_EQ(next_scanned_type(8, 1), 10);
    EXPECT_EQ(next_scanned_type(8, -1), 5);
    EXPECT_EQ(next_scanned_type(10, 1), 0);
    // A damaged saved game that flags nothing: one round, then where it was.
    std::memset(game_state().scanned_types, 0, sizeof game_state().scanned_types);
    EXPECT_EQ(next_scanned_type(8, 1), 8);

    game_state().scanned_types[0] = 1;
    game_state().scanned_types[3] = 1;
    hero.slots[SLOT_DISGUISE].charge = 100;
    on_device_panel_click(168 + 32 * SLOT_DISGUISE, 420);
    ASSERT_EQ(device_panel_state, 1);
    // On the disguise page, (380, 420) steps forward through the flagged types 0 and 3, and (310,
    // 420) steps back.
    on_device_panel_click(380, 420);
    EXPECT_EQ(hero.apparent_type, 0);
    on_device_panel_click(380, 420);
    EXPECT_EQ(hero.apparent_type, 3);
    on_device_panel_click(310, 420);
    EXPECT_EQ(hero.apparent_type, 0);
}

// Each light covers eight timer steps. Light 0 starts at image 83 at v 0 and drops one image per
// step, giving 76 at v 7 and 75 at v 8. At v 8, light 1 first appears, at 83.
TEST_F(CockpitTest, GaugeLightsFollowTheTimer) {
    struct Case {
        int32_t v;
        uint8_t lights[8];
    };
    // Light i shows 68 + 15 - L; lights above v are not drawn (0).
    const Case cases[] = {
        {0, {83, 0, 0, 0, 0, 0, 0, 0}},
        {7, {76, 0, 0, 0, 0, 0, 0, 0}},
        {8, {75, 83, 0, 0, 0, 0, 0, 0}},
        {71, {68, 68, 68, 68, 68, 69, 70, 72}},
    };
    // Every case checks all eight lights, so a light drawn where it should be 0 also fails.
    for (const Case& c : cases)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(gauge_light_image(c.v, i), c.lights[i]) << c.v << " light " << i;
}

// next_fire_lamp moves one image per call from the last image shown.
TEST_F(CockpitTest, FireLampPassesThroughTheCrossingImage) {
    struct Case {
        int32_t e, cost;
        uint8_t last, next;
    };
    // With energy 20 against cost 10, the lamp steps 47, 46, 45 and stays at 45. With energy 5
    // against cost 10, it steps 45, 46, 47 and stays at 47. From image 0 it goes straight to 47.
    const Case cases[] = {{42, 38, 47, 45}, {20, 10, 47, 46}, {20, 10, 46, 45}, {20, 10, 45, 45},
                          {10, 10, 45, 46}, {5, 10, 46, 47},  {5, 10, 47, 47},  {0, 5, 0, 47}};
    for (const Case& c : cases) EXPECT_EQ(next_fire_lamp(c.e, c.cost, c.last), c.next) << c.e << " " << int(c.last);
}

// Each device is given a full charge before it is activated. Every activation must leave the
// charge at 0.
TEST_F(CockpitTest, DevicesUsedFromTheCockpitGetTheirTimers) {
    SpaceObject& hero = make_hero(
        0, 0, 0, {{SLOT_CLOAK, 2}, {SLOT_SHIELD, 3}, {SLOT_BOOSTER, 1}, {SLOT_DISGUISE, 1}, {SLOT_DEFLECTOR, 4}});
    struct Case {
        int slot;
        uint8_t timer;
    };
    // The cloak and the deflector take 16 frames per level plus 71: level 2 gives 103 and level 4
    // gives 135. The shield, booster and disguise timers do not depend on level.
    for (Case c : {Case{SLOT_CLOAK, 16 * 2 + 71}, Case{SLOT_SHIELD, 90}, Case{SLOT_BOOSTER, 72},
                   Case{SLOT_DISGUISE, 255}, Case{SLOT_DEFLECTOR, 16 * 4 + 71}}) {
        hero.slots[c.slot].charge = 100;
        activate_player_device(c.slot);
        EXPECT_EQ(hero.slots[c.slot].timer, c.timer) << c.slot;
        EXPECT_EQ(hero.slots[c.slot].charge, 0);
    }
}

// Keys are scancodes, and 0x02 + slot picks a device.
TEST_F(CockpitTest, NumberKeysUseReadyDevicesAndShowTheOthers) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_SHIELD, 2}, {SLOT_DRAIN, 2}});
    hero.slots[SLOT_SHIELD].charge = 100;
    hero.slots[SLOT_DRAIN].charge = 50;
    irq_record().last_key = 0x02 + SLOT_DRAIN;  // 5
    handle_device_keys();
    // The key is consumed (set to 0) when it names a device, even one that only opens its info
    // page.
    EXPECT_EQ(irq_record().last_key, 0);
    EXPECT_EQ(hero.slots[SLOT_DRAIN].timer, 0) << "a charging drain is only shown";
    EXPECT_EQ(device_panel_state, 2);
    EXPECT_EQ(device_panel_slot, SLOT_DRAIN);
    irq_record().last_key = 0x02 + SLOT_SHIELD;
    handle_device_keys();
    EXPECT_EQ(hero.slots[SLOT_SHIELD].timer, 90);
    irq_record().last_key = 0x02 + SLOT_CLOAK;  // nothing fitted
    handle_device_keys();
    // A key for an empty slot is still consumed, though nothing opens.
    EXPECT_EQ(irq_record().last_key, 0);
    irq_record().last_key = 0x39;  // Space closes the panel
    handle_device_keys();
    EXPECT_EQ(device_panel_state, 0);
    irq_record().last_key = 0x1F;  // S is the cockpit's
    handle_device_keys();
    EXPECT_EQ(irq_record().last_key, 0x1F);
}

// The bridge panel has four icon quadrants: the cloak at (230, 370), the shield at (280, 370) and
// the booster at (280, 420). A page's buttons lie on row 440: close at x 280 and use at x 300,
// with nothing at x 260. When the info page (state 2) is open, any click closes it.
TEST_F(CockpitTest, BridgeDevicePanelClicks) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_SHIELD, 2}, {SLOT_BOOSTER, 3}});
    hero.slots[SLOT_SHIELD].charge = 100;
    device_panel_state = 0;
    bridge_device_panel_click(230, 370);  // the cloak's quadrant: nothing fitted
    EXPECT_EQ(device_panel_state, 0);
    bridge_device_panel_click(280, 370);
    EXPECT_EQ(device_panel_state, 1);
    EXPECT_EQ(device_panel_slot, SLOT_SHIELD);
    bridge_device_panel_click(260, 440);  // left of the buttons: nothing
    EXPECT_EQ(device_panel_state, 1);
    bridge_device_panel_click(300, 440);  // use
    EXPECT_EQ(hero.slots[SLOT_SHIELD].timer, 90);
    EXPECT_EQ(device_panel_state, 0);
    bridge_device_panel_click(280, 420);  // the booster
    EXPECT_EQ(device_panel_slot, SLOT_BOOSTER);
    bridge_device_panel_click(280, 440);  // close
    EXPECT_EQ(device_panel_state, 0);
    device_panel_state = 2;
    bridge_device_panel_click(230, 360);
    EXPECT_EQ(device_panel_state, 0);
}

// The far scout is in the group but not placed, so it is never chosen and is not counted in the
// list index.
TEST_F(CockpitTest, EntryTargets) {
    SpaceObject& hero = make_hero();
    SpaceObject& far = add(OBJ_IMP_SCOUT, NO_POSITION, 0, 0);
    choose_entry_target(SCREEN_INTERIOR);
    EXPECT_EQ(game_state().target_object, object_ref(hero)) << "no placed ship: no target";
    EXPECT_EQ(game_state().target_list_index, -1);

    SpaceObject& a = add(OBJ_VARG_STALKER, 1000, 0, 0);
    SpaceObject& b = add(OBJ_PIR_FRIGATE, 2000, 0, 0);
    choose_entry_target(SCREEN_INTERIOR);
    EXPECT_EQ(game_state().target_object, object_ref(a));
    // a is chosen, the first and nearer placed ship, with index 1; b later gets index 2.
    EXPECT_EQ(game_state().target_list_index, 1);

    game_state().scanned_object = object_ref(b);
    choose_entry_target(SCREEN_SCANNER);
    EXPECT_EQ(game_state().target_object, object_ref(b)) << "back from the scanner, its ship";
    EXPECT_EQ(game_state().target_list_index, 2);

    game_state().scanned_object = object_ref(far);  // not placed: the old target stays
    choose_entry_target(SCREEN_SCANNER);
    EXPECT_EQ(game_state().target_object, object_ref(b));
}

// A target whose hull reaches 0 is replaced by the next live ship in the list.
TEST_F(CockpitTest, AutofireFollowsLiveTargetsAndStopsWithoutOne) {
    SpaceObject& hero = make_hero();
    SpaceObject& a = add(OBJ_VARG_STALKER, 1000, 0, 0);
    SpaceObject& b = add(OBJ_PIR_FRIGATE, 2000, 0, 0);
    game_state().target_object = object_ref(a);
    game_state().target_list_index = 0;
    game_state().autofire_armed = 1;
    a.hull = 0;
    update_target_and_autofire();
    EXPECT_EQ(game_state().target_object, object_ref(b));
    EXPECT_EQ(game_state().target_list_index, 1);
    b.hull = 0;
    evasive_state = 1;
    // Once no live ship is left, auto-fire is disarmed and evasion is stopped.
    update_target_and_autofire();
    EXPECT_EQ(game_state().autofire_armed, 0);
    EXPECT_EQ(evasive_state, -1);
    (void)hero;
}

// Only the ready lamp lets a shot out. A press under the low lamp still arms auto-fire.
TEST_F(CockpitTest, TheFireButtonShootsOnlyWhenTheLampIsLit) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_WEAPON_0, 2}});
    SpaceObject& a = add(OBJ_VARG_STALKER, 5000, 0, 0);
    game_state().target_object = object_ref(a);
    game_state().target_list_index = 0;
    hero.weapon_energy = 42;
    fire_lamp_image = FIRE_LAMP_LOW;
    fire_player_weapon(540, 200);
    EXPECT_EQ(game_state().autofire_armed, 1) << "the press arms auto-fire";
    EXPECT_EQ(hero.weapon_energy, 42);
    // The list holds only the hero and a, so no shot was added.
    EXPECT_EQ(list_length(), 2);

    draw_weapon_panel();  // asks for the hero's clip
    fire_lamp_image = FIRE_LAMP_READY;
    hero.slots[SLOT_CLOAK].timer = 6;
    // The cloak timer is set to 6 so the test can show that firing cuts it down, here to the floor
    // of 1.
    fire_player_weapon(540, 200);
    EXPECT_EQ(hero.weapon_energy, 42 - 5);
    EXPECT_EQ(list_length(), 3) << "a shot flies";
    // Firing makes every ship hostile.
    EXPECT_EQ(game_state().all_hostile, 0xFF);
    EXPECT_EQ(anim_current_slot, -1) << "no disc: the comm clip cannot start";
    EXPECT_EQ(hero.slots[SLOT_CLOAK].timer, 1) << "firing shortens the cloak, to 1 at least";
}

// comm_clip_window returns an offset with bit 31 set. The low 31 bits are y * 640 + x of the
// window's corner on the 640-wide screen.
TEST_F(CockpitTest, TheCommClipsWindowLiesInTheViewWithoutABorder) {
    struct Case {
        uint32_t width, height;
    };
    for (Case c : {Case{96, 72}, Case{128, 80}, Case{431, 331}, Case{640, 480}})
        for (int draw = 0; draw < 50; ++draw) {
            const uint32_t offset = comm_clip_window(c.width, c.height);
            EXPECT_NE(offset & 0x80000000u, 0u);
            const uint32_t window = offset & 0x7FFFFFFF, x = window % 640, y = window / 640;
            EXPECT_GE(x, 17u);
            EXPECT_GE(y, 13u);
            // The clip is held to 431 by 331. Its corner starts no earlier than (17, 13), and its
            // far edge ends no later than (448, 344). Even the full 640 by 480 size must fit
            // within those bounds.
            EXPECT_LE(x + std::min(c.width, 431u), 448u) << c.width;
            EXPECT_LE(y + std::min(c.height, 331u), 344u) << c.height;
        }
}

// The target sits at 300, but the approach distance is raised to 500.
TEST_F(CockpitTest, ApproachAndEvasiveButtons) {
    SpaceObject& hero = make_hero();
    SpaceObject& a = add(OBJ_VARG_STALKER, 300, 0, 0);
    game_state().target_object = object_ref(a);
    approach_state = -1;
    evasive_state = 1;
    toggle_approach_target(500, 250);
    EXPECT_EQ(approach_state, 1);
    EXPECT_EQ(evasive_state, -1);
    // When the target is the hero itself, toggling the approach gives distance 0.
    EXPECT_EQ(approach_distance, 500) << "at least 500";
    evasive_state = 1;
    course_mode = COURSE_MANUAL;
    toggle_evasive(500, 280);
    EXPECT_EQ(evasive_state, -1);
    EXPECT_EQ(approach_state, -1) << "evasion off takes the approach with it";
    EXPECT_EQ(course_mode, COURSE_PURSUE);
    game_state().target_object = object_ref(hero);
    toggle_approach_target(500, 250);
    EXPECT_EQ(approach_distance, 0);
}

// Clicks on the view are turned into a destination on the plane.
TEST_F(CockpitTest, ViewClicksSetCoursesOnThePlane) {
    SpaceObject& hero = make_hero();
    hero.throttle = 0;
    game_state().remembered_throttle = 0;
    build_space_grid();
    approach_state = 1;
    // Row 59 lies outside the plane's band, so the click only drops the approach and returns to
    // pursuit.
    on_space_view_click(230, 59);  // above the plane's band
    EXPECT_EQ(approach_state, -1);
    EXPECT_EQ(course_mode, COURSE_PURSUE);

    on_space_view_click(230, 156);
    // Depth is 65536 * 1280 / (y + 356). For row 156 that is 83886080 / 512 = 163840. Subtracting
    // the same 163840 puts dest_z at 0 on this row. x 230 is the view's centre column, so dest_x
    // is 0.
    int64_t depth = int64_t{65536} * 1280 / (156 + 356);
    EXPECT_EQ(hero.dest_x, 0);
    EXPECT_EQ(hero.dest_z, depth - 163840);
    EXPECT_EQ(course_mode, COURSE_MANUAL);
    EXPECT_EQ(game_state().remembered_throttle, 0x80) << "the autopilot may speed up again";

    on_space_view_click(430, 302);
    // For row 302, depth = 83886080 / 658 = 127486 after truncation.
    depth = int64_t{65536} * 1280 / (302 + 356);
    // x 430 is 200 pixels right of the centre column, so dest_x = 127486 * 200 / 1280 = 19919.
    EXPECT_EQ(hero.dest_x, depth * 200 / 1280);

    // Turned half round, the same point lies mirrored.
    space_view_yaw = 8192;
    // The allowed error of 2 covers rounding in the rotation.
    on_space_view_click(430, 302);
    EXPECT_NEAR(hero.dest_x, -depth * 200 / 1280, 2);
    EXPECT_NEAR(hero.dest_z, -(depth - 163840), 2);
}

// Each draw uses up about two of the message's frames, so a 100-frame message goes after about 50
// draws.
TEST_F(CockpitTest, MessagesLastAboutHalfTheirFrames) {
    set_status_message("HELLO", nullptr, 100);
    int frames = 0;
    while (status_message.frames_left > 0) {
        draw_cockpit_message();
        ++frames;
    }
    EXPECT_NEAR(frames, 50, 1);
    game_state().intruder_count = 2;
    draw_cockpit_message();
    // While intruders are aboard, drawing replaces the message with the alert. The count is reset
    // afterwards so later tests see no intruders.
    EXPECT_STREQ(status_message.text, INTRUDER_ALERT_TEXTS.aboard);
    game_state().intruder_count = 0;
}

// Each step passes a target id and its distance, then checks the pixel gap and the scale left
// behind.
TEST_F(CockpitTest, TheRangeDiagramRefitsItsScale) {
    struct Step {
        uint32_t target, distance, p, scale;
    };
    const Step steps[] = {
        {1, 10000, 96, 10000},                        // a new target fits 96 pixels
        {1, 20000, 120, 16000},                       // twice as far: 120 apart, refitted
        {1, 16000, 96, 16000},  {1, 1000, 24, 4000},  // very close: 24 apart
        {1, 10, 24, 100},                             // and never a scale below 100
        {2, 0, 24, 100},                              // a new target at the hero's own place
        {2, 0, 24, 100},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(fit_range_scale(s.target, s.distance), s.p) << s.distance;
        EXPECT_EQ(range_scale, s.scale) << s.distance;
    }
}

// Esc (scancode 0x01) asks to leave, then prepares the whole group for that.
TEST_F(CockpitTest, EsckeyPreparesTheGroupForAnotherScreen) {
    SpaceObject& hero = make_hero(0, -8000, 0);
    SpaceObject& ship = add(OBJ_VARG_STALKER, 1000, 0, 0);
    SpaceObject& station = add(OBJ_IMP_STARBASE, 0, 0, 0);
    add(OBJ_SHOT, 10, 0, 0);
    add(OBJ_MISSILE, 20, 0, 0);
    ship.throttle = 3;
    station.throttle = 0;
    hero.throttle = 7;
    game_state().remembered_throttle = 0;
    game_state().autofire_armed = 1;
    game_state().time_factor = 8;
    handle_cockpit_key(0x01);
    ASSERT_TRUE(space_screen_requested());
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::Leave);
    // Of five objects, the shot and the missile are freed, leaving three.
    EXPECT_EQ(list_length(), 3) << "projectiles are freed";
    for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) EXPECT_FALSE(is_placed(*o));
    // Ships with a throttle go back to 0x80, while the starbase, at 0, stays at 0. The time factor
    // drops to 1.
    EXPECT_EQ(ship.throttle, 0x80);
    EXPECT_EQ(station.throttle, 0);
    EXPECT_EQ(hero.throttle, 0x80);
    EXPECT_EQ(game_state().remembered_throttle, 0x80);
    EXPECT_EQ(game_state().autofire_armed, 0);
    EXPECT_EQ(game_state().time_factor, 1);
}

// These are scancodes: 0x1F is S, 0x19 is P and 0x1E is A.
TEST_F(CockpitTest, KeysSAndPHandOver) {
    make_hero();
    handle_cockpit_key(0x1F);
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::Scanner);
    handle_cockpit_key(0x19);
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::Bridge);
    handle_cockpit_key(0x1E);  // A: the view's, nothing here
    EXPECT_FALSE(space_screen_requested());
}

// Map positions are in steps of 256, so 63 << 8 is 63 map units.
TEST_F(CockpitTest, EngagingPlacesTheShipsWithinReach) {
    SpaceObject& hero = make_hero();
    hero.map_x = hero.map_y = 0;
    SpaceObject& near = add(OBJ_VARG_STALKER);
    near.map_x = 63 << 8;
    near.map_y = 0;
    SpaceObject& edge = add(OBJ_PIR_FRIGATE);
    edge.map_x = 64 << 8;
    edge.map_y = 0;
    SpaceObject& station = add(OBJ_IMP_STARBASE);
    station.map_x = 10 << 8;
    station.map_y = 10 << 8;
    EXPECT_EQ(enter_space_combat(), SpaceScreen::Cockpit);
    EXPECT_TRUE(is_placed(near));
    // The placed ship lands 512 per map unit plus 1000 from the centre: 512 * 63 + 1000 = 33256.
    int64_t r = std::llround(std::hypot(double(near.pos_x), double(near.pos_z)));
    EXPECT_NEAR(r, 512 * 63 + 1000, 2);
    EXPECT_FALSE(is_placed(edge)) << "64 map units is out of reach";
    // The starbase, 10 units away on both axes, is placed at the centre.
    EXPECT_EQ(station.pos_x, 0);
    EXPECT_EQ(station.pos_z, 0);
    EXPECT_EQ(hero.pos_y, -8000);
    int64_t hr = std::llround(std::hypot(double(hero.pos_x), double(hero.pos_z)));
    // The hero is put 1000 from the centre at height -8000.
    EXPECT_NEAR(hr, 1000, 2);
}

}  // namespace
}  // namespace drune_test
