/*
 * Checks how energy_step turns a ship's reactor output into weapon energy, hull repair and device
 * charge, and how update_device_timers and apply_passive_devices run timers, holds, decloakers,
 * drains, deflectors and anti-missiles. Results of energy_step are read back in points: 50 per
 * unit of weapon energy, 300 per hull point and 20 × level per percent of charge, with leftovers
 * in the three remainder fields. Difficulty is set in game_state before each ship is built. The
 * single random draw that decides a deflector or anti-missile is fixed with next_random8_is.
 */
#include <gtest/gtest.h>

#include "space_fixture.h"
#include "world/space/energy_model.h"

using drune_test::SpaceTest;

namespace {

// A ship with a level-2 reactor (90 points a step on the harder setting), an
// uncharged level-1 cloak, empty weapons and a hull below its maximum.
SpaceObject& hungry_ship(SpaceObject& o) {
    o.slots[SLOT_REACTOR].level_bits = 2;
    o.slots[SLOT_CLOAK] = {1, 0, 0, 0};
    o.share_weapons = o.share_hull = o.share_devices = 128;
    o.throttle = 100;
    // A hull of 20 under a maximum of 50 keeps the hull wanting energy, and repair is counted
    // above this 20.
    o.hull = 20;
    o.max_hull = 50;
    return o;
}

}  // namespace

// Level-2 reactor, harder setting: 90 points give 30 per share; shares 255, 0, 0 send all 90 to
// weapons; the station row makes 130, 43 each as 130 / 3 rounds down; on the easier setting the
// hero gets 45 and 60, an enemy 15 for weapons.
TEST_F(SpaceTest, EnergyIsSharedByTheThreeShares) {
    const struct {
        const char* what;
        uint8_t difficulty;
        bool hero;
        uint8_t shares[3];
        uint8_t throttle;
        int32_t weapon_points, hull_points, device_points;
    } cases[] = {
        {"harder: 90 points, 30 each", 1, false, {128, 128, 128}, 100, 30, 30, 30},
        {"zero shares count as equal", 1, false, {0, 0, 0}, 100, 30, 30, 30},
        {"shares weigh the points", 1, false, {255, 0, 0}, 100, 90, 0, 0},
        {"a station's reactor counts double: 130 points", 1, false, {128, 128, 128}, 0, 43, 43, 43},
        {"throttle 255 makes nothing", 1, false, {128, 128, 128}, 255, 0, 0, 0},
        {"easier: the hero gets 1.5 x weapons, 2 x the rest", 0, true, {128, 128, 128}, 100, 45, 60, 60},
        {"easier: enemies get half the weapon energy", 0, false, {128, 128, 128}, 100, 15, 30, 30},
    };
    for (const auto& c : cases) {
        game_state().difficulty = c.difficulty;
        SpaceObject& hero = make_hero();
        // Only the station row has throttle 0, so it alone builds an OBJ_IMP_STARBASE.
        SpaceObject& s = hungry_ship(c.hero ? hero : add(c.throttle == 0 ? OBJ_IMP_STARBASE : OBJ_IMP_SCOUT));
        s.share_weapons = c.shares[0];
        s.share_hull = c.shares[1];
        s.share_devices = c.shares[2];
        s.throttle = c.throttle;
        energy_step(s);
        // Points are rebuilt from units: 30 device points on the level-1 cloak show as charge 1
        // (20 points) plus remainder 10.
        EXPECT_EQ(50 * s.weapon_energy + s.weapon_remainder, c.weapon_points) << c.what;
        EXPECT_EQ(300 * (s.hull - 20) + s.hull_remainder, c.hull_points) << c.what;
        EXPECT_EQ(s.device_remainder + 20 * s.slots[SLOT_CLOAK].charge, c.device_points) << c.what;
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

TEST_F(SpaceTest, EnergyTurnsIntoWeaponEnergyHullAndCharge) {
    game_state().difficulty = 1;
    make_hero();
    SpaceObject& s = hungry_ship(add(OBJ_IMP_SCOUT));
    s.weapon_remainder = 40;  // + 30 = 70: one unit, 20 left
    s.hull_remainder = 290;   // + 30 = 320: one point, 20 left
    s.weapon_energy = -5;     // a negative energy simply grows
    energy_step(s);
    EXPECT_EQ(s.weapon_energy, -4);
    EXPECT_EQ(s.weapon_remainder, 20);
    EXPECT_EQ(s.hull, 21);
    EXPECT_EQ(s.hull_remainder, 20);
    // While the drain runs the hull share is lost.
    s.slots[SLOT_DRAIN] = {1, 0, 0, 30};
    s.hull_remainder = 290;
    // With the drain running on the ship itself the 30 hull points are not banked: hull and
    // remainder stay at 21 and 290.
    energy_step(s);
    EXPECT_EQ(s.hull, 21);
    EXPECT_EQ(s.hull_remainder, 290);
}

// With weapons at 42, cloak charge at 100 and hull at 50 of 50, all three remainders are cleared,
// here from 7, 8 and 9 to 0.
TEST_F(SpaceTest, AFullShipMakesNothingAndFullConsumersPassTheirShares) {
    game_state().difficulty = 1;
    make_hero();
    SpaceObject& s = hungry_ship(add(OBJ_IMP_SCOUT));
    s.weapon_energy = 42;
    s.slots[SLOT_CLOAK].charge = 100;
    s.hull = 50;
    s.weapon_remainder = 7;
    s.device_remainder = 8;
    s.hull_remainder = 9;
    energy_step(s);
    EXPECT_EQ(s.weapon_remainder, 0);
    EXPECT_EQ(s.device_remainder, 0);
    EXPECT_EQ(s.hull_remainder, 0);
    EXPECT_EQ(s.hull, 50);
    // Only the hull wants energy: it gets all 90 points.
    s.hull = 40;
    energy_step(s);
    // 90 is under the 300 a hull point costs, so the hull stays at 40 this step.
    EXPECT_EQ(s.hull_remainder, 90);
    // Only the weapons: all 90 points.
    s.hull = 50;
    s.weapon_energy = 10;
    energy_step(s);
    // Of the 90 points, 50 make one unit (10 to 11) and 40 remain.
    EXPECT_EQ(s.weapon_energy, 11);
    EXPECT_EQ(s.weapon_remainder, 40);
}

// With weapons and hull full and the device share at 255, all 50 reactor points reach the booster;
// each percent costs 20 × the low four bits: level 1 with 60 buys 3, level 8 with 140 buys none
// and keeps it, and 0x38 with 340 buys 2 at 160 and keeps 20.
TEST_F(SpaceTest, ChargingCostsTheDevicesLevelInPointsPerPercent) {
    const struct {
        uint8_t level;
        int32_t points;  // charge points available
        uint8_t charge;
        int32_t remainder;
    } cases[] = {{1, 3, 3, 0}, {8, 8, 1, 0}, {8, 7, 0, 140}, {0x88, 8, 1, 0}, {0x38, 17, 2, 20}};
    for (auto c : cases) {
        game_state().difficulty = 1;
        make_hero();
        SpaceObject& s = add(OBJ_IMP_SCOUT);
        s.slots[SLOT_BOOSTER] = {c.level, 0, 0, 0};
        s.slots[SLOT_REACTOR].level_bits = 0;  // 50 points
        s.share_weapons = s.share_hull = 0;
        s.share_devices = 255;
        s.weapon_energy = 42;
        s.hull = s.max_hull = 50;
        // Set to 20 × points − 50 so that the reactor's 50 brings it to exactly 20 × points.
        s.device_remainder = 20 * c.points - 50;
        energy_step(s);
        EXPECT_EQ(s.slots[SLOT_BOOSTER].charge, c.charge) << int(c.level) << " with " << c.points;
        EXPECT_EQ(s.device_remainder, c.remainder) << int(c.level) << " with " << c.points;
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// Progress starts at −10: the first 36 steps bring it to 0 with the hull still 0, and the 37th
// restores hull 25 and sets remembered_throttle to 0x80.
TEST_F(SpaceTest, TheDisabledHerosShipComesBackAfterElevenPoints) {
    SpaceObject& hero = make_hero(0, 0, 0, {{SLOT_REACTOR, 2}});
    hero.hull = 0;
    game_state().reactivation_progress = -10;
    game_state().remembered_throttle = 0;
    for (int step = 0; step < 36; ++step) energy_step(hero);
    EXPECT_EQ(hero.hull, 0) << "3,240 points: 10 of the 11";
    EXPECT_EQ(game_state().reactivation_progress, 0);
    energy_step(hero);
    EXPECT_EQ(hero.hull, 25);
    EXPECT_EQ(game_state().remembered_throttle, 0x80);
    // Another disabled ship stays disabled and makes nothing.
    SpaceObject& wreck = add(OBJ_IMP_SCOUT, 0, 0, 0, {{SLOT_REACTOR, 8}});
    wreck.hull = 0;
    for (int step = 0; step < 100; ++step) energy_step(wreck);
    EXPECT_EQ(wreck.hull, 0);
    EXPECT_EQ(wreck.hull_remainder, 0);
}

// Over eight steps the booster's 73 falls by one while the shield's 3 reaches 0, and the damager's
// timer of 2 ends its hold, clearing damage_victim and the step bits of 0x24 to leave level 4.
TEST_F(SpaceTest, LongTimersRunOnEveryEighthStepAndEndingHoldsRelease) {
    make_hero();
    SpaceObject& s = add(OBJ_IMP_SCOUT);
    SpaceObject& victim = add(OBJ_VARG_STALKER, 0, 0, 0, {{SLOT_HULL, 0x24}});
    // max_hull starts at 0, so the expected 250 has to be written by the timer updates.
    victim.max_hull = 0;
    s.slots[SLOT_BOOSTER].timer = 73;
    s.slots[SLOT_SHIELD].timer = 3;
    s.slots[SLOT_DAMAGER] = {4, 0, 0, 2};
    s.damage_victim = object_ref(victim);
    s.damage_victim_slot = SLOT_HULL;
    simulation_step = 0;
    for (int i = 0; i < 8; ++i) {
        ++simulation_step;
        update_device_timers(s);
    }
    EXPECT_EQ(s.slots[SLOT_BOOSTER].timer, 72) << "lowered once in 8 steps";
    EXPECT_EQ(s.slots[SLOT_SHIELD].timer, 0);
    EXPECT_EQ(s.damage_victim, 0u);
    EXPECT_EQ(victim.slots[SLOT_HULL].level_bits, 4) << "the damage steps go with the hold";
    EXPECT_EQ(victim.max_hull, 250);
}

// A level-2 cloak is ended by decloakers of level 2 and 3 but not by level 1.
TEST_F(SpaceTest, DecloakersEndCloaksUpToTheirLevel) {
    for (uint8_t decloaker : {1, 2, 3}) {
        make_hero();
        SpaceObject& seer = add(OBJ_IMP_SCOUT, 0, 0, 0, {{SLOT_DECLOAKER, decloaker}});
        seer.slots[SLOT_DECLOAKER].timer = 50;
        SpaceObject& hidden = add(OBJ_PIR_FRIGATE, 0, 0, 0, {{SLOT_CLOAK, 2}});
        hidden.slots[SLOT_CLOAK].timer = 50;
        apply_passive_devices();
        EXPECT_EQ(hidden.slots[SLOT_CLOAK].timer == 0, decloaker >= 2) << "decloaker " << int(decloaker);
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// Over 72 passive steps the hero's 3 stops at 1, the missile reaching 1 is finished at hull 0 and
// speed 0, the running shield keeps its 30, and the drainer ends under 100 of its 400.
TEST_F(SpaceTest, DrainsSapEveryoneButNeverDestroyAShip) {
    SpaceObject& hero = make_hero(0, 0, 0);
    hero.hull = 3;
    SpaceObject& drainer = add(OBJ_IMP_SCOUT, 100, 0, 0, {{SLOT_DRAIN, 6}});
    drainer.hull = 400;
    drainer.slots[SLOT_DRAIN].timer = 72;
    // 400 >> 2 = 100, times 4 = 400, shifted by 8 gives 102400.
    drainer.power = (4 * (400 >> 2)) << 8;  // four quarters of its hull
    SpaceObject& shielded = add(OBJ_VARG_STALKER, 200, 0, 0, {{SLOT_SHIELD, 1}});
    shielded.hull = 30;
    shielded.slots[SLOT_SHIELD].timer = 20;
    SpaceObject& missile = add(OBJ_MISSILE, 300, 0, 0);
    missile.hull = 10;
    missile.speed = 375;
    for (int step = 0; step < 72; ++step) apply_passive_devices();
    EXPECT_EQ(hero.hull, 1) << "never below 1";
    EXPECT_EQ(shielded.hull, 30) << "a running shield blocks the drain";
    EXPECT_EQ(missile.hull, 0) << "a missile brought down to 1 is dying";
    EXPECT_EQ(missile.speed, 0);
    EXPECT_GE(drainer.hull, 1);
    EXPECT_LT(drainer.hull, 400 - 300) << "it costs the drainer about its four quarters";
}

TEST_F(SpaceTest, DeflectorsAndAntiMissilesTurnOrStopWhatComesIn) {
    // A level-8 device 500 away: its chance is the first draw against 8 L (16 L
    // for a shot at the anti-missile, at least 64); the next draw decides the
    // reach, which 500 always makes.
    const struct {
        int device;
        int32_t projectile;
        uint8_t draw;
        bool acts;
    } cases[] = {
        {SLOT_DEFLECTOR, OBJ_MISSILE, 64, true},     {SLOT_DEFLECTOR, OBJ_MISSILE, 65, false},
        {SLOT_ANTI_MISSILE, OBJ_SHOT, 128, true},    {SLOT_ANTI_MISSILE, OBJ_SHOT, 129, false},
        {SLOT_ANTI_MISSILE, OBJ_MISSILE, 64, true},  {SLOT_ANTI_MISSILE, OBJ_MISSILE, 65, false},
    };
    for (auto c : cases) {
        make_hero();
        // The shooter is the launcher, so a deflected projectile shows up re-targeted at it with
        // the deflecting ship as its new launcher.
        SpaceObject& shooter = add(OBJ_IMP_SCOUT, 5000, 0, 0);
        SpaceObject& e = add(OBJ_PIR_FRIGATE, 100, 0, 0, {{c.device, 8}});
        e.slots[c.device].timer = 50;
        SpaceObject& p = add(c.projectile, 600, 0, 0);
        p.hull = 20;
        p.speed = 375;
        p.target = object_ref(e);
        p.launcher = object_ref(shooter);
        next_random8_is(c.draw);
        apply_passive_devices();
        if (c.device == SLOT_DEFLECTOR) {
            EXPECT_EQ(p.target == object_ref(shooter), c.acts) << "draw " << int(c.draw);
            EXPECT_EQ(p.launcher == object_ref(e), c.acts);
        } else {
            // One three-part check serves both projectile types, so a stopped shot is also
            // expected to read OBJ_MISSILE.
            EXPECT_EQ(p.type == OBJ_MISSILE && p.hull == 0 && p.speed == 0, c.acts)
                << "type " << c.projectile << " draw " << int(c.draw);
        }
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}
