/*
 * Checks how update_space_objects resolves projectiles, wears and disables ships and steers the
 * hero, and how launch_projectile and damage_ship_devices behave. Most tests put the hero and a
 * target on opposite sides of the origin. The fixture's arriving puts a projectile at a chosen
 * distance from its target. One step then runs, and the test reads hull, wear and list membership.
 * Looping tests start the object pool over between cases by resetting object_free_head and
 * object_high_water. Globals such as device_damage_cursor, anim_requests, approach_state and the
 * game state persist between calls, so each test sets the ones it reads.
 */
#include <gtest/gtest.h>

#include "space_fixture.h"
#include "world/campaign/game_main.h"
#include "world/space/space_view.h"

using drune_test::SpaceTest;

namespace {

// Distance of hero and target from the origin along z, on opposite sides, so they stand 40000
// apart.
constexpr int32_t kFar = 20000;

}  // namespace

// A shot of power 0 (nominal damage 20) arriving at distance d from its target.
TEST_F(SpaceTest, ArrivalDistanceDecidesHitNearMissOrMiss) {
    const struct {
        int32_t target_type;
        int32_t d;
        bool hurt;
    } cases[] = {
        {OBJ_IMP_SCOUT, 0, true},       {OBJ_IMP_SCOUT, 767, true},    {OBJ_IMP_SCOUT, 768, false},
        {OBJ_IMP_SCOUT, 1999, false},   {OBJ_IMP_SCOUT, 2000, false},  {OBJ_MISSILE, 1999, true},
        {OBJ_MISSILE, 2000, false},
    };
    // A shot hurts a scout only within 767 of it, while a missile target counts as hit up to 1999.
    // Every shot is removed on arriving, hit or miss. A hurt enemy loses 25, the nominal 20 plus a
    // quarter.
    for (auto c : cases) {
        SpaceObject& hero = make_hero(0, 0, -kFar);
        SpaceObject& target = add(c.target_type, 0, 0, kFar);
        target.hull = 100;
        SpaceObject& shot = arriving(OBJ_SHOT, 0, target, c.d, hero);
        update_space_objects();
        EXPECT_FALSE(in_list(shot)) << "the shot is gone after arriving";
        EXPECT_EQ(target.hull, c.hurt ? 75 : 100) << "type " << c.target_type << " at " << c.d;
        // Starts the object pool over so the next case builds on empty slots.
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// The same power-0 shot costs the hero 15, three quarters of 20, and an enemy 25. A running shield
// lowers the loss. The hero's level-4 shield takes 2 per level, leaving 15 - 8 = 7. On an enemy,
// level 4 leaves 13 and level 8 leaves nothing.
TEST_F(SpaceTest, HitsCostTheHeroLessAndOthersMoreThroughTheirShields) {
    const struct {
        bool at_hero;
        uint8_t shield_level;  // 0: no shield running
        int32_t damage;
    } cases[] = {{true, 0, 15}, {false, 0, 25}, {false, 4, 13}, {false, 8, 0}, {true, 4, 15 - 2 * 4}};
    for (auto c : cases) {
        SpaceObject& hero = make_hero(0, 0, -kFar);
        SpaceObject& enemy = add(OBJ_IMP_SCOUT, 0, 0, kFar);
        SpaceObject& target = c.at_hero ? hero : enemy;
        target.hull = 100;
        // A shield counts only with both a level and a running timer; the level-0 cases leave the
        // slot as the fixture made it.
        if (c.shield_level > 0) {
            target.slots[SLOT_SHIELD].level_bits = c.shield_level;
            target.slots[SLOT_SHIELD].timer = 50;
        }
        arriving(OBJ_SHOT, 0, target, 100, c.at_hero ? enemy : hero);
        update_space_objects();
        EXPECT_EQ(target.hull, 100 - c.damage) << "hero " << c.at_hero << " shield " << int(c.shield_level);
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// Each shot passed level 2 through arriving takes 37 from the missile's hull of 44. The first
// leaves 7 and the second brings it down. The table check pins the 100 that a power-3 missile gets
// from DAMAGE_PER_POWER and BASE_DAMAGE.
TEST_F(SpaceTest, APowerThreeMissileTakesTwoLevelTwoHits) {
    SpaceObject& hero = make_hero(0, 0, -kFar);
    SpaceObject& enemy = add(OBJ_IMP_SCOUT, 0, 0, kFar);
    SpaceObject& missile = add(OBJ_MISSILE, 0, 0, 0);
    missile.power = 3;
    missile.hull = 8 * 3 + 20;
    missile.target = object_ref(hero);
    missile.launcher = object_ref(enemy);
    EXPECT_EQ(DAMAGE_PER_POWER[1] * missile.power + BASE_DAMAGE[1], 100);
    arriving(OBJ_SHOT, 2, missile, 500, hero);
    update_space_objects();
    ASSERT_TRUE(in_list(missile));
    EXPECT_EQ(missile.hull, 44 - 37);
    arriving(OBJ_SHOT, 2, missile, 500, hero);
    update_space_objects();
    EXPECT_FALSE(in_list(missile)) << "the second hit brings it down";
}

// After the step's ageing, shot A at age 59 reaches t = 15 - (60 >> 2) = 0. Shot B at age 80
// reaches t = 15 - ((81 - 21) >> 2) = 0. Both vanish with the enemy untouched.
TEST_F(SpaceTest, FadingShotsLoseDamageWithAgeAndVanishAtTintZero) {
    const struct {
        int32_t type;
        uint16_t age;  // before the step, which adds one
        int32_t damage;
    } cases[] = {
        // A: D = ((2 t >> 1) + power) >> 1 with t = 15 - (age >> 2); power 3, enemy takes D + D / 4
        {OBJ_FADING_SHOT_A, 0, 11},   // t 15: D 9
        {OBJ_FADING_SHOT_A, 39, 5},   // t 5: D 4
        {OBJ_FADING_SHOT_A, 55, 2},   // t 1: D 2
        // B: t = 15 until age 21, then 15 - ((age - 21) >> 2); D = ((4 t >> 1) + 3) >> 1
        {OBJ_FADING_SHOT_B, 20, 20},  // t 15: D 16
        {OBJ_FADING_SHOT_B, 60, 7},   // t 5: D 6
    };
    for (auto c : cases) {
        SpaceObject& hero = make_hero(0, 0, -kFar);
        SpaceObject& enemy = add(OBJ_IMP_SCOUT, 0, 0, kFar);
        enemy.hull = 100;
        SpaceObject& shot = arriving(c.type, 3, enemy, 100, hero);
        // The age is set after arriving, so the step starts from it and adds one before working
        // out the tint.
        shot.age = c.age;
        update_space_objects();
        EXPECT_EQ(100 - enemy.hull, c.damage) << "type " << c.type << " age " << c.age;
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
    // At tint power 0 the shot ends its life without reaching anything.
    SpaceObject& hero = make_hero(0, 0, -kFar);
    SpaceObject& enemy = add(OBJ_IMP_SCOUT, 0, 0, kFar);
    enemy.hull = 100;
    SpaceObject& a = arriving(OBJ_FADING_SHOT_A, 8, enemy, 100, hero);
    a.age = 59;
    SpaceObject& b = arriving(OBJ_FADING_SHOT_B, 8, enemy, 100, hero);
    b.age = 80;
    update_space_objects();
    EXPECT_FALSE(in_list(a));
    EXPECT_FALSE(in_list(b));
    EXPECT_EQ(enemy.hull, 100);
    EXPECT_EQ(object_tint(a) & 15, 0);
}

// Each projectile aims at a far destination, so only its age ends it. A shot lasts until age 160,
// a missile with hull until 800, and a missile at hull 0 until 20. Starting two steps short, the
// first step keeps it and the second removes it.
TEST_F(SpaceTest, ProjectilesEndTheirLives) {
    const struct {
        int32_t type;
        int32_t hull;
        uint16_t last_age;  // the step that reaches it removes the projectile
    } cases[] = {{OBJ_SHOT, 20, 160}, {OBJ_MISSILE, 20, 800}, {OBJ_MISSILE, 0, 20}};
    for (auto c : cases) {
        make_hero();
        SpaceObject& p = add(c.type, 0, 0, 0);
        p.dest_z = 1000000;
        p.speed = 4;
        p.hull = c.hull;
        p.age = static_cast<uint16_t>(c.last_age - 2);
        update_space_objects();
        EXPECT_TRUE(in_list(p));
        update_space_objects();
        EXPECT_FALSE(in_list(p)) << "type " << c.type << " hull " << c.hull;
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// A working scout takes the 25 of a hit as between 25 and 88 points of wear. A scout at hull 0
// takes eight times 25, 200. Wear that destroys a device counts for at most 163 per lost device,
// which the check adds back. A disabled ship left with only standard fittings and a shield is
// removed by the next hit.
TEST_F(SpaceTest, DisabledShipsTakeEightfoldDeviceDamageAndGoWhenNothingIsLeftToWear) {
    for (int32_t hull : {100, 0}) {
        SpaceObject& hero = make_hero(0, 0, -kFar);
        SpaceObject& enemy = add(OBJ_IMP_SCOUT, 0, 0, kFar);
        for (int slot : {0, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16}) enemy.slots[slot].level_bits = 8;
        enemy.hull = hull;
        arriving(OBJ_SHOT, 0, enemy, 100, hero);  // 25 to an enemy
        update_space_objects();
        int wear = 0;
        for (const DeviceSlot& s : enemy.slots) wear += s.wear;
        if (hull == 100) {
            EXPECT_GE(wear, 25);
            EXPECT_LT(wear, 25 + 64);
        } else {
            // A device that went took at most 99 + 64 of it.
            int remaining = 0;
            // Counts the fitted slots that still hold a level after the hit.
            for (int slot : {0, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16}) remaining += enemy.slots[slot].level_bits != 0;
            EXPECT_GE(wear + 163 * (11 - remaining), 200) << "eight times 25 spent on wear";
        }
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
    // Only standard fittings and a shield: the disabled ship goes with the next hit.
    SpaceObject& hero = make_hero(0, 0, -kFar);
    SpaceObject& wreck = add(OBJ_IMP_SCOUT, 0, 0, kFar,
                             {{SLOT_SHIELD, 5}, {SLOT_HULL, 1}, {SLOT_REACTOR, 1}, {SLOT_WEAPON_0, 1}, {SLOT_WEAPON_3, 1}});
    wreck.hull = 0;
    arriving(OBJ_SHOT, 0, wreck, 100, hero);
    update_space_objects();
    EXPECT_FALSE(in_list(wreck));
}

// A hit that takes an enemy to hull 0 stops it and its device timers. It clears the disabled bit
// on its reactor and strips the damage step from its hull slot, 0x12 to 2. It also releases the
// hero's disabler, clearing the victim and the timer. For the hero, progress is hull minus damage,
// never above -10: 5 - 30 = -25, while 10 - 15 = -5 is held at -10. The remembered throttle is
// cleared.
TEST_F(SpaceTest, ShipsAreDisabledAtHullZeroAndTheHeroAwaitsReactivation) {
    SpaceObject& hero = make_hero(0, 0, -kFar, {{SLOT_DISABLER, 3}});
    SpaceObject& enemy = add(OBJ_IMP_SCOUT, 0, 0, kFar, {{SLOT_REACTOR, 4}, {SLOT_HULL, 0x12}});
    enemy.hull = 10;
    enemy.throttle = 100;
    enemy.speed = ship_cruise_speed(enemy);
    // A running booster timer of 40, so the test can see disabling stop it.
    enemy.slots[SLOT_BOOSTER] = {2, 0, 0, 40};
    // The hero's disabler holds the enemy's hull damaged; the enemy holds the
    // hero's disabler disabled.
    hero.damage_victim = 0;
    hero.disable_victim = object_ref(enemy);
    hero.disable_victim_slot = SLOT_REACTOR;
    hero.slots[SLOT_DISABLER].timer = 60;
    enemy.slots[SLOT_REACTOR].level_bits |= DEVICE_DISABLED;
    arriving(OBJ_SHOT, 0, enemy, 100, hero);
    update_space_objects();
    EXPECT_EQ(enemy.hull, 0);
    EXPECT_EQ(enemy.speed, 0);
    EXPECT_EQ(enemy.slots[SLOT_BOOSTER].timer, 0) << "its timers stop";
    EXPECT_EQ(enemy.slots[SLOT_REACTOR].level_bits, 4) << "the hold on it ends";
    EXPECT_EQ(enemy.slots[SLOT_HULL].level_bits, 2) << "damage steps cleared";
    EXPECT_EQ(enemy.max_hull, 150);
    EXPECT_EQ(hero.disable_victim, 0u);
    EXPECT_EQ(hero.slots[SLOT_DISABLER].timer, 0);

    hero.hull = 5;
    arriving(OBJ_SHOT, 4, hero, 100, enemy);  // 40 x 3/4 = 30
    update_space_objects();
    EXPECT_EQ(hero.hull, 0);
    EXPECT_EQ(game_state().reactivation_progress, -25);
    EXPECT_EQ(game_state().remembered_throttle, 0);
    hero.hull = 10;
    arriving(OBJ_SHOT, 0, hero, 100, enemy);  // 15: never above -10
    update_space_objects();
    EXPECT_EQ(game_state().reactivation_progress, -10);
}

// The black ship takes no hull loss or wear from a missile or a shot, and its weapon energy goes
// from 40 to 45. Both projectiles are removed, leaving two objects in the list.
TEST_F(SpaceTest, TheDidozUrazIsNeverHurtAndRefillsItsWeapons) {
    SpaceObject& hero = make_hero(0, 0, -kFar);
    SpaceObject& uraz = add(OBJ_BLACK_SHIP, 0, 0, kFar, {{SLOT_HULL, 8}});
    uraz.hull = 999;
    uraz.weapon_energy = 40;
    arriving(OBJ_MISSILE, 8, uraz, 100, hero);
    arriving(OBJ_SHOT, 8, uraz, 100, hero);
    update_space_objects();
    EXPECT_EQ(uraz.hull, 999);
    EXPECT_EQ(uraz.slots[SLOT_HULL].wear, 0);
    EXPECT_EQ(uraz.weapon_energy, 45);
    EXPECT_EQ(list_length(), 2);
}

// A shot whose launcher is its own target leaves the hull and the cloak's wear untouched.
TEST_F(SpaceTest, AProjectileAimedAtItsLauncherDoesNothing) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_CLOAK, 5}});
    hero.hull = 100;
    arriving(OBJ_SHOT, 8, hero, 10, hero);
    update_space_objects();
    EXPECT_EQ(hero.hull, 100);
    EXPECT_EQ(hero.slots[SLOT_CLOAK].wear, 0);
}

// One point of wear destroys the weapon at 99. Slots 0 and 3 fall back to level 1, the standard
// fitting; the other slots empty. Wear resets to 0 either way. When the selected weapon's slot
// empties, the selection moves to 3. Selecting 0 while slot 2 goes keeps 0.
TEST_F(SpaceTest, DestroyedWeaponsLeaveStandardFittingsOrEmptySlots) {
    const struct {
        int slot;
        int32_t selected;
        uint8_t level_after;
        int32_t weapon_after;
    } cases[] = {
        {SLOT_WEAPON_0, 0, 1, 0}, {SLOT_WEAPON_3, 3, 1, 3}, {SLOT_WEAPON_1, 1, 0, 3}, {SLOT_WEAPON_2, 0, 0, 0},
    };
    for (auto c : cases) {
        SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_WEAPON_0, 1}, {SLOT_WEAPON_3, 1}, {SLOT_HULL, 1}});
        hero.slots[c.slot] = {6, 99, 100, 0};
        hero.weapon = c.selected;
        EXPECT_TRUE(damage_ship_devices(hero, 1));
        EXPECT_EQ(hero.slots[c.slot].level_bits, c.level_after) << "slot " << c.slot;
        EXPECT_EQ(hero.slots[c.slot].wear, 0);
        EXPECT_EQ(hero.weapon, c.weapon_after) << "slot " << c.slot;
    }
}

// With auto-replace on, the worn-out drain takes the level and wear of the drain in hold place 3,
// and that place is emptied.
TEST_F(SpaceTest, AutoReplaceTakesADeviceOfTheKindFromTheHold) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_DRAIN, 5}});
    hero.slots[SLOT_DRAIN].wear = 99;
    pod_auto_replace = 1;
    game_state().hold_kinds[3] = SLOT_DRAIN;
    game_state().hold_devices[3] = {7, 10, 100, 0};
    damage_ship_devices(hero, 1);
    EXPECT_EQ(hero.slots[SLOT_DRAIN].level_bits, 7);
    EXPECT_EQ(hero.slots[SLOT_DRAIN].wear, 10);
    EXPECT_EQ(game_state().hold_kinds[3], -1);
}

// device_damage_cursor is shared across ships. Wearing ship a from cursor 3 with one point hits
// its drain and leaves the cursor just past it. Ship b then skips its drain and wears its
// disguise.
TEST_F(SpaceTest, TheWearCursorIsSharedAcrossShips) {
    SpaceObject& a = make_object(OBJ_IMP_SCOUT, 0, 0, 0, {{SLOT_DECLOAKER, 5}, {SLOT_DRAIN, 5}, {SLOT_DISGUISE, 5}});
    SpaceObject& b = make_object(OBJ_IMP_SCOUT, 0, 0, 0, {{SLOT_DECLOAKER, 5}, {SLOT_DRAIN, 5}, {SLOT_DISGUISE, 5}});
    a.hull = b.hull = 50;
    device_damage_cursor = 3;
    EXPECT_TRUE(damage_ship_devices(a, 1));  // w is 1: only the drain
    EXPECT_EQ(a.slots[SLOT_DRAIN].wear, 1);
    EXPECT_EQ(device_damage_cursor, SLOT_DRAIN + 1);
    EXPECT_TRUE(damage_ship_devices(b, 1));
    EXPECT_EQ(b.slots[SLOT_DRAIN].wear, 0);
    EXPECT_EQ(b.slots[SLOT_DISGUISE].wear, 1) << "b's wear starts where a's stopped";
    EXPECT_EQ(b.slots[SLOT_DECLOAKER].wear, 0);
}

// With target 0, a level-4 weapon 0 launches a fading shot A of power 4, hull 52 and speed 2000.
// It aims at a random point within -16384..16383 across and deep and -8192..8191 high, whatever
// the hero's position. 300 launches sample that range.
TEST_F(SpaceTest, FiringWithoutATargetAimsAtARandomPointNearTheOrigin) {
    SpaceObject& hero = make_hero(30000, 0, 30000, {{SLOT_WEAPON_0, 4}});
    for (int i = 0; i < 300; ++i) {
        SpaceObject* p = launch_projectile(hero, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, OBJ_FADING_SHOT_A);
        EXPECT_EQ(p->power, 4);
        EXPECT_EQ(p->hull, 52);
        EXPECT_EQ(p->speed, 2000);
        EXPECT_GE(p->dest_x, -16384);
        EXPECT_LE(p->dest_x, 16383);
        EXPECT_GE(p->dest_z, -16384);
        EXPECT_LE(p->dest_z, 16383);
        EXPECT_GE(p->dest_y, -8192);
        EXPECT_LE(p->dest_y, 8191);
        // Unlinks and frees each shot so the pool does not fill across the loop.
        unlink_from_hero_list(*p);
        spaceobj_free(*p);
    }
}

// Against a hero at hull 0, a scout's shot is made only when no cloak is fitted; with the cloak
// fitted the scout boards instead. The black ship boards a hero at hull 100 when there is a cloak
// and ends the game when there is not. Every case spends the shooter's energy.
TEST_F(SpaceTest, ShotsAtADisabledHeroBoardOrFlyOrEndTheCampaign) {
    const struct {
        int32_t shooter_type;
        bool loot;
        bool shot;
        bool lost;
    } cases[] = {
        {OBJ_IMP_SCOUT, false, true, false},
        {OBJ_IMP_SCOUT, true, false, false},
        {OBJ_BLACK_SHIP, true, false, false},
        {OBJ_BLACK_SHIP, false, false, true},
    };
    for (auto c : cases) {
        SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_HULL, 1}, {SLOT_WEAPON_0, 1}});
        hero.hull = c.shooter_type == OBJ_BLACK_SHIP ? 100 : 0;
        if (c.loot) hero.slots[SLOT_CLOAK].level_bits = 2;
        SpaceObject& shooter = add(c.shooter_type, 5000, 0, 0, {{SLOT_WEAPON_0, 3}});
        shooter.weapon_energy = 42;
        int before = list_length();
        bool lost = false;
        SpaceObject* p = nullptr;
        try {
            p = launch_projectile(shooter, object_ref(hero));
        } catch (const FlowJump& jump) {
            lost = jump.entry == FlowEntry::GameLost;
        }
        EXPECT_EQ(p != nullptr, c.shot);
        EXPECT_EQ(list_length(), before + (c.shot ? 1 : 0));
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(shooter.weapon_energy, 0);
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
        // Empties the hold before the next case.
        for (int32_t& k : game_state().hold_kinds) k = -1;
    }
}

// A hit on a hero already at hull 0 throws FlowJump with GameLost from inside
// update_space_objects.
TEST_F(SpaceTest, DestroyingTheHerosShipEndsTheCampaign) {
    SpaceObject& hero = make_hero(0, 0, -kFar, {{SLOT_HULL, 1}});
    SpaceObject& enemy = add(OBJ_IMP_SCOUT, 0, 0, kFar);
    hero.hull = 0;
    arriving(OBJ_SHOT, 0, hero, 100, enemy);
    bool lost = false;
    try {
        update_space_objects();
    } catch (const FlowJump& jump) {
        lost = jump.entry == FlowEntry::GameLost;
    }
    EXPECT_TRUE(lost);
}

// Launching at a live target fills the hit and miss clip slots with keys built from the target's
// type, owned by the new projectile. Launching at a target at hull 0 fills the target clip slot,
// owned by the target itself.
TEST_F(SpaceTest, LaunchRequestsTheClipsOfItsTarget) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_WEAPON_1, 2}});
    SpaceObject& enemy = add(OBJ_VARG_STALKER, 8000, 0, 0);
    hero.weapon = 1;
    SpaceObject* p = launch_projectile(hero, object_ref(enemy));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, OBJ_SHOT);
    EXPECT_EQ(anim_requests[CLIP_SLOT_OTHER_HIT].key, (9u << 8) | OBJ_VARG_STALKER);
    EXPECT_EQ(anim_requests[CLIP_SLOT_OTHER_HIT].owner, object_ref(*p));
    EXPECT_EQ(anim_requests[CLIP_SLOT_OTHER_MISS].key, (5u << 8) | OBJ_VARG_STALKER);
    enemy.hull = 0;
    launch_projectile(hero, object_ref(enemy));
    EXPECT_EQ(anim_requests[CLIP_SLOT_TARGET].key, (0x10u << 8) | OBJ_VARG_STALKER);
    EXPECT_EQ(anim_requests[CLIP_SLOT_TARGET].owner, object_ref(enemy));
}

// With a target set, the step puts the hero's destination at 40100, 100 beyond the target on x.
// The throttle follows the distance: 100 rises to 108 while far and falls to 106 once close. It
// never goes above the remembered throttle.
TEST_F(SpaceTest, TheAutopilotPursuesTheTargetAndTheThrottleFollowsTheDistance) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_REACTOR, 4}});
    SpaceObject& enemy = add(OBJ_IMP_SCOUT, 40000, 0, 0);
    hero.throttle = 100;
    ship_cruise_speed(hero);
    game_state().remembered_throttle = 200;
    game_state().target_object = object_ref(enemy);
    update_space_objects();
    EXPECT_EQ(hero.dest_x, 40100) << "the destination lies by the target";
    EXPECT_EQ(hero.throttle, 108) << "far away: faster";
    EXPECT_EQ(hero.pos_z, 202 >> 2) << "a ship flies along its heading";
    hero.pos_x = 40000;
    update_space_objects();
    EXPECT_EQ(hero.throttle, 106) << "close: slower";
    game_state().remembered_throttle = 50;
    hero.pos_x = 0;
    update_space_objects();
    EXPECT_EQ(hero.throttle, 50) << "never above the remembered throttle";
}

// Approach mode puts the destination approach_distance short of the target on the line from the
// hero: 10000 - 2000 = 8000. A target with speed 0 ends the approach, setting approach_state to
// -1. A target on the hero's own spot makes that spot the destination.
TEST_F(SpaceTest, TheApproachModeStopsAtItsDistanceFromTheTarget) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_REACTOR, 4}});
    SpaceObject& enemy = add(OBJ_IMP_SCOUT, 10000, 0, 0);
    enemy.speed = 50;
    game_state().target_object = object_ref(enemy);
    approach_state = 1;
    approach_distance = 2000;
    update_space_objects();
    EXPECT_EQ(hero.dest_x, 8000);
    EXPECT_EQ(approach_state, 1);
    enemy.speed = 0;
    update_space_objects();
    EXPECT_EQ(approach_state, -1) << "a target standing still ends the approach";
    // A target on the hero's own spot has no direction to approach from.
    approach_state = 1;
    enemy.speed = 50;
    hero.pos_x = enemy.pos_x = 500;
    hero.pos_y = enemy.pos_y = -300;
    hero.pos_z = enemy.pos_z = 700;
    update_space_objects();
    EXPECT_EQ(hero.dest_x, 500);
    EXPECT_EQ(hero.dest_y, -300);
    EXPECT_EQ(hero.dest_z, 700);
}
