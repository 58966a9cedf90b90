// The scanner's inspection and remote panels on a prepared hero's group (no
// screen: the drawing steps pass over a missing back buffer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pc/clib.h"
#include "space/space_fixture.h"
#include "world/screens/scanner_panels.h"
#include "world/screens/scanner_screen.h"
#include "world/screens/space_screens.h"
#include "world/space/enemy_ai.h"

namespace drune_test {
namespace {

// Each test builds the hero's group through SpaceTest's make_hero and add. No back buffer is
// drawn.
class ScannerTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        current_screen = SCREEN_SCANNER;
        GameState& g = game_state();
        std::memset(g.scanned_types, 0, sizeof g.scanned_types);
        g.remote_panels[0] = g.remote_panels[1] = PANEL_IDLE;
        g.remote_panel_victim[0] = g.remote_panel_victim[1] = 0;
        // The result and damager timers are cleared, and any pending restart or space screen
        // request is drained, so nothing carries over from an earlier test.
        result_display_timer = damager_delay = 0;
        (void)take_scanner_restart();
        (void)take_space_screen_request();
        // A fixed seed makes the contest outcomes in ContestTest repeatable.
        pc::srand(1);
    }

    // The hero with a ready disabler and damager and the given scanner.
    SpaceObject& armed_hero(uint8_t disabler = 4, uint8_t damager = 4, uint8_t scanner = 8) {
        // Both remote devices get the charge a panel needs to open. PanelsNeedAWorkableDevice
        // shows one unit less does not open it.
        SpaceObject& hero =
            make_hero(0, 0, 0, {{SLOT_DISABLER, disabler}, {SLOT_DAMAGER, damager}, {SLOT_SCANNER, scanner}});
        hero.slots[SLOT_DISABLER].charge = hero.slots[SLOT_DAMAGER].charge = DEVICE_CHARGED;
        return hero;
    }
    // The scanned object and the list index are set together, from the object's position in the
    // hero's list.
    static void inspect(const SpaceObject& o) {
        game_state().scanned_object = object_ref(o);
        game_state().target_list_index = scanner_position_of(object_ref(o));
    }
    static uint8_t state(int panel) { return game_state().remote_panels[panel]; }
};

// Each case is a click point and the zone expected under it. -1 means no zone. The points include
// edges and gaps, such as between the arrows, where no zone answers.
TEST_F(ScannerTest, ClickPointsFindTheirZones) {
    struct Case {
        uint16_t x, y;
        int zone;
    };
    const Case cases[] = {
        {208, 340, SCANNER_ZONE_PREVIOUS},
        {431, 359, SCANNER_ZONE_NEXT},
        {560, 400, SCANNER_ZONE_OWN_SHIP},
        {300, 300, SCANNER_ZONE_MINIMAP},
        {100, 404, SCANNER_ZONE_DISABLER},
        {540, 456, SCANNER_ZONE_DAMAGER},
        {32, 36, SCANNER_ZONE_DEVICES_LEFT},
        {603, 195, SCANNER_ZONE_DEVICES_UPPER_RIGHT},
        {460, 228, SCANNER_ZONE_DEVICES_LOWER_RIGHT},
        {300, 100, SCANNER_ZONE_COMM_CLIP},
        {24, 400, SCANNER_ZONE_EXIT},
        {79, 459, SCANNER_ZONE_EXIT},
        {300, 336, SCANNER_ZONE_MINIMAP},
        {300, 340, -1},  // between the arrows, below the minimap
        {240, 350, SCANNER_ZONE_PREVIOUS},
        {320, 460, -1},
        {620, 300, -1},
        {460, 210, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_test_hot_zones(SCANNER_HOT_ZONES, SCANNER_ZONE_COUNT - 1, c.x, c.y), c.zone) << c.x << "," << c.y;
}

// The budget is 3 for scanner level 2 and 12 for level 8. Visibility is the budget less the
// device's level less the disguise penalty, never below 0. For example, 12 - 4 - 2 = 6. The
// penalty is half the disguise's level after its damage steps: 4 gives 2, 4 less 2 steps gives 1,
// and 3 less 5 steps gives 0.
TEST_F(ScannerTest, VisibilityFollowsTheBudgetLessTheDisguiseAndTheLevel) {
    struct Case {
        uint8_t scanner;   // the hero's scanner level bits
        uint8_t disguise;  // the target's disguise level bits (its timer runs when not 0)
        uint8_t device;    // the inspected device's level bits
        int8_t visibility;
        uint8_t penalty;
    };
    const Case cases[] = {
        {2, 0, 1, 2, 0},                          // level 2 gives a budget of 3: the level label
        {2, 0, 2, 1, 0},        {2, 0, 3, 0, 0},  // only the fitted text
        {8, 0, 4, 8, 0},                          // 12 - 4
        {8, 4, 4, 6, 2},                          // a running disguise of level 4 hides 2
        {8, 4 | 0x20, 4, 7, 1},                   // damaged to level 2 it hides 1
        {8, 3 | 0x50, 4, 8, 0},                   // damage beyond its level hides nothing
        {0, 0, 1, 0, 0},                          // no scanner: the fitting only
        {0x82, 0, 1, 2, 0},                       // a disabled scanner still reads by its level bits
    };
    for (const Case& c : cases) {
        SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_SCANNER, c.scanner}});
        SpaceObject& ship = add(OBJ_PIR_FRIGATE, 0, 0, 0, {{SLOT_SHIELD, c.device}});
        // The disguise counts only while its timer runs, so it is given a timer only when a level
        // is set.
        if (c.disguise != 0) {
            ship.slots[SLOT_DISGUISE].level_bits = c.disguise;
            ship.slots[SLOT_DISGUISE].timer = 200;
        }
        compute_scan_visibility(hero, ship);
        EXPECT_EQ(scan_visibility[SLOT_SHIELD], c.visibility) << int(c.scanner) << " " << int(c.device);
        EXPECT_EQ(disguise_penalty, c.penalty) << int(c.disguise);
        EXPECT_EQ(scan_visibility[SLOT_CLOAK], -1) << "an empty slot is not shown";
        // The object table is emptied between cases, so each case's make_hero and add start from a
        // fresh table.
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// For the hero's own ship the budget is 100, so the level-8 reactor shows 100 - 8 = 92. Neither
// panel opens, and picking a device in a choosing panel changes nothing.
TEST_F(ScannerTest, TheHerosOwnShipShowsEverythingAndRefusesClicks) {
    SpaceObject& hero = armed_hero(4, 4, 1);
    hero.slots[SLOT_REACTOR].level_bits = 8;
    add(OBJ_IMP_SCOUT, 0, 0, 0, {{SLOT_SHIELD, 2}});
    inspect(hero);
    compute_scan_visibility(hero, hero);
    EXPECT_EQ(scanner_budget, 100);
    EXPECT_EQ(scan_visibility[SLOT_REACTOR], 92);
    scanner_click_disabler_panel(150, 420);
    scanner_click_damager_panel(400, 420);
    EXPECT_EQ(state(PANEL_DISABLER), PANEL_IDLE);
    EXPECT_EQ(state(PANEL_DAMAGER), PANEL_IDLE);
    game_state().remote_panels[0] = PANEL_CHOOSING;
    scanner_pick_device(SLOT_DISABLER);
    EXPECT_EQ(state(PANEL_DISABLER), PANEL_CHOOSING);
}

// The hero is at position 0 and the added objects follow in order of adding. An unknown reference
// maps to 0, and a position past the end gives no object.
TEST_F(ScannerTest, PositionsCountTheHeroAsZero) {
    SpaceObject& hero = make_hero();
    SpaceObject& a = add(OBJ_IMP_SCOUT);
    SpaceObject& b = add(OBJ_VARG_STALKER);
    EXPECT_EQ(scanner_position_of(object_ref(hero)), 0);
    EXPECT_EQ(scanner_position_of(object_ref(b)), 2);
    EXPECT_EQ(scanner_position_of(12345), 0) << "not in the list";
    EXPECT_EQ(scanner_object_at(1), &a);
    EXPECT_EQ(scanner_object_at(3), nullptr);
    EXPECT_EQ(count_listed_objects(), 3);
}

// Shots, missiles and a ship whose cloak timer runs are passed over, leaving positions 0, 1 and 4
// reachable. Forward from 4 wraps to the hero, and back from 0 wraps to 4. A restart is requested
// only when the index really changes.
TEST_F(ScannerTest, SteppingSkipsProjectilesAndCloakedShipsAndWrapsThroughTheHero) {
    make_hero();
    add(OBJ_IMP_SCOUT);                                  // 1
    add(OBJ_SHOT);                                       // 2
    add(OBJ_VARG_STALKER).slots[SLOT_CLOAK].timer = 50;  // 3
    add(OBJ_PIR_MARAUDER);                               // 4
    add(OBJ_MISSILE);                                    // 5
    struct Case {
        int32_t from;
        bool forward;
        int32_t to;
    };
    const Case cases[] = {{0, true, 1}, {1, true, 4}, {4, true, 0}, {0, false, 4}, {4, false, 1}, {1, false, 0}};
    for (const Case& c : cases) {
        game_state().target_list_index = c.from;
        c.forward ? scanner_next_object() : scanner_prev_object();
        EXPECT_EQ(game_state().target_list_index, c.to) << c.from << (c.forward ? " +" : " -");
        EXPECT_EQ(take_scanner_restart(), c.from != c.to);
    }
}

// With only the hero listed, stepping lands back on the hero and requests no restart.
TEST_F(ScannerTest, SteppingWithTheHeroAloneKeepsTheHero) {
    make_hero();
    game_state().target_list_index = 0;
    scanner_next_object();
    EXPECT_EQ(game_state().target_list_index, 0);
    EXPECT_FALSE(take_scanner_restart()) << "the same object does not restart the screen";
}

TEST_F(ScannerTest, MinimapPicksWithinThreePixels) {
    SpaceObject& hero = make_hero();
    hero.map_x = 0;
    hero.map_y = 0;
    SpaceObject& ship = add(OBJ_IMP_SCOUT);
    // The x mapping scales by 110 / 280 and shifts right by 8 around centre 320: 71680 * 110 / 280
    // = 28160, and 28160 >> 8 = 110, so x = 430.
    ship.map_x = 280 * 256;  // 110 pixels right of the centre
    ship.map_y = -840 * 256 / 2;
    SpaceObject& far = add(OBJ_IMP_CRUISER);
    // This coordinate times 110 overflows 32 bits, so the expected x is computed with a 64-bit
    // product.
    far.map_x = far.map_y = INT32_MAX / 2;  // products beyond 32 bits
    SpaceObject& lost = add(OBJ_IMP_SCOUT);
    lost.map_x = lost.map_y = NO_POSITION;
    int32_t x = 0, y = 0;
    ASSERT_TRUE(minimap_dot(ship, &x, &y));
    EXPECT_EQ(x, 430);
    EXPECT_EQ(y, 234);
    ASSERT_TRUE(minimap_dot(far, &x, &y));
    EXPECT_EQ(x, static_cast<int32_t>((int64_t{INT32_MAX / 2} * 110 / 280) >> 8) + 320);
    EXPECT_FALSE(minimap_dot(lost, &x, &y)) << "no map position, no dot";

    inspect(hero);
    // (433, 231) is 3 pixels off the ship's dot (430, 234) on each axis, which is still close
    // enough to select position 1.
    scanner_pick_on_minimap(433, 231);
    EXPECT_EQ(game_state().target_list_index, 1);
    EXPECT_TRUE(take_scanner_restart());
    inspect(ship);
    scanner_pick_on_minimap(430, 234);
    EXPECT_FALSE(take_scanner_restart()) << "a repeat pick does not restart";
    scanner_pick_on_minimap(435, 234);
    EXPECT_FALSE(take_scanner_restart()) << "4 pixels off";
    // Close to the hero's dot, this click selects position 0.
    scanner_pick_on_minimap(322, 287);
    EXPECT_EQ(game_state().target_list_index, 0) << "the hero's dot";
}

TEST_F(ScannerTest, PanelStatesFollowTheClicks) {
    // Clicks in panel A's coordinates; the button is x 276..303, cancel above
    // y 428 and start or release below.
    struct Case {
        // Each case gives both panels' states before a click on one panel, and both states after
        // it.
        uint8_t a, b;  // states before
        int panel;
        int32_t x, y;
        uint8_t a_after, b_after;
    };
    const Case cases[] = {
        {PANEL_IDLE, PANEL_IDLE, PANEL_DISABLER, 150, 420, PANEL_CHOOSING, PANEL_IDLE},
        {PANEL_CHOOSING, PANEL_IDLE, PANEL_DISABLER, 290, 420, PANEL_IDLE, PANEL_IDLE},      // cancel
        {PANEL_CHOOSING, PANEL_IDLE, PANEL_DISABLER, 150, 420, PANEL_CHOOSING, PANEL_IDLE},  // beside the button
        {PANEL_CHOOSING, PANEL_IDLE, PANEL_DISABLER, 290, 440, PANEL_CHOOSING, PANEL_IDLE},
        {PANEL_CHOSEN, PANEL_IDLE, PANEL_DISABLER, 290, 420, PANEL_IDLE, PANEL_IDLE},
        {PANEL_CHOSEN, PANEL_CHOOSING, PANEL_DISABLER, 290, 440, PANEL_ATTACKING, PANEL_IDLE},  // start
        {PANEL_ATTACKING, PANEL_IDLE, PANEL_DISABLER, 290, 440, PANEL_ATTACKING, PANEL_IDLE},
        {PANEL_CHOOSING, PANEL_IDLE, PANEL_DAMAGER, 400, 420, PANEL_IDLE, PANEL_CHOOSING},  // the other's reset
        {PANEL_ATTACKING, PANEL_IDLE, PANEL_DAMAGER, 400, 420, PANEL_ATTACKING, PANEL_CHOOSING},
        {PANEL_HOLDING, PANEL_CHOSEN, PANEL_DAMAGER, 290 + 236, 440, PANEL_HOLDING, PANEL_ATTACKING},
        {PANEL_HOLDING, PANEL_IDLE, PANEL_DISABLER, 290, 420, PANEL_IDLE, PANEL_IDLE},  // release
        {PANEL_HOLDING, PANEL_IDLE, PANEL_DISABLER, 290, 440, PANEL_HOLDING, PANEL_IDLE},
    };
    // One armed hero and one target serve every case. The victim, slot and charge are set again
    // each time, because a start spends the charge.
    SpaceObject& hero = armed_hero();
    SpaceObject& ship = add(OBJ_IMP_CRUISER, 0, 0, 0, {{SLOT_SHIELD, 3}});
    inspect(ship);
    for (const Case& c : cases) {
        GameState& g = game_state();
        g.remote_panels[0] = c.a;
        g.remote_panels[1] = c.b;
        for (int p = 0; p < 2; ++p) {
            g.remote_panel_victim[p] = object_ref(ship);
            g.remote_panel_slot[p] = SLOT_SHIELD;
        }
        hero.slots[SLOT_DISABLER].charge = hero.slots[SLOT_DAMAGER].charge = DEVICE_CHARGED;
        (c.panel == PANEL_DISABLER ? scanner_click_disabler_panel : scanner_click_damager_panel)(c.x, c.y);
        EXPECT_EQ(state(0), c.a_after) << int(c.a) << "," << int(c.b) << " panel " << c.panel << " at " << c.x << ","
                                       << c.y;
        EXPECT_EQ(state(1), c.b_after) << int(c.a) << "," << int(c.b) << " panel " << c.panel;
    }
}

TEST_F(ScannerTest, PanelsNeedAWorkableDevice) {
    struct Case {
        uint8_t level_bits, charge, timer;
        bool opens;
    };
    // A device opens the panel when its level is nonzero, it is not disabled (0x84) and its charge
    // is full. A running timer with no charge (4, 0, 30) also opens it.
    const Case cases[] = {
        {4, 100, 0, true}, {0, 100, 0, false}, {0x84, 100, 0, false}, {4, 99, 0, false}, {4, 0, 30, true}};
    for (const Case& c : cases) {
        SpaceObject& hero = armed_hero();
        hero.slots[SLOT_DISABLER] = {c.level_bits, 0, c.charge, c.timer};
        inspect(add(OBJ_IMP_SCOUT));
        game_state().remote_panels[0] = PANEL_IDLE;
        scanner_click_disabler_panel(150, 420);
        EXPECT_EQ(state(0), c.opens ? PANEL_CHOOSING : PANEL_IDLE) << int(c.level_bits) << "/" << int(c.charge);
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

TEST_F(ScannerTest, TheDisablerReachesSlotsZeroToNineAndTheDamagerAnyFittedSlot) {
    armed_hero();
    SpaceObject& ship = add(OBJ_IMP_CRUISER, 0, 0, 0, {{SLOT_SHIELD, 3}, {SLOT_HULL, 2}, {SLOT_WEAPON_1, 2}});
    inspect(ship);
    GameState& g = game_state();
    struct Case {
        int panel;
        int32_t zone_y;  // a click in one of the three device zones
        int zone;
        uint8_t after;
        uint8_t slot;
    };
    // Device rows are 32 pixels apart. In the left zone y 36 is the empty cloak and y 68 the
    // shield. The upper right zone's slots are out of the disabler's reach, but the damager takes
    // the hull there.
    const Case cases[] = {
        {PANEL_DISABLER, 36 + 32, SCANNER_ZONE_DEVICES_LEFT, PANEL_CHOSEN, SLOT_SHIELD},
        {PANEL_DISABLER, 36, SCANNER_ZONE_DEVICES_LEFT, PANEL_CHOOSING, 0},  // empty cloak
        {PANEL_DISABLER, 68, SCANNER_ZONE_DEVICES_UPPER_RIGHT, PANEL_CHOOSING, 0},
        {PANEL_DAMAGER, 68 + 5, SCANNER_ZONE_DEVICES_UPPER_RIGHT, PANEL_CHOSEN, SLOT_HULL},
        {PANEL_DAMAGER, 228 + 32, SCANNER_ZONE_DEVICES_LOWER_RIGHT, PANEL_CHOSEN, SLOT_WEAPON_1},
        {PANEL_DAMAGER, 228, SCANNER_ZONE_DEVICES_LOWER_RIGHT, PANEL_CHOOSING, 0},
    };
    for (const Case& c : cases) {
        g.remote_panels[0] = g.remote_panels[1] = PANEL_IDLE;
        g.remote_panels[c.panel] = PANEL_CHOOSING;
        g.remote_panel_slot[c.panel] = 0;
        // Each zone's handler is called directly at the zone's left edge, so only the row decides
        // the slot.
        SCANNER_ZONE_HANDLERS[c.zone](SCANNER_HOT_ZONES[c.zone].x_min, c.zone_y);
        EXPECT_EQ(state(c.panel), c.after) << c.panel << " at " << c.zone_y;
        if (c.after == PANEL_CHOSEN) {
            EXPECT_EQ(g.remote_panel_slot[c.panel], c.slot);
            EXPECT_EQ(g.remote_panel_victim[c.panel], object_ref(ship));
        }
    }
}

// The contest set up against the ship's shield: the hero's disabler of level
// `own`, the defence from the shield and the hack defence.
class ContestTest : public ScannerTest {
protected:
    SpaceObject* hero = nullptr;
    SpaceObject* ship = nullptr;
    // Sets panel 0 to chosen against the ship's shield and starts it with a click on the lower
    // half of the button. ASSERT_EQ here ends only this helper, not the calling test.
    void start(uint8_t own, uint8_t shield, uint8_t hack) {
        hero = &armed_hero(own);
        ship = &add(OBJ_IMP_CRUISER, 0, 0, 0, {{SLOT_SHIELD, shield}, {SLOT_HACK_DEFENCE, hack}});
        inspect(*ship);
        GameState& g = game_state();
        g.remote_panels[0] = PANEL_CHOSEN;
        g.remote_panel_victim[0] = object_ref(*ship);
        g.remote_panel_slot[0] = SLOT_SHIELD;
        scanner_click_disabler_panel(290, 440);
        ASSERT_EQ(state(0), PANEL_ATTACKING);
    }
    // Returns CONTEST_GOES_ON only when no result arrives within `frames` steps.
    ContestResult run_to_end(int frames = 10000) {
        for (int f = 0; f < frames; ++f) {
            ContestResult r = scanner_contest_step();
            if (r != CONTEST_GOES_ON) return r;
        }
        return CONTEST_GOES_ON;
    }
};

TEST_F(ContestTest, AWinDisablesTheDeviceAndHoldsIt) {
    start(8, 1, 0);
    EXPECT_EQ(hero->slots[SLOT_DISABLER].charge, 0) << "the start spends the charge";
    // A level-8 disabler gives 8 own bars. Shield 1 with hack defence 0 gives 1 defence bar.
    EXPECT_EQ(contest_counts[0], 8);
    EXPECT_EQ(contest_counts[1], 1);
    ASSERT_EQ(run_to_end(), CONTEST_WON);
    EXPECT_EQ(state(0), PANEL_HOLDING);
    EXPECT_TRUE(ship->slots[SLOT_SHIELD].level_bits & DEVICE_DISABLED);
    EXPECT_EQ(hero->disable_victim, object_ref(*ship));
    EXPECT_EQ(hero->disable_victim_slot, SLOT_SHIELD);
    // After the win the disabler's timer for level 8 is 16 * 8 + 71 = 199.
    EXPECT_EQ(hero->slots[SLOT_DISABLER].timer, 16 * 8 + 71);
    EXPECT_EQ(result_display_timer, RESULT_DISPLAY_FRAMES);
    for (int f = 0; f < RESULT_DISPLAY_FRAMES; ++f) scanner_panel_timers();
    EXPECT_EQ(result_display_timer, 0);
    EXPECT_EQ(state(0), PANEL_HOLDING) << "the hold outlasts the result";
}

TEST_F(ContestTest, ALossLeavesTheDisablerUncharged) {
    // A level-1 disabler against shield 8 and hack defence 8 loses. The spent charge is not
    // restored and no hold timer starts.
    start(1, 8, 8);
    ASSERT_EQ(run_to_end(), CONTEST_LOST);
    EXPECT_EQ(state(0), PANEL_IDLE);
    EXPECT_EQ(hero->slots[SLOT_DISABLER].charge, 0);
    EXPECT_EQ(hero->slots[SLOT_DISABLER].timer, 0);
    EXPECT_FALSE(ship->slots[SLOT_SHIELD].level_bits & DEVICE_DISABLED);
    EXPECT_EQ(result_display_timer, RESULT_DISPLAY_FRAMES);
}

TEST_F(ContestTest, FiveBarsAgainstThreeGrowTheLastTwoUnopposed) {
    start(5, 3, 3);
    ASSERT_EQ(contest_counts[1], 3);
    int grown = 0;
    for (int f = 0; f < 40 && state(0) == PANEL_ATTACKING; ++f) {
        ASSERT_EQ(scanner_contest_step(), CONTEST_GOES_ON);
        // With 3 defence bars, rows 3 and 4 never get a defence bar. On rows 0 to 2 the two bars
        // together stay below CONTEST_GOAL while the contest runs.
        for (int i = 3; i < CONTEST_BARS; ++i) EXPECT_EQ(contest_defence_bars[i], 0) << i;
        grown = contest_own_bars[3] + contest_own_bars[4];
        for (int i = 0; i < 3; ++i) EXPECT_LT(contest_own_bars[i] + contest_defence_bars[i], CONTEST_GOAL);
    }
    EXPECT_GT(grown, 0);
}

TEST_F(ContestTest, BothCountsZeroLoseAtOnce) {
    // The low nibble of 0x44 is level 4, less 4 damage steps, and of 0x55 level 5, less 5 steps.
    // Both sides have 0 bars, and the first step is a loss.
    start(0x44, 0x55, 0);  // damaged to nothing: no bars either side
    EXPECT_EQ(contest_counts[0], 0);
    EXPECT_EQ(contest_counts[1], 0);
    EXPECT_EQ(scanner_contest_step(), CONTEST_LOST);
    EXPECT_EQ(state(0), PANEL_IDLE);
}

TEST_F(ContestTest, CountsStopAtEightBars) {
    // Levels of 15 are capped at CONTEST_BARS bars on each side.
    start(15, 15, 15);
    EXPECT_EQ(contest_counts[0], CONTEST_BARS);
    EXPECT_EQ(contest_counts[1], CONTEST_BARS);
    EXPECT_NE(run_to_end(), CONTEST_GOES_ON);
}

// The ship's disabler is holding another ship's shield. Winning against that disabler clears the
// shield's disabled bit and the ship's victim, and disables the disabler itself.
TEST_F(ContestTest, AWinOnADisablerReleasesItsHold) {
    hero = &armed_hero(8);
    SpaceObject& other = add(OBJ_PIR_MARAUDER, 0, 0, 0, {{SLOT_SHIELD, 2}});
    other.slots[SLOT_SHIELD].level_bits |= DEVICE_DISABLED;
    ship = &add(OBJ_IMP_CRUISER, 0, 0, 0, {{SLOT_DISABLER, 1}});
    ship->disable_victim = object_ref(other);
    ship->disable_victim_slot = SLOT_SHIELD;
    inspect(*ship);
    GameState& g = game_state();
    g.remote_panels[0] = PANEL_CHOSEN;
    g.remote_panel_victim[0] = object_ref(*ship);
    g.remote_panel_slot[0] = SLOT_DISABLER;
    scanner_click_disabler_panel(290, 440);
    ASSERT_EQ(run_to_end(), CONTEST_WON);
    EXPECT_FALSE(other.slots[SLOT_SHIELD].level_bits & DEVICE_DISABLED);
    EXPECT_EQ(ship->disable_victim, 0u);
    EXPECT_TRUE(ship->slots[SLOT_DISABLER].level_bits & DEVICE_DISABLED);
}

TEST_F(ScannerTest, TheDamagerStrikesAfterTwentyFramesAndHolds) {
    SpaceObject& hero = armed_hero(4, 8);
    SpaceObject& ship = add(OBJ_IMP_CRUISER, 0, 0, 0, {{SLOT_HULL, 6}, {SLOT_SHIELD, 1}});
    inspect(ship);
    GameState& g = game_state();
    g.remote_panels[1] = PANEL_CHOOSING;
    scanner_pick_device(SLOT_SHIELD);
    // A level-1 device has no level to lose, so the damager panel keeps choosing.
    EXPECT_EQ(state(1), PANEL_CHOOSING) << "a level-1 device cannot be reduced";
    scanner_pick_device(SLOT_HULL);
    ASSERT_EQ(state(1), PANEL_CHOSEN);
    scanner_click_damager_panel(290 + 236, 440);
    ASSERT_EQ(state(1), PANEL_ATTACKING);
    EXPECT_EQ(hero.slots[SLOT_DAMAGER].charge, 0);
    int32_t max_hull = ship.max_hull;
    // 19 timer steps after the start the damager is still attacking. It strikes on step 20.
    for (int f = 1; f < DAMAGER_DELAY_FRAMES; ++f) scanner_panel_timers();
    EXPECT_EQ(state(1), PANEL_ATTACKING) << "19 frames";
    ship.slots[SLOT_HULL].level_bits |= 0x10;  // steps already there are replaced
    scanner_panel_timers();
    EXPECT_EQ(state(1), PANEL_HOLDING);
    // The strike sets the damage field to damage_steps(8, 6) for a level-8 damager on a level-6
    // hull. It does not add to the step already there, and it lowers the ship's max hull.
    EXPECT_EQ((ship.slots[SLOT_HULL].level_bits & DEVICE_DAMAGE_MASK) >> 4, damage_steps(8, 6));
    EXPECT_LT(ship.max_hull, max_hull);
    EXPECT_EQ(hero.damage_victim, object_ref(ship));
    EXPECT_EQ(hero.slots[SLOT_DAMAGER].timer, 16 * 8 + 71);

    // The release ends the hold.
    scanner_click_damager_panel(290 + 236, 420);
    EXPECT_EQ(state(1), PANEL_IDLE);
    EXPECT_EQ(ship.slots[SLOT_HULL].level_bits & DEVICE_DAMAGE_MASK, 0);
    EXPECT_EQ(hero.slots[SLOT_DAMAGER].timer, 0);
    EXPECT_EQ(g.remote_panel_victim[1], 0u);
}

}  // namespace
}  // namespace drune_test
