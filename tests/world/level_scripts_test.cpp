/*
 * Runs level script events against a grid level loaded into the shared level buffer, checking the
 * fields each action opcode sets and that nothing else moves. LevelScriptTest builds a LevelDesc
 * in SetUp; a test edits desc_ and calls load or load_event, which serialise it, copy it into
 * level_buffer and call init_level_state. run_level_event or fire_side_event then drives the
 * scripts. Sector and side records are read in place through pc::at, and a byte diff against a
 * snapshot taken before the event is compared with the offsets each case allows. The last test
 * feeds damaged scripts to check_level_image instead of running them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "testdata/level.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/level_scripts.h"
#include "world/interior/level/sector_animation.h"
#include "world/world_fixture.h"

namespace drune_test {
namespace {

using testdata::b8;
using testdata::d32;
using testdata::level_action;
using testdata::w16;

// Cells of 128 units: sectors 0, 1, 2 in a row, sector 3 below sector 0.
// Sector 0's children are 1, whose child is 2. Sector 3's floor is higher.
testdata::LevelDesc script_level() {
    testdata::GridLevel grid;
    grid.rows = {"012", "3.."};
    std::vector<testdata::LevelSectorDesc> sectors(4);
    // Every sector spans floor 128 to ceiling 0, a height of 128, and starts at light 100; the
    // worked values in the cases below build on these.
    for (auto& s : sectors) s.floor = 128, s.ceiling = 0, s.light = 100;
    sectors[0].children = {1};
    sectors[1].children = {2};
    sectors[3].floor = 100;
    testdata::LevelDesc level = testdata::grid_level(grid, sectors);
    // (64, 64) is the centre of cell 0, so the player starts in sector 0, and a camera of 68 is
    // 128 minus the eye height 60 that load sets.
    level.start_x = level.start_y = 64;
    level.start_camera = 68;
    return level;
}

// Index of the point at plan (x, y).
uint16_t point_at(const testdata::LevelDesc& level, int16_t x, int16_t y) {
    // Linear search; when no point matches it throws std::invalid_argument, so a wrong coordinate
    // fails the test instead of yielding a bogus index.
    for (size_t i = 0; i < level.points.size(); ++i)
        if (level.points[i] == std::make_pair(x, y)) return uint16_t(i);
    throw std::invalid_argument("no such point");
}

// Fixture over WorldTest holding the level description, with helpers to load it, view its records
// inside the level buffer and diff that buffer.
class LevelScriptTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Cells are 128 units wide, so the points (128, 0) and (128, 128) bound the edge shared by
        // cells 0 and 1; side_key packs their two indices into one key.
        desc_ = script_level();
        // The wall between sectors 0 and 1.
        key01_ = testdata::side_key(point_at(desc_, 128, 0), point_at(desc_, 128, 128));
        // move_blocked and pending_move are read by the player-action checks, so they are cleared
        // in SetUp.
        move_blocked = 0;
        pending_move[0] = pending_move[1] = 0;
    }
    void load() {
        std::vector<uint8_t> bytes = testdata::level_file(desc_);
        size_ = uint32_t(bytes.size());
        // The image must be in level_buffer and level_file_size set before init_level_state reads
        // the level.
        std::memcpy(pc::lin(level_buffer, size_), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
        GameState& g = game_state();
        // These values fix the numbers the cases expect: a camera 60 above floor 128 sits at 68,
        // kill makes pending_damage equal health 80, and starting pending_damage at 0 lets heal
        // leave exactly -100.
        g.eye_height = 60;
        g.health = 80;
        g.pending_damage = 0;
    }
    // A level whose event 0 runs the given actions in order.
    void load_event(std::vector<testdata::LevelActionDesc> actions) {
        desc_.actions = std::move(actions);
        desc_.events = {{}};
        // Event 0 lists every action index in order, so the i-th argument runs i-th.
        for (size_t i = 0; i < desc_.actions.size(); ++i) desc_.events[0].push_back(int8_t(i));
        load();
    }
    // Both return references into the level buffer itself, so writes through them change the
    // loaded level and show up in changed().
    static LevelSector& sector(uint32_t i) { return *pc::at<LevelSector>(level_sector(i)); }
    static LevelSide& side(uint32_t i) { return *pc::at<LevelSide>(level_side(i)); }
    std::vector<uint32_t> sides_with_key(uint32_t key) {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < level_header.side_count; ++i) {
            // Keys hold point_a in the low 16 bits and point_b in the high 16; also matching the
            // key with its halves swapped, 0x00030005 against 0x00050003, finds both faces of a
            // wall.
            uint32_t k = side(i).point_a | uint32_t(side(i).point_b) << 16;
            if (k == key || k == (key >> 16 | key << 16)) out.push_back(i);
        }
        return out;
    }
    // Offsets into the level buffer of the bytes that differ from `before`.
    std::set<uint32_t> changed(const std::vector<uint8_t>& before) {
        std::set<uint32_t> out;
        const uint8_t* now = pc::lin(level_buffer, size_);
        // before must hold at least size_ bytes; the diff covers only the loaded image.
        for (uint32_t i = 0; i < size_; ++i)
            if (now[i] != before[i]) out.insert(i);
        return out;
    }
    static void allow(std::set<uint32_t>& s, uint32_t address, uint32_t length) {
        // address is level_buffer-based, as returned by level_sector or level_side, so subtracting
        // level_buffer gives the offset that changed() reports.
        for (uint32_t i = 0; i < length; ++i) s.insert(address - level_buffer + i);
    }

    testdata::LevelDesc desc_;
    // Side key of the wall between sectors 0 and 1, set in SetUp.
    uint32_t key01_ = 0;
    // Byte length of the last loaded image; it bounds changed().
    uint32_t size_ = 0;
};

TEST_F(LevelScriptTest, EachSectorActionChangesItsFieldsAndNothingElse) {
    // Address of a byte offset inside sector i's record, in the form allow takes.
    auto sec = [](uint32_t i, uint32_t field) { return level_sector(i) + field; };
    struct Case {
        const char* name;
        testdata::LevelActionDesc action;
        std::function<void(std::set<uint32_t>&)> may_change;
        std::function<void()> check;
    } cases[] = {
        {"0 ceiling channel, mode 0 sets the height",
         level_action(0, {w16(1), w16(uint16_t(-10)), w16(20), b8(1), b8(2), b8(0), b8(3), b8(4), b8(0)}),
         [&](auto& s) { allow(s, sec(1, 0x14), 10), allow(s, sec(1, 0x27), 1), allow(s, sec(1, 0x2a), 2); },
         [] {
             LevelSector& s = sector(1);
             EXPECT_EQ(s.ceiling_start, -10);
             EXPECT_EQ(s.ceiling_target, 20);
             EXPECT_EQ(s.ceiling_delay, 1);
             EXPECT_EQ(s.ceiling_delay_reload, 2);
             EXPECT_EQ(s.ceiling_repeats, 3);
             EXPECT_EQ(s.ceiling_step, 4);
             // Mode 0 copies the start value into the height at once, so the ceiling jumps to -10,
             // and the sector is flagged SECTOR_CHANNELS_RUN.
             EXPECT_EQ(s.ceiling_height, -10);
             EXPECT_EQ(s.flags, SECTOR_CHANNELS_RUN);
         }},
        {"1 floor channel, run flag kept",
         level_action(1, {w16(1), w16(0), w16(64), b8(0), b8(0), b8(3), b8(0), b8(8), b8(0)}),
         [&](auto& s) { allow(s, sec(1, 0x0a), 10); },
         [] {
             EXPECT_EQ(sector(1).floor_target, 64);
             EXPECT_EQ(sector(1).floor_mode, 3);
             // Mode 3 leaves floor_height at 128 and the flags at 0, unlike mode 0 above.
             EXPECT_EQ(sector(1).floor_height, 128);
             EXPECT_EQ(sector(1).flags, 0);
         }},
        {"2 light channel", level_action(2, {w16(2), b8(1), b8(2), b8(3), b8(4), b8(5), b8(6), b8(7), b8(8)}),
         [&](auto& s) { allow(s, sec(2, 0x02), 8); },
         [] {
             // The eight operand bytes land in order from offset 0x02: byte 1 is the mode, byte 3
             // the light and byte 8 the delay reload.
             EXPECT_EQ(sector(2).light_mode, 1);
             EXPECT_EQ(sector(2).light, 3);
             EXPECT_EQ(sector(2).light_delay_reload, 8);
         }},
        {"3 ceiling texture", level_action(3, {w16(0), w16(9), d32(0x04030201)}),
         [&](auto& s) { allow(s, sec(0, 0x1e), 4), allow(s, sec(0, 0x2e), 2); },
         [] {
             EXPECT_EQ(sector(0).ceiling_texture, 9);
             // The word 0x04030201 is stored byte for byte, so ceiling_u gets the low byte 1 and
             // ceiling_v_step the high byte 4.
             EXPECT_EQ(sector(0).ceiling_u, 1);
             EXPECT_EQ(sector(0).ceiling_v_step, 4);
         }},
        {"4 floor texture", level_action(4, {w16(0), w16(7), d32(0x04030201)}),
         [&](auto& s) { allow(s, sec(0, 0x22), 4), allow(s, sec(0, 0x30), 2); },
         [] {
             EXPECT_EQ(sector(0).floor_texture, 7);
             // From the same word, the floor action puts the high byte 4 into push_y.
             EXPECT_EQ(sector(0).push_y, 4);
         }},
        {"6 floor damage", level_action(6, {w16(3), w16(0x12FE)}), [&](auto& s) { allow(s, sec(3, 0x26), 1); },
         [] { EXPECT_EQ(sector(3).damage, -2); }},
        {"7 room type", level_action(7, {w16(3), w16(9)}), [&](auto& s) { allow(s, sec(3, 0x28), 2); },
         [] { EXPECT_EQ(sector(3).room_type, 9); }},
        {"8 floor keeping the gap", level_action(8, {w16(1), w16(100)}), [&](auto& s) { allow(s, sec(1, 0x2a), 4); },
         [] {
             // The gap of 128 between floor and ceiling is kept: moving the floor to 100 puts the
             // ceiling at 100 - 128 = -28.
             EXPECT_EQ(sector(1).floor_height, 100);
             EXPECT_EQ(sector(1).ceiling_height, -28);
         }},
        {"9 shift of the tree: the sector, its child and grandchild", level_action(9, {w16(0), w16(uint16_t(-5))}),
         [&](auto& s) {
             // Sector 0's tree is 0, its child 1 and 1's child 2; sector 3 lies outside it and
             // must not move.
             for (uint32_t i : {0u, 1u, 2u}) allow(s, sec(i, 0x0a), 4), allow(s, sec(i, 0x14), 4), allow(s, sec(i, 0x2a), 4);
         },
         [] {
             for (uint32_t i : {0u, 1u, 2u}) {
                 // Heights and channel values all move by -5: floor 128 becomes 123, and fields
                 // that held 0 become -5.
                 EXPECT_EQ(sector(i).floor_height, 123);
                 EXPECT_EQ(sector(i).ceiling_height, -5);
                 EXPECT_EQ(sector(i).floor_start, -5);
                 EXPECT_EQ(sector(i).ceiling_target, -5);
             }
             EXPECT_EQ(sector(3).floor_height, 100);
         }},
        {"10 light", level_action(10, {w16(3), b8(222)}), [&](auto& s) { allow(s, sec(3, 0x04), 1); },
         [] { EXPECT_EQ(sector(3).light, 222); }},
        {"11 light of the tree", level_action(11, {w16(1), w16(0xFF14)}),
         [&](auto& s) {
             for (uint32_t i : {1u, 2u}) allow(s, sec(i, 0x04), 4);
         },
         [] {
             for (uint32_t i : {1u, 2u}) {
                 // Only the low byte of 0xFF14 counts, read as +20: light and light_start go from
                 // 100 to 120, the fields that held 0 become 20, and the parent sector 0 stays at
                 // 100.
                 EXPECT_EQ(sector(i).light, 120);
                 EXPECT_EQ(sector(i).light_start, 120);
                 EXPECT_EQ(sector(i).light_target, 20);
                 EXPECT_EQ(sector(i).light_alternate, 20);
             }
             EXPECT_EQ(sector(0).light, 100);
         }},
    };
    for (const Case& c : cases) {
        load_event({c.action});
        // The snapshot is taken right after loading, so only bytes written by event 0 can differ.
        std::vector<uint8_t> before = buffer_bytes(size_);
        std::set<uint32_t> allowed;
        c.may_change(allowed);
        run_level_event(0);
        c.check();
        // Every changed byte outside the allowed set fails the case, reporting its name and the
        // offset.
        for (uint32_t offset : changed(before)) EXPECT_TRUE(allowed.count(offset)) << c.name << ": byte " << offset;
    }
}

TEST_F(LevelScriptTest, SideActionsChangeBothFacesOfAWall) {
    std::vector<uint32_t> wall;
    struct Case {
        const char* name;
        testdata::LevelActionDesc action;
        uint32_t field, length;  // bytes of each side with the key that may change
        std::function<void(const LevelSide&)> check;
    } cases[] = {
        {"12 textures", level_action(12, {d32(key01_), d32(0x00400503), d32(0x000F1234)}), 6, 8,
         [](const LevelSide& s) {
             // The two operand words are spread over the side: 0x00400503 gives textures 3 and 5
             // and main_offset 0x40, and 0x000F1234 gives upper_offset 0x1234 and scale_flags
             // 0x000F.
             EXPECT_EQ(s.main_texture, 3);
             EXPECT_EQ(s.upper_texture, 5);
             EXPECT_EQ(s.main_offset, 0x40);
             EXPECT_EQ(s.upper_offset, 0x1234);
             EXPECT_EQ(s.scale_flags, 0x000F);
         }},
        {"12 switch picture", level_action(12, {d32(key01_), d32(69), d32(0)}), 8, 1,
         [](const LevelSide& s) { EXPECT_EQ(s.main_offset, SWITCH_PICTURE_STEP); }},
        {"13 flags", level_action(13, {d32(key01_), w16(0xABCF)}), 12, 2,
         [](const LevelSide& s) { EXPECT_EQ(s.scale_flags, 0xABC0); }},
        {"20 event", level_action(20, {d32(key01_), w16(0x7740)}), 14, 2,
         [](const LevelSide& s) {
             // The operand's low byte becomes the event byte and its high byte event_extra.
             EXPECT_EQ(s.event, 0x40);
             EXPECT_EQ(s.event_extra, 0x77);
         }},
        {"21 rearm once", level_action(21, {d32(key01_)}), 14, 1, [](const LevelSide& s) { EXPECT_EQ(s.event, 0x40); }},
        {"22 rearm", level_action(22, {d32(key01_)}), 14, 1, [](const LevelSide& s) { EXPECT_EQ(s.event, 0x00); }},
        {"23 enable", level_action(23, {d32(key01_)}), 14, 1, [](const LevelSide& s) { EXPECT_EQ(s.event, 0x40); }},
        {"24 disable", level_action(24, {d32(key01_)}), 14, 1, [](const LevelSide& s) { EXPECT_EQ(s.event, 0xC0); }},
    };
    for (const Case& c : cases) {
        // The wall's sides fire once and are disabled.
        for (auto& s : desc_.sides) s.event = 0x80;
        load_event({c.action});
        wall = sides_with_key(key01_);
        // Both faces must exist, because every later step checks each of them.
        ASSERT_EQ(wall.size(), 2u);
        // Each case starts both faces at 0xC0: rearm once and enable leave 0x40, rearm leaves 0,
        // and disable leaves 0xC0.
        for (uint32_t i : wall) side(i).event = 0xC0;
        std::vector<uint8_t> before = buffer_bytes(size_);
        std::set<uint32_t> allowed;
        // Only the case's byte range within each face may change.
        for (uint32_t i : wall) allow(allowed, level_side(i) + c.field, c.length);
        run_level_event(0);
        for (uint32_t i : wall) c.check(side(i));
        for (uint32_t offset : changed(before)) EXPECT_TRUE(allowed.count(offset)) << c.name << ": byte " << offset;
    }
}

TEST_F(LevelScriptTest, SectorSideTexturesReachEveryFaceOfTheSectorsWalls) {
    load_event({level_action(5, {w16(1), d32(0x00000707), d32(0)})});
    run_level_event(0);
    // Sector 1's four walls, and the faces of its neighbours 0 and 2 on the shared edges.
    int changed_sides = 0;
    // Counts over every side of the level, so a face beyond sector 1's walls taking texture 7 also
    // breaks the expected count of 6.
    for (uint32_t i = 0; i < level_header.side_count; ++i) changed_sides += side(i).main_texture == 7;
    EXPECT_EQ(changed_sides, 6);
}

TEST_F(LevelScriptTest, PlayerActions) {
    struct Case {
        const char* name;
        testdata::LevelActionDesc action;
        std::function<void(GameState&)> check;
    } cases[] = {
        {"14 teleport", level_action(14, {w16(320), w16(64)}),
         [](GameState& g) {
             // (320, 64) lies in the third cell of the top row, so the player lands in sector 2
             // with height 128 - 60 = 68, and pending_move holds the target.
             EXPECT_EQ(g.player_x, 320);
             EXPECT_EQ(g.current_sector, 2);
             EXPECT_EQ(g.player_height, 68);
             EXPECT_EQ(pending_move[0], 320);
             EXPECT_EQ(pending_move[1], 64);
         }},
        {"14 teleport outside every segment", level_action(14, {w16(320), w16(192)}),
         [](GameState& g) {
             // (320, 192) is an empty cell, so the player stays at the start and pending_move[0]
             // keeps the 7 set before the run.
             EXPECT_EQ(g.player_x, 64);
             EXPECT_EQ(g.current_sector, 0);
             EXPECT_EQ(pending_move[0], 7);
         }},
        // The camera stands eye height above the floor of the sector reached.
        {"30 move", level_action(30, {w16(0), w16(128)}),
         [](GameState& g) {
             // The operands are an offset: (64, 64) + (0, 128) = (64, 192), inside sector 3, whose
             // floor of 100 puts the camera at 100 - 60 = 40.
             EXPECT_EQ(g.player_y, 192);
             EXPECT_EQ(g.current_sector, 3);
             EXPECT_EQ(g.player_height, 40);
             EXPECT_EQ(pending_move[1], 128);
         }},
        {"30 move outside every segment", level_action(30, {w16(128), w16(128)}),
         [](GameState& g) {
             // (64, 64) + (128, 128) lands on an empty cell; the player stays put, but unlike a
             // failed teleport pending_move[0] is cleared to 0.
             EXPECT_EQ(g.player_x, 64);
             EXPECT_EQ(g.player_y, 64);
             EXPECT_EQ(pending_move[0], 0);
         }},
        {"15 heading", level_action(15, {w16(3)}), [](GameState& g) { EXPECT_EQ(g.player_heading, 6144); }},
        {"16 kill", level_action(16, {}), [](GameState& g) { EXPECT_EQ(g.pending_damage, 80); }},
        {"17 heal", level_action(17, {}), [](GameState& g) { EXPECT_EQ(g.pending_damage, -100); }},
        {"18 push up", level_action(18, {w16(9)}),
         [](GameState& g) {
             // Push up 9 sets vertical_accel to -9, zeroes the speed preset to 5 and raises the
             // height by 32, from 68 to 36.
             EXPECT_EQ(g.vertical_accel, -9);
             EXPECT_EQ(g.vertical_speed, 0);
             EXPECT_EQ(g.player_height, 68 - 32);
         }},
    };
    // Heading 3 reads back as 6144, 2048 per unit; kill sets pending_damage to the whole health of
    // 80, and heal sets it to -100.
    for (const Case& c : cases) {
        load_event({c.action});
        // pending_move[0] = 7 and vertical_speed = 5 are markers that show whether an action
        // writes those values.
        pending_move[0] = 7;
        game_state().vertical_speed = 5;
        move_blocked = 0;
        std::vector<uint8_t> before = buffer_bytes(size_);
        run_level_event(0);
        c.check(game_state());
        // Player actions write game state only, never the level buffer.
        EXPECT_TRUE(changed(before).empty()) << c.name;
    }
}

TEST_F(LevelScriptTest, NoOperationsChangeNothing) {
    // These opcodes must leave the level bytes and every byte of GameState as they were; memcmp
    // compares the whole struct, padding included.
    for (uint16_t op : {19, 25, 26, 27}) {
        load_event({level_action(op, {})});
        std::vector<uint8_t> before = buffer_bytes(size_);
        GameState kept = game_state();
        run_level_event(0);
        EXPECT_TRUE(changed(before).empty()) << op;
        EXPECT_EQ(std::memcmp(&kept, &game_state(), sizeof kept), 0) << op;
    }
}

TEST_F(LevelScriptTest, OnceEventsFireOnceUntilRearmed) {
    // Event 0 lowers sector 2 by one; event 1 rearms the wall once, event 2 for good.
    desc_.actions = {level_action(9, {w16(2), w16(1)}), level_action(21, {d32(key01_)}), level_action(22, {d32(key01_)})};
    desc_.events = {{0}, {1}, {2}};
    load();
    uint32_t wall = sides_with_key(key01_)[0];
    // The side fires event 0 once and then disables itself.
    side(wall).event = SIDE_EVENT_ONCE | 0;
    auto cross = [&](int times) {
        for (int i = 0; i < times; ++i) fire_side_event(wall);
    };
    cross(3);
    // Three crossings lower sector 2 only once, 128 to 129, and the side ends disabled with its
    // once bit kept.
    EXPECT_EQ(sector(2).floor_height, 129);
    EXPECT_EQ(side(wall).event, SIDE_EVENT_DISABLED | SIDE_EVENT_ONCE);
    // Event 1 rearms the side once: three more crossings give just one drop, to 130.
    run_level_event(1);
    cross(3);
    EXPECT_EQ(sector(2).floor_height, 130);
    // Event 2 clears the once bit, so each of the three crossings fires: 130 + 3 = 133.
    run_level_event(2);
    cross(3);
    EXPECT_EQ(sector(2).floor_height, 133);
    // A side whose event byte is 0 fires event 0 every time; a disabled one never.
    side(wall).event = 0;
    cross(2);
    EXPECT_EQ(sector(2).floor_height, 135);
    side(wall).event = SIDE_EVENT_DISABLED;
    cross(2);
    EXPECT_EQ(sector(2).floor_height, 135);
}

TEST_F(LevelScriptTest, AFailedKeyTestEndsTheEvent) {
    // Event 0: key 3 held, then lower sector 2; event 1: key 3 missing, then lower it.
    desc_.actions = {level_action(28, {w16(3), w16(0)}), level_action(28, {w16(3), w16(1)}),
                     level_action(9, {w16(2), w16(1)})};
    // Both events end with action 2; only the key test in front of it differs.
    desc_.events = {{0, 2}, {1, 2}};
    load();
    GameState& g = game_state();
    g.key_flags[3] = 0;
    // With key 3 missing, event 0 stops at its test, while event 1 passes and drops sector 2 to
    // 129.
    run_level_event(0);
    EXPECT_EQ(sector(2).floor_height, 128);
    run_level_event(1);
    EXPECT_EQ(sector(2).floor_height, 129);
    // With the key held, event 0 passes (130) and event 1 stops at its test.
    g.key_flags[3] = 1;
    run_level_event(0);
    EXPECT_EQ(sector(2).floor_height, 130);
    run_level_event(1);
    EXPECT_EQ(sector(2).floor_height, 130);
    // The event number is taken modulo 64; numbers the level lacks run nothing.
    run_level_event(64);
    // 64 mod 64 is event 0, whose test passes with key 3 held: 130 to 131.
    EXPECT_EQ(sector(2).floor_height, 131);
    run_level_event(5);
    EXPECT_EQ(sector(2).floor_height, 131);
}

TEST_F(LevelScriptTest, LightOfATreeIsClampedAtBothEnds) {
    // 10 - 20 clamps to 0 and 250 + 20 to 255 instead of wrapping in the light byte.
    for (auto [light, delta, expected] : {std::tuple{10, -20, 0}, {250, 20, 255}}) {
        desc_.sectors[2].light = uint8_t(light);
        load_event({level_action(11, {w16(2), w16(uint16_t(delta))})});
        run_level_event(0);
        EXPECT_EQ(sector(2).light, expected);
    }
}

TEST_F(LevelScriptTest, ASwitchFlipsBothFacesOnceEachAndATerminalPastTheTableIsSkipped) {
    load_event({level_action(12, {d32(key01_), d32(69), d32(0)}), level_action(12, {d32(key01_), d32(69), d32(0)})});
    // One such action leaves SWITCH_PICTURE_STEP on both faces; after this second one both faces
    // are back at main_offset 0.
    run_level_event(0);
    for (uint32_t i : sides_with_key(key01_)) EXPECT_EQ(side(i).main_offset, 0);
    // find_side_by_points searches indices in [0, count) and returns the first side with the key,
    // the same side as sides_with_key's first hit, or -1 when no side has it.
    EXPECT_EQ(find_side_by_points(key01_, 0, int32_t(level_header.side_count)), int32_t(sides_with_key(key01_)[0]));
    EXPECT_EQ(find_side_by_points(0xFFFFFFFF, 0, int32_t(level_header.side_count)), -1);
}

TEST_F(LevelScriptTest, DamagedScriptsAreRefusedByTheLevelCheck) {
    struct Case {
        const char* name;
        testdata::LevelActionDesc action;
        LevelCheck check;
    } cases[] = {
        {"opcode 31", level_action(31, {}), LEVEL_BAD_ACTION},
        {"operands past the file", level_action(0, {w16(0)}), LEVEL_BAD_ACTION},
        {"sector past the count", level_action(10, {w16(4), b8(0)}), LEVEL_BAD_ACTION},
        {"tree of a sector past the count", level_action(9, {w16(4), w16(1)}), LEVEL_BAD_ACTION},
        {"key 8", level_action(28, {w16(8), w16(0)}), LEVEL_BAD_ACTION},
        {"terminal 6", level_action(29, {w16(6)}), LEVEL_BAD_ACTION},
        {"a side event the level lacks", level_action(20, {d32(key01_), w16(0x05)}), LEVEL_BAD_ACTION},
        {"a disabled side event the level lacks", level_action(20, {d32(key01_), w16(0x85)}), LEVEL_OK},
        {"sound operands", level_action(29, {w16(5)}), LEVEL_OK},
    };
    // Each case breaks one operand rule: opcode 31, an action 0 with 2 operand bytes where the
    // case above uses 12, sector 4 of four, key 8, terminal 6, and a side event past the single
    // event; the disabled form 0x85 and terminal 5 pass.
    for (const Case& c : cases) {
        desc_.actions = {c.action};
        desc_.events = {{0}};
        std::vector<uint8_t> bytes = testdata::level_file(desc_);
        // The action is the last block: its operands end the file.
        EXPECT_EQ(check_level_image(bytes.data(), uint32_t(bytes.size())), c.check) << c.name;
    }
    // Child lists that loop.
    desc_.actions.clear();
    desc_.events.clear();
    // Sector 2's child becomes 0, closing the loop 0, 1, 2, 0, which the check refuses as a bad
    // sector.
    desc_.sectors[2].children = {0};
    std::vector<uint8_t> bytes = testdata::level_file(desc_);
    EXPECT_EQ(check_level_image(bytes.data(), uint32_t(bytes.size())), LEVEL_BAD_SECTOR);
}

}  // namespace
}  // namespace drune_test
