/*
 * Checks course choice on the system map and aiming in combat space. map_intercept_course sets a
 * hunter's map destination by steering_mode (0 direct, 1 a fixed lead, 2 cutting across to the
 * hero's track, 3 a full lead), update_in_system_movement moves, hunts and wanders ships on the
 * map, and launch_projectile and space_intercept_course aim shots at a moving target. PursuitTest
 * builds a hero at the map origin heading along +x and a VARG hunter, both given NO_POSITION in
 * combat space, and the cases compare exact map destinations. The last test feeds int32 limits and
 * only has to finish.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "space_fixture.h"
#include "world/space/pursuit_courses.h"

using drune_test::SpaceTest;

namespace {

// The hero on the map at the origin, heading along +x for 1000 x 256 units.
struct MapScene {
    SpaceObject* hero;
    SpaceObject* hunter;
};

}  // namespace

class PursuitTest : public SpaceTest {
protected:
    // The hunter's destination equals its position, so it starts as having arrived.
    MapScene map_scene(int32_t mode, int32_t hunter_x, int32_t hunter_y, int32_t hero_speed, int32_t hunter_speed) {
        SpaceObject& hero = make_hero(NO_POSITION);
        hero.map_x = hero.map_y = 0;
        hero.map_dest_x = 256000;
        hero.map_dest_y = 0;
        hero.speed = hero_speed;
        hero.apparent_type = OBJ_HERO_SHIP;
        SpaceObject& hunter = add(OBJ_VARG_STALKER, NO_POSITION);
        hunter.map_x = hunter.map_dest_x = hunter_x;
        hunter.map_y = hunter.map_dest_y = hunter_y;
        hunter.speed = hunter_speed;
        hunter.steering_mode = mode;
        return {&hero, &hunter};
    }
};

// Mode 1 leads 30 × 256 = 7680 along the track; mode 2 takes the point (20480, 0) unless within
// 7680 of it, behind the hero or abeam; mode 3 solves (120 t)² + 76800² = (200 t)², so t = 480 and
// the lead is 120 × 480 = 57600.
TEST_F(PursuitTest, EachStyleChoosesItsCourseOnTheMap) {
    const struct {
        const char* what;
        int32_t mode;
        int32_t x, y;       // the hunter
        int32_t speed;      // the hunter's; the hero's is 120
        int32_t dest_x, dest_y;
    } cases[] = {
        {"direct", 0, 20480, 30720, 200, 0, 0},
        {"fixed lead of 30 x 256 along the track", 1, 20480, 30720, 200, 7680, 0},
        {"cut across to the nearest point of the track", 2, 20480, 30720, 200, 20480, 0},
        {"within 30 of that point: direct", 2, 20480, 5120, 200, 0, 0},
        {"behind the hero: direct", 2, -20480, 30720, 200, 0, 0},
        {"abeam, dot 0: fixed lead", 2, 0, 30720, 200, 7680, 0},
        {"full lead solves the triangle", 3, 0, 76800, 200, 57600, 0},
        {"too slow to cut in: fixed lead", 3, 0, 76800, 100, 7680, 0},
        {"too close: fixed lead", 3, 0, 5120, 200, 7680, 0},
    };
    for (const auto& c : cases) {
        MapScene s = map_scene(c.mode, c.x, c.y, 120, c.speed);
        map_intercept_course(*s.hunter);
        EXPECT_EQ(s.hunter->map_dest_x, c.dest_x) << c.what;
        EXPECT_EQ(s.hunter->map_dest_y, c.dest_y) << c.what;
    }
}

// With speed 0 and destination equal to position, every mode aims at (1024, 2048).
TEST_F(PursuitTest, AHeroStandingStillIsHuntedDirectlyByEveryStyle) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        MapScene s = map_scene(mode, 40000, -30000, 0, 200);
        s.hero->map_x = 1024;
        s.hero->map_y = 2048;
        s.hero->map_dest_x = 1024;
        s.hero->map_dest_y = 2048;
        map_intercept_course(*s.hunter);
        EXPECT_EQ(s.hunter->map_dest_x, 1024) << "mode " << mode;
        EXPECT_EQ(s.hunter->map_dest_y, 2048) << "mode " << mode;
    }
}

// The first update slows the hero at its destination, turns the arrived hunter to the hero without
// moving it, sends the friendly ship to a planet, and keeps the map_x of the ship placed in combat
// space; the second moves the hunter by its speed of 500.
TEST_F(PursuitTest, MapMovementHuntsWandersAndSlowsTheHeroAtItsDestination) {
    GameState& g = game_state();
    g.planet_layout.count = 2;
    g.planet_layout.position[0][0] = 400;
    g.planet_layout.position[0][1] = 200;
    g.planet_layout.position[1][0] = 250;
    g.planet_layout.position[1][1] = 100;
    MapScene s = map_scene(0, 30000, 40000, 120, 500);
    SpaceObject& friendly = add(OBJ_IMP_SCOUT, NO_POSITION);  // the hero shows an IMP type
    s.hero->apparent_type = OBJ_IMP_SCOUT;
    friendly.map_x = friendly.map_dest_x = 5000;
    friendly.map_y = friendly.map_dest_y = 5000;
    friendly.speed = 300;
    SpaceObject& placed = add(OBJ_PIR_FRIGATE, 100, 100, 100);
    placed.map_x = placed.map_dest_x = 60000;
    s.hero->throttle = 5;
    s.hero->map_dest_x = 0;  // the hero sits at its destination

    update_in_system_movement();
    EXPECT_EQ(s.hero->throttle, 0) << "slows by 8, not below 0";
    EXPECT_EQ(s.hunter->map_dest_x, 0) << "the hostile ship heads for the hero";
    EXPECT_EQ(s.hunter->map_y, 40000) << "it had arrived: it only turns to the hero";
    // Planet positions convert as (x − 320) × 256 and (y − 172) × 768, so planet 0 gives (20480,
    // 21504).
    const bool planet0 = friendly.map_dest_x == (400 - 320) * 256 && friendly.map_dest_y == (200 - 172) * 768;
    const bool planet1 = friendly.map_dest_x == (250 - 320) * 256 && friendly.map_dest_y == (100 - 172) * 768;
    EXPECT_TRUE(planet0 || planet1) << "the friendly ship picks a planet";
    EXPECT_EQ(placed.map_x, 60000) << "ships in combat space stay put on the map";

    int32_t old_x = s.hunter->map_x, old_y = s.hunter->map_y;
    update_in_system_movement();
    // Each difference is taken in 32 bits and widened; the squares and their sum are in 64 bits.
    int64_t moved2 = int64_t{old_x - s.hunter->map_x} * (old_x - s.hunter->map_x) +
                     int64_t{old_y - s.hunter->map_y} * (old_y - s.hunter->map_y);
    EXPECT_NEAR(std::sqrt(double(moved2)), 500, 2) << "one step at its speed";

    // A cloaked hero is not hunted; the ship wanders instead once it arrives.
    s.hero->slots[SLOT_CLOAK] = {3, 0, 0, 50};
    // Setting the destination to the hunter's position makes it count as arrived, so it has to
    // pick a wander point.
    s.hunter->map_dest_x = s.hunter->map_x;
    s.hunter->map_dest_y = s.hunter->map_y;
    update_in_system_movement();
    EXPECT_NE(s.hunter->map_dest_x, 0);
    // All hostile: the friendly ship hunts too.
    s.hero->slots[SLOT_CLOAK].timer = 0;
    // With all_hostile at 0xFF the hero's IMP appearance no longer holds the friendly ship back,
    // and it heads for the hero at (0, 0).
    g.all_hostile = 0xFF;
    update_in_system_movement();
    EXPECT_EQ(friendly.map_dest_x, 0);
    EXPECT_EQ(friendly.map_dest_y, 0);
}

TEST_F(PursuitTest, ShotsLeadAMovingTargetAndHitIt) {
    // The target flies along +z at 400 (100 a step); the shot comes from the side.
    for (int32_t side : {20000, -30000, 8000}) {
        SpaceObject& hero = make_hero(side, 500, 0, {{SLOT_WEAPON_1, 3}});
        SpaceObject& target = add(OBJ_IMP_CRUISER, 0, 0, 0);
        target.dest_z = 2000000;
        target.speed = 400;
        target.hull = 200;
        hero.weapon = 1;
        SpaceObject* shot = launch_projectile(hero, object_ref(target));
        ASSERT_NE(shot, nullptr);
        EXPECT_GT(shot->dest_z, 0) << "aimed ahead of the target";
        // The loop stops as soon as the shot leaves the list.
        for (int step = 0; step < 200 && in_list(*shot); ++step) update_space_objects();
        EXPECT_FALSE(in_list(*shot));
        EXPECT_LT(target.hull, 200) << "side " << side << ": the shot hits";
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
    }
}

// The shot lies on the x axis with the target at the origin, so dest_x is 0 in every case and only
// dest_z carries the lead.
TEST_F(PursuitTest, SpaceAimFallsBackToTheTargetsSpeedAlongItsTrack) {
    SpaceObject& hero = make_hero(20000, 0, 0);
    SpaceObject& target = add(OBJ_IMP_SCOUT, 0, 0, 0);
    SpaceObject& p = add(OBJ_SHOT, 20000, 0, 0);
    p.speed = 1000;
    // Standing still: aimed straight at it.
    space_intercept_course(p, target);
    EXPECT_EQ(p.dest_x, 0);
    EXPECT_EQ(p.dest_z, 0);
    // Faster than the pursuer across its path: lead f = the target's speed.
    target.dest_z = 100000;
    target.speed = 2000;
    space_intercept_course(p, target);
    EXPECT_EQ(p.dest_x, 0);
    EXPECT_EQ(p.dest_z, 2000);
    // Out of reach (65536 or more): the same fallback, with a booster's speed.
    p.pos_x = 70000;
    p.speed = 4000;
    target.slots[SLOT_BOOSTER] = {1, 0, 0, 30};
    space_intercept_course(p, target);
    EXPECT_EQ(p.dest_z, 4000);
    (void)hero;
}

// Positions, speeds and destinations at the int32 limits run through the space aim, every map
// steering mode and a movement update; nothing is checked beyond finishing.
TEST_F(PursuitTest, ExtremeCoordinatesGiveAnAimWithoutOverflow) {
    make_hero(INT32_MAX, INT32_MIN, INT32_MAX);
    SpaceObject& target = add(OBJ_IMP_SCOUT, INT32_MIN + 1, INT32_MAX, INT32_MIN + 1);
    target.dest_x = INT32_MAX;
    target.dest_y = INT32_MIN;
    target.dest_z = INT32_MAX;
    target.speed = INT32_MAX;
    target.slots[SLOT_BOOSTER] = {8, 0, 0, 30};
    SpaceObject& p = add(OBJ_SHOT, INT32_MIN + 1, INT32_MAX - 60000, INT32_MIN + 1);
    p.speed = INT32_MAX;
    space_intercept_course(p, target);
    SpaceObject& hunter = add(OBJ_VARG_STALKER, NO_POSITION);
    hunter.steering_mode = 3;
    hunter.speed = INT32_MAX;
    hunter.map_x = INT32_MIN;
    hunter.map_y = INT32_MAX;
    hero_ship()->map_dest_x = INT32_MAX;
    hero_ship()->map_dest_y = INT32_MIN;
    hero_ship()->speed = INT32_MAX;
    for (int32_t mode = 0; mode < 4; ++mode) {
        hunter.steering_mode = mode;
        map_intercept_course(hunter);
    }
    update_in_system_movement();
    SUCCEED() << "no sanitizer report";
}
