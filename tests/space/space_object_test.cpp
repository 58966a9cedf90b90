/*
 * Tests for the space-object pool and the rules built on it: device levels, maximum hull, cruise
 * speed, device readiness, distances, incoming threats, weapon choice and object destruction. Each
 * test starts from the SpaceTest fixture, which empties the pool, so record indices are handed out
 * from 0 in the order of allocation. Objects are built with make_hero and add, which link them
 * into the hero's list; make_object alone leaves a record unlinked. Destruction is checked for the
 * references other records, the cockpit panels and the target cycle keep to the freed record.
 */
#include <gtest/gtest.h>

#include "space_fixture.h"
#include "world/space/bridge_actions.h"

using drune_test::SpaceTest;

// a, b and c take indices 0, 1 and 2. Freeing a and then b leaves b at the head of the free list,
// so b comes back first, then a. Only after the free list is empty does allocation move on to
// index 3, which raises the high-water mark to 4.
TEST_F(SpaceTest, PoolHandsOutTheLastFreedRecordClearedWithItsOwnIndex) {
    SpaceObject* a = spaceobj_alloc();
    SpaceObject* b = spaceobj_alloc();
    SpaceObject* c = spaceobj_alloc();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(b->next, -1);
    b->type = 9;
    b->hull = 77;
    spaceobj_free(*a);
    spaceobj_free(*b);
    SpaceObject* again = spaceobj_alloc();
    EXPECT_EQ(again, b) << "last freed first";
    EXPECT_EQ(again->index, 1);
    EXPECT_EQ(again->next, -1);
    EXPECT_EQ(again->type, 0);
    EXPECT_EQ(again->hull, 0);
    EXPECT_EQ(spaceobj_alloc(), a);
    EXPECT_EQ(spaceobj_alloc()->index, 3) << "then past the high-water mark";
    EXPECT_EQ(game_state().object_high_water, 4);
}

TEST_F(SpaceTest, FullPoolRefusesAndNothingIsFired) {
    SpaceObject& hero = make_hero();
    SpaceObject& enemy = add(OBJ_IMP_SCOUT, 5000, 0, 0, {{SLOT_WEAPON_0, 1}});
    // Drains the pool: allocation fails only once the high-water mark reaches MAX_SPACE_OBJECTS
    // and no freed record is waiting.
    while (spaceobj_alloc() != nullptr) {
    }
    EXPECT_EQ(game_state().object_high_water, MAX_SPACE_OBJECTS);
    int before = list_length();
    // With no record to allocate, a launch returns nullptr for enemy and hero alike and links
    // nothing into the list.
    EXPECT_EQ(launch_projectile(enemy, object_ref(hero)), nullptr);
    EXPECT_EQ(launch_projectile(hero, object_ref(enemy)), nullptr);
    EXPECT_EQ(list_length(), before);
}

TEST_F(SpaceTest, EffectiveLevelTakesDamageStepsAndDisablingAndNeverWraps) {
    const struct {
        uint8_t bits;
        int32_t level;
    } cases[] = {{0x00, 0}, {0x05, 5}, {0x23, 1}, {0x83, 0}, {0x58, 3}, {0x32, 0}, {0x71, 0}, {0x0F, 15}};
    for (auto c : cases) EXPECT_EQ(device_level(c.bits), c.level) << std::hex << int(c.bits);
}

TEST_F(SpaceTest, MaximumHullByHullDeviceAndKind) {
    const struct {
        int32_t type;
        uint8_t hull_bits;
        int32_t max_hull;
    } cases[] = {
        {OBJ_IMP_SCOUT, 0x00, 50},          {OBJ_IMP_SCOUT, 0x88, 50},   {OBJ_IMP_SCOUT, 0x08, 500},
        {OBJ_VARG_TOWER, 0x08, 900},         {OBJ_PIR_HIDEOUT, 0x00, 450}, {OBJ_BLACK_SHIP, 0x00, 999},
        {OBJ_BLACK_SHIP, 0x08, 999},         {OBJ_IMP_SCOUT, 0x23, 100},  {OBJ_IMP_SCOUT, 0xA3, 50},
        {OBJ_HERO_SHIP, 0x07, 400},
    };
    for (auto c : cases) {
        SpaceObject& o = make_object(c.type, 0, 0, 0, {{SLOT_HULL, c.hull_bits}});
        EXPECT_EQ(ship_max_hull(o), c.max_hull) << "type " << c.type << " bits " << int(c.hull_bits);
        // ship_max_hull also stores its result in the record's max_hull field.
        EXPECT_EQ(o.max_hull, c.max_hull);
    }
}

TEST_F(SpaceTest, CruiseSpeedByThrottleReactorAndKind) {
    // The hero gets the same reactor level as the scout case at throttle 255, so its 836 can be
    // compared with the scout's 418.
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_REACTOR, 8}});
    const struct {
        int32_t type;
        uint8_t throttle;
        uint8_t reactor;
        int32_t speed;
    } cases[] = {
        {OBJ_IMP_SCOUT, 0, 8, 0},   {OBJ_IMP_SCOUT, 255, 8, 418}, {OBJ_IMP_SCOUT, 128, 0, 50},
        {OBJ_IMP_SCOUT, 255, 0x88, 99}, {OBJ_BLACK_SHIP, 0, 0, 675},
    };
    for (auto c : cases) {
        SpaceObject& o = make_object(c.type, 0, 0, 0, {{SLOT_REACTOR, c.reactor}});
        o.throttle = c.throttle;
        EXPECT_EQ(ship_cruise_speed(o), c.speed) << "throttle " << int(c.throttle);
    }
    hero.throttle = 255;
    EXPECT_EQ(ship_cruise_speed(hero), 836) << "the hero's ship goes twice as fast";
}

TEST_F(SpaceTest, DevicesActivateAndReportReadiness) {
    // Bits 0x14 give level 4 - 1 = 3.
    SpaceObject& o = make_object(OBJ_IMP_SCOUT, 0, 0, 0, {{SLOT_SHIELD, 0x14}});
    int32_t level = -1;
    EXPECT_FALSE(device_ready(o, SLOT_SHIELD, &level)) << "not charged";
    o.slots[SLOT_SHIELD].charge = 100;
    EXPECT_TRUE(device_ready(o, SLOT_SHIELD, &level));
    EXPECT_EQ(level, 3);
    // The timer becomes 16 * 3 + 71 = 119 and the charge is spent, so the device reports not ready
    // while it runs.
    activate_device(o, SLOT_SHIELD, level);
    EXPECT_EQ(o.slots[SLOT_SHIELD].timer, 16 * 3 + 71);
    EXPECT_EQ(o.slots[SLOT_SHIELD].charge, 0);
    EXPECT_FALSE(device_ready(o, SLOT_SHIELD, &level)) << "running";
    EXPECT_FALSE(device_ready(o, SLOT_CLOAK, &level)) << "empty slot";
}

TEST_F(SpaceTest, DistancesInCombatSpaceAndOnTheMap) {
    SpaceObject& hero = make_hero(100, 200, 300);
    SpaceObject& o = add(OBJ_IMP_SCOUT, 100 + 3000, 200 + 4000, 300);
    // Offsets 3000 and 4000 form a 3-4-5 triangle.
    EXPECT_EQ(distance_between(hero, o), 5000u);
    EXPECT_EQ(distance_from_player(o), 5000u);
    // The destination offsets 6 and -8 give 10.
    o.dest_x = o.pos_x + 6;
    o.dest_z = o.pos_z - 8;
    EXPECT_EQ(distance_to_destination(o), 10u);
    // Far apart the squares pass 64 bits; the distance saturates, never wraps.
    o.pos_x = INT32_MAX;
    o.pos_y = INT32_MAX;
    o.pos_z = INT32_MAX;
    hero.pos_x = hero.pos_y = hero.pos_z = INT32_MIN;
    EXPECT_EQ(distance_between(hero, o), 0xFFFFFFFFu);

    // Map offsets count in whole units of 256 and drop any remainder. So 255 gives 0, and (-768,
    // 1279) reads as 3 and 4, giving 5.
    hero.map_x = 1000;
    hero.map_y = -1000;
    EXPECT_EQ(object_map_distance(hero), 0u);
    const struct {
        int32_t dx, dy;
        uint32_t distance;
    } map_cases[] = {{255, 0, 0}, {256, 0, 1}, {3 * 256, 4 * 256, 5}, {-3 * 256, 4 * 256 + 255, 5}, {64 * 256, 0, 64}};
    for (auto c : map_cases) {
        o.map_x = hero.map_x + c.dx;
        o.map_y = hero.map_y + c.dy;
        EXPECT_EQ(object_map_distance(o), c.distance) << c.dx << "," << c.dy;
    }
}

TEST_F(SpaceTest, IncomingThreatAndMissilesAimedAtAnObject) {
    SpaceObject& hero = make_hero();
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 1000);
    EXPECT_EQ(incoming_threat(hero), 0);
    EXPECT_EQ(find_missile_aimed_at(hero), nullptr);
    // This missile is aimed at the other ship, so it must not count toward the hero's threat.
    SpaceObject& elsewhere = add(OBJ_MISSILE);
    elsewhere.target = object_ref(ship);
    elsewhere.power = 8;
    SpaceObject& missile = add(OBJ_MISSILE);
    missile.target = object_ref(hero);
    missile.power = 3;
    SpaceObject& shot = add(OBJ_SHOT);
    shot.target = object_ref(hero);
    shot.power = 2;
    SpaceObject& fading = add(OBJ_FADING_SHOT_A);
    fading.target = object_ref(hero);
    fading.power = 8;
    EXPECT_EQ(incoming_threat(hero), 140);
    // The search returns only an OBJ_MISSILE aimed at the object; the shot and the fading shot
    // aimed at the hero are passed over.
    EXPECT_EQ(find_missile_aimed_at(hero), &missile);
    EXPECT_EQ(find_missile_aimed_at(ship), &elsewhere);
}

TEST_F(SpaceTest, BestWeaponIsChosenWhenTheSelectedOptionalWeaponGoes) {
    const struct {
        uint8_t levels[4];  // slots 14..17 after the change
        int32_t selected;
        int changed_slot;
        int32_t result;
        int32_t weapon_after;
    } cases[] = {
        {{2, 0, 5, 4}, 1, SLOT_WEAPON_1, 2, 2},     // highest level wins
        {{4, 0, 0, 4}, 2, SLOT_WEAPON_2, 3, 3},     // a tie goes to the higher slot
        {{3, 0, 7, 1}, 2, SLOT_WEAPON_1, 2, 2},     // not the selected one: no change
        {{0x81, 0, 0, 0x81}, 1, SLOT_WEAPON_1, -1, 1},  // nothing usable: left as it was
        {{1, 5, 0, 1}, 1, SLOT_WEAPON_1, 1, 1},     // the slot is not empty
    };
    for (const auto& c : cases) {
        // A fresh hero per case becomes player_object; select_best_weapon acts on that ship. Its
        // result is the weapon left selected, or -1 when no weapon is usable.
        SpaceObject& hero = make_hero();
        for (int w = 0; w < 4; ++w) hero.slots[SLOT_WEAPON_0 + w].level_bits = c.levels[w];
        hero.weapon = c.selected;
        EXPECT_EQ(select_best_weapon(c.changed_slot), c.result);
        EXPECT_EQ(hero.weapon, c.weapon_after);
    }
}

TEST_F(SpaceTest, DestroyingAnObjectTurnsShotsAtItIntoDyingMissilesAndEndsItsHolds) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_CLOAK, 3}});
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 4000, 0, 0, {{SLOT_HULL, 2}});
    SpaceObject& other = add(OBJ_VARG_STALKER, 8000);
    SpaceObject& shot = add(OBJ_SHOT, 100);
    shot.target = object_ref(ship);
    shot.speed = 1000;
    shot.launcher = object_ref(other);
    SpaceObject& missile = add(OBJ_MISSILE, 200);
    missile.target = object_ref(hero);
    missile.launcher = object_ref(ship);
    missile.hull = 40;
    // The ship holds the hero's cloak disabled; the other ship holds its hull damaged.
    hero.slots[SLOT_CLOAK].level_bits |= DEVICE_DISABLED;
    ship.disable_victim = object_ref(hero);
    ship.disable_victim_slot = SLOT_CLOAK;
    ship.slots[SLOT_HULL].level_bits |= 0x10;
    other.damage_victim = object_ref(ship);
    other.damage_victim_slot = SLOT_HULL;
    // The damager slot starts with a running timer that destruction must clear.
    other.slots[SLOT_DAMAGER] = {3, 0, 0, 90};
    game_state().remote_panel_victim[0] = object_ref(ship);
    game_state().remote_panels[0] = 2;
    game_state().target_object = object_ref(ship);
    game_state().target_list_index = 0;

    // destroy_object returns the record that preceded the destroyed one in the list, and puts the
    // freed record at the head of the free list.
    SpaceObject* before = destroy_object(ship);
    EXPECT_EQ(before, &hero);
    EXPECT_FALSE(in_list(ship));
    EXPECT_EQ(game_state().object_free_head, ship.index);
    // A shot homing on the destroyed ship becomes a missile with no hull and no speed, retargeted
    // at the hero.
    EXPECT_EQ(shot.type, OBJ_MISSILE);
    EXPECT_EQ(shot.hull, 0);
    EXPECT_EQ(shot.speed, 0);
    EXPECT_EQ(shot.target, object_ref(hero));
    EXPECT_EQ(missile.launcher, 0u) << "no launcher naming a freed record";
    EXPECT_EQ(hero.slots[SLOT_CLOAK].level_bits, 3) << "the hold on the hero's cloak ended";
    EXPECT_EQ(other.damage_victim, 0u);
    EXPECT_EQ(other.slots[SLOT_DAMAGER].timer, 0);
    EXPECT_EQ(game_state().remote_panel_victim[0], 0u);
    EXPECT_EQ(game_state().remote_panels[0], 0);
    // The destroyed object was the target while the fixture's screen 3 is shown, so targeting
    // moves on to the next object in the list.
    EXPECT_EQ(game_state().target_object, object_ref(other)) << "the target cycle starts again";
    // Destroying the hero's ship returns nullptr and leaves it in the list.
    EXPECT_EQ(destroy_object(hero), nullptr) << "the hero's ship is never removed";
    EXPECT_TRUE(in_list(hero));
}

TEST_F(SpaceTest, DestroyedTargetOffTheCockpitLeavesNoTarget) {
    SpaceObject& hero = make_hero();
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 4000);
    add(OBJ_IMP_SCOUT, 8000);
    // Any screen other than the fixture's screen 3 resets the target to the hero with index -1.
    current_screen = 2;
    game_state().target_object = object_ref(ship);
    game_state().target_list_index = 0;
    destroy_object(ship);
    EXPECT_EQ(game_state().target_object, object_ref(hero));
    EXPECT_EQ(game_state().target_list_index, -1);
}
