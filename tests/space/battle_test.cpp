/*
 * Runs seeded space battles through BattleDriver and checks, at each step, the object pool's free
 * list and the hero's object list against each other. Ships' find_missile_aimed_at and
 * incoming_threat must agree with plain walks along the list. The tests also check that all four
 * projectile types appear, that one seeded fight replays to the same outcome, and that a fight
 * against three ships ends with the side the levels favour. The checks read game_state() directly,
 * so they depend on the driver leaving the world in the global state between steps.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle_driver.h"
#include "pc/clib.h"
#include "space_fixture.h"

using drune_test::SpaceTest;

namespace {

// What the pool and the list must keep at every step: each record in use
// lies on the hero's list exactly once, every other record is free, and no
// reference names a free record.
void expect_conserved(int step) {
    const GameState& g = game_state();
    // Every record starts at 0, unseen.
    std::vector<int> state(MAX_SPACE_OBJECTS, 0);  // 1 in the list, 2 free
    int length = 0;
    for (const SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) {
        ASSERT_EQ(state[o->index], 0) << "step " << step << ": object " << o->index << " twice in the list";
        // An object's index field must equal its position in the space_objects array.
        ASSERT_EQ(o - g.space_objects, o->index);
        state[o->index] = 1;
        // This bounds the walk even if the list were to loop.
        ASSERT_LE(++length, MAX_SPACE_OBJECTS);
    }
    // Free records are chained through their map_x field, and -1 ends the chain.
    for (int32_t i = g.object_free_head; i != -1; i = g.space_objects[i].map_x) {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, MAX_SPACE_OBJECTS);
        ASSERT_EQ(state[i], 0) << "step " << step << ": record " << i << " both free and in use";
        state[i] = 2;
    }
    // Only records below object_high_water have to be on the list or the free chain; records above
    // it may be on neither.
    for (int i = 0; i < g.object_high_water; ++i)
        ASSERT_NE(state[i], 0) << "step " << step << ": record " << i << " lost from both the list and the pool";
    // A reference of 0 names no object. Any other reference must decode to a record on the hero's
    // list.
    auto live = [&](uint32_t ref, const char* what) {
        if (ref == 0) return;
        int32_t i = space_object_index(ref);
        ASSERT_GE(i, 0) << what;
        ASSERT_EQ(state[i], 1) << "step " << step << ": " << what << " names freed record " << i;
    };
    live(g.target_object, "the target");
    live(g.remote_panel_victim[0], "remote panel A");
    live(g.remote_panel_victim[1], "remote panel B");
    for (const SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) {
        live(o->target, "a target");
        live(o->launcher, "a launcher");
        live(o->disable_victim, "a disabler's victim");
        live(o->damage_victim, "a damager's victim");
        ASSERT_GE(o->weapon, 0);
        ASSERT_LE(o->weapon, 3);
        ASSERT_LT(o->heading, 64);
        // Hull is checked only for types up to OBJ_HERO_SHIP.
        if (o->type <= OBJ_HERO_SHIP) {
            ASSERT_GE(o->hull, 0);
        }
    }
}

// The plain walks along the hero's list that the ships' lookups of missiles
// and threats stand for.
const SpaceObject* plain_missile_aimed_at(const SpaceObject& o) {
    // The walk starts after the hero and returns the first missile aimed at o in list order, so
    // the fast lookup must pick that same missile.
    uint32_t ref = object_ref(o);
    for (const SpaceObject* p = next_in_list(*hero_ship()); p != nullptr; p = next_in_list(*p))
        if (p->type == OBJ_MISSILE && p->target == ref) return p;
    return nullptr;
}
int32_t plain_incoming_threat(const SpaceObject& o) {
    uint32_t ref = object_ref(o);
    int32_t threat = 0;
    for (const SpaceObject* p = next_in_list(*hero_ship()); p != nullptr; p = next_in_list(*p)) {
        if (p->target != ref) continue;
        // Each shot aimed at o adds 10·power+20 and each missile adds 20·power+40. A missile of
        // power 3 and a shot of power 1 give 100 + 30 = 130.
        if (p->type == OBJ_SHOT) threat += 10 * p->power + 20;
        if (p->type == OBJ_MISSILE) threat += 20 * p->power + 40;
    }
    return threat;
}

}  // namespace

TEST_F(SpaceTest, ShipsFindMissilesAndThreatsAsThePlainWalksDo) {
    int missiles = 0, threats = 0;
    const struct {
        uint32_t seed;
        int ships;
        int steps;  // the crowds for a while: the plain walks are slow
    } fights[] = {{3, 12, 3000}, {5, 40, 3000}, {7, 200, 20}, {8, 400, 8}};
    for (const auto& f : fights) {
        BattleDriver driver(random_battle_scene(f.seed, f.ships));
        for (int step = 0; step < f.steps && driver.step(); ++step)
            for (const SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) {
                const SpaceObject* missile = plain_missile_aimed_at(*o);
                ASSERT_EQ(find_missile_aimed_at(*o), missile) << "seed " << f.seed << ", step " << step;
                ASSERT_EQ(incoming_threat(*o), plain_incoming_threat(*o)) << "seed " << f.seed << ", step " << step;
                missiles += missile != nullptr;
                threats += plain_incoming_threat(*o) > 0;
            }
    }
    // These counts show the lookups were compared while missiles and threats existed, not only
    // when both sides gave nothing.
    EXPECT_GT(missiles, 0);
    EXPECT_GT(threats, 0);
}

TEST_F(SpaceTest, LongSeededBattlesKeepThePoolAndTheListsWhole) {
    int32_t total = 0;
    int rounds = 0;
    int lost = 0;
    int won = 0;
    // Rounds go on with new seeds until the outcomes' steps add up to 6000.
    for (uint32_t seed = 1; total < 6000; ++seed, ++rounds) {
        // Duels the hero can win between crowds that fill the pool.
        int ships = seed % 2 ? 1 + static_cast<int>(seed % 3) : 20 + static_cast<int>(seed % 3) * 10;
        BattleDriver driver(random_battle_scene(seed, ships));
        bool going = true;
        for (int32_t step = 0; step < 3000 && going; ++step) {
            going = driver.step();
            // The step number in failure messages runs on across rounds.
            ASSERT_NO_FATAL_FAILURE(expect_conserved(total + step));
        }
        BattleOutcome out = driver.outcome();
        total += out.steps;
        // A loss is a lost hero or a hull of 0. A win is a hull above 0 with every remaining enemy
        // disabled.
        lost += out.hero_lost || out.hero_hull == 0;
        won += out.hero_hull > 0 && out.enemies_left == out.enemies_disabled;
        EXPECT_GT(out.shots_fired, 0) << describe(out);
    }
    RecordProperty("rounds", rounds);
    EXPECT_GT(lost, 0) << "some fight went to the enemies";
    EXPECT_GT(won, 0) << "some fight went to the hero";
}

TEST_F(SpaceTest, EveryWeaponFliesInBattles) {
    std::set<int32_t> kinds;
    for (uint32_t seed = 1; seed <= 12 && kinds.size() < 4; ++seed) {
        BattleDriver driver(random_battle_scene(seed, 12));
        for (int step = 0; step < 3000 && driver.step(); ++step)
            for (const SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o))
                if (o->type >= OBJ_SHOT) kinds.insert(o->type);
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{OBJ_SHOT, OBJ_MISSILE, OBJ_FADING_SHOT_A, OBJ_FADING_SHOT_B}));
}

TEST_F(SpaceTest, ABattleEndsTheSameWayOnEveryRun) {
    auto fight = [&] {
        // Both runs set the generator state and pc::srand to the same values first, so the second
        // run cannot inherit state from the first or from earlier tests.
        random_state[0] = 0x35;  // whatever ran before
        pc::srand(99);
        BattleDriver driver(random_battle_scene(3, 12));
        return describe(driver.run(5000));
    };
    std::string first = fight();
    EXPECT_EQ(fight(), first);
}

TEST_F(SpaceTest, AFightAgainstAFewShipsRunsToItsEnd) {
    const struct {
        const char* what;
        uint8_t hero_level;
        uint8_t enemy_level;
        bool hero_wins;
    } cases[] = {{"a strong hero wins", 8, 1, true}, {"a weak hero is disabled", 1, 8, false}};
    for (const auto& c : cases) {
        BattleScene scene;
        auto ship = [](int32_t type, uint8_t level, int32_t x) {
            ShipSetup s{};
            s.type = type;
            // The five slots all get the same level, weapon 1 is selected and throttle is 128.
            for (int slot : {SLOT_HULL, SLOT_REACTOR, SLOT_WEAPON_0, SLOT_WEAPON_1, SLOT_WEAPON_3}) s.levels[slot] = level;
            s.x = x;
            s.weapon = 1;
            s.throttle = 128;
            return s;
        };
        scene.hero = ship(OBJ_HERO_SHIP, c.hero_level, 0);
        // The three enemies are of types OBJ_IMP_SCOUT, +4 and +8, placed at x = 6000, 9000 and
        // 12000.
        for (int i = 0; i < 3; ++i) scene.enemies.push_back(ship(OBJ_IMP_SCOUT + 4 * i, c.enemy_level, 6000 + 3000 * i));
        BattleDriver driver(scene);
        BattleOutcome out = driver.run(20000);
        EXPECT_LT(out.steps, 20000) << c.what << ": " << describe(out);
        // Even the weak hero's fight must end by disabling, with hull 0, and never with hero_lost.
        EXPECT_FALSE(out.hero_lost) << c.what << ": " << describe(out);
        EXPECT_EQ(out.hero_hull > 0, c.hero_wins) << c.what << ": " << describe(out);
        EXPECT_EQ(out.enemies_left == out.enemies_disabled, c.hero_wins) << c.what << ": " << describe(out);
    }
}
