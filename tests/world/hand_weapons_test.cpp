/*
 * Tests the player's hand weapons and abilities inside a level. fire_weapon is checked for the
 * cost, gain and effect of each kind of ability. Other tests cover the ability strip and its
 * drawing, ability timers, projectiles taken from free monster records, the bare hand's blow, hand
 * animation state, the Ctrl, Alt and Enter fire keys, the ability selector, and the status-panel
 * drawing in full and 320-wide modes. Before each test, HandWeaponsTest sets health 50, energy
 * 1000 and no pending damage, clears the timers, builds the owned-ability list and returns to the
 * interior view. Level setups copy a generated level into level_buffer and then call
 * init_level_state. press_later queues scripted key events for functions that wait on the
 * keyboard, and box and lit read back pixels from the back buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interior_fixture.h"
#include "pc/host/headless.h"
#include "pc/host/host.h"
#include "pc/host/script.h"
#include "pc/pump.h"
#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/text.h"
#include "testdata/demo_maps.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_main.h"
#include "world/campaign/program_image.h"
#include "world/interior/actors/hand_weapons.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/render/render_visibility.h"
#include "world/screens/status_panel.h"
#include "world/screens/terminal_screens.h"
#include "support/demo_file_sets.h"

namespace drune_test {
namespace {

// Set-1 scan codes for Ctrl and Alt, as irq_record().last_key holds them.
constexpr uint8_t SC_CTRL = 0x1D, SC_ALT = 0x38;

class HandWeaponsTest : public InteriorTest {
protected:
    void SetUp() override {
        InteriorTest::SetUp();
        joystick_off = 1;
        GameState& g = game_state();
        g.health = 50;
        g.pending_damage = 0;
        g.energy = 1000;
        for (int32_t& t : g.ability_timers) t = 0;
        // Built from the start-up ability flags, the list holds five entries: 0, 1, 5, 6 and 7.
        build_ability_list();
        return_to_interior_view();
    }
    // A level whose only room has this room type, with `records` free monster records.
    void load_room(uint16_t room_type, int records) {
        testdata::GridLevel grid;
        grid.rows = {"00"};
        testdata::LevelSectorDesc room;
        room.room_type = room_type;
        testdata::LevelDesc level = testdata::grid_level(grid, {room});
        level.start_x = 64;
        level.start_y = 64;
        // The camera height comes from the room's floor value minus 60, as in the hall setup
        // further down.
        level.start_camera = static_cast<int16_t>(room.floor - 60);
        for (int i = 0; i < records; ++i) {
            testdata::LevelMonsterDesc m;
            m.free = true;
            level.monsters.push_back(m);
        }
        std::vector<uint8_t> bytes = testdata::level_file(level);
        // The level bytes and level_file_size must both be in place before init_level_state reads
        // them.
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
    }
    // Keys pressed one after another once the game waits (the selector
    // flushes what came before it).
    void press_later(std::initializer_list<const char*> keys) {
        key_install();
        // The first key goes down 4 ticks from now and comes up one tick later. Each following key
        // starts 3 ticks after the previous one, so every press stays separate.
        uint64_t tick = pc::now_us() / TICK_MICROSECONDS + 4;
        std::string text;
        for (const char* k : keys) {
            text += std::to_string(tick) + " key down " + k + "\n" + std::to_string(tick + 1) + " key up " + k + "\n";
            tick += 3;
        }
        for (const auto& ev : pc::parse_script(text)) host_->add_event(ev);
    }
    // Stores the encoded id in the hand's slot directly, without going through the selector.
    static void hold(int hand, int id) { game_state().hand_abilities[hand] = hand_value(id); }
    // Pixels of a box of the back buffer.
    std::vector<uint8_t> box(int x, int y, int w, int h) const {
        std::vector<uint8_t> out;
        for (int row = y; row < y + h; ++row)
            for (int i = x; i < x + w; ++i) out.push_back(pixel(i, row));
        return out;
    }
    std::vector<uint8_t> box(const PanelBox& b) const { return box(b.x, b.y, b.width, b.height); }
    // Counts non-zero pixels, treating colour index 0 as blank.
    static int lit(const std::vector<uint8_t>& pixels) {
        int n = 0;
        for (uint8_t p : pixels) n += p != 0;
        return n;
    }
};

TEST_F(HandWeaponsTest, EachKindTakesItsCostAndHasItsEffect) {
    struct Case {
        const char* name;
        int id;
        int32_t energy;
        int32_t health;
        int32_t energy_after;
        int32_t pending_after;
        int timer;  // started, or -1
    } cases[] = {
        {"timed 1 with 19", 1, 19, 50, 19, 0, -1},
        {"timed 1 with 20", 1, 20, 50, 0, 0, 1},
        {"timed 5", 5, 100, 50, 60, 0, 2},
        {"timed 6", 6, 100, 50, 75, 0, 3},
        {"timed 0", 0, 1000, 50, 50, 0, 0},
        {"heal", 7, 100, 50, 80, -25, -1},
        {"heal at full health", 7, 100, 100, 100, 0, -1},
        {"no effect 9 gains", 9, 100, 50, 600, 0, -1},
        {"no effect 11 gains", 11, 100, 50, 160, 0, -1},
        {"nothing 3 gains", 3, 100, 50, 200, 0, -1},
        {"projectile 2 gains to the limit", 2, 9950, 50, 9999, 0, -1},
        {"projectile 13", 13, 10, 50, 9, 0, -1},
        {"blow 4 is free", 4, 0, 50, 0, 0, -1},
        {"projectile 14 with too little", 14, 9, 50, 9, 0, -1},
    };
    // The costs follow from the before and after values. Id 1 needs 20: 19 fails and 20 leaves 0.
    // Id 5 takes 40, id 6 takes 25 and id 0 takes 950. Id 7 takes 20 and queues 25 of healing as
    // negative pending damage, but does nothing at health 100. Ids 9, 11, 3 and 2 add 500, 60, 100
    // and 100, up to a ceiling of 9999. Id 13 takes 1, id 4 is free, and id 14 needs more than 9.
    for (const Case& c : cases) {
        GameState& g = game_state();
        g.energy = c.energy;
        g.health = c.health;
        g.pending_damage = 0;
        for (int32_t& t : g.ability_timers) t = 0;
        hold(HAND_RIGHT, c.id);
        fire_weapon(HAND_RIGHT);
        EXPECT_EQ(g.energy, c.energy_after) << c.name;
        EXPECT_EQ(g.pending_damage, c.pending_after) << c.name;
        // Only the timer the ability starts holds TIMED_ABILITY_FRAMES; every other timer must
        // stay 0.
        for (int t = 0; t < TIMER_COUNT; ++t)
            EXPECT_EQ(g.ability_timers[t], t == c.timer ? TIMED_ABILITY_FRAMES : 0) << c.name << " timer " << t;
    }
    // Timed ability 0 puts the bare hand into both hands and restarts them.
    EXPECT_EQ(game_state().hand_abilities[HAND_LEFT], hand_value(4));
}

TEST_F(HandWeaponsTest, MoltenManInAReactorRoomOfSlotOneTakesTheBonusFirst) {
    load_room(16 + 4 * 1, 0);  // device room index 1: slot 1
    struct Case {
        int32_t energy, after;
    } cases[] = {{9000, 9500}, {9600, 9999}, {0, 500}};
    // In the slot-1 room, molten man adds 500 instead of costing energy: 9000 gives 9500, 9600
    // stops at 9999, and even 0 energy gives 500.
    for (const Case& c : cases) {
        game_state().energy = c.energy;
        game_state().ability_timers[0] = 0;
        // Timed ability 0 puts the bare hand into both hands, so it is held again before every
        // shot.
        hold(HAND_LEFT, 0);
        fire_weapon(HAND_LEFT);
        EXPECT_EQ(game_state().energy, c.after) << c.energy;
    }
    load_room(16 + 4 * 2, 0);  // slot 3: no bonus
    game_state().energy = 9000;
    game_state().ability_timers[0] = 0;
    hold(HAND_LEFT, 0);
    fire_weapon(HAND_LEFT);
    // Without the bonus, the usual cost of 950 applies: 9000 − 950 = 8050.
    EXPECT_EQ(game_state().energy, 8050);
}

TEST_F(HandWeaponsTest, EnergyNeverGoesBelowZeroAndPatchedCostsCount) {
    GameState& g = game_state();
    g.energy = 5;
    hold(HAND_LEFT, 10);  // cost 5
    fire_weapon(HAND_LEFT);
    EXPECT_EQ(g.energy, 0);
    // At 0 energy the cost of 5 cannot be paid, and energy never goes below zero.
    fire_weapon(HAND_LEFT);
    EXPECT_EQ(g.energy, 0);
    // A program image whose cost of id 10 the patch tool changed.
    ProgramConstants patched;
    patched.ability_cost[10] = 7;
    std::string why;
    // Costs come from program_constants(), so a read image with cost 7 for id 10 turns the 100
    // below into 93.
    ASSERT_TRUE(read_program_constants(program_image(patched), program_constants(), why)) << why;
    g.energy = 100;
    fire_weapon(HAND_LEFT);
    EXPECT_EQ(g.energy, 93);
    // The constants are global, so the defaults are put back for later tests.
    program_constants() = ProgramConstants{};
}

TEST_F(HandWeaponsTest, EnterUsesOnlyInstantAndTimedEntriesOfTheStrip) {
    GameState& g = game_state();
    std::memset(g.ability_flags, 0, sizeof g.ability_flags);
    g.ability_flags[7] = g.ability_flags[13] = 1;
    build_ability_list();
    ASSERT_EQ(g.ability_count, 2);
    g.energy = 100;
    // The list is in id order, so index 0 is 7 and index 1 is 13.
    g.strip_index = 1;  // 13, a projectile
    fire_weapon(HAND_STRIP);
    EXPECT_EQ(g.energy, 100);
    g.strip_index = 0;  // 7, healing
    fire_weapon(HAND_STRIP);
    EXPECT_EQ(g.energy, 80);
    EXPECT_EQ(g.pending_damage, -25);
}

TEST_F(HandWeaponsTest, AnEmptyHandAndAnEmptyStripDoNothing) {
    GameState& g = game_state();
    g.energy = 100;
    g.hand_abilities[HAND_LEFT] = 0xFFFFFF1F;  // an id past the table, as a saved game may hold
    // An id beyond the table fires nothing and its hand panel draws blank.
    fire_weapon(HAND_LEFT);
    draw_hand_panels();
    EXPECT_EQ(lit(box(hand_box(0))), 0);
    std::memset(g.ability_flags, 0, sizeof g.ability_flags);
    build_ability_list();
    EXPECT_EQ(g.ability_count, 0);
    // With a count of 0, firing, stepping and drawing the strip all leave energy and the strip box
    // unchanged.
    fire_weapon(HAND_STRIP);
    ability_strip_step(1);
    ability_strip_step(-1);
    draw_ability_strip();
    EXPECT_EQ(lit(box(STATUS_PANEL_BOXES[BOX_STRIP_CENTRE])), 0);
    EXPECT_EQ(g.energy, 100);
}

TEST_F(HandWeaponsTest, TheStripScrollsAndWrapsAndOneAbilityFillsAllFivePlaces) {
    GameState& g = game_state();
    ASSERT_EQ(g.ability_count, 5);  // 0, 1, 5, 6, 7
    g.strip_index = 4;
    // Stepping wraps at both ends of the five entries: 4 + 1 gives 0, and 0 − 1 gives 4.
    ability_strip_step(1);
    EXPECT_EQ(g.strip_index, 0);
    ability_strip_step(-1);
    EXPECT_EQ(g.strip_index, 4);
    ability_strip_step(-1);
    EXPECT_EQ(g.strip_index, 3);

    std::memset(g.ability_flags, 0, sizeof g.ability_flags);
    g.ability_flags[6] = 1;
    build_ability_list();
    draw_ability_strip();
    auto centre = box(STATUS_PANEL_BOXES[BOX_STRIP_CENTRE]);
    EXPECT_GT(lit(centre), 500);
    for (int side = 0; side < 2; ++side) {
        auto neighbour = box(STATUS_PANEL_BOXES[BOX_STRIP_BEFORE + side]);
        // Two thirds of the centre: row 0 of the copy is row 0 of the icon.
        for (int i = 0, c = 0; c < STATUS_PANEL_BOXES[BOX_STRIP_CENTRE].width; ++c) {
            if (c % 3 == 2) continue;
            EXPECT_EQ(neighbour[static_cast<size_t>(i++)], centre[static_cast<size_t>(c)]);
        }
        EXPECT_GT(lit(neighbour), 200);
        // The outer places are checked on a 20-row band inset 4 pixels on each side.
        EXPECT_GT(
            lit(box(STATUS_PANEL_BOXES[BOX_STRIP_FIRST + side].x + 4, STATUS_PANEL_BOXES[BOX_STRIP_FIRST + side].y,
                    STATUS_PANEL_BOXES[BOX_STRIP_FIRST + side].width - 8, 20)),
            100);
    }
}

TEST_F(HandWeaponsTest, ATimerShowsItsQuartersAndEndsAfter1024Frames) {
    GameState& g = game_state();
    hold(HAND_RIGHT, 5);
    fire_weapon(HAND_RIGHT);
    ASSERT_EQ(g.ability_timers[2], 1024);
    auto icon = [&] { return box(timer_box(2)); };
    std::vector<std::vector<uint8_t>> seen;
    std::vector<int32_t> changes;
    auto last = icon();
    for (int frame = 1; frame <= 1024; ++frame) {
        tick_ability_timers();
        auto now = icon();
        // Whenever the icon changes after a tick, this records the timer value just reached and
        // the picture drawn.
        if (now != last) changes.push_back(g.ability_timers[2]), seen.push_back(now);
        last = now;
    }
    // The first tick redraws the icon, then it changes every 256 frames, at 767, 511 and 255, and
    // finally at 0, when the ability ends and its name and end text are shown.
    EXPECT_EQ(changes, (std::vector<int32_t>{1023, 767, 511, 255, 0}));
    EXPECT_EQ(g.ability_timers[2], 0);
    ASSERT_NE(status_message.text, nullptr);
    EXPECT_STREQ(status_message.text, "REGENERATION");
    EXPECT_STREQ(status_message.second, ABILITY_ENDED_TEXT);
    // Fewer lit quarters each time: the icon empties as the time runs out.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
}

TEST_F(HandWeaponsTest, ProjectilesTakeAFreeRecordOrOnlyTheirEnergy) {
    load_room(0, 1);
    GameState& g = game_state();
    g.energy = 100;
    hold(HAND_LEFT, 13);
    fire_weapon(HAND_LEFT);
    EXPECT_EQ(g.energy, 99);
    ASSERT_GE(last_spawned_projectile, 0);
    // Fields of the packed record are read by value.
    const Monster& shot = monster_record(static_cast<uint32_t>(last_spawned_projectile));
    int32_t kind = shot.kind, owner = shot.owner;
    EXPECT_EQ(kind, 0xB9 + 4);
    EXPECT_EQ(owner, -1);
    // Firing clears the hand's ready flag until its animation finishes.
    EXPECT_EQ(hand_animation[HAND_LEFT].ready, 0);
    // The only record is taken: the next shot costs its energy and makes nothing.
    hand_animation[HAND_LEFT].ready = 1;
    fire_weapon(HAND_LEFT);
    EXPECT_EQ(g.energy, 98);
}

// Shots take free records, which the table never gains: every demo level
// keeps some, so a player's shots are seen wherever he is.
TEST_F(HandWeaponsTest, EveryDemoLevelHasFreeRecordsForShots) {
    GameState& g = game_state();
    hold(HAND_LEFT, 13);
    for (const auto& [path, bytes] : drune_test::demo_level_files()) {
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
        // last_spawned_projectile is reset before each shot, so a failed spawn is not hidden by
        // the previous shot's index.
        for (int shot = 0; shot < 8; ++shot) {
            g.energy = 1000;
            hand_animation[HAND_LEFT].ready = 1;
            last_spawned_projectile = -1;
            fire_weapon(HAND_LEFT);
            EXPECT_GE(last_spawned_projectile, 0) << path << ", shot " << shot;
        }
    }
}

// The left hand's shot down a hall, in flight and on hitting the creature at
// its end (hands-shot-*.png in the build tree, to be looked at).
TEST_F(HandWeaponsTest, AHandsShotIsSeenFlyingAndHittingACreature) {
    testdata::GridLevel grid;
    grid.rows = {"000", "000", "000", "000", "000", "000"};
    testdata::LevelSectorDesc hall;
    hall.ceiling = -64;
    hall.floor = 128;
    hall.light = 230;
    testdata::LevelDesc level = testdata::grid_level(grid, {hall});
    level.start_x = 192;
    level.start_y = 64;
    level.start_camera = static_cast<int16_t>(hall.floor - 60);
    testdata::LevelMonsterDesc creature;
    creature.kind = 0;
    creature.x = 192;
    creature.y = 64 + 560;
    creature.height = hall.floor;
    creature.angle = 8192;
    creature.speed = 20;
    level.monsters.push_back(creature);
    testdata::LevelMonsterDesc free;
    free.free = true;
    level.monsters.insert(level.monsters.end(), 8, free);
    std::vector<uint8_t> bytes = testdata::level_file(level);
    std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
    level_file_size = uint32_t(bytes.size());
    init_level_state();
    // The creature is linked to its segment and its sprites are loaded before any frame is
    // rendered.
    link_monsters_to_segments();
    load_monster_sprites();
    GameState& g = game_state();
    g.player_heading = 0;  // along +y, at the creature
    const int32_t health = monster_record(0).health;
    hold(HAND_LEFT, 13);
    hand_animation[HAND_LEFT].ready = 1;
    fire_weapon(HAND_LEFT);
    ASSERT_GE(last_spawned_projectile, 0);
    const auto shot = static_cast<uint32_t>(last_spawned_projectile);
    const testdata::Palette palette = testdata::game_palette();
    // Renders the view and converts the 640 × 400 colour indices through the three-byte palette
    // entries into RGB, then writes a PNG.
    auto look = [&](const std::string& name) {
        view_moved = -1;
        begin_render();
        render_interior_view();
        pc::Picture picture;
        picture.width = 640;
        picture.height = 400;
        const uint8_t* b = pc::lin(back_buffer, 640 * 400);
        for (int i = 0; i < 640 * 400; ++i) {
            const uint8_t* c = &palette[size_t(b[i]) * 3];
            picture.pixels.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
        EXPECT_TRUE(pc::write_png(std::string(DRUNE_TEST_OUTPUT_DIR "/hands-shot-") + name + ".png", picture));
    };
    bool seen_flying = false;
    // Runs up to 100 frames, stopping once the creature's health drops.
    for (int frame = 0; frame < 100 && monster_record(0).health == health; ++frame) {
        update_monsters();
        const Monster& m = monster_record(shot);
        // The shot is looked at once it is a live record more than 200 units along y. The 0x80 bit
        // of seen, read after rendering, is taken as the sign that it was drawn.
        if (!seen_flying && m.x != MONSTER_FREE && m.y > 64 + 200) {
            look("flying");
            seen_flying = (monster_record(shot).seen & 0x80) != 0;
        }
    }
    EXPECT_TRUE(seen_flying);
    const int32_t after = monster_record(0).health;  // packed: read by value
    EXPECT_LT(after, health);
    look("hit");
}

TEST_F(HandWeaponsTest, TheBareHandHitsTheCreatureUnderTheCrosshairWithinReach) {
    GameState& g = game_state();
    auto creature = [&](int32_t dy) {
        testdata::LevelMonsterDesc m;
        m.kind = 0;
        m.x = g.player_x;
        m.y = g.player_y + dy;
        m.height = g.player_height + g.eye_height;
        return m;
    };
    for (int32_t distance : {60, 99, 100, 140}) {
        load_level({creature(distance), creature(distance + 20)});
        for (uint32_t i = 0; i < 2; ++i) {
            Monster& m = monster_record(i);
            // Setting seen to 0x80 and a screen box of −5 to 5 puts both creatures under the
            // crosshair without rendering.
            m.seen = 0x80;
            m.screen_box[0] = -5;
            m.screen_box[2] = 5;
        }
        int32_t health = monster_record(0).health;
        hold(HAND_RIGHT, 4);
        fire_weapon(HAND_RIGHT);
        // Reach ends just below 100: 99 hits and 100 does not. Only the nearer creature is hit,
        // for 7, even when the second one is also within reach, as at 60 and 80.
        bool hit = distance < 100;
        int32_t first = monster_record(0).health, second = monster_record(1).health, state = monster_record(0).state;
        EXPECT_EQ(first, hit ? health - 7 : health) << distance;
        EXPECT_EQ(second, health) << distance;
        if (hit) {
            EXPECT_TRUE(state == STATE_PAIN || state == STATE_WALK) << state;
        }
    }
}

TEST_F(HandWeaponsTest, WhileMoltenManRunsTheBareHandThrowsFire) {
    load_room(0, 1);
    GameState& g = game_state();
    g.ability_timers[0] = 500;
    hold(HAND_LEFT, 4);
    fire_weapon(HAND_LEFT);
    ASSERT_GE(last_spawned_projectile, 0);
    int32_t kind = monster_record(static_cast<uint32_t>(last_spawned_projectile)).kind;
    // While timer 0 runs, the bare hand spawns a projectile instead of striking, and its kind is
    // one of four values.
    EXPECT_TRUE(kind == 0xB9 + 2 || kind == 0xB9 + 3 || kind == 0xB9 + 4 || kind == 0xB9 + 5) << kind;
}

TEST_F(HandWeaponsTest, AHandThatChangesPoseGroupMidScriptEndsItsScript) {
    struct Case {
        const char* name;
        int id_before, id_after;  // 4 is the bare hand's long script
        int32_t timer0_after;
        int32_t position;
    } cases[] = {
        {"bare hand to an ability", 4, 7, 0, 10},
        {"bare hand to molten man's pose", 4, 4, 500, 11},
        {"at the new script's end", 4, 7, 0, 8},
    };
    for (const Case& c : cases) {
        game_state().ability_timers[0] = 0;
        hold(HAND_LEFT, c.id_before);
        // Puts the hand mid-script at the given position and not ready before the held ability or
        // timer changes.
        hand_animation[HAND_LEFT] = {c.position, 0};
        hold(HAND_LEFT, c.id_after);
        game_state().ability_timers[0] = c.timer0_after;
        draw_left_weapon();
        // Drawing finds that the pose group no longer matches, so it ends the script and marks the
        // hand ready.
        EXPECT_EQ(hand_animation[HAND_LEFT].script_position, -1) << c.name;
        EXPECT_EQ(hand_animation[HAND_LEFT].ready, 1) << c.name;
    }
}

TEST_F(HandWeaponsTest, CtrlAltAndEnterFireOnlyReadyHands) {
    GameState& g = game_state();
    g.energy = 1000;
    hold(HAND_LEFT, 7);   // 20
    hold(HAND_RIGHT, 1);  // 20
    struct Case {
        uint8_t key;
        int32_t left_ready, right_ready;
        int32_t spent;
    } cases[] = {{SC_CTRL, 1, 1, 20}, {SC_CTRL, 0, 1, 0}, {SC_ALT, 1, 1, 20}, {SC_ALT, 1, 0, 0}, {0x1E, 1, 1, 0}};
    // Ctrl fires the left hand and Alt the right, each only while that hand is ready. Both held
    // abilities cost 20, so the energy spent shows whether the hand fired.
    for (const Case& c : cases) {
        g.energy = 1000;
        g.health = 50;
        // Timer 1 is cleared so id 1 starts each case idle.
        g.ability_timers[1] = 0;
        hand_animation[HAND_LEFT] = {-1, c.left_ready};
        hand_animation[HAND_RIGHT] = {-1, c.right_ready};
        irq_record().last_key = c.key;
        hud_weapons_frame();
        EXPECT_EQ(g.energy, 1000 - c.spent) << int(c.key);
        // A fire key is taken; any other stays for the controls.
        EXPECT_EQ(irq_record().last_key, c.key == 0x1E ? 0x1E : 0) << int(c.key);
    }
}

TEST_F(HandWeaponsTest, TheSelectorPutsAbilitiesIntoEitherHandAndSetsTheStrip) {
    GameState& g = game_state();
    ability_selector_cursor = 5;  // id 7
    // From cursor 5 (id 7), ] reaches id 10 for the left hand and another ] reaches id 12 for the
    // right. Two [ return the cursor to 5, so Enter sets the strip to 7, which is index 4.
    press_later({"RightBracket", "LCtrl", "RightBracket", "LAlt", "Enter", "LeftBracket", "LeftBracket", "Enter"});
    ability_selector();
    EXPECT_EQ(g.hand_abilities[HAND_LEFT], hand_value(10));
    EXPECT_EQ(g.hand_abilities[HAND_RIGHT], hand_value(12));
    EXPECT_EQ(ability_selector_cursor, 5);
    EXPECT_EQ(g.strip_index, 4);  // 7 among 0, 1, 5, 6, 7
    EXPECT_EQ(view_mode, 0);
    // The cursor wraps at both ends; any other key closes.
    ability_selector_cursor = 0;
    // [ from 0 wraps to the last entry, id 14, for the left hand. Two ] go forward past the start
    // to the entry of id 1, for the right.
    press_later({"LeftBracket", "LCtrl", "RightBracket", "RightBracket", "LAlt", "Esc"});
    ability_selector();
    EXPECT_EQ(g.hand_abilities[HAND_LEFT], hand_value(14));
    EXPECT_EQ(g.hand_abilities[HAND_RIGHT], hand_value(1));
}

TEST_F(HandWeaponsTest, TheSelectorComesBackToTheVgaMode) {
    view_mode = 3;
    apply_view_mode();
    set_vga_mode();
    press_later({"Esc"});
    ability_selector();
    // The view mode is kept, and the video mode is set back to 0x13 with rows of 320 bytes.
    EXPECT_EQ(view_mode, 3);
    EXPECT_EQ(pc::video_card().mode(), 0x13);
    EXPECT_EQ(view_row_width, 320);
}

TEST_F(HandWeaponsTest, KeyIconsTakeTheColourOfTheirKey) {
    game_state().key_flags[2] = 1;
    game_state().key_flags[5] = 1;
    draw_key_icons();
    auto hue_count = [&](int x, int y, int hue) {
        int n = 0;
        // Counts the pixels whose colour index has the given high nibble.
        for (uint8_t p : box(x, y, KEY_ICON_WIDTH, KEY_ICON_HEIGHT)) n += (p >> 4) == hue;
        return n;
    };
    EXPECT_GT(hue_count(8, 441 + 20, 4), 0);     // key 2: 0x47
    EXPECT_EQ(hue_count(8, 441 + 20, 9), 0);
    EXPECT_GT(hue_count(619, 441 + 10, 7), 0);   // key 5: 0x77
    EXPECT_GT(hue_count(8, 441, 9), 0);          // key 0 not held
}

TEST_F(HandWeaponsTest, TheHandPanelsShowCostsAndGains) {
    hold(HAND_LEFT, 2);   // -100: the gain in its own colour
    hold(HAND_RIGHT, 4);  // free: no cost printed
    draw_hand_panels();
    auto left_cost = box(cost_box(0));
    int gain_ink = 0;
    // The gain of id 2 is printed in colour 0x39.
    for (uint8_t p : left_cost) gain_ink += p == 0x39;
    EXPECT_GT(gain_ink, 0);
    // Id 4 costs nothing, so its cost box stays blank while its name is still drawn.
    EXPECT_EQ(lit(box(cost_box(1))), 0);
    EXPECT_GT(lit(box(name_box(1))), 0);
}

// In the 320-wide modes the strip below the view prints the hands' names and
// the current ability with its cost into boxes cleared for them: every name
// the game prints there stays inside its box.
TEST_F(HandWeaponsTest, TheReducedStripsNamesStayInTheirBoxes) {
    GameState& g = game_state();
    struct Box {
        int x, y, w, h;
    };
    const Box boxes[] = {{18, 190, 42, 6}, {259, 190, 42, 6}, {120, 190, 74, 6}};
    auto strip = [] {
        // Copies rows 160 to 199 of the 320-wide back buffer.
        const uint8_t* b = pc::lin(back_buffer + 160 * 320, 320 * 40);
        return std::vector<uint8_t>(b, b + 320 * 40);
    };
    view_mode = 2;
    apply_view_mode();
    g.hand_abilities[HAND_LEFT] = g.hand_abilities[HAND_RIGHT] = 0;
    g.ability_count = 0;
    draw_lowres_status();
    // The strip with empty hands and no abilities is the baseline; any pixel that differs from it
    // is ink that a name put there.
    const std::vector<uint8_t> bare = strip();
    for (int id = 0; id < ABILITY_COUNT; ++id) {
        if (id == 11) continue;  // never owned
        hold(HAND_LEFT, id);
        hold(HAND_RIGHT, id);
        g.ability_list[0] = static_cast<uint8_t>(id);
        g.ability_count = 1;
        g.strip_index = 0;
        draw_lowres_status();
        const std::vector<uint8_t> named = strip();
        int inside = 0;
        for (int i = 0; i < 320 * 40; ++i) {
            if (named[size_t(i)] == bare[size_t(i)]) continue;
            int x = i % 320, y = 160 + i / 320;
            bool in_box = false;
            for (const Box& b : boxes) in_box |= x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
            inside += in_box;
            EXPECT_TRUE(in_box) << ABILITY_NAMES[id] << ": ink at (" << x << ", " << y << ")";
            // Only the first stray pixel of an id is reported, which keeps the output short.
            if (!in_box) break;
        }
        // Each id must also draw something inside the boxes.
        EXPECT_GT(inside, 0) << ABILITY_NAMES[id];
    }
    // The two longest names, four times enlarged to look at
    // (hands-strip-320.png in the build tree).
    hold(HAND_LEFT, 13);
    hold(HAND_RIGHT, 4);
    g.ability_list[0] = 9;
    draw_lowres_status();
    const std::vector<uint8_t> look = strip();
    const testdata::Palette palette = testdata::game_palette();
    pc::Picture picture;
    picture.width = 4 * 320;
    picture.height = 4 * 40;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Each output pixel takes the source pixel at (x / 4, y / 4), enlarging the strip four
            // times.
            const uint8_t* c = &palette[size_t(look[size_t(y / 4 * 320 + x / 4)]) * 3];
            picture.pixels.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
    EXPECT_TRUE(pc::write_png(DRUNE_TEST_OUTPUT_DIR "/hands-strip-320.png", picture));
}

}  // namespace
}  // namespace drune_test
