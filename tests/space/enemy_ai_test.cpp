/*
 * Drives the enemy ship logic of combat space and checks what it leaves on the objects:
 * update_enemy_ships for hostility, stand-off destinations, shield use and missile re-aiming;
 * choose_weapon_by_range and weapon_against_defences for weapon choice; enemy_hack with the
 * disable_chance and damage_steps tables for hacking; update_device_timers for ending holds. Each
 * test builds a scene with the SpaceTest fixture's make_hero and add, calls the AI, then reads
 * destinations, targets, slot levels and timers back. Loops that rebuild the scene per case reset
 * game_state's object_free_head and object_high_water between cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "space_fixture.h"
#include "world/space/enemy_ai.h"
#include "world/space/energy_model.h"

using drune_test::SpaceTest;

namespace {

// Is the ship headed for its stand-off point 5000 from the hero (weapons 0
// against 0), or wandering?
bool attacks(const SpaceObject& o) {
    // Dereferences hero_ship() unchecked, so a hero must have been made before any call.
    const SpaceObject& hero = *hero_ship();
    // Converting to double before subtracting keeps the differences and their squares out of
    // integer overflow.
    double dx = double(o.dest_x) - hero.pos_x, dy = double(o.dest_y) - hero.pos_y, dz = double(o.dest_z) - hero.pos_z;
    // A destination within 5 of distance 5000 counts as attacking: with the hero at the origin, a
    // destination at (5000, 0, 0) gives |5000 − 5000| = 0.
    return std::abs(std::sqrt(dx * dx + dy * dy + dz * dz) - 5000) < 5;
}

}  // namespace

// The disguise shows a VARG type, so only the VARG stalker holds back while the IMP, PIR and black
// ships close in; ending it is expected to turn all_hostile from 0 to 0xFF in one update and bring
// the stalker in too.
TEST_F(SpaceTest, HostilityFollowsTheHerosDisguiseAndAllHostile) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_DISGUISE, 3}});
    hero.apparent_type = OBJ_VARG_DESTROYER;
    hero.slots[SLOT_DISGUISE].timer = 200;
    game_state().all_hostile = 0;
    SpaceObject& varg = add(OBJ_VARG_STALKER, 20000, 0, 5000);
    SpaceObject& imp = add(OBJ_IMP_SCOUT, -20000, 0, 5000);
    SpaceObject& pir = add(OBJ_PIR_FRIGATE, 5000, 0, 20000);
    SpaceObject& uraz = add(OBJ_BLACK_SHIP, 5000, 0, -20000);
    update_enemy_ships();
    EXPECT_FALSE(attacks(varg)) << "the hero shows a VARG ship";
    EXPECT_TRUE(attacks(imp));
    EXPECT_TRUE(attacks(pir));
    EXPECT_TRUE(attacks(uraz));
    EXPECT_EQ(game_state().all_hostile, 0);
    // The timer is zeroed directly, without update_device_timers, so the next update sees the
    // disguise as over.
    hero.slots[SLOT_DISGUISE].timer = 0;
    update_enemy_ships();
    EXPECT_EQ(game_state().all_hostile, 0xFF);
    EXPECT_TRUE(attacks(varg)) << "the disguise is over";
}

// The ship sits on the +x axis from the hero at the origin, so its destination's x is the
// stand-off distance itself: 5000 for own weapon 0 or 3, 20000 for weapon 1, and for a cloaked
// ship with weapon 1 the 5000 of weapon 0.
TEST_F(SpaceTest, HostileShipsKeepTheirStandOffFromTheTarget) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_WEAPON_1, 2}});
    hero.weapon = 1;
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 10000, 0, 0);
    const struct {
        int32_t own_weapon;
        bool cloaked;
        int32_t dest_x;
    } cases[] = {{0, false, 5000}, {1, false, 20000}, {2, false, 0}, {3, false, 5000}, {1, true, 5000}};
    for (auto c : cases) {
        ship.weapon = c.own_weapon;
        // The cloak counts as running while its timer is nonzero; each case sets it, so no cloak
        // carries over from the case before.
        ship.slots[SLOT_CLOAK].timer = c.cloaked ? 50 : 0;
        update_enemy_ships();
        // 41000 out lies past the edge of combat space: the origin instead.
        EXPECT_EQ(ship.dest_x, c.dest_x) << "weapon " << c.own_weapon;
        EXPECT_EQ(ship.target, object_ref(hero));
    }
    // The ship keeps weapon 1 and its running cloak from the last case, so only the distance of
    // 150 differs from a case that gave 5000.
    ship.pos_x = 150;
    update_enemy_ships();
    EXPECT_EQ(ship.dest_x, 0) << "on top of the target: the origin";
}

// Three hundred rounds of movement and weapon AI give every chance-based action many draws, yet
// with the hero's cloak running there must be no hostility, no new object, no hacked shield and no
// approach.
TEST_F(SpaceTest, ACloakedHeroIsLeftAlone) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_CLOAK, 4}, {SLOT_SHIELD, 3}});
    hero.slots[SLOT_CLOAK].timer = 100;
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 8000, 0, 0,
                            {{SLOT_DISABLER, 8}, {SLOT_DAMAGER, 8}, {SLOT_WEAPON_0, 8}, {SLOT_WEAPON_1, 8}});
    ship.slots[SLOT_DISABLER].charge = ship.slots[SLOT_DAMAGER].charge = 100;
    ship.weapon_energy = 42;
    int before = list_length();
    for (int step = 0; step < 300; ++step) {
        update_enemy_ships();
        enemy_weapon_ai();
    }
    EXPECT_EQ(game_state().all_hostile, 0);
    EXPECT_EQ(list_length(), before) << "nothing fired";
    EXPECT_EQ(hero.slots[SLOT_SHIELD].level_bits, 3) << "nothing hacked";
    EXPECT_FALSE(attacks(ship)) << "wandering, not closing in";
}

// Read by rows: at 10000 the ship takes the highest installed of weapons 3, 2 and 1; at 30000
// weapon 1, else 3, else 0; at 20000 weapon 2, except that with two of its own missiles out it
// takes weapon 0 when installed.
TEST_F(SpaceTest, WeaponsAreChosenByRangeAndByMissilesInFlight) {
    make_hero();
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 5000, 0, 0);
    const struct {
        uint8_t levels[4];
        int missiles_in_flight;
        uint32_t distance;
        int32_t weapon;
    } cases[] = {
        {{1, 1, 1, 1}, 0, 10000, 3},  {{1, 1, 1, 0}, 0, 10000, 2}, {{1, 1, 0, 0}, 0, 10000, 1},
        {{1, 1, 1, 1}, 0, 30000, 1},  {{1, 0, 1, 1}, 0, 30000, 3}, {{1, 0, 0, 0}, 0, 30000, 0},
        {{1, 0, 1, 0}, 2, 20000, 0},  {{0, 0, 1, 0}, 2, 20000, 2}, {{1, 0, 1, 0}, 1, 20000, 2},
        {{0, 0, 0, 0}, 0, 20000, 1},  // nothing installed: unchanged
    };
    for (auto c : cases) {
        for (int w = 0; w < 4; ++w) ship.slots[SLOT_WEAPON_0 + w].level_bits = c.levels[w];
        ship.weapon = 1;
        for (int i = 0; i < c.missiles_in_flight; ++i) {
            SpaceObject& m = add(OBJ_MISSILE);
            // Naming the ship as launcher ties each missile to it, which is how it counts as one
            // of the ship's missiles in flight.
            m.launcher = object_ref(ship);
        }
        choose_weapon_by_range(ship, c.distance);
        EXPECT_EQ(ship.weapon, c.weapon) << c.distance << " with " << c.missiles_in_flight << " missiles";
        // next_in_list(ship) is asked again after each unlink and free, so the loop clears every
        // object after the ship and the next row starts with no missiles out.
        for (SpaceObject* o = next_in_list(ship); o != nullptr; o = next_in_list(ship)) {
            unlink_from_hero_list(*o);
            spaceobj_free(*o);
        }
    }
}

// A running shield leaves weapons 1 and 2 as they are; a running anti-missile or deflector moves
// the ship off its weapon, e.g. weapon 1 with weapons 1 to 3 installed at 30000 gives 3, and -1
// comes in the two rows where the current weapon is the only one installed.
TEST_F(SpaceTest, ShipsSwitchWeaponsAgainstTheHerosDefences) {
    const struct {
        int32_t weapon;
        int hero_device;
        uint8_t levels[4];
        uint32_t distance;
        int32_t result;  // -1: hold fire
    } cases[] = {
        {1, SLOT_ANTI_MISSILE, {0, 1, 1, 1}, 30000, 3}, {1, SLOT_ANTI_MISSILE, {1, 1, 1, 1}, 40001, 2},
        {1, SLOT_ANTI_MISSILE, {1, 1, 1, 0}, 20000, 0}, {1, SLOT_ANTI_MISSILE, {0, 1, 1, 0}, 20000, 2},
        {1, SLOT_ANTI_MISSILE, {0, 1, 0, 0}, 20000, -1}, {2, SLOT_DEFLECTOR, {0, 1, 1, 1}, 20000, 3},
        {2, SLOT_ANTI_MISSILE, {1, 1, 1, 0}, 30000, 1},  {2, SLOT_DEFLECTOR, {0, 0, 1, 0}, 20000, -1},
        {1, SLOT_SHIELD, {0, 1, 1, 1}, 20000, 1},        {2, SLOT_SHIELD, {0, 1, 1, 1}, 20000, 2},
    };
    for (auto c : cases) {
        SpaceObject& hero = make_hero(0, 0, 0, {{c.hero_device, 2}});
        hero.slots[c.hero_device].timer = 50;
        SpaceObject& ship = add(OBJ_IMP_SCOUT, 30000, 0, 0);
        for (int w = 0; w < 4; ++w) ship.slots[SLOT_WEAPON_0 + w].level_bits = c.levels[w];
        ship.weapon = c.weapon;
        EXPECT_EQ(weapon_against_defences(ship, hero, c.distance), c.result)
            << "weapon " << c.weapon << " at " << c.distance;
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
    // In a fight: at 30000 the ship takes weapon 1, and with the hero's
    // anti-missile up fires weapon 3 instead.
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_ANTI_MISSILE, 2}});
    hero.slots[SLOT_ANTI_MISSILE].timer = 50;
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 30000, 0, 0, {{SLOT_WEAPON_1, 1}, {SLOT_WEAPON_3, 1}});
    ship.target = object_ref(hero);
    SpaceObject* fired = nullptr;
    // A shot may not come on the first call, so up to 20 rounds are tried, with the weapon energy
    // put back to 42 before each.
    for (int step = 0; step < 20 && fired == nullptr; ++step) {
        ship.weapon_energy = 42;
        enemy_weapon_ai();
        fired = next_in_list(ship);
    }
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->type, OBJ_FADING_SHOT_B);
}

// The second argument is written as a halved sum, e.g. (3 + 0) >> 1 = 1 and (8 + 8) >> 1 = 8; the
// rows (12, 20) and (0, 1) lie outside the other rows' ranges and still must yield 96 and 94.
TEST_F(SpaceTest, DisablerChancesAndDamagerStepsFromTheirTables) {
    const struct {
        int32_t d, k, chance;
    } chances[] = {{3, (3 + 0) >> 1, 99}, {3, (8 + 8) >> 1, 15}, {1, 0, 94}, {8, 8, 96}, {12, 20, 96}, {0, 1, 94}};
    for (auto c : chances) EXPECT_EQ(disable_chance(c.d, c.k), c.chance) << c.d << "," << c.k;
    const struct {
        int32_t d, v, steps;
    } steps[] = {{8, 5, 4}, {1, 5, 1}, {4, 3, 2}, {15, 12, 4}, {0, 2, 1}};
    for (auto c : steps) EXPECT_EQ(damage_steps(c.d, c.v), c.steps) << c.d << "," << c.v;
    // The damage steps go in the upper four bits beside the level in the lower four; for every
    // damager 1..8 and level 2..8 the level must stay at least 1, e.g. level 5 with
    // damage_steps(8, 5) = 4 makes 0x45.
    for (int d = 1; d <= 8; ++d)
        for (int v = 2; v <= 8; ++v) EXPECT_GE(device_level(static_cast<uint8_t>(v | damage_steps(d, v) << 4)), 1);
}

// A 99-in-100 chance gets up to five attempts; the disabler timer is expected at 16 × level + 71,
// here 16 × 3 + 71 = 119.
TEST_F(SpaceTest, ADisablerTakesTheHerosShieldAndTheHoldEndsWithItsTimer) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_SHIELD, 3}});
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 8000, 0, 0, {{SLOT_DISABLER, 3}});
    ship.target = object_ref(hero);
    game_state().all_hostile = 0xFF;
    bool taken = false;
    for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
        // Each attempt restores level 3, full charge and a zero timer, since an attempt spends the
        // charge and sets the timer, as the failed attempt below shows.
        ship.slots[SLOT_DISABLER] = {3, 0, 100, 0};
        taken = enemy_hack(ship);
    }
    ASSERT_TRUE(taken) << "99 in 100";
    EXPECT_EQ(hero.slots[SLOT_SHIELD].level_bits, 3 | DEVICE_DISABLED);
    EXPECT_EQ(ship.disable_victim, object_ref(hero));
    EXPECT_EQ(ship.disable_victim_slot, SLOT_SHIELD);
    EXPECT_EQ(ship.slots[SLOT_DISABLER].timer, 16 * 3 + 71);
    // A failed attempt holds nothing, and when its short timer runs out it
    // releases nothing: the shield stays with the first ship.
    SpaceObject& other = add(OBJ_VARG_STALKER, 9000, 0, 0, {{SLOT_DISABLER, 1}});
    hero.slots[SLOT_HACK_DEFENCE].level_bits = 8;
    bool failed = false;
    for (int attempt = 0; attempt < 20 && !failed; ++attempt) {
        other.slots[SLOT_DISABLER] = {1, 0, 100, 0};
        hero.slots[SLOT_DRAIN] = {8, 0, 0, 60};  // k = 8: 5 in 100
        // A success would leave this ship holding something, so it is released and the attempt
        // repeated until one fails.
        if (enemy_hack(other)) {
            release_hold(other, SLOT_DISABLER);
            continue;
        }
        failed = true;
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(other.disable_victim, 0u);
    EXPECT_EQ(other.slots[SLOT_DISABLER].timer, 40);
    EXPECT_EQ(other.slots[SLOT_DISABLER].charge, 0);
    for (int step = 0; step < 40; ++step) update_device_timers(other);
    EXPECT_EQ(other.slots[SLOT_DISABLER].timer, 0);
    EXPECT_EQ(hero.slots[SLOT_SHIELD].level_bits, 3 | DEVICE_DISABLED);
    simulation_step = 0;
    // Even lowered once per eight steps, as the long-timer test expects for a timer of 73, 119
    // would need 952 steps, within the 1000 allowed.
    for (int step = 0; step < 1000 && ship.slots[SLOT_DISABLER].timer != 0; ++step) {
        ++simulation_step;
        update_device_timers(ship);
    }
    EXPECT_EQ(ship.disable_victim, 0u);
    EXPECT_EQ(hero.slots[SLOT_SHIELD].level_bits, 3) << "released when the timer runs out";
}

// Every hero slot is set to level 5, so whichever slot is hit the level becomes 5 −
// damage_steps(d, 5): 5 − 4 = 1 for damager 8 and 5 − 1 = 4 for damager 1, with timers 16 × 8 + 71
// = 199 and 16 × 1 + 71 = 87.
TEST_F(SpaceTest, DamagersGiveStepsByTheirTable) {
    for (uint8_t damager : {8, 1}) {
        SpaceObject& hero = make_hero(0, 0, 0);
        for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) hero.slots[slot].level_bits = 5;
        SpaceObject& ship = add(OBJ_IMP_SCOUT, 8000, 0, 0, {{SLOT_DAMAGER, damager}});
        game_state().all_hostile = 0xFF;
        for (int attempt = 0; attempt < 2000 && ship.damage_victim == 0; ++attempt) {
            ship.slots[SLOT_DAMAGER] = {damager, 0, 100, 0};
            enemy_hack(ship);
        }
        ASSERT_EQ(ship.damage_victim, object_ref(hero));
        int slot = ship.damage_victim_slot;
        EXPECT_EQ(device_level(hero.slots[slot].level_bits), damager == 8 ? 1 : 4) << "damager " << int(damager);
        EXPECT_EQ(ship.slots[SLOT_DAMAGER].timer, 16 * damager + 71);
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// With both charged, the shield is raised and the step ends: its timer becomes 16 × 4 + 71 = 135,
// the level-8 disabler keeps a zero timer and the hero's shield keeps plain level 2.
TEST_F(SpaceTest, AReadyShieldGoesUpAndEndsTheShipsStep) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_SHIELD, 2}});
    SpaceObject& ship = add(OBJ_IMP_SCOUT, 8000, 0, 0, {{SLOT_SHIELD, 4}, {SLOT_DISABLER, 8}});
    ship.slots[SLOT_SHIELD].charge = 100;
    ship.slots[SLOT_DISABLER].charge = 100;
    update_enemy_ships();
    EXPECT_EQ(ship.slots[SLOT_SHIELD].timer, 16 * 4 + 71);
    EXPECT_EQ(ship.slots[SLOT_DISABLER].timer, 0) << "no hacking in the same step";
    EXPECT_EQ(hero.slots[SLOT_SHIELD].level_bits, 2);
}

// Age 15 is not a multiple of 16, so the destination keeps x = 0; at age 16 it takes the hero's x
// 1000 and z 3000.
TEST_F(SpaceTest, MissilesReAimAtTheirTargetsEverySixteenSteps) {
    SpaceObject& hero = make_hero(1000, 2000, 3000);
    SpaceObject& missile = add(OBJ_MISSILE, 0, 0, 0);
    missile.target = object_ref(hero);
    missile.hull = 20;
    missile.age = 15;
    update_enemy_ships();
    EXPECT_EQ(missile.dest_x, 0);
    missile.age = 16;
    update_enemy_ships();
    EXPECT_EQ(missile.dest_x, 1000);
    EXPECT_EQ(missile.dest_z, 3000);
}
