// The bridge's actions on the hero's group: placing ships in combat space,
// the hostile beams and boardings, a course by click and its gate, and the
// way out of combat space.
#include <gtest/gtest.h>

#include <cmath>

#include "space_fixture.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/game_main.h"
#include "world/screens/bridge_screen.h"
#include "world/space/bridge_actions.h"

namespace drune_test {
namespace {

class BridgeActionsTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        current_screen = SCREEN_BRIDGE;
        game_state().all_hostile = 0;
        game_state().time_factor = 1;
        game_state().reactivation_progress = 0;
        for (int32_t& kind : game_state().hold_kinds) kind = -1;
        time_factor_choice = 1;
        // Clears the selected gate link; the call after it drains any space-screen request left
        // from earlier, so the request checks in a test see only what that test asked for.
        selected_link = -1;
        (void)take_space_screen_request();
    }
    // A ship on the map `d` map units (of 256) to the right of the hero.
    SpaceObject& ship_at(int32_t type, int32_t d, std::initializer_list<std::pair<int, uint8_t>> levels = {}) {
        // Adds the ship with its device levels through the fixture. It then puts the ship `d`
        // whole map units to the right of the hero, on the same row. The hero must already exist,
        // since hero_ship() is read here.
        SpaceObject& o = add(type, 0, 0, 0, levels);
        o.map_x = hero_ship()->map_x + d * 256;
        o.map_y = hero_ship()->map_y;
        return o;
    }
    // Puts the hero at the map origin, so each offset given to ship_at is the ship's map distance
    // from the hero.
    SpaceObject& hero_on_map() {
        SpaceObject& h = make_hero();
        h.map_x = h.map_y = 0;
        h.apparent_type = OBJ_PIR_MARAUDER;  // the pirates' race bits
        return h;
    }
    // Distance from the combat-space origin in the x-z plane, rounded. Height is left out, so
    // tests that care about it check pos_y on their own.
    static int64_t radius(const SpaceObject& o) { return std::llround(std::hypot(double(o.pos_x), double(o.pos_z))); }
};

// A starbase in range lands on the origin. The scout 63 units out sits on a ring of 512 x 63 +
// 1000 = 33256, at a height within -8192..8191. The scout at 64 units and the one with no map
// position stay unplaced. The hero lands on a ring of 1000 at height -8000, and the call returns
// the cockpit screen.
TEST_F(BridgeActionsTest, PlacementByMapDistance) {
    SpaceObject& hero = hero_on_map();
    SpaceObject& station = ship_at(OBJ_IMP_STARBASE, 50);
    SpaceObject& at63 = ship_at(OBJ_IMP_SCOUT, 63);
    SpaceObject& at64 = ship_at(OBJ_IMP_SCOUT, 64);
    SpaceObject& nowhere = ship_at(OBJ_IMP_SCOUT, 0);
    nowhere.map_x = NO_POSITION;
    EXPECT_EQ(enter_space_combat(), SpaceScreen::Cockpit);
    EXPECT_EQ(station.pos_x, 0);
    EXPECT_EQ(station.pos_y, 0);
    EXPECT_EQ(station.pos_z, 0);
    EXPECT_NEAR(radius(at63), 33256, 2);
    EXPECT_GE(at63.pos_y, -8192);
    EXPECT_LE(at63.pos_y, 8191);
    EXPECT_FALSE(is_placed(at64));
    EXPECT_FALSE(is_placed(nowhere));
    EXPECT_NEAR(radius(hero), 1000, 2);
    EXPECT_EQ(hero.pos_y, -8000);
}

// On the bridge screen place_in_combat_if_cockpit leaves the ship alone. Once the cockpit is
// current, a ship 10 units out lands 512 x 10 + 1000 = 6120 from the origin.
TEST_F(BridgeActionsTest, PlacingOnlyWhileTheCockpitIsUp) {
    hero_on_map();
    SpaceObject& ship = ship_at(OBJ_IMP_SCOUT, 10);
    ship.pos_x = NO_POSITION;
    place_in_combat_if_cockpit(ship, 10);
    EXPECT_FALSE(is_placed(ship));
    current_screen = SCREEN_COCKPIT;
    place_in_combat_if_cockpit(ship, 10);
    EXPECT_NEAR(radius(ship), 512 * 10 + 1000, 2);
}

// Each case fires one beam of 24 from a cruiser 39 units away. Without a raised shield all 24
// reach the hull and devices wear. With a raised shield of level L the hull loses 24 - 3L, so 18
// at level 2 and 12 at level 4, and no device wears. At level 9 the deduction is 27, more than the
// beam, and the loss stops at 0.
TEST_F(BridgeActionsTest, BeamsWithAndWithoutTheShield) {
    struct Case {
        uint8_t shield_level;
        bool shield_up;
        int32_t hull_lost;
        bool devices_hit;
    };
    // Weapons of levels 3 and 2: (2 + 1) x 8 = 24; a level-2 shield takes 2 x ((24 + 4) >> 3) = 6.
    const Case cases[] = {
        {0, false, 24, true}, {2, false, 24, true}, {2, true, 18, false}, {4, true, 12, false}, {9, true, 0, false}};
    for (const Case& c : cases) {
        // Re-runs the fixture setup so the flags changed by one case do not carry into the next.
        SetUp();
        SpaceObject& hero = hero_on_map();
        hero.slots[SLOT_SHIELD].level_bits = c.shield_level;
        hero.slots[SLOT_SHIELD].timer = c.shield_up ? 90 : 0;
        // Fits every empty device slot from the cloak on, so a beam that gets through has devices
        // to wear.
        for (int slot = SLOT_CLOAK; slot < DEVICE_SLOT_COUNT; ++slot)
            if (slot != SLOT_SHIELD && hero.slots[slot].level_bits == 0) hero.slots[slot].level_bits = 4;
        int32_t hull = hero.hull;
        SpaceObject& enemy = ship_at(OBJ_IMP_CRUISER, 39, {{SLOT_WEAPON_0, 3}, {SLOT_WEAPON_2, 2}});
        enemy.weapon_energy = BEAM_ENERGY;
        // Total wear before the shot; any change afterwards counts as a device hit.
        int wear = 0;
        for (const DeviceSlot& d : hero.slots) wear += d.wear;
        bridge_hostile_fire();
        EXPECT_EQ(hero.hull, hull - c.hull_lost) << int(c.shield_level) << c.shield_up;
        // One shot spends the attacker's whole beam energy.
        EXPECT_EQ(enemy.weapon_energy, 0);
        int wear_after = 0;
        for (const DeviceSlot& d : hero.slots) wear_after += d.wear;
        EXPECT_EQ(wear_after != wear, c.devices_hit) << int(c.shield_level) << c.shield_up;
    }
}

// beam_damage totals the fitted weapons into one beam. No weapon gives 0, and a weapon carrying a
// damage step counts at its lower effective level. shielded_damage(7, 15) must come out at 0.
TEST_F(BridgeActionsTest, BeamDamageByTheWeaponsFitted) {
    SpaceObject& hero = hero_on_map();
    struct Case {
        std::initializer_list<std::pair<int, uint8_t>> weapons;
        int32_t damage;
    };
    const Case cases[] = {{{}, 0},
                          {{{SLOT_WEAPON_0, 1}}, 16},
                          {{{SLOT_WEAPON_0, 8}, {SLOT_WEAPON_3, 1}}, 40},
                          {{{SLOT_WEAPON_1, 0x10 | 2}}, 16},  // a damage step: effective level 1
                          {{{SLOT_WEAPON_1, DEVICE_DISABLED | 5}, {SLOT_WEAPON_2, 5}}, 24}};
    for (const Case& c : cases) EXPECT_EQ(beam_damage(ship_at(OBJ_IMP_SCOUT, 5, c.weapons)), c.damage);
    EXPECT_EQ(shielded_damage(7, 15), 0);
    (void)hero;
}

// A beam of 24 against a hull of h sets the reactivation progress to h - 24, but never above -10.
// So a hull of 10 gives -14, a hull of 24 gives -10 rather than 0, and a hull of 1 gives -23. A
// hull of 25 keeps one point and leaves the progress at 0. A disabled hero also loses its speed
// and its remembered throttle.
TEST_F(BridgeActionsTest, ADisablingHitStopsTheShip) {
    struct Case {
        int32_t hull, hull_after, progress;
    };
    // A beam of 24: a hull not above it is disabled, the progress at most -10.
    const Case cases[] = {{10, 0, -14}, {24, 0, -10}, {25, 1, 0}, {1, 0, -23}};
    for (const Case& c : cases) {
        SetUp();
        SpaceObject& hero = hero_on_map();
        hero.hull = c.hull;
        hero.speed = 500;
        game_state().remembered_throttle = 0x80;
        SpaceObject& enemy = ship_at(OBJ_IMP_CRUISER, 20, {{SLOT_WEAPON_0, 2}});
        enemy.weapon_energy = BEAM_ENERGY;
        bridge_hostile_fire();
        EXPECT_EQ(hero.hull, c.hull_after) << c.hull;
        EXPECT_EQ(game_state().reactivation_progress, c.progress) << c.hull;
        bool disabled = c.hull_after == 0;
        EXPECT_EQ(hero.speed, disabled ? 0 : 500) << c.hull;
        EXPECT_EQ(game_state().remembered_throttle, disabled ? 0 : 0x80) << c.hull;
    }
}

// Whether a ship is a friend follows the hero's apparent type: the pirate frigate holds fire and
// leaves the time factor alone until all_hostile is set. Any enemy within 39 map units drops the
// time factor to 1, even one whose energy is too low to fire. At 40 units, or with the hero's
// cloak running, nothing changes.
TEST_F(BridgeActionsTest, FriendsHoldFireButAnEnemyInReachDropsTheFactorEvenWithoutEnergy) {
    SpaceObject& hero = hero_on_map();
    SpaceObject& friendly = ship_at(OBJ_PIR_FRIGATE, 10, {{SLOT_WEAPON_0, 3}});
    friendly.weapon_energy = BEAM_ENERGY;
    int32_t hull = hero.hull;
    game_state().time_factor = 16;
    bridge_hostile_fire();
    EXPECT_EQ(game_state().time_factor, 16) << "a friend is passed over";
    EXPECT_EQ(friendly.weapon_energy, BEAM_ENERGY);
    EXPECT_EQ(hero.hull, hull);
    // Everybody hostile: the same ship fires.
    game_state().all_hostile = 0xFF;
    bridge_hostile_fire();
    EXPECT_EQ(game_state().time_factor, 1);
    EXPECT_LT(hero.hull, hull);
    // Clears all_hostile so the frigate stays a friend for the rest of the test.
    game_state().all_hostile = 0;
    // An enemy 39 units away with no energy: no shot, but the factor drops.
    SpaceObject& enemy = ship_at(OBJ_IMP_SCOUT, 39, {{SLOT_WEAPON_0, 3}});
    // Below BEAM_ENERGY, so the scout cannot fire and keeps these 10.
    enemy.weapon_energy = 10;
    game_state().time_factor = 8;
    hull = hero.hull;
    bridge_hostile_fire();
    EXPECT_EQ(game_state().time_factor, 1);
    EXPECT_EQ(hero.hull, hull);
    EXPECT_EQ(enemy.weapon_energy, 10);
    // At 40 it is out of reach.
    enemy.map_x = 40 * 256;
    game_state().time_factor = 8;
    bridge_hostile_fire();
    EXPECT_EQ(game_state().time_factor, 8);
    // A cloaked hero is left alone.
    enemy.map_x = 10 * 256;
    hero.slots[SLOT_CLOAK].timer = 50;
    bridge_hostile_fire();
    EXPECT_EQ(game_state().time_factor, 8);
}

// An attacker's running cloak timer loses the 24 of its beam but stops at 1: 200 becomes 176,
// while 24 and 10 both become 1. A cloak at 0 stays 0.
TEST_F(BridgeActionsTest, ACloakedAttackerKeepsACloakOfAtLeastOne) {
    SpaceObject& hero = hero_on_map();
    (void)hero;
    struct Case {
        uint8_t before, after;
    };
    const Case cases[] = {{200, 176}, {24, 1}, {10, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SpaceObject& enemy = ship_at(OBJ_IMP_SCOUT, 5, {{SLOT_WEAPON_0, 2}});  // 24
        enemy.slots[SLOT_CLOAK].timer = c.before;
        enemy.weapon_energy = BEAM_ENERGY;
        // A large hull keeps the hero from being disabled between cases.
        hero_ship()->hull = 1000;
        bridge_hostile_fire();
        EXPECT_EQ(enemy.slots[SLOT_CLOAK].timer, c.after) << int(c.before);
        enemy.hull = 0;  // out of the way of the next case
    }
}

// The black ship does not use a beam. With something in the hold it boards, leaving the hull alone
// but still spending its energy. With the hold empty and every device slot at level 0, the same
// shot throws FlowJump with GameLost.
TEST_F(BridgeActionsTest, TheDidozUrazBoardsOrLosesTheGame) {
    SpaceObject& hero = hero_on_map();
    SpaceObject& uraz = ship_at(OBJ_BLACK_SHIP, 10, {{SLOT_WEAPON_0, 8}});
    uraz.weapon_energy = BEAM_ENERGY;
    // Any kind that is not -1 marks a filled hold place, which gives the boarding something to
    // take.
    game_state().hold_kinds[0] = 2;
    int32_t hull = hero.hull;
    bridge_hostile_fire();
    EXPECT_EQ(hero.hull, hull) << "a boarding, not a beam";
    EXPECT_EQ(uraz.weapon_energy, 0);
    // Nothing aboard to take: the game is lost.
    game_state().hold_kinds[0] = -1;
    for (DeviceSlot& d : hero.slots) d.level_bits = 0;
    uraz.weapon_energy = BEAM_ENERGY;
    bool lost = false;
    try {
        bridge_hostile_fire();
    } catch (const FlowJump& jump) {
        lost = jump.entry == FlowEntry::GameLost;
    }
    EXPECT_TRUE(lost);
}

// A click on the picture sets the map destination. For (400, 100) it is 80 x 256 across and -72 x
// 256 x 3 down. The click also raises the throttle and the remembered throttle to 0x80 and takes
// the time factor from time_factor_choice. A click within 25 pixels of a quadrant's gate, across
// or up and down, selects that gate's link; 578 and 92 are one pixel too far. Point 320,172 falls
// in quadrant 3 and 319,171 in quadrant 1.
TEST_F(BridgeActionsTest, ACourseHeadsForTheClickAndItsQuadrantsGate) {
    SpaceObject& hero = hero_on_map();
    hero.throttle = 0;
    game_state().remembered_throttle = 0;
    game_state().time_factor = 1;
    time_factor_choice = 8;
    bridge_set_course(400, 100);
    EXPECT_EQ(hero.map_dest_x, 80 * 256);
    EXPECT_EQ(hero.map_dest_y, -72 * 256 * 3);
    EXPECT_EQ(hero.throttle, 0x80);
    EXPECT_EQ(game_state().remembered_throttle, 0x80);
    EXPECT_EQ(game_state().time_factor, 8);
    EXPECT_EQ(selected_link, -1) << "far from gate 0";
    struct Case {
        int32_t x, y, quadrant, link;
    };
    // 26 pixels from a gate on the picture is too far, across or up and down.
    const Case cases[] = {{552, 66, 0, 0},  {80, 66, 1, 1},  {80, 280, 2, 2},  {552, 280, 3, 3},  {577, 66, 0, 0},
                          {578, 66, 0, -1}, {552, 91, 0, 0}, {552, 92, 0, -1}, {320, 172, 3, -1}, {319, 171, 1, -1}};
    for (const Case& c : cases) {
        bridge_set_course(c.x, c.y);
        EXPECT_EQ(quadrant_gate(hero.map_dest_x, hero.map_dest_y), c.quadrant) << c.x << "," << c.y;
        EXPECT_EQ(selected_link, c.link) << c.x << "," << c.y;
    }
    // A ship at hull 0 keeps its throttle.
    hero.hull = 0;
    hero.throttle = 0;
    bridge_set_course(400, 100);
    EXPECT_EQ(hero.throttle, 0);
}

// prepare_group_for_screen drops missiles from the list and unplaces every ship. It sets the
// throttle of live ships, hero included, to 0x80, while the wreck at hull 0 and the starbase keep
// theirs. It also disarms autofire and resets the time factor to 1.
TEST_F(BridgeActionsTest, PreparingTheGroupForAScreen) {
    SpaceObject& hero = hero_on_map();
    hero.throttle = 0;
    game_state().remembered_throttle = 0;
    SpaceObject& ship = ship_at(OBJ_IMP_SCOUT, 5);
    ship.throttle = 3;
    SpaceObject& wreck = ship_at(OBJ_IMP_SCOUT, 6);
    wreck.hull = 0;
    wreck.throttle = 3;
    SpaceObject& station = ship_at(OBJ_IMP_STARBASE, 7);
    station.throttle = 0;
    SpaceObject& missile = add(OBJ_MISSILE, 10, 0, 10);
    game_state().autofire_armed = 1;
    game_state().time_factor = 4;
    prepare_group_for_screen();
    EXPECT_FALSE(in_list(missile));
    for (const SpaceObject* o : {&hero, &ship, &wreck, &station}) EXPECT_FALSE(is_placed(*o));
    EXPECT_EQ(ship.throttle, 0x80);
    EXPECT_EQ(wreck.throttle, 3);
    EXPECT_EQ(station.throttle, 0);
    EXPECT_EQ(hero.throttle, 0x80);
    EXPECT_EQ(game_state().remembered_throttle, 0x80);
    EXPECT_EQ(game_state().autofire_armed, 0);
    EXPECT_EQ(game_state().time_factor, 1);
}

// Engage places the hero and requests the cockpit; the star map button requests the star map.
// take_space_screen_request uses up each request, so the second check sees only its own.
TEST_F(BridgeActionsTest, EngageAndStarMapButtonsNameTheirScreens) {
    hero_on_map();
    bridge_engage_button(50, 420);
    ASSERT_TRUE(space_screen_requested());
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::Cockpit);
    EXPECT_TRUE(is_placed(*hero_ship()));
    bridge_star_map_button(100, 420);
    ASSERT_TRUE(space_screen_requested());
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::StarMap);
}

}  // namespace
}  // namespace drune_test
