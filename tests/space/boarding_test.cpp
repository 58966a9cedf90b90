// Boarding parties on a small deck: the spots moved onto a grid of rooms
// (one cell each), the hero's ship with the devices a case gives.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "monsters/monster_fixture.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "pc/host/host.h"
#include "testdata/demo_maps.h"
#include "testdata/texture.h"
#include "world/space/boarding.h"
#include "world/texts.h"
#include "support/demo_file_sets.h"

namespace drune_test {
namespace {

// Spot s stands in column s % 8 and row s / 8 of the deck.
constexpr int kColumns = 8;
// Number of free monster records added to the level, so spawned intruders have records to use.
constexpr int kSpare = 40;

class BoardingTest : public MonsterTest {
protected:
    SpaceObject* hero = nullptr;

    // The pool is emptied before the first spaceobj_alloc, so the hero is its first record.
    // hold_kinds of -1 mark empty hold places. The status message is cleared so tests can expect a
    // null text when nothing is reported.
    void SetUp() override {
        MonsterTest::SetUp();
        GameState& g = game_state();
        g.object_free_head = -1;
        g.object_high_water = 0;
        g.level_kind = LEVEL_KIND_HERO_SHIP;
        g.intruder_count = 0;
        std::memset(g.sabotage_timers, 0, sizeof g.sabotage_timers);
        for (int32_t& kind : g.hold_kinds) kind = -1;
        std::memcpy(g.boarding_spots, HERO_BOARDING_SPOTS, sizeof g.boarding_spots);
        load_deck();
        current_screen = SCREEN_COCKPIT;
        clear_status_message();
        hero = spaceobj_alloc();
        ASSERT_NE(hero, nullptr);
        hero->type = OBJ_HERO_SHIP;
        hero->pos_x = 0;
        g.player_object = object_ref(*hero);
        // Starts with no devices and a hull of ship_max_hull for that empty fitting.
        set_devices({});
    }

    // A deck of 4 x 8 rooms of 128 units; spot s stands in room s.
    void load_deck() {
        testdata::GridLevel grid;
        grid.rows = {"00000000", "00000000", "00000000", "00000000"};
        std::vector<testdata::LevelSectorDesc> sectors(1);
        sectors[0].ceiling = -64;
        testdata::LevelDesc level = testdata::grid_level(grid, sectors);
        testdata::LevelMonsterDesc free;
        free.free = true;
        for (int i = 0; i < kSpare; ++i) level.monsters.push_back(free);
        load(level, 64, 64);
        place_spots();
    }
    static void place_spots() {
        GameState& g = game_state();
        std::memcpy(g.boarding_spots, HERO_BOARDING_SPOTS, sizeof g.boarding_spots);
        for (int s = 0; s < BOARDING_SPOT_COUNT; ++s) {
            // Spot s goes to the centre of its 128-unit room. Spot 10 is column 2, row 1, so x =
            // 320 and y = 192.
            g.boarding_spots[s].x = 64 + 128 * (s % kColumns);
            g.boarding_spots[s].y = 64 + 128 * (s / kColumns);
        }
    }
    // Nobody aboard, every spot and timer as at the start.
    static void clear_deck() {
        GameState& g = game_state();
        // Frees every record in use, so no intruder from an earlier case remains.
        for (uint32_t i = 0; i < level_header.monster_count; ++i)
            if (monster_record(i).x != MONSTER_FREE) free_monster(i);
        g.intruder_count = 0;
        std::memset(g.sabotage_timers, 0, sizeof g.sabotage_timers);
        // Spots are copied back from HERO_BOARDING_SPOTS and moved onto the grid, as in SetUp.
        place_spots();
    }
    void set_devices(std::initializer_list<std::pair<int, uint8_t>> levels) {
        for (DeviceSlot& d : hero->slots) d = {};
        // Each listed slot becomes {level, 0, DEVICE_CHARGED, 0} and every other slot is cleared.
        // The hull is then set to ship_max_hull for these fittings.
        for (auto [slot, level] : levels) hero->slots[slot] = {level, 0, DEVICE_CHARGED, 0};
        hero->hull = ship_max_hull(*hero);
    }
    SpaceObject& attacker(int32_t type) {
        SpaceObject* o = spaceobj_alloc();
        EXPECT_NE(o, nullptr);
        o->type = type;
        return *o;
    }
    // The next value of random8 will be v.
    static void next_random8_is(uint8_t v) {
        // Builds the state byte from v: v's low seven bits are shifted up one, and bit 7 of v xor
        // bit 2 of v becomes bit 0. For v = 5 this gives 11, and for v = 0xFF it gives 0xFE.
        uint8_t low = static_cast<uint8_t>((v >> 7) ^ ((v >> 2) & 1));
        random_state[0] = static_cast<uint8_t>((v & 0x7F) << 1 | low);
    }
    static int intruders() {
        int n = 0;
        for (uint32_t i = 0; i < level_header.monster_count; ++i) {
            const Monster& m = monster_record(i);
            // A record counts as an intruder if it is in use, has health above 0, and the low
            // seven bits of seen name a spot below BOARDING_SPOT_COUNT.
            n += m.x != MONSTER_FREE && m.health != 0 && (m.seen & 0x7F) < BOARDING_SPOT_COUNT;
        }
        return n;
    }
    static int32_t record_at_spot(int s) {
        for (uint32_t i = 0; i < level_header.monster_count; ++i) {
            const Monster& m = monster_record(i);
            // Returns the first live record standing at spot s, or -1 if there is none.
            if (m.x != MONSTER_FREE && m.health != 0 && (m.seen & 0x7F) == s) return static_cast<int32_t>(i);
        }
        return -1;
    }
    void board_at(int s, uint32_t from) {
        // The forced draw makes spawn_intruder use spot s.
        next_random8_is(static_cast<uint8_t>(s));
        spawn_intruder(from);
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) update_intruders();
    }
};

TEST_F(BoardingTest, AnIntruderStandsAtItsSpotAndStartsItsTargetsTimer) {
    set_devices({{SLOT_SHIELD, 3}});
    SpaceObject& varg = attacker(OBJ_VARG_DESTROYER);
    // The record's x of 64 + 128 is the centre of spot 1's room. Spot 1's shipped target is the
    // shield, whose timer the last check expects.
    board_at(1, object_ref(varg));
    ASSERT_EQ(game_state().intruder_count, 1);
    int32_t index = record_at_spot(1);
    ASSERT_GE(index, 0);
    const Monster m = monster_record(static_cast<uint32_t>(index));
    EXPECT_EQ(m.kind, INTRUDER_KINDS[1]);
    EXPECT_EQ(m.x, 64 + 128);
    EXPECT_EQ(m.angle, 0);
    EXPECT_EQ(m.speed, INTRUDER_SPEED);
    EXPECT_EQ(m.state, STATE_STAND);
    EXPECT_EQ(m.health, CREATURE_KIND_TABLE[creature_entry(INTRUDER_KINDS[1])].health);
    EXPECT_GE(m.segment, 0);
    EXPECT_TRUE(game_state().boarding_spots[1].target & SPOT_IN_USE);
    EXPECT_EQ(game_state().sabotage_timers[SLOT_SHIELD], SABOTAGE_START);
}

TEST_F(BoardingTest, OneIntruderPerSpotAndPerDeviceTargetButTwoThieves) {
    set_devices({{SLOT_WEAPON_0, 4}});
    game_state().hold_kinds[0] = SLOT_CLOAK;
    uint32_t pirate = object_ref(attacker(OBJ_PIR_MARAUDER));
    board_at(14, pirate);
    // The repeated spot and the spot with the same device target are both refused, leaving one
    // intruder.
    board_at(14, pirate);  // the same spot
    board_at(15, pirate);  // the same device
    EXPECT_EQ(intruders(), 1);
    // The hold timer is cleared and hold place 0 holds a cloak, so the hold has something to take.
    game_state().sabotage_timers[TARGET_HOLD] = 0;
    board_at(21, pirate);
    ticks(5);
    board_at(22, pirate);  // a second thief keeps the running hold timer
    EXPECT_EQ(intruders(), 3);
    EXPECT_EQ(game_state().intruder_count, 3);
    // The second thief does not restart the hold timer, which has run 5 ticks.
    EXPECT_EQ(game_state().sabotage_timers[TARGET_HOLD], SABOTAGE_START - 5);
}

TEST_F(BoardingTest, AttemptsByClass) {
    // Each attempt draws one random8 for its spot, after the one of the count.
    struct Case {
        int32_t type;
        uint8_t roll;
        int attempts;
    };
    const Case cases[] = {{OBJ_IMP_SCOUT, 0, 1},  {OBJ_IMP_SCOUT, 3, 4},  {OBJ_IMP_STARBASE, 0, 4},
                          {OBJ_VARG_TOWER, 7, 7}, {OBJ_BLACK_SHIP, 0, 4}, {OBJ_BLACK_SHIP, 3, 7}};
    for (const Case& c : cases) {
        clear_deck();
        set_devices({{SLOT_SHIELD, 2}});
        // The roll is the first draw, which sets the number of attempts. For example, a scout with
        // roll 3 makes 4 attempts.
        next_random8_is(c.roll);
        uint8_t before = random_state[0];
        start_boarding(object_ref(attacker(c.type)));
        uint8_t after = random_state[0];
        random_state[0] = before;
        // Replays one draw for the count plus one per attempt from the saved state. The state
        // after start_boarding must match, which proves how many draws it made.
        for (int k = 0; k <= c.attempts; ++k) random8();
        EXPECT_EQ(after, random_state[0]) << c.type << " roll " << int(c.roll);
        EXPECT_GE(intruders(), 1) << c.type;
        // Attempts that hit a spot or target already taken add nobody, so there can be fewer
        // intruders than attempts.
        EXPECT_LE(intruders(), c.attempts) << c.type;
    }
}

TEST_F(BoardingTest, ASpotWithoutAFloorOrWithoutARecordGivesNobody) {
    // x = 5000 lies beyond the 1024 units of the deck's eight columns, so the spot has no floor.
    game_state().boarding_spots[3].x = 5000;
    board_at(3, 0);
    EXPECT_EQ(intruders(), 0);
    EXPECT_EQ(game_state().intruder_count, 0);
    EXPECT_FALSE(game_state().boarding_spots[3].target & SPOT_IN_USE);
    for (uint32_t i = 0; i < level_header.monster_count; ++i)
        if (monster_record(i).x == MONSTER_FREE) monster_record(i).x = 1;  // every record in use
    board_at(4, 0);
    EXPECT_EQ(game_state().intruder_count, 0);
}

TEST_F(BoardingTest, ANegativeCountCountsAsNobodyAboard) {
    game_state().intruder_count = -100;  // the interior's farewell countdown
    set_devices({{SLOT_SHIELD, 2}});
    board_at(1, 0);
    // The negative count is treated as 0, so one boarder makes it 1.
    EXPECT_EQ(game_state().intruder_count, 1);
}

TEST_F(BoardingTest, SabotageAfter255Ticks) {
    set_devices({{SLOT_SHIELD, 2}, {SLOT_CLOAK, 1}});
    board_at(1, 0);
    // After 254 ticks the shield is still intact; the next tick carries out the sabotage.
    ticks(254);
    EXPECT_EQ(hero->slots[SLOT_SHIELD].level_bits, 2);
    ticks(1);
    EXPECT_EQ(hero->slots[SLOT_SHIELD].level_bits, 0);
    EXPECT_EQ(status_message.text, DEVICE_NAMES[SLOT_SHIELD]);
    EXPECT_EQ(status_message.second, BOARDING_TEXTS.sabotaged);
    EXPECT_EQ(intruders(), 0) << "the saboteur left";
    EXPECT_EQ(game_state().intruder_count, 0);
    EXPECT_FALSE(game_state().boarding_spots[1].target & SPOT_IN_USE);
}

TEST_F(BoardingTest, InTheInteriorTheSaboteurVanishesAndTheWorkingSlotsSuffer) {
    set_devices({{SLOT_CLOAK, 1}});
    current_screen = SCREEN_INTERIOR;
    // In the interior, sabotage hits current_device_slots instead of the hero's slots.
    game_state().current_device_slots[SLOT_SHIELD] = {2, 0, 100, 0};
    board_at(1, 0);
    int32_t index = record_at_spot(1);
    ASSERT_GE(index, 0);
    int32_t height = monster_record(static_cast<uint32_t>(index)).height;
    ticks(SABOTAGE_START);
    EXPECT_EQ(game_state().current_device_slots[SLOT_SHIELD].level_bits, 0);
    const Monster m = monster_record(static_cast<uint32_t>(index));
    EXPECT_EQ(m.kind, VANISHING_KIND);
    // The saboteur turns into VANISHING_KIND and its height drops by VANISHING_RISE. Its spot byte
    // becomes SPOT_RELEASED, so it no longer counts as an intruder.
    EXPECT_EQ(m.height, height - VANISHING_RISE);
    EXPECT_EQ(m.seen & 0x7F, SPOT_RELEASED);
}

TEST_F(BoardingTest, WeaponsByKind) {
    struct Case {
        int slot;
        uint8_t after;
    };
    // Sabotage leaves weapons 0 and 3, hull and reactor at level 1, but takes weapons 1 and 2 down
    // to 0.
    const Case cases[] = {{SLOT_WEAPON_0, 1}, {SLOT_WEAPON_3, 1}, {SLOT_WEAPON_1, 0},
                          {SLOT_WEAPON_2, 0}, {SLOT_HULL, 1},     {SLOT_REACTOR, 1}};
    for (const Case& c : cases) {
        clear_deck();
        set_devices({{SLOT_WEAPON_0, 3},
                     {SLOT_WEAPON_1, 3},
                     {SLOT_WEAPON_2, 3},
                     {SLOT_WEAPON_3, 3},
                     {SLOT_HULL, 3},
                     {SLOT_REACTOR, 3}});
        // Selects the weapon under attack, so the cases check what happens to the selected weapon.
        hero->weapon = c.slot >= SLOT_WEAPON_0 ? c.slot - SLOT_WEAPON_0 : 0;
        // A timer of 1 with a count of 1 makes a single update carry out the sabotage without any
        // boarder record.
        game_state().sabotage_timers[c.slot] = 1;
        game_state().intruder_count = 1;
        update_intruders();
        EXPECT_EQ(hero->slots[c.slot].level_bits, c.after) << c.slot;
        if (c.slot == SLOT_WEAPON_1 || c.slot == SLOT_WEAPON_2) {
            // Once weapon 1 or 2 is lost, weapon 3 becomes the selected weapon.
            EXPECT_EQ(hero->weapon, 3) << "the best weapon left";
        }
    }
}

TEST_F(BoardingTest, AStandardFittingAlreadyAtLevelOneIsLeftUnreported) {
    set_devices({{SLOT_HULL, 1}, {SLOT_SHIELD, 2}});
    game_state().sabotage_timers[SLOT_HULL] = 1;
    game_state().intruder_count = 1;
    update_intruders();
    EXPECT_EQ(hero->slots[SLOT_HULL].level_bits, 1);
    // The hull already stands at the level-1 floor, so nothing changes and no message is set.
    EXPECT_EQ(status_message.text, nullptr);
}

TEST_F(BoardingTest, SabotagedDisablerLetsGoOfItsVictim) {
    set_devices({{SLOT_DISABLER, 3}, {SLOT_SHIELD, 2}});
    SpaceObject& enemy = attacker(OBJ_IMP_CRUISER);
    enemy.slots[SLOT_SHIELD].level_bits = 2 | DEVICE_DISABLED;
    hero->disable_victim = object_ref(enemy);
    hero->disable_victim_slot = SLOT_SHIELD;
    GameState& g = game_state();
    g.remote_panels[0] = 4;
    g.remote_panel_victim[0] = object_ref(enemy);
    g.sabotage_timers[SLOT_DISABLER] = 1;
    g.intruder_count = 1;
    update_intruders();
    EXPECT_EQ(hero->slots[SLOT_DISABLER].level_bits, 0);
    // Only the DEVICE_DISABLED bit is cleared from the enemy's shield, so its level of 2 stays.
    EXPECT_EQ(enemy.slots[SLOT_SHIELD].level_bits, 2);
    // Remote panel 0 pointed at the same enemy, so both the panel and its victim are cleared.
    EXPECT_EQ(g.remote_panels[0], 0);
    EXPECT_EQ(g.remote_panel_victim[0], 0u);
}

TEST_F(BoardingTest, TheftTakesFromPlaceElevenDownAndAThiefStaysAtAnEmptyHold) {
    set_devices({{SLOT_SHIELD, 2}});
    GameState& g = game_state();
    g.hold_kinds[2] = SLOT_CLOAK;
    g.hold_kinds[9] = SLOT_BOOSTER;
    g.hold_kinds[11] = SLOT_DRAIN;
    board_at(21, 0);
    board_at(22, 0);
    next_random8_is(0);  // the first used place from 11 down
    ticks(SABOTAGE_START);
    EXPECT_EQ(g.hold_kinds[11], -1);
    // Places 2, 9 and 11 are used, and a draw of 0 takes the first one counting down from 11, so
    // place 11 (the drain) goes.
    EXPECT_EQ(g.hold_kinds[9], SLOT_BOOSTER);
    EXPECT_EQ(status_message.text, DEVICE_NAMES[SLOT_DRAIN]);
    EXPECT_EQ(status_message.second, BOARDING_TEXTS.stolen);
    // The thief who stole leaves. The remaining thief gets the timer restarted at THEFT_AGAIN.
    EXPECT_EQ(intruders(), 1);
    EXPECT_EQ(g.sabotage_timers[TARGET_HOLD], THEFT_AGAIN) << "the other thief goes on";
    next_random8_is(0xFF);  // the last of the two left: place 2
    ticks(THEFT_AGAIN);
    // Places 9 and 2 are left. Counting down, 0xFF picks the last of them, place 2.
    EXPECT_EQ(g.hold_kinds[2], -1);
    EXPECT_EQ(g.hold_kinds[9], SLOT_BOOSTER);

    board_at(23, 0);
    g.hold_kinds[9] = -1;
    ticks(SABOTAGE_START);
    EXPECT_EQ(intruders(), 1) << "nothing to take: the thief stays";
    // Place 9 was emptied by hand. With no hold place in use, the thief stays and the hold timer
    // rests at 0.
    EXPECT_EQ(g.sabotage_timers[TARGET_HOLD], 0);
}

TEST_F(BoardingTest, EverybodyLeavesWhenNothingIsLeft) {
    set_devices({{SLOT_SHIELD, 2}});
    GameState& g = game_state();
    board_at(1, 0);
    board_at(27, 0);  // after nothing
    board_at(21, 0);  // a thief at an empty hold
    ASSERT_EQ(intruders(), 3);
    ticks(SABOTAGE_START);  // the hold's timer runs out first and ends the tick
    EXPECT_EQ(intruders(), 3) << "an empty hold";
    ticks(1);
    // After the hold's tick, the shield sabotage leaves no loot, so every intruder leaves at once.
    EXPECT_EQ(intruders(), 0);
    EXPECT_EQ(g.intruder_count, 0);
    for (uint8_t t : g.sabotage_timers) EXPECT_EQ(t, 0);
    for (const BoardingSpot& s : g.boarding_spots) EXPECT_FALSE(s.target & SPOT_IN_USE);
    // Leaving clears SPOT_IN_USE but keeps each spot's target.
    EXPECT_EQ(g.boarding_spots[27].target, TARGET_NOTHING) << "targets are kept";
    EXPECT_EQ(status_message.text, BOARDING_TEXTS.all_gone);
    EXPECT_FALSE(boarding_loot_exists());
}

TEST_F(BoardingTest, ADeadIntrudersTimerDoesNotDriveTheCountBelowZero) {
    set_devices({{SLOT_SHIELD, 2}, {SLOT_CLOAK, 2}});
    board_at(1, 0);
    board_at(0, 0);
    GameState& g = game_state();
    // The count is set to 1 for the cloak's saboteur alone, since the shield's saboteur is dead.
    monster_record(static_cast<uint32_t>(record_at_spot(1))).health = 0;  // killed, its timer still set
    g.intruder_count = 1;
    ticks(SABOTAGE_START);
    EXPECT_EQ(hero->slots[SLOT_SHIELD].level_bits, 0);
    // The shield is still sabotaged by the dead boarder's timer, but the count does not drop for
    // it.
    EXPECT_EQ(g.intruder_count, 1) << "nobody left for the shield";
    ticks(1);
    // The cloak's timer ran the same number of ticks and takes effect one tick later, like the
    // hold timer in the test above.
    EXPECT_EQ(g.intruder_count, 0) << "the cloak's saboteur left";
    EXPECT_GE(g.intruder_count, 0);
}

TEST_F(BoardingTest, ResolveCarriesOutEveryPendingSabotageAndTheft) {
    set_devices({{SLOT_SHIELD, 2}, {SLOT_BOOSTER, 2}, {SLOT_WEAPON_1, 2}});
    GameState& g = game_state();
    g.hold_kinds[4] = SLOT_CLOAK;
    board_at(1, 0);
    ticks(100);
    board_at(2, 0);
    board_at(21, 0);
    // At the time of this call the shield timer has run 100 ticks and the booster and hold timers
    // none, but resolve_intruders carries out all three together.
    resolve_intruders();
    EXPECT_EQ(hero->slots[SLOT_SHIELD].level_bits, 0);
    EXPECT_EQ(hero->slots[SLOT_BOOSTER].level_bits, 0);
    // No spot in use targets weapon 1, so it stays at level 2.
    EXPECT_EQ(hero->slots[SLOT_WEAPON_1].level_bits, 2);
    EXPECT_EQ(g.hold_kinds[4], -1);
    EXPECT_EQ(g.intruder_count, 0);
    EXPECT_EQ(intruders(), 0);
}

TEST_F(BoardingTest, LootIsAHoldPlaceOrAnyDeviceButALevelOneFitting) {
    struct Case {
        int slot;
        uint8_t level_bits;
        bool loot;
    };
    // The hull or weapon 3 at level 1 is no loot. The same slot at level 2, with the 0x80 bit
    // above level 1, or any other device even at level 1, counts as loot.
    const Case cases[] = {{SLOT_HULL, 1, false},    {SLOT_WEAPON_3, 1, false}, {SLOT_HULL, 2, true},
                          {SLOT_WEAPON_1, 1, true}, {SLOT_CLOAK, 1, true},     {SLOT_HULL, 0x81, true}};
    for (const Case& c : cases) {
        set_devices({{c.slot, c.level_bits}});
        EXPECT_EQ(boarding_loot_exists(), c.loot) << c.slot << "/" << int(c.level_bits);
    }
    set_devices({});
    // An empty fitting with one hold place in use still counts as loot.
    game_state().hold_kinds[7] = SLOT_SHIELD;
    EXPECT_TRUE(boarding_loot_exists());
}

// A picture to look at (boarding-intruders.png): a boarder of each race in
// the rooms ahead, seen from the deck's first row.
TEST_F(BoardingTest, IntrudersInTheView) {
    for (const auto& [path, bytes] : drune_test::demo_texture_files())
        if (path == "TEXAS\\TEMPTEX.TEX") textures(bytes);
    hold(OBJECT_SPRITE_SLOT, testdata::object_sprite_bank());
    for (int f = 0; f < CREATURE_SPRITE_FILE_COUNT; ++f) hold(CREATURE_SPRITE_SLOT + f, testdata::creature_sprite(f));
    // The deck is loaded again after the textures and sprite banks are held.
    load_deck();
    set_devices({{SLOT_SHIELD, 2}, {SLOT_DECLOAKER, 2}, {SLOT_BOOSTER, 2}, {SLOT_DRAIN, 2}});
    const int32_t races[4] = {OBJ_IMP_CRUISER, OBJ_VARG_STALKER, OBJ_PIR_FRIGATE, OBJ_BLACK_SHIP};
    for (int k = 0; k < 4; ++k) {
        int spot = 3 * kColumns + 2 + k;                // row 3, columns 2..5: no target
        game_state().boarding_spots[spot].heading = 4;  // facing the player
        // Each boarder comes from a ship of a different race.
        board_at(spot, object_ref(attacker(races[k])));
    }
    ASSERT_EQ(intruders(), 4);
    clear(0xEE);
    // The view starts at x = 64 + 128·3 + 64 = 512, y = 64, on the first row of rooms.
    frame(64 + 128 * 3 + 64, 64, 128 - 60, 0);
    EXPECT_TRUE(pc::write_png(DRUNE_TEST_OUTPUT_DIR "/boarding-intruders.png", picture()));
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(monster(uint32_t(record_at_spot(3 * kColumns + 2 + k))).seen & 0x80, 0)
            << "boarder " << k << " in view";
}

// The demo's start map is the hero's ship: boarders can stand at every
// shipped spot, and none of its own creatures passes for a boarder or comes
// at the hero while he walks to the cockpit's terminal and waits there.
class DemoDeckTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        std::vector<uint8_t> bytes = testdata::showcase_level();
        // The showcase level's bytes are copied into level_buffer and level_file_size is set
        // before init_level_state, so the state is built from the demo's start map.
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
        link_monsters_to_segments();
        game_state().level_kind = LEVEL_KIND_HERO_SHIP;
    }
};

TEST_F(DemoDeckTest, EveryShippedSpotStandsOnTheDecks) {
    for (int s = 0; s < BOARDING_SPOT_COUNT; ++s)
        EXPECT_GE(locate_segment(HERO_BOARDING_SPOTS[s].x, HERO_BOARDING_SPOTS[s].y, -1), 0) << "spot " << s;
}

TEST_F(DemoDeckTest, ItsCreaturesAreNoBoardersAndLeaveTheWayToTheCockpitAlone) {
    std::vector<std::pair<int32_t, int32_t>> places;
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const Monster m = monster_record(i);
        if (m.x == MONSTER_FREE || !is_creature_kind(m.kind)) continue;
        // Each creature's seen byte must map to no spot, otherwise the boarding code would take it
        // for an intruder.
        EXPECT_EQ(intruder_spot(m.seen & 0x7F), -1) << "creature " << i << " would pass for a boarder";
        places.emplace_back(m.x, m.y);
    }
    ASSERT_FALSE(places.empty());
    GameState& g = game_state();
    g.player_height = 192 - EYE_HEIGHT;
    // From the start (2, 2) along the hall to the terminal's face at (4, 2),
    // then a wait there.
    for (int32_t x = 2 * 128 + 64; x <= 4 * 128 + 100; x += 8) {
        place_player(x, 2 * 128 + 64);
        build_flow_field();
        updates(2);
    }
    for (int i = 0; i < 100; ++i) {
        build_flow_field();
        updates(2);
    }
    // No creature harmed the hero during the walk or the wait.
    EXPECT_EQ(g.pending_damage, 0);
    size_t k = 0;
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const Monster m = monster_record(i);
        if (m.x == MONSTER_FREE || !is_creature_kind(m.kind)) continue;
        // Records are visited with the same filter as before, so places[k] pairs each creature
        // with its first position.
        EXPECT_EQ(std::pair(int32_t{m.x}, int32_t{m.y}), places[k++]) << "creature " << i << " moved";
    }
}

TEST_F(BoardingTest, SpotBytesFromThirtyTwoUpNameNoSpot) {
    // Spot bytes 0 to 31 name their own spot, and 32 and above give -1.
    EXPECT_EQ(intruder_spot(0), 0);
    EXPECT_EQ(intruder_spot(31), 31);
    EXPECT_EQ(intruder_spot(32), -1);
    EXPECT_EQ(intruder_spot(127), -1);
}

}  // namespace
}  // namespace drune_test
