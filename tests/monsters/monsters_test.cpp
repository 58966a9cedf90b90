/*
 * Checks monster records through the MonsterTest fixture: each test builds a one-row level with
 * room, which appends spare free records and loads the player at (64, 64), then drives set-up,
 * pickup collection, projectile hits, shot spawning or whole frames of updates and reads the
 * results back from the records and the game state. Records keep the indices of the list passed to
 * room, and the spare free records after them are where spawned shots go. Game-state fields are
 * set before or after room as each test needs: the pickup cases set them first and expect them to
 * survive the load.
 */
#include <gtest/gtest.h>

#include "monster_fixture.h"
#include "platform/text.h"
#include "world/campaign/program_image.h"

namespace drune_test {
namespace {

using testdata::GridLevel;
using testdata::LevelMonsterDesc;

// A row of cells 128 units wide along +x, the player in the first.
GridLevel row(const std::string& cells) {
    // The cells string becomes the grid's only row; everything else in GridLevel keeps its
    // defaults.
    GridLevel grid;
    grid.rows = {cells};
    return grid;
}

class MonstersTest : public MonsterTest {
protected:
    // A level of one row of cells holding the given records and `spare`
    // free ones, the player at (64, 64).
    void room(std::vector<LevelMonsterDesc> monsters, const std::string& cells = "00000", int spare = 2) {
        // The sector list holds one default-built sector.
        testdata::LevelDesc level = testdata::grid_level(row(cells), {{}});
        level.monsters = std::move(monsters);
        // Free records go after the given ones, so the given monsters keep indices 0, 1, … and the
        // spares are what later spawns can fill; spare = 0 leaves no room for a shot.
        LevelMonsterDesc free;
        free.free = true;
        for (int i = 0; i < spare; ++i) level.monsters.push_back(free);
        load(level, 64, 64);
    }
    // A creature record of the kind at heading 0 with its speed set to 0; the kinds used with it
    // here (0x80 and up) are pickups or scenery.
    static LevelMonsterDesc object(int32_t kind, int32_t x, int32_t y, int32_t floor = 128) {
        LevelMonsterDesc m = creature(kind, x, y, 0, floor);
        m.speed = 0;
        return m;
    }
};

TEST_F(MonstersTest, SetUpGivesEveryRecordItsKindAndCreaturesTheirHealth) {
    // Kind 1 has its own table entry; 0x55 and 0xF0 lie past the ends of the creature and object
    // tables; 0xAA is an energy pickup.
    room({creature(1, 300, 64), creature(0x55, 400, 64), object(0xF0, 200, 64), object(0xAA, 250, 64)});
    const Monster& big = monster(0);
    EXPECT_EQ(int64_t{big.state}, STATE_STAND);
    EXPECT_EQ(int64_t{big.frame}, 0);
    EXPECT_EQ(int64_t{big.health}, 300);
    EXPECT_EQ(int64_t{big.scale}, 0x5000);
    EXPECT_EQ(int64_t{big.anchor}, 136);
    EXPECT_EQ(int64_t{big.anim_table}, kind_animation_table(1));
    // Kinds outside their tables take entry 0 of it.
    EXPECT_EQ(int64_t{monster(1).health}, CREATURE_KIND_TABLE[0].health);
    EXPECT_EQ(int64_t{monster(1).anim_table}, kind_animation_table(0));
    // 0xF0 takes the table of 0x80, the first object kind, and so its floating animation.
    EXPECT_EQ(int64_t{monster(2).anim_table}, kind_animation_table(0x80));
    EXPECT_EQ(monster_animation(monster(2)).flags, ANIM_FLOATING);
    // Object kinds have their own scale and anchor, unlike creature kind 1's 0x5000 and 136.
    EXPECT_EQ(int64_t{monster(3).scale}, 0x4000);
    EXPECT_EQ(int64_t{monster(3).anchor}, 55);
    // The table a record refers to is the one its animation comes from.
    const auto* table = pc::at<AnimRecord>(big.anim_table + STATE_MELEE * sizeof(AnimRecord));
    EXPECT_EQ(table->first_frame, 96);
    EXPECT_EQ(table->frame_count, 4);
}

TEST_F(MonstersTest, PickupsTakeTheirRecordAndShowTheirText) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t stasis, nova, energy;  // before
        int32_t want_stasis, want_nova, want_energy;
        const char* text;
        bool taken;
    };
    // Nova kinds set bit kind − 0xA6 of nova_parts: 0xA6 gives 1, 0xA9 on 7 gives 0xF. Energy adds
    // 1000 with the default constants and stops at 9999 (9500 gives 9999, 100 gives 1100). A
    // Stasis part beyond six is still taken but leaves the count at 6 and shows no text, and a
    // Nova part on a complete bomb stays where it lies.
    const Case cases[] = {
        {"key", 0x83, 0, 0, 0, 0, 0, 0, KEY_TEXTS[3], true},
        {"first Stasis part", 0xA2, 0, 0, 0, 1, 0, 0, STASIS_TEXTS[0], true},
        {"seventh Stasis part", 0xA1, 6, 0, 0, 6, 0, 0, nullptr, true},
        {"Nova part", 0xA6, 0, 0, 0, 0, 1, 0, NOVA_PART_TEXT, true},
        {"last Nova part", 0xA9, 0, 7, 0, 0, 0xF, 0, NOVA_ASSEMBLED_TEXT, true},
        {"Nova part on a full bomb", 0xA6, 0, 0xF, 0, 0, 0xF, 0, NOVA_COMPLETE_TEXT, false},
        {"energy", 0xAA, 0, 0, 9500, 0, 0, 9999, ENERGY_TEXT, true},
        {"energy, last kind", 0xB8, 0, 0, 100, 0, 0, 1100, ENERGY_TEXT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState& g = game_state();
        g.stasis_units = c.stasis;
        g.nova_parts = c.nova;
        g.energy = c.energy;
        // Cleared so the key case's flag check sees only this pickup's effect.
        std::memset(g.key_flags, 0, sizeof g.key_flags);
        room({object(c.kind, 100, 64)});
        // Set-up turns Nova parts into missing ones: put the kind back.
        monster(0).kind = c.kind;
        // Cleared so a pickup that shows nothing leaves the text null, as the seventh Stasis part
        // expects.
        clear_status_message();
        collect_pickup();
        // A taken pickup's record is freed: its x becomes MONSTER_FREE.
        EXPECT_EQ(monster(0).x == MONSTER_FREE, c.taken);
        EXPECT_EQ(g.stasis_units, c.want_stasis);
        EXPECT_EQ(g.nova_parts, c.want_nova);
        EXPECT_EQ(g.energy, c.want_energy);
        // Pointer comparison: the message must be the very table entry, not an equal string.
        EXPECT_EQ(status_message.text, c.text);
        if (c.text) {
            EXPECT_EQ(status_message.frames_left, PICKUP_MESSAGE_FRAMES);
        }
        // Key kind 0x83 sets flag 3 and adds a second line to the message.
        if (monster_is_key(c.kind)) {
            EXPECT_EQ(g.key_flags[3], 1);
            EXPECT_EQ(status_message.second, KEY_SECOND_TEXT);
        }
    }
}

TEST_F(MonstersTest, TheEnergyPickupIsTheProgramImagesValue) {
    program_constants().energy_pickup = 250;
    game_state().energy = 0;
    room({object(0xAA, 100, 64)});
    collect_pickup();
    // Restored before the checks so a failing expectation cannot leave 250 in place for later
    // tests.
    program_constants() = ProgramConstants{};
    EXPECT_EQ(game_state().energy, 250);
}

TEST_F(MonstersTest, TwoNovaPartsBecomeTheMissingPartAndTheSecondStaysOnceTheBombIsComplete) {
    GameState& g = game_state();
    // 0xB: every part but bit 2, so set-up turns both Nova parts into 0xA8, the missing one.
    g.nova_parts = 0xF & ~(1 << 2);
    room({object(0xA6, 100, 64), object(0xA9, 110, 64), object(0xAA, 90, 64)});
    EXPECT_EQ(int64_t{monster(0).kind}, 0xA8);
    EXPECT_EQ(int64_t{monster(1).kind}, 0xA8);
    // One call takes only the first part: the energy at index 2, also within reach, is still there
    // for the second call.
    collect_pickup();
    EXPECT_EQ(g.nova_parts, 0xF);
    EXPECT_STREQ(status_message.text, NOVA_ASSEMBLED_TEXT);
    EXPECT_EQ(int64_t{monster(0).x}, MONSTER_FREE);
    // The second part stays where it lies, and the energy behind it in the
    // table is still taken.
    int32_t energy = g.energy = 0;
    collect_pickup();
    EXPECT_EQ(int64_t{monster(1).x}, 110);
    EXPECT_EQ(int64_t{monster(1).segment}, 0);
    EXPECT_EQ(int64_t{monster(2).x}, MONSTER_FREE);
    EXPECT_EQ(g.energy, energy + 1000);
}

TEST_F(MonstersTest, PickupReachEndsAtRadiusFiftyAndSixtyNineUnitsOfHeight) {
    struct Case {
        int32_t dx, dy, dh;
        bool taken;
    };
    // Reach is a distance under 50: 49 is taken, 50 is not, nor (30, 40) at exactly 50, while (35,
    // 35) at about 49.5 is. Height reaches 69 either way.
    const Case cases[] = {{49, 0, 0, true},   {30, 40, 0, false}, {35, 35, 0, true},  {50, 0, 0, false},
                          {0, 0, 69, true},    {0, 0, 70, false},  {0, 0, -69, true}, {0, 0, -70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dh);
        room({object(0xAA, 200 + c.dx, 64 + c.dy)});
        place_player(200, 64);
        // dh is measured from the pickup's own height.
        game_state().player_height = monster(0).height + c.dh;
        collect_pickup();
        EXPECT_EQ(monster(0).x == MONSTER_FREE, c.taken);
    }
}

TEST_F(MonstersTest, PlayerShotsHitWithinRadiusFortyAndEightyUnitsOfHeight) {
    struct Case {
        int32_t dx, dy, dh;
        bool hit;
    };
    // Hits need a distance under 40: (24, 32) is exactly 40 and misses, (23, 32) is about 39.4 and
    // hits. Height must differ by less than 80.
    const Case cases[] = {{39, 0, 0, true}, {40, 0, 0, false}, {24, 32, 0, false}, {23, 32, 0, true},
                          {0, 0, 79, true}, {0, 0, 80, false}, {0, 0, -79, true},  {0, 0, -80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dh);
        room({creature(8, 300, 64)});
        // Spawning lowers the given height by SPAWN_RAISE, so the shot's record lies dh above the
        // creature's floor of 128. Shot kind 1 deals SHOT_POWER[1].
        int32_t shot = spawn_player_shot(300 + c.dx, 64 + c.dy, 128 + c.dh + SPAWN_RAISE, -1, 0, 1);
        ASSERT_GE(shot, 0);
        EXPECT_EQ(projectile_hit(uint32_t(shot)), c.hit);
        // Kind 8 starts with 50 health; a miss leaves it whole.
        EXPECT_EQ(int64_t{monster(0).health}, c.hit ? 50 - SHOT_POWER[1] : 50);
    }
}

TEST_F(MonstersTest, ANonLethalHitHoldsTheCreatureThenShowsPainThenItStands) {
    room({creature(8, 300, 64)});
    int32_t shot = spawn_player_shot(300, 64, 128 + SPAWN_RAISE, -1, 0, 1);
    ASSERT_TRUE(projectile_hit(uint32_t(shot)));
    Monster& m = monster(0);
    EXPECT_EQ(int64_t{m.state}, STATE_PAIN);
    // A non-lethal hit puts the creature in pain with a delay of 2 frames.
    EXPECT_EQ(int64_t{m.delay}, 2);
    // Freed so the shot cannot hit again or move during the updates.
    free_monster(uint32_t(shot));
    // Bit 0x80 of seen lets the creature act in the updates, as the flow-field test also sets each
    // frame.
    m.seen = 0x80;
    // The first processed frame is skipped; in the second the pain frame ends
    // and the creature stands (or acts as a standing creature would).
    updates(2);
    EXPECT_EQ(int64_t{m.state}, STATE_PAIN);
    EXPECT_EQ(int64_t{m.delay}, 1);
    updates(2);
    EXPECT_EQ(int64_t{m.delay}, 0);
    EXPECT_NE(int64_t{m.state}, STATE_PAIN);
}

TEST_F(MonstersTest, ALethalHitStartsDyingAndTheDeadStayDead) {
    room({creature(19, 300, 64)});  // health 14
    int32_t shot = spawn_player_shot(300, 64, 128 + SPAWN_RAISE, -1, 0, 0);  // power 40
    ASSERT_TRUE(projectile_hit(uint32_t(shot)));
    free_monster(uint32_t(shot));
    Monster& m = monster(0);
    EXPECT_EQ(int64_t{m.state}, STATE_DYING);
    // The dying animation ends in the dead state within 16 updates.
    updates(16);
    EXPECT_EQ(int64_t{m.state}, STATE_DEAD);
    // A dead creature neither revives nor moves in a further 40 updates.
    updates(40);
    EXPECT_EQ(int64_t{m.state}, STATE_DEAD);
    EXPECT_EQ(int64_t{m.x}, 300);
}

TEST_F(MonstersTest, KindsThreeAndSeventeenTurnShotsFromTheFrontBackUnlessAbilityZeroRuns) {
    struct Case {
        int32_t kind;
        int32_t facing;  // the creature's heading
        bool fury;
        bool turned;
    };
    // The shot flies along +x (heading 4096); a creature facing it looks along -x.
    const Case cases[] = {{3, 12288, false, true},        {17, 12288, false, true}, {3, 12288 + 512, false, true},
                          {3, 12288 + 513, false, false}, {3, 12288, true, false},  {8, 12288, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.facing << " " << c.fury);
        room({creature(c.kind, 300, 64, c.facing)});
        game_state().ability_timers[0] = c.fury ? 100 : 0;
        int32_t shot = spawn_player_shot(280, 64, 128 + SPAWN_RAISE, -1, 4096, 1);
        ASSERT_GE(shot, 0);
        Monster& p = monster(uint32_t(shot));
        // Set so the turn's negation of aim_rise can be checked.
        p.aim_rise = 5;
        p.aim_distance = 100;
        bool hit = projectile_hit(uint32_t(shot));
        EXPECT_EQ(hit, !c.turned);
        if (c.turned) {
            // A turned shot flies the opposite way, belongs to the creature (owner 0) and costs
            // the creature no health, though it shows pain.
            EXPECT_EQ(int64_t{p.angle}, 4096 + 8192);
            EXPECT_EQ(int64_t{p.owner}, 0);
            EXPECT_EQ(int64_t{p.aim_rise}, -5);
            EXPECT_EQ(int64_t{monster(0).state}, STATE_PAIN);
            EXPECT_EQ(int64_t{monster(0).health}, CREATURE_KIND_TABLE[c.kind].health);
        } else {
            EXPECT_LT(int64_t{monster(0).health}, CREATURE_KIND_TABLE[c.kind].health);
        }
    }
}

TEST_F(MonstersTest, CreatureShotsHurtThePlayerUnlessAnAbilityTurnsThemBack) {
    struct Case {
        int32_t kind_index;
        int32_t timer;  // the ability running, -1 none
        int32_t damage;
        bool turned;
    };
    // With no ability a kind 1 shot deals 10, ability 1 halves it to 5, abilities 0 and 3 turn it
    // back; kind 0 is not turned by ability 3 and deals nothing under ability 0.
    const Case cases[] = {{1, -1, 10, false}, {1, 1, 5, false}, {1, 0, 0, true},
                          {1, 3, 0, true},    {0, 3, -1, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind_index << " " << c.timer);
        room({creature(8, 600, 64)});
        GameState& g = game_state();
        std::memset(g.ability_timers, 0, sizeof g.ability_timers);
        // 0x105 makes the chosen ability run; every other timer is 0.
        if (c.timer >= 0) g.ability_timers[c.timer] = 0x105;
        g.pending_damage = 0;
        // Set so the shot is spawned as creature 0's, then put back to -1.
        current_monster = 0;
        // At (64, 100) heading 8192, toward the player at (64, 64), at the player's height once
        // SPAWN_RAISE is taken off.
        int32_t shot = spawn_projectile(64, 100, g.player_height + SPAWN_RAISE, -1, 8192, uint8_t(c.kind_index));
        current_monster = -1;
        ASSERT_GE(shot, 0);
        bool hit = projectile_hit(uint32_t(shot));
        EXPECT_EQ(hit, !c.turned);
        if (c.turned) {
            EXPECT_EQ(int64_t{monster(uint32_t(shot)).owner}, -1);
            if (c.timer == 3) {
                // Turning a shot back costs ability 3's timer 4, from 0x105 to 0x101.
                EXPECT_EQ(g.ability_timers[3], 0x101);
            }
        } else if (c.damage >= 0) {
            EXPECT_EQ(g.pending_damage, c.damage);
        } else {
            // Kind 0xB9: a random share of its power, never 1 or 2.
            EXPECT_TRUE(g.pending_damage == 0 || (g.pending_damage >= 3 && g.pending_damage <= SHOT_POWER[0]));
        }
    }
}

TEST_F(MonstersTest, AShotOfSpeed184FliesEightSubStepsOf23AndTestsForHitsAfterEach) {
    // A creature 40 units aside of the line at 100 units ahead: one step of
    // 184 would pass it, the sub-steps meet it.
    room({creature(8, 64 + 100, 64 + 20)}, "000000");
    monster(0).delay = 50;  // held where it stands
    // Shot kind 9 flies at 184, eight sub-steps of 23.
    int32_t shot = spawn_player_shot(64, 64, 100 + SPAWN_RAISE, -1, 4096, 9);
    ASSERT_GE(shot, 0);
    EXPECT_EQ(int64_t{monster(uint32_t(shot)).speed}, 184);
    projectile_fraction[0] = projectile_fraction[1] = 0;
    update_monsters();
    EXPECT_LT(int64_t{monster(0).health}, 50);
    // Alone, the same shot moves 184 units and keeps its speed.
    room({}, "000000");
    shot = spawn_player_shot(64, 64, 100 + SPAWN_RAISE, -1, 4096, 9);
    update_monsters();
    // One update carries the shot its full 184 units along +x.
    EXPECT_EQ(int64_t{monster(uint32_t(shot)).x}, 64 + 184);
    EXPECT_EQ(int64_t{monster(uint32_t(shot)).speed}, 184);
}

TEST_F(MonstersTest, AShotThatMeetsAWallBecomesDebrisThatDriftsAndIsFreed) {
    // Two cells, so the far wall stands at x = 256.
    room({}, "00");
    int32_t shot = spawn_player_shot(200, 64, 128 + SPAWN_RAISE, -1, 4096, 0);
    ASSERT_GE(shot, 0);
    Monster& p = monster(uint32_t(shot));
    int frames = 0;
    // At most 10 frames, so a shot that never meets the wall fails the checks instead of looping
    // forever.
    while (p.kind < KIND_DEBRIS_FIRST && frames < 10) {
        update_monsters();
        ++frames;
    }
    // Debris is taken from SHOT_DEBRIS by the shot's kind, 0 here, stops, and stays short of the
    // wall.
    EXPECT_EQ(int64_t{p.kind}, KIND_PROJECTILE_FIRST + SHOT_DEBRIS[0]);
    EXPECT_EQ(int64_t{p.speed}, 0);
    EXPECT_LT(int64_t{p.x}, 256);
    int32_t height = p.height;
    update_monsters();
    // Debris drifts by one unit of height per frame.
    EXPECT_EQ(std::abs(p.height - height), 1);
    updates(8);
    EXPECT_EQ(int64_t{p.x}, MONSTER_FREE);
    // At x 200 the shot lay in cell 1; its freed record is gone from that segment's chain.
    EXPECT_EQ(segment_chain_first(1), LINK_NONE);
}

TEST_F(MonstersTest, ShotsNeedAFreeRecordAndAPointInsideTheLevel) {
    // spare = 0 leaves creature 0 as the only record.
    room({creature(8, 300, 64)}, "00", 0);
    EXPECT_EQ(spawn_player_shot(64, 64, 100, -1, 0, 0), -1);  // every record is taken
    EXPECT_EQ(last_spawned_projectile, -1);
    free_monster(0);
    // A point outside the level is refused and the freed record stays free.
    EXPECT_EQ(spawn_player_shot(-500, 64, 100, -1, 0, 0), -1);
    EXPECT_EQ(int64_t{monster(0).x}, MONSTER_FREE);
    EXPECT_EQ(spawn_player_shot(64, 64, 100, -1, 0, 0), 0);
    EXPECT_EQ(last_spawned_projectile, 0);
    // The record stores the given height less SPAWN_RAISE; owner -1 marks a player's shot.
    EXPECT_EQ(int64_t{monster(0).height}, 100 - SPAWN_RAISE);
    EXPECT_EQ(int64_t{monster(0).owner}, -1);
}

TEST_F(MonstersTest, AnInstantShotFliesAtOnceAndLeavesNoRecord) {
    room({creature(8, 600, 64)}, "00000", 1);
    // SHOT_INSTANT + 20 is an instant shot of power 20: it takes 20 of the creature's 50 health at
    // once, returns -1 and uses no record, as the one spare stays free.
    EXPECT_EQ(spawn_player_shot(64, 64, 100 + SPAWN_RAISE, -1, 4096, SHOT_INSTANT + 20), -1);
    EXPECT_EQ(int64_t{monster(0).health}, 50 - 20);
    EXPECT_EQ(int64_t{monster(1).x}, MONSTER_FREE);
    // Without a target it ends at the far wall.
    EXPECT_EQ(spawn_player_shot(64, 64, 100 + SPAWN_RAISE, -1, 0, SHOT_INSTANT + 20), -1);
    EXPECT_EQ(int64_t{monster(1).x}, MONSTER_FREE);
}

TEST_F(MonstersTest, ACreatureFollowsTheFlowFieldAroundACornerAndStrikesAtReach) {
    // An L: the player at the end of the foot, the creature at the top.
    GridLevel grid;
    // An L of open cells: the creature in column 0 at the top, the player at the right end of the
    // bottom row, so the straight line between them crosses the filled cells.
    grid.rows = {"0....", "0....", "0....", "00000"};
    testdata::LevelDesc level = testdata::grid_level(grid, {{}});
    auto [cx, cy] = testdata::grid_cell_centre(grid, 0, 0);
    level.monsters = {creature(0, cx, cy, 0)};
    LevelMonsterDesc free;
    free.free = true;
    for (int i = 0; i < 8; ++i) level.monsters.push_back(free);
    auto [px, py] = testdata::grid_cell_centre(grid, 4, 3);
    load(level, px, py);
    GameState& g = game_state();
    Monster& m = monster(0);
    // Squared distance in 64 bits so that far positions cannot overflow.
    auto distance = [&] { return (int64_t{m.x} - px) * (m.x - px) + (int64_t{m.y} - py) * (m.y - py); };
    int frames = 0;
    // 4900 is 70 squared: the loop ends once the creature stands within 70 units and strikes.
    for (; frames < 3000 && !(distance() < 4900 && m.state == STATE_MELEE); ++frames) {
        // Marked seen each frame so the creature keeps acting; the field is ticked after each
        // update and the damage cleared so the strikes below count afresh.
        m.seen |= 0x80;
        update_monsters();
        flow_field_tick();
        g.pending_damage = 0;
    }
    ASSERT_LT(frames, 3000) << int64_t{m.x} << " " << int64_t{m.y};
    EXPECT_EQ(coast_angle, int64_t{m.angle});
    EXPECT_GE(coast_speed, 32);
    // There it stays and strikes.
    const int32_t x = m.x, y = m.y;
    int blows = 0;
    for (int i = 0; i < 40; ++i) {
        update_monsters();
        // Each frame with pending damage counts as a blow; the creature stays put while striking.
        blows += g.pending_damage > 0;
        g.pending_damage = 0;
    }
    EXPECT_GT(blows, 0);
    EXPECT_EQ(int64_t{m.x}, x);
    EXPECT_EQ(int64_t{m.y}, y);
}

TEST_F(MonstersTest, AnUnreachableCreatureOnlyActsWhenItWasSeen) {
    room({creature(8, 300, 64)});
    // Cells 0 to 2 get no flow value, so the walking creature has no way to the player, and seen
    // is left unset.
    flow_field[0] = flow_field[1] = flow_field[2] = FLOW_UNSET;
    flow_countdown = 1000;
    Monster& m = monster(0);
    m.state = STATE_WALK;
    updates(2);
    EXPECT_EQ(int64_t{m.state}, STATE_STAND);
    EXPECT_EQ(int64_t{m.x}, 300);
}

}  // namespace
}  // namespace drune_test
