/*
 * Tests new_campaign and populate_star_system. The areas covered are the hero's start system and
 * template ship, the five cut links that Stasis units reopen, the Dark Beings' start, restoring
 * the star table, and populating the hero's system from its ships field. They also cover random
 * encounters, loadouts, upgrades, placement near planets, and taking back stored lists when the
 * object pool runs low. populate_alone builds a one-system galaxy so the population path can be
 * driven on its own. Random rolls are forced with next_random8_is or random_state, so each case is
 * fixed. TearDown restores program_constants, because one test edits the default Dark Beings route
 * and the change would otherwise carry into later tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "campaign/campaign_fixture.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/program_image.h"

namespace drune_test {
namespace {

class NewCampaignTest : public CampaignTest {
protected:
    void TearDown() override {
        // The constants are reset before the base teardown, so the next test starts from the
        // defaults.
        program_constants() = ProgramConstants{};
        CampaignTest::TearDown();
    }
    // A galaxy of n systems with the cut pairs linked.
    static std::vector<testdata::Star> galaxy_with_cut_pairs(int n) {
        auto stars = ring_galaxy(n);
        for (int pair = 0; pair < CUT_LINK_COUNT; ++pair) {
            int a = CUT_LINK_PAIRS[pair][0], b = CUT_LINK_PAIRS[pair][1];
            // Pairs that name a missing system are skipped, and so are pairs of consecutive
            // systems, which the ring already links. This avoids adding a link that is already
            // there.
            if (a < n && b < n && a != b + 1 && b != a + 1) link(stars, a, b);
        }
        return stars;
    }
    static SpaceObject* ship(int n) {  // the n-th ship after the hero
        SpaceObject* o = hero_ship();
        // This stops early with null when fewer than n ships follow the hero.
        for (int i = 0; i < n && o; ++i) o = next_in_list(*o);
        return o;
    }
    static int ships_in_list() {
        int n = 0;
        // The hero itself is not counted; only the ships linked after it are.
        for (SpaceObject* o = next_in_list(*hero_ship()); o; o = next_in_list(*o)) ++n;
        return n;
    }
    // A campaign whose hero sits in system 0 of a one-system galaxy with this ships field.
    static void populate_alone(uint32_t ships, uint8_t strength = 4) {
        std::vector<testdata::Star> stars(1);
        stars[0].x = 40;
        stars[0].enemy_strength = strength;
        stars[0].ships = ships;
        stars[0].base_planet = 3;
        set_galaxy(stars);
        new_campaign();
    }
};

struct HomeCase {
    int systems;
    int32_t hero;
};
class NewCampaignHomeTest : public NewCampaignTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(NewCampaignHomeTest, TheHeroStartsHomeOrInSystemZero) {
    // Stale pool values are set first, to show that new_campaign empties the pool before it
    // allocates the hero.
    set_galaxy(ring_galaxy(GetParam().systems));
    game_state().object_high_water = 300;
    game_state().object_free_head = 7;
    selected_link = -1;
    new_campaign();
    GameState& g = game_state();
    EXPECT_EQ(g.hero_system, GetParam().hero);
    EXPECT_EQ(g.selected_system, GetParam().hero);
    EXPECT_EQ(selected_link, 0);
    EXPECT_EQ(space_object_index(g.player_object), 0);  // the pool was emptied first
    EXPECT_EQ(g.object_high_water, 1);                  // strength 0: nobody else
    EXPECT_EQ(g.object_free_head, -1);
    expect_each_record_once();
}
INSTANTIATE_TEST_SUITE_P(GalaxySizes, NewCampaignHomeTest,
                         ::testing::Values(HomeCase{95, 94}, HomeCase{94, 0}, HomeCase{1, 0}));

TEST_F(NewCampaignTest, AnEmptyGalaxyStartsNothing) {
    // With no galaxy set, new_campaign must leave earlier state untouched and make no hero.
    GameState& g = game_state();
    g.object_high_water = 12;
    g.hero_system = 17;
    new_campaign();
    EXPECT_EQ(g.object_high_water, 12);
    EXPECT_EQ(g.hero_system, 17);
    EXPECT_EQ(g.player_object, 0u);
}

TEST_F(NewCampaignTest, TheHerosShipComesFromTheTemplate) {
    set_galaxy(ring_galaxy(95));
    new_campaign();
    SpaceObject* hero = hero_ship();
    ASSERT_NE(hero, nullptr);
    SpaceObject expected = PLAYER_SHIP_TEMPLATE;
    // speed is worked out at the start rather than copied from the template, so it is taken from
    // the hero before the first PLAYER_TEMPLATE_SIZE bytes are compared.
    expected.speed = hero->speed;
    EXPECT_EQ(std::memcmp(hero, &expected, PLAYER_TEMPLATE_SIZE), 0);
    EXPECT_EQ(hero->map_x, -58880);
    EXPECT_EQ(hero->map_dest_y, -81920);
    EXPECT_EQ(hero->pos_x, NO_POSITION);
    EXPECT_EQ(hero->type, OBJ_HERO_SHIP);
    EXPECT_EQ(hero->apparent_type, 8);
    EXPECT_EQ(hero->slots[SLOT_SHIELD].level_bits, 8);
    EXPECT_EQ(hero->slots[SLOT_WEAPON_0].level_bits, 2);
    EXPECT_EQ(hero->slots[SLOT_WEAPON_1].level_bits, 0);
    EXPECT_EQ(hero->hull, 150);  // hull device at level 2
    EXPECT_EQ(hero->max_hull, 150);
    EXPECT_EQ(hero->speed, 180);  // throttle 128, reactor 2, doubled for the hero
    EXPECT_EQ(hero->next, -1);
}

TEST_F(NewCampaignTest, FiveLinksAreCutBothWaysAndStasisUnitsReopenThem) {
    set_galaxy(galaxy_with_cut_pairs(95));
    // Each pair must be linked before new_campaign, so the checks that follow show the cut and not
    // a missing link.
    for (int pair = 0; pair < CUT_LINK_COUNT; ++pair)
        ASSERT_TRUE(linked(CUT_LINK_PAIRS[pair][0], CUT_LINK_PAIRS[pair][1])) << pair;
    new_campaign();
    for (int pair = 0; pair < CUT_LINK_COUNT; ++pair) {
        EXPECT_FALSE(linked(CUT_LINK_PAIRS[pair][0], CUT_LINK_PAIRS[pair][1])) << pair;
        EXPECT_FALSE(linked(CUT_LINK_PAIRS[pair][1], CUT_LINK_PAIRS[pair][0])) << pair;
    }
    EXPECT_TRUE(linked(2, 3));  // other links stay
    GameState& g = game_state();
    // stasis_units picks the pair to reopen. At 0 it is the pair linking 73 and 30, and at 1 the
    // pair linking 74 and 50.
    g.stasis_units = 0;
    reopen_stasis_link();
    EXPECT_TRUE(linked(73, 30));
    EXPECT_TRUE(linked(30, 73));
    EXPECT_FALSE(linked(74, 50));
    // The highest-numbered free slot takes it.
    EXPECT_EQ(g.star_table[73].links[3], 30);
    // A system with four links in use is left as it is; the other still gains the link.
    std::memset(g.star_table[74].links, 5, 4);
    g.stasis_units = 1;
    reopen_stasis_link();
    EXPECT_FALSE(linked(74, 50));
    EXPECT_TRUE(linked(50, 74));
    // Past the five pairs nothing happens.
    StarSystem before[MAX_STAR_SYSTEMS];
    std::memcpy(before, g.star_table, sizeof before);
    g.stasis_units = 5;
    reopen_stasis_link();
    g.stasis_units = 6;
    reopen_stasis_link();
    EXPECT_EQ(std::memcmp(before, g.star_table, sizeof before), 0);
}

TEST_F(NewCampaignTest, PairsNamingSystemsTheGalaxyLacksAreLeftAlone) {
    set_galaxy(galaxy_with_cut_pairs(40));  // only (1, 0) and (14, 79)'s 14 exist
    new_campaign();
    EXPECT_FALSE(linked(0, 1));
    EXPECT_TRUE(linked(13, 14));
    game_state().stasis_units = 4;  // (14, 79): 79 does not exist
    StarSystem before = game_state().star_table[14];
    reopen_stasis_link();
    EXPECT_EQ(std::memcmp(&before, &game_state().star_table[14], sizeof before), 0);
}

TEST_F(NewCampaignTest, TheDarkBeingsStartTwoUnitsFromTheirStartSystemOnTheRoute) {
    set_galaxy(ring_galaxy(95));
    GameState& g = game_state();
    g.dark_beings_timer = 99;
    g.ravaged_system = 4;
    g.dark_beings_halted = 1;
    // A route shortened after ten systems.
    program_constants().default_dark_beings_route[9] = 94;
    program_constants().default_dark_beings_route[10] = -2;
    g.dark_beings_route[11] = 1234;
    new_campaign();
    const StarSystem& start = g.star_table[DARK_BEINGS_START_SYSTEM];
    // The start position is the start system's coordinates plus 2 on each axis.
    EXPECT_EQ(g.dark_beings_pos[0], start.x + 2);
    EXPECT_EQ(g.dark_beings_pos[1], start.y + 2);
    EXPECT_EQ(g.dark_beings_pos[2], start.z + 2);
    EXPECT_EQ(g.dark_beings_timer, 0);
    EXPECT_EQ(g.ravaged_system, -1);
    EXPECT_EQ(g.dark_beings_halted, 0);
    // Entries before the shortened part come from the default route as it stands.
    EXPECT_EQ(g.dark_beings_route[0], 38);
    EXPECT_EQ(g.dark_beings_route[8], 45);
    EXPECT_EQ(g.dark_beings_route[9], 94);
    EXPECT_EQ(g.dark_beings_route[10], -2);
    EXPECT_EQ(g.dark_beings_route[11], 1234);  // copied up to and including the end
}

TEST_F(NewCampaignTest, InASmallGalaxyTheDarkBeingsStartBesideTheFirstRouteSystemItHas) {
    set_galaxy(ring_galaxy(20));  // 38 is missing; the route's 10 comes next
    new_campaign();
    GameState& g = game_state();
    EXPECT_EQ(g.dark_beings_pos[0], g.star_table[10].x + 2);
    EXPECT_EQ(g.dark_beings_pos[2], g.star_table[10].z + 2);
}

TEST_F(NewCampaignTest, RestoringAfterACampaignBringsThePristineGalaxyBack) {
    auto stars = galaxy_with_cut_pairs(95);
    stars[94].ships = testdata::ships_field({4});
    set_galaxy(stars);
    std::vector<uint8_t> file = testdata::galaxy_file(stars);
    new_campaign();
    GameState& g = game_state();
    g.star_table[5].ships = SHIPS_DESTROYED;
    // The star table is compared with the file after its 4-byte header, 44 bytes for each of the
    // 95 systems.
    EXPECT_NE(std::memcmp(g.star_table, file.data() + 4, 95 * 44), 0);
    restore_star_table();
    EXPECT_EQ(std::memcmp(g.star_table, file.data() + 4, 95 * 44), 0);
}

// Population by the ships field of the hero's system.

TEST_F(NewCampaignTest, ADestroyedSystemStaysDestroyedAndEmpty) {
    populate_alone(SHIPS_DESTROYED);
    EXPECT_EQ(ships_in_list(), 0);
    // The destroyed marker stays in place rather than being replaced by SHIPS_NO_LIST.
    EXPECT_EQ(game_state().star_table[0].ships, SHIPS_DESTROYED);
}

TEST_F(NewCampaignTest, AStoredListIsPlacedAgainWithTheSameRecords) {
    populate_alone(testdata::ships_field({0, 5, 9}));
    GameState& g = game_state();
    // This is the first ship's record. The stored field must point at it both before and after
    // placing the list again.
    const int32_t first = hero_ship()->next;
    ASSERT_EQ(ships_in_list(), 3);
    EXPECT_EQ(g.star_table[0].ships, ships_stored_list(first));
    int32_t indices[3] = {ship(1)->index, ship(2)->index, ship(3)->index};
    int32_t x = ship(1)->map_x;
    int32_t high_water = g.object_high_water;
    hero_ship()->next = -1;  // as a jump leaves it
    populate_star_system();
    ASSERT_EQ(ships_in_list(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ship(i + 1)->index, indices[i]);
    // An unchanged high-water mark shows that the list reused its records and allocated none.
    EXPECT_EQ(g.object_high_water, high_water);
    EXPECT_EQ(g.star_table[0].ships, ships_stored_list(first));
    // Placed again near a planet of the picture, not in combat space.
    EXPECT_LE(std::abs(ship(1)->map_x / 256), 320);
    EXPECT_EQ(ship(1)->pos_x, NO_POSITION);
    (void)x;
}

TEST_F(NewCampaignTest, TheBaseMarkerAloneMeetsNobodyThenTheSystemRollsEncounters) {
    // This field yields no ships, and is replaced by SHIPS_NO_LIST so that later visits roll
    // encounters.
    populate_alone(0x0F1);
    EXPECT_EQ(ships_in_list(), 0);
    EXPECT_EQ(game_state().star_table[0].ships, SHIPS_NO_LIST);
}

TEST_F(NewCampaignTest, PredefinedTypesComeInOrderAndEntriesWithoutALoadoutMakeNone) {
    // Of the six entries, 15 and 14 make no ship, so four ships come, in the order given.
    populate_alone(testdata::ships_field({4, 15, 9, 14, 13, 3}));
    ASSERT_EQ(ships_in_list(), 4);
    EXPECT_EQ(ship(1)->type, 4);
    EXPECT_EQ(ship(2)->type, 9);
    EXPECT_EQ(ship(3)->type, 13);
    EXPECT_EQ(ship(4)->type, 3);
    EXPECT_EQ(ship(4)->throttle, 0);  // a station
    EXPECT_EQ(game_state().star_table[0].ships, ships_stored_list(ship(1)->index));
    // Every predefined ship targets the hero's object.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(ship(i)->target, game_state().player_object);
}

TEST_F(NewCampaignTest, TheDidozUrazStandsAtTheCentreWithHull999OrNoneWhenHalted) {
    populate_alone(SHIPS_DARK_BEINGS, 15);
    ASSERT_EQ(ships_in_list(), 1);
    SpaceObject* uraz = ship(1);
    EXPECT_EQ(uraz->type, OBJ_BLACK_SHIP);
    EXPECT_EQ(uraz->map_x, 0);
    EXPECT_EQ(uraz->map_y, 0);
    EXPECT_EQ(uraz->map_dest_x, 0);
    EXPECT_EQ(uraz->hull, 999);
    EXPECT_EQ(uraz->max_hull, 999);
    for (const DeviceSlot& slot : uraz->slots) EXPECT_EQ(slot.level_bits, 0);  // never upgraded either
    GameState& g = game_state();
    // While the Dark Beings are halted, placing their system again gives the Didoz Uraz hull 0.
    g.dark_beings_halted = 1;
    g.star_table[0].ships = SHIPS_DARK_BEINGS;
    hero_ship()->next = -1;
    populate_star_system();
    EXPECT_EQ(ship(1)->hull, 0);
}

TEST_F(NewCampaignTest, RunTimeFieldsWithoutAListRollAnEncounter) {
    // Each field is tried with every seventh roll from 0 to 189 at strength 8. The ship count is
    // min(r & 3, 2) + 1; for example, r 0 gives 1 ship and r 7 gives 3.
    for (uint32_t field : {SHIPS_NO_LIST, 0x0000FF08u | 0xF0u, 0u}) {
        int met = 0;
        for (int r = 0; r < 192; r += 7) {
            populate_alone(SHIPS_DESTROYED, 8);  // nobody; then the field under test
            GameState& g = game_state();
            g.star_table[0].ships = field;
            next_random8_is(static_cast<uint8_t>(r));
            populate_star_system();
            met += ships_in_list() > 0;
            EXPECT_EQ(ships_in_list(), std::min(r & 3, 2) + 1) << field << " r " << r;
        }
        EXPECT_GT(met, 0);
    }
}

struct EncounterCase {
    uint8_t strength;
    uint8_t r;
    int ships;
};
class EncounterTest : public NewCampaignTest, public ::testing::WithParamInterface<EncounterCase> {};

TEST_P(EncounterTest, StrengthAndTheRollDecideHowManyShipsCome) {
    const EncounterCase c = GetParam();
    populate_alone(SHIPS_DESTROYED, c.strength);
    game_state().star_table[0].ships = 0;
    next_random8_is(c.r);
    populate_star_system();
    EXPECT_EQ(ships_in_list(), c.ships);
    EXPECT_EQ(game_state().star_table[0].ships, c.ships ? ships_stored_list(ship(1)->index) : SHIPS_NO_LIST);
    expect_each_record_once();
}
// Traced cases: strength 15 gives 1 ship with r 0, 3 with r 2 and 4 with r 191. Strength 8 with r
// 7 gives 3. Strengths 1 and 3 give 1. Strength 0, r 192 and r 255 bring none.
INSTANTIATE_TEST_SUITE_P(Rolls, EncounterTest,
                         ::testing::Values(EncounterCase{0, 3, 0}, EncounterCase{1, 3, 1}, EncounterCase{3, 191, 1},
                                           EncounterCase{12, 3, 4}, EncounterCase{15, 2, 3}, EncounterCase{15, 0, 1},
                                           EncounterCase{8, 7, 3}, EncounterCase{15, 191, 4}, EncounterCase{15, 192, 0},
                                           EncounterCase{8, 255, 0}));

TEST_F(NewCampaignTest, RandomShipsTakeTheSystemsRaceAndMixedOrUnknownRacesDraw) {
    // Races 0 to 2 are fixed, while 3 and 7 make each ship draw its race. type / 4 is the race and
    // type & 3 the class, and class 3 is a station.
    for (uint8_t race : {0, 1, 2, 3, 7}) {
        std::vector<testdata::Star> stars(1);
        stars[0].enemy_strength = 15;
        stars[0].race = race;
        set_galaxy(stars);
        for (int r = 0; r < 192; r += 5) {
            new_campaign();
            hero_ship()->next = -1;
            game_state().star_table[0].ships = 0;
            next_random8_is(static_cast<uint8_t>(r));
            populate_star_system();
            for (SpaceObject* o = next_in_list(*hero_ship()); o; o = next_in_list(*o)) {
                EXPECT_LT(o->type & 3, 3);  // never a station at random
                EXPECT_EQ(o->type / 4, race < 3 ? race : o->type / 4);
                EXPECT_LT(o->type / 4, 3);
            }
        }
    }
}

// Loadouts

struct LoadoutCase {
    int32_t type;
    int slot;
    uint8_t level;
};
class LoadoutTest : public NewCampaignTest, public ::testing::WithParamInterface<LoadoutCase> {};

TEST_P(LoadoutTest, FixedCodesFitTheirLevels) {
    populate_alone(SHIPS_DESTROYED);
    SpaceObject* o = campaign_alloc();
    o->type = GetParam().type;
    // The budget is set to 0 before each fitting, so no budget is left over from population.
    upgrade_budget = 0;
    init_ship_of_type(*o);
    EXPECT_EQ(o->slots[GetParam().slot].level_bits, GetParam().level);
    if (GetParam().level) {
        // Every fitted slot starts with full charge and no wear.
        EXPECT_EQ(o->slots[GetParam().slot].charge, 100);
        EXPECT_EQ(o->slots[GetParam().slot].wear, 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Codes, LoadoutTest,
                         ::testing::Values(LoadoutCase{0, SLOT_BOOSTER, 1},    // code 2, class 0 cap 1
                                           LoadoutCase{0, SLOT_CLOAK, 0},      // code 0
                                           LoadoutCase{3, SLOT_HULL, 8},       // code 3
                                           LoadoutCase{3, SLOT_DRAIN, 5},      // code 2, station cap 5
                                           LoadoutCase{7, SLOT_DECLOAKER, 5},  // code 2, decloaker cap 5
                                           LoadoutCase{13, SLOT_CLOAK, 3},     // class 1 cap 3
                                           LoadoutCase{13, SLOT_DECLOAKER, 3},
                                           LoadoutCase{12, SLOT_HULL, 0}));  // the Didoz Uraz is stripped

TEST_F(NewCampaignTest, ChanceFittingsSpendTheBudgetAndMayLeaveItSlightlyNegative) {
    populate_alone(SHIPS_DESTROYED);
    bool went_negative = false;
    for (int seed = 0; seed < 256; ++seed) {
        // The pool is emptied each round, so 256 allocations never run it dry.
        game_state().object_high_water = 1;
        game_state().object_free_head = -1;
        SpaceObject* o = campaign_alloc();
        o->type = 9;  // pirate frigate: class 1, most slots by chance
        upgrade_budget = 1;
        // random_state[1] is the seed that decides the chance fittings for this round.
        random_state[1] = static_cast<uint8_t>(seed);
        init_ship_of_type(*o);
        int chance_fitted = 0;
        for (int slot = 0; slot < SLOT_WEAPON_0; ++slot)
            if (LOADOUT_BY_TYPE[9][slot] == FIT_BY_CHANCE && o->slots[slot].level_bits != 0) ++chance_fitted;
        EXPECT_LE(chance_fitted, 1) << seed;
        // A budget of 1 either stays at 1, when nothing is fitted, or drops by 3 to -2 when one
        // slot is fitted.
        EXPECT_TRUE(upgrade_budget == 1 || upgrade_budget == -2) << seed;
        went_negative |= upgrade_budget == -2;
    }
    EXPECT_TRUE(went_negative);
}

TEST_F(NewCampaignTest, AShipLeftWithoutAWeaponGetsOneAtItsClassLevel) {
    populate_alone(SHIPS_DESTROYED);
    struct Case {
        int32_t type;
        int32_t weapon;
        uint8_t level;
    };
    // The weapon level follows the ship's class: type 9 (class 1) gets 3, type 10 (class 2) gets
    // 5, types 0 and 4 (class 0) get 1, and station type 3 gets 8.
    for (Case c : {Case{9, 3, 3}, Case{10, 3, 5}, Case{0, 0, 1}, Case{4, 3, 1}, Case{3, 1, 8}}) {
        SpaceObject* o = campaign_alloc();
        o->type = c.type;
        upgrade_budget = -1;  // nothing by chance
        init_ship_of_type(*o);
        EXPECT_EQ(o->weapon, c.weapon) << c.type;
        EXPECT_EQ(o->slots[SLOT_WEAPON_0 + c.weapon].level_bits, c.level) << c.type;
        EXPECT_EQ(o->hull, o->max_hull);
        EXPECT_EQ(o->pos_x, NO_POSITION);
        EXPECT_EQ(o->share_hull, 128);
        EXPECT_EQ(o->steering_mode, o->seed & 3);
        // Only stations are left with throttle 0.
        EXPECT_EQ(o->throttle == 0, is_station(c.type)) << c.type;
    }
}

TEST_F(NewCampaignTest, UpgradePassesRaiseTheShipsButNeverTheHeroOrTheDidozUraz) {
    populate_alone(testdata::ships_field({0, 12, 1, 2, 5}), 15);
    SpaceObject expected_hero = PLAYER_SHIP_TEMPLATE;
    // The hero's slots must still match the template after population.
    EXPECT_EQ(std::memcmp(hero_ship()->slots, expected_hero.slots, sizeof expected_hero.slots), 0);
    bool raised = false;
    for (SpaceObject* o = next_in_list(*hero_ship()); o; o = next_in_list(*o)) {
        if (o->type == OBJ_BLACK_SHIP) {
            for (const DeviceSlot& slot : o->slots) EXPECT_EQ(slot.level_bits, 0);
            continue;
        }
        const int cap = LEVEL_CAP_BY_CLASS[o->type & 3];
        for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) {
            int level = o->slots[slot].level_bits;
            // FIT_FULL slots may reach 8. Any other slot may go at most 3 above its class cap, and
            // never past 8.
            EXPECT_LE(level, LOADOUT_BY_TYPE[o->type][slot] == FIT_FULL ? 8 : std::min(cap + 3, 8)) << o->type;
            // raised records a capped slot above its class cap, which shows that an upgrade pass
            // ran.
            raised |= level > cap && LOADOUT_BY_TYPE[o->type][slot] == FIT_CAPPED;
        }
        EXPECT_EQ(o->hull, o->max_hull);
    }
    EXPECT_TRUE(raised);
}

TEST_F(NewCampaignTest, ShipsArePlacedNearAPlanetOtherThanTheOutermost) {
    populate_alone(testdata::ships_field({0, 1, 2, 4, 5, 6, 8}), 15);
    const PlanetLayout& l = game_state().planet_layout;
    for (SpaceObject* o = next_in_list(*hero_ship()); o; o = next_in_list(*o)) {
        // The map position is turned back into screen pixels: x / 256 + 320 and y / 768 + 172.
        int32_t sx = o->map_x / 256 + 320, sy = o->map_y / 768 + 172;
        bool near = false;
        // The last planet in the layout is left out. A ship must lie within 32 pixels of another
        // planet on each axis, and not in the same column.
        for (int p = 0; p < l.count - 1; ++p)
            near |= std::abs(sx - l.position[p][0]) <= 32 && std::abs(sy - l.position[p][1]) <= 32 &&
                    std::abs(sx - l.position[p][0]) >= 1;
        EXPECT_TRUE(near) << o->index;
    }
}

TEST_F(NewCampaignTest, AFullPoolGivesBackOtherSystemsStoredListsFirst) {
    auto stars = ring_galaxy(95, 15);
    // Each of the 95 systems at strength 15 lists seven ships, so the pool fills after a few
    // visits.
    for (auto& s : stars) s.ships = testdata::ships_field({0, 1, 2, 4, 5, 6, 8});
    set_galaxy(stars);
    new_campaign();
    GameState& g = game_state();
    // Systems keep stored lists of seven, as if visited, until the pool runs low.
    int s = 0;
    // Each visit leaves that system's list of seven stored. The loop stops once the free records
    // no longer exceed the spare count plus seven.
    for (; free_object_records() > SPARE_OBJECT_RECORDS + 7; ++s) {
        g.hero_system = s;
        hero_ship()->next = -1;
        populate_star_system();
    }
    ASSERT_LT(s, 94);
    g.hero_system = s;
    hero_ship()->next = -1;
    populate_star_system();
    // The next system still gets its seven ships because system 0's stored list is given back. Its
    // field returns to SHIPS_NO_LIST.
    EXPECT_EQ(ships_in_list(), 7);
    EXPECT_GE(free_object_records(), SPARE_OBJECT_RECORDS - 7);
    EXPECT_EQ(g.star_table[0].ships, SHIPS_NO_LIST);  // the first system's list went back
    expect_each_record_once();
}

}  // namespace
}  // namespace drune_test
