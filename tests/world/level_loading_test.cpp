/*
 * Checks how deck and base maps are chosen, read, checked, relocated and swapped through the actor
 * store. Most tests write the demo game's files and create the store. They then drive
 * load_ship_map and load_base_map through boardings and trips home, and after each load they read
 * the slot ids, device slots, level_ship and monster records. Other tests call the lower steps
 * directly: read_level_file fills level_buffer and level_file_size, and init_level_state checks
 * and sets up the level. level_offsets_to_pointers and level_pointers_to_offsets convert the
 * buffer's offsets, and relocate_state_pointers rebases game-state references saved by another
 * run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testdata/demo_maps.h"
#include "testdata/level.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/level/level_loading.h"
#include "world_fixture.h"
#include "support/demo_file_sets.h"

using drune_test::WorldTest;
using drune_test::takes_exit_path;

namespace {

class LevelLoadingTest : public WorldTest {
protected:
    // A ship object with the given seed, made the visited one.
    int32_t board_ship(int32_t index, uint8_t seed) {
        // Sets the object's seed and index and makes teleport_target name it, so the next
        // load_ship_map works on this object.
        GameState& g = game_state();
        g.space_objects[index].seed = seed;
        g.space_objects[index].index = index;
        g.teleport_target = static_cast<int32_t>(space_object_ref(index));
        return index;
    }
    // Monster records are read and changed in place in level_buffer through level_monster.
    Monster& monster(uint32_t i) { return *pc::at<Monster>(level_monster(i)); }
};

// Level bytes with the monster records that `file` lists blanked: set-up
// gives every record its kind's table, state and health.
std::vector<uint8_t> blank_monsters(std::vector<uint8_t> bytes, const std::vector<uint8_t>& file) {
    // Reads the unconverted file: the word at 16 is the monster count and the word at 36 is the
    // offset of a table of record offsets, so each listed record is zeroed in the copy.
    auto get32 = [&](size_t at) { uint32_t v; std::memcpy(&v, &file[at], 4); return v; };
    for (uint32_t i = 0; i < get32(16); ++i) {
        uint32_t record = get32(get32(36) + 4 * i);
        std::fill_n(bytes.begin() + record, sizeof(Monster), uint8_t{0});
    }
    return bytes;
}

}  // namespace

TEST(ShipMapChoice, VariantDigitAndDarknessComeFromTheSeed) {
    struct Case {
        int type;
        uint8_t seed;
        const char* path;
        int32_t darkness;
    };
    // Type 2 has six variants split by seed: 42 still gives 1 and 43 gives 2, and 213 gives 5
    // while 214 gives 6. Darkness falls from 0 to -3 across the seeds, and the starbase, tower,
    // dark and marauder maps give 0 for the seeds tried here.
    const Case cases[] = {
        {2, 0, "SPAM\\IMP\\CRUISER1.KLV", 0},     {2, 42, "SPAM\\IMP\\CRUISER1.KLV", -1},
        {2, 43, "SPAM\\IMP\\CRUISER2.KLV", -1},   {2, 213, "SPAM\\IMP\\CRUISER5.KLV", -2},
        {2, 214, "SPAM\\IMP\\CRUISER6.KLV", -2},  {2, 255, "SPAM\\IMP\\CRUISER6.KLV", -3},
        {0, 63, "SPAM\\IMP\\SCOUT1.KLV", -3},     {0, 64, "SPAM\\IMP\\SCOUT2.KLV", 0},
        {1, 255, "SPAM\\IMP\\ENFORCE4.KLV", -3},  {3, 200, "SPAM\\IMP\\STARBASE.KLV", 0},
        {7, 77, "SPAM\\VARG\\TOWER.KLV", 0},      {13, 9, "SPAM\\DARK\\DARK_2.KLV", 0},
        {8, 128, "SPAM\\PIR\\MARAUDR4.KLV", 0},
    };
    for (const Case& c : cases) {
        ShipMapChoice choice = ship_map_choice(c.type, c.seed);
        EXPECT_STREQ(choice.path, c.path) << c.type << " " << int(c.seed);
        EXPECT_EQ(choice.darkness, c.darkness) << c.type << " " << int(c.seed);
    }
    char path[32];
    // The base index picks the family and number of the name written into the caller's 32-byte
    // buffer.
    base_map_path(0, path);
    EXPECT_STREQ(path, "SPAM\\BASE\\PL4.KLV");
    base_map_path(16, path);
    EXPECT_STREQ(path, "SPAM\\BASE\\BASE7.KLV");
    base_map_path(22, path);
    EXPECT_STREQ(path, "SPAM\\BASE\\P_BASE6.KLV");
    base_map_path(48, path);
    EXPECT_STREQ(path, "SPAM\\BASE\\V_BASE5.KLV");
}

TEST_F(LevelLoadingTest, EveryDemoMapLoadsAndStoresItsMonstersAndTheTexturesFollow) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    for (int type = 0; type < SHIP_TYPE_COUNT; ++type)
        for (int seed = 0; seed < 256; seed += 43) {  // every variant
            // Object 7 + type is boarded, so each type's deck is stored under its own id.
            board_ship(7 + type, static_cast<uint8_t>(seed));
            load_ship_map(type);
            EXPECT_STREQ(reinterpret_cast<const char*>(pc::lin(g.texture_file_name, 20)), SHIP_MAP_TEXTURES[type]);
            // A non-negative segment means the start point was found inside a room.
            EXPECT_GE(g.current_segment, 0);
            // Going home after each deck stores that deck's monsters in the actor store.
            load_base_map(0);
        }
    // Ship slots fill from 24 down to 18: slot 24 holds object 7 and slot 18 holds object 13.
    for (int slot = 24; slot >= 18; --slot) EXPECT_EQ(g.monsdata_slot_ids[slot], 7 + 24 - slot);
    for (int base = 1; base < BASE_MAP_COUNT; ++base) {
        // A negative teleport target names the base being visited.
        g.teleport_target = -base;
        load_base_map(base);
        EXPECT_EQ(g.level_kind, LEVEL_KIND_BASE);
        EXPECT_STREQ(reinterpret_cast<const char*>(pc::lin(g.texture_file_name, 20)),
                     BASE_TEXTURES[BASE_MAPS[base].texture]);
        load_base_map(0);
    }
    // Base slots fill from 17 down: base 1 is in slot 17 and base 18 in slot 0.
    for (int slot = 17; slot >= 0; --slot) EXPECT_EQ(g.monsdata_slot_ids[slot], 17 - slot + 1);
}

TEST_F(LevelLoadingTest, LoadersHandTheDeviceSlotsBetweenTheShips) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    level_ship = g.player_object;
    SpaceObject& hero = g.space_objects[0];
    SpaceObject& ship = g.space_objects[3];
    // Zeroed slots make any copy done by the loaders show in the checks.
    std::memset(hero.slots, 0, sizeof hero.slots);
    std::memset(ship.slots, 0, sizeof ship.slots);

    // Leaving the hero's ship: the slots changed aboard go back into it.
    g.current_device_slots[SLOT_SHIELD] = {3, 1, 100, 0};
    board_ship(3, 0);
    load_ship_map(0);
    EXPECT_EQ(hero.slots[SLOT_SHIELD].level_bits, 3);
    EXPECT_EQ(ship.slots[SLOT_SHIELD].level_bits, 0) << "the deck's own come with the pad";

    // Home: what was taken aboard the deck stays taken, the hero's come back.
    g.current_device_slots[SLOT_SHIELD] = {0, 0, 0, 0};
    g.current_device_slots[SLOT_BOOSTER] = {1, 0, 100, 0};
    load_base_map(0);
    EXPECT_EQ(ship.slots[SLOT_BOOSTER].level_bits, 1);
    EXPECT_EQ(g.current_device_slots[SLOT_SHIELD].level_bits, 3);
    EXPECT_EQ(g.current_device_slots[SLOT_BOOSTER].level_bits, 0);

    // A base leaves the current slots as they were.
    g.teleport_target = -5;
    load_base_map(5);
    EXPECT_EQ(g.current_device_slots[SLOT_SHIELD].level_bits, 3);
}

TEST_F(LevelLoadingTest, LoadersFollowTheShipTheLevelBelongsTo) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    level_ship = g.player_object;

    // From the hero's ship to the deck of the boarded ship.
    board_ship(3, 0);
    load_ship_map(0);
    EXPECT_EQ(level_ship, space_object_ref(3));

    // Home.
    load_base_map(0);
    EXPECT_EQ(level_ship, g.player_object);

    // The deck again, its records from the actor store.
    board_ship(3, 0);
    load_ship_map(0);
    EXPECT_EQ(level_ship, space_object_ref(3));

    // A base belongs to no ship.
    g.teleport_target = -5;
    load_base_map(5);
    EXPECT_EQ(level_ship, 0u);

    // The Didoz Uraz's lower deck belongs to no object: nothing to store on leaving it.
    g.teleport_target = 13;
    load_ship_map(13);
    g.teleport_target = 14;
    load_ship_map(14);
    EXPECT_EQ(level_ship, 0u);
}

TEST_F(LevelLoadingTest, LevelSetUpPlacesThePlayerAtTheStartRecord) {
    write_demo_game();
    GameState& g = game_state();
    // Set-up clears the high bit of each boarding target, whether or not the rest names a timer.
    // Timer 4, key flag 2 and the intruder count come back as 0.
    g.boarding_spots[3].target = 0x80000000u | 4;
    g.boarding_spots[4].target = 0x80000000u | 31;  // names no timer
    g.sabotage_timers[4] = 9;
    g.key_flags[2] = 1;
    g.intruder_count = 3;
    load_base_map(0);
    // The start record sits at offset 64 of the buffer.
    const auto& start = *pc::at<LevelStart>(level_buffer + 64);
    EXPECT_EQ(g.player_x, start.x);
    EXPECT_EQ(g.player_y, start.y);
    EXPECT_EQ(g.player_height, start.camera_level);
    EXPECT_EQ(g.standing_level, start.camera_level);
    // The heading is stored as the record's heading times 2048.
    EXPECT_EQ(g.player_heading, start.heading * 2048);
    EXPECT_EQ(g.level_kind, LEVEL_KIND_HERO_SHIP);
    EXPECT_EQ(g.current_sector, 5);  // the demo ship's hall
    EXPECT_EQ(g.current_segment_ref, level_segment(static_cast<uint32_t>(g.current_segment)));
    EXPECT_EQ(pc::at<LevelSegment>(level_segment(0))->flags & 7, 4);
    EXPECT_EQ(pc::at<LevelSector>(level_sector(2))->room_type, ROOM_TELEPORT_PAD);
    const LevelSide& side = *pc::at<LevelSide>(level_side(0));
    EXPECT_LT(side.point_a, level_header.point_count);
    // Point x values in this demo map lie on a grid of 128.
    EXPECT_EQ(pc::at<LevelPoint>(level_point(side.point_a))->x % 128, 0);
    EXPECT_EQ(g.boarding_spots[3].target, 4u);
    EXPECT_EQ(g.boarding_spots[4].target, 31u);
    EXPECT_EQ(g.sabotage_timers[4], 0);
    EXPECT_EQ(g.key_flags[2], 0);
    EXPECT_EQ(g.intruder_count, 0);
    // After set-up the header's monster table is an absolute address into level_buffer.
    EXPECT_EQ(level_header.monster_table,
              level_buffer + pc::at<LevelHeader>(level_buffer)->monster_table);
    EXPECT_EQ(level_monster(0), *pc::at<uint32_t>(level_header.monster_table));
    EXPECT_EQ(level_monster(0), level_buffer + drune_test::demo_level_files()[1].second[36] +
                                    256u * drune_test::demo_level_files()[1].second[37] + 0u * 0 +
                                    (*pc::at<uint32_t>(level_header.monster_table) - level_buffer -
                                     (drune_test::demo_level_files()[1].second[36] +
                                      256u * drune_test::demo_level_files()[1].second[37])));
}

TEST_F(LevelLoadingTest, NoSegmentAtTheStartTakesTheExitPath) {
    testdata::GridLevel grid;
    grid.rows = {"0"};
    testdata::LevelDesc level = testdata::grid_level(grid, {testdata::LevelSectorDesc{}});
    level.start_x = 500;  // outside the only room
    write_bytes("SPAM\\BASE\\BASE1.KLV", testdata::level_file(level));
    game_state().teleport_target = -1;
    // takes_exit_path reports whether the call left through the game's exit path instead of
    // returning.
    EXPECT_TRUE(takes_exit_path([&] { load_base_map(1); }));
}

TEST_F(LevelLoadingTest, MalformedOrMissingMapsTakeTheExitPath) {
    auto good = drune_test::demo_level_files()[1].second;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A file of 250001 bytes is too large, half a file fails the checks, and zeroing the word at 8
    // leaves no segments.
    std::vector<Case> cases = {
        {"too large", [&] { auto b = good; b.resize(250001); return b; }()},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"segment count 0", [&] { auto b = good; std::memset(&b[8], 0, 4); return b; }()},
    };
    for (const Case& c : cases) {
        write_bytes("SPAM\\BASE\\BASE2.KLV", c.bytes);
        EXPECT_TRUE(takes_exit_path([&] { load_base_map(2); })) << c.what;
    }
    // Base 3 has no file, 49 lies past the base table and 16 past the ship table.
    EXPECT_TRUE(takes_exit_path([&] { load_base_map(3); })) << "missing";
    EXPECT_TRUE(takes_exit_path([&] { load_base_map(49); })) << "no such base";
    EXPECT_TRUE(takes_exit_path([&] { load_ship_map(16); })) << "no such ship type";
}

// A base value that names no base map (a galaxy may hold any), or a ship
// type that names no deck map (a saved game's object may hold any), ends the
// game with the refusal's status and a line that names it, not the farewell.
TEST_F(LevelLoadingTest, AMapOutsideTheMapTablesIsRefusedByName) {
    const struct {
        int index;
        bool base;
        const char* line;
    } cases[] = {
        {49, true, "Base map 49 cannot be used: there is no such base map (0 to 48)."},
        {255, true, "Base map 255 cannot be used: there is no such base map (0 to 48)."},
        {-1, true, "Base map -1 cannot be used: there is no such base map (0 to 48)."},
        {16, false, "Ship map 16 cannot be used: there is no such ship map (0 to 15)."},
        {255, false, "Ship map 255 cannot be used: there is no such ship map (0 to 15)."},
        {-1, false, "Ship map -1 cannot be used: there is no such ship map (0 to 15)."},
    };
    // Console output is captured for each case so the refusal line can be searched for;
    // finish_game with the refused status returns 1.
    for (const auto& c : cases) {
        pc::console_capture(true);
        // Negative indices are refused with the same text, printed as signed numbers.
        EXPECT_TRUE(takes_exit_path([&] { c.base ? load_base_map(c.index) : load_ship_map(c.index); })) << c.line;
        EXPECT_EQ(game_result, GAME_RESULT_REFUSED_FILE) << c.line;
        EXPECT_EQ(finish_game(static_cast<int>(game_result)), 1);
        EXPECT_NE(pc::console_captured().find(c.line), std::string::npos) << pc::console_captured();
        pc::console_capture(false);
    }
}

TEST_F(LevelLoadingTest, RelocationThereAndBackLeavesTheFileBytes) {
    for (const auto& [path, file] : drune_test::demo_level_files()) {
        std::memcpy(pc::lin(level_buffer, static_cast<uint32_t>(file.size())), file.data(), file.size());
        // Conversion to pointers changes the bytes, and converting back gives the file again
        // exactly.
        level_offsets_to_pointers();
        EXPECT_NE(buffer_bytes(static_cast<uint32_t>(file.size())), file) << path;
        // After conversion the start record pointer is level_buffer + 64.
        EXPECT_EQ(level_header.start_record, level_buffer + 64);
        level_pointers_to_offsets();
        EXPECT_EQ(buffer_bytes(static_cast<uint32_t>(file.size())), file) << path;
        level_offsets_to_pointers();
        relocate_state_pointers();
        level_pointers_to_offsets();
        // The monster records change during relocation, so they are blanked on both sides and only
        // the rest is compared.
        EXPECT_EQ(blank_monsters(buffer_bytes(static_cast<uint32_t>(file.size())), file), blank_monsters(file, file)) << path;
    }
}

// The view draws the whole level when the camera's segment lies in sector 0
// (a camera outside every room), so a demo map that put a room there would
// show surfaces through walls from inside it.
TEST_F(LevelLoadingTest, NoDemoLevelPutsARoomInSectorZero) {
    for (const auto& [path, file] : drune_test::demo_level_files()) {
        std::memcpy(pc::lin(level_buffer, static_cast<uint32_t>(file.size())), file.data(), file.size());
        level_file_size = static_cast<uint32_t>(file.size());
        // init_level_state resolves the buffer, so the segments can be walked through
        // level_segment.
        init_level_state();
        for (uint32_t s = 0; s < level_header.segment_count; ++s)
            ASSERT_NE(pc::at<LevelSegment>(level_segment(s))->sector & 0x3FF, 0) << path << ", segment " << s;
    }
}

TEST(AddDeltaIfPointer, OnlyValuesFromOneHundredAreReferences) {
    // Values below 100, negatives included, are kept; from 100 up the delta is added, so 100
    // becomes 150 and 0x100000 - 16 becomes 0xFFFF0.
    EXPECT_EQ(add_delta_if_pointer(0, 50), 0);
    EXPECT_EQ(add_delta_if_pointer(-1, 50), -1);
    EXPECT_EQ(add_delta_if_pointer(-48, 50), -48);
    EXPECT_EQ(add_delta_if_pointer(15, 50), 15);
    EXPECT_EQ(add_delta_if_pointer(99, 50), 99);
    EXPECT_EQ(add_delta_if_pointer(100, 50), 150);
    EXPECT_EQ(add_delta_if_pointer(0x100000, -16), 0xFFFF0);
}

TEST_F(LevelLoadingTest, StateReferencesSurviveASaveAndAreCheckedOnLoad) {
    write_demo_game();
    GameState& g = game_state();
    board_ship(3, 0);
    g.player_object = space_object_ref(0);
    g.target_object = space_object_ref(4);
    g.space_objects[0].disable_victim = space_object_ref(3);
    g.space_objects[1].target = space_object_ref(2);
    load_ship_map(0);
    // A link pointing 8 bytes into monster_links becomes offset 8 when converted.
    g.monster_links[0].next = static_cast<int32_t>(game_state_address() + offsetof(GameState, monster_links) + 8);
    g.monster_links[1].next = -1;
    uint32_t texture = g.texture_file_name;
    level_pointers_to_offsets();
    EXPECT_EQ(g.monster_links[0].next, 8);
    // Converting records the space-object array's address for the next relocation.
    EXPECT_EQ(g.saved_array_base, space_objects_address());
    // As if saved by a program whose array lay 2 records lower, with a
    // few references that name no record.
    uint32_t old_base = space_objects_address() - 2 * 196;
    auto as_saved = [&](uint32_t ref) { return ref - space_objects_address() + old_base; };
    g.saved_array_base = old_base;
    g.player_object = as_saved(g.player_object);
    g.teleport_target = static_cast<int32_t>(as_saved(static_cast<uint32_t>(g.teleport_target)));
    g.target_object = as_saved(g.target_object) + 3;  // inside a record
    g.space_objects[0].disable_victim = as_saved(g.space_objects[0].disable_victim);
    g.space_objects[1].target = old_base + 196 * 600;  // past the array
    g.monster_links[2].next = 8 * 256;  // past the links
    // Of the star ship lists, 300 stays listed and 512 becomes SHIPS_NO_LIST.
    g.star_table[4].ships = ships_stored_list(300);
    g.star_table[5].ships = ships_stored_list(512);
    // Relocation moves each saved reference by the array's shift and sets to 0 any that falls
    // inside a record or past the array; a link past the link array becomes -1.
    level_offsets_to_pointers();
    relocate_state_pointers();
    EXPECT_EQ(g.player_object, space_object_ref(0));
    EXPECT_EQ(g.teleport_target, static_cast<int32_t>(space_object_ref(3)));
    EXPECT_EQ(g.space_objects[0].disable_victim, space_object_ref(3));
    EXPECT_EQ(g.target_object, 0u);
    EXPECT_EQ(g.space_objects[1].target, 0u);
    EXPECT_EQ(g.monster_links[0].next, static_cast<int32_t>(game_state_address() + offsetof(GameState, monster_links) + 8));
    EXPECT_EQ(g.monster_links[1].next, -1);
    EXPECT_EQ(g.monster_links[2].next, -1);
    // The texture name reference is unchanged by the round trip.
    EXPECT_EQ(g.texture_file_name, texture);
    EXPECT_EQ(ships_first_object(g.star_table[4].ships), 300);
    EXPECT_EQ(g.star_table[5].ships, SHIPS_NO_LIST);
    // Values below 100 are no references and stay.
    for (int32_t v : {0, -1, -17, 13, 15}) {
        g.teleport_target = v;
        level_pointers_to_offsets();
        level_offsets_to_pointers();
        relocate_state_pointers();
        EXPECT_EQ(g.teleport_target, v);
    }
}

TEST_F(LevelLoadingTest, UnknownTextureDistanceFallsBackToTheStartUpSet) {
    write_demo_game();
    game_state().teleport_target = -1;
    load_base_map(1);
    level_pointers_to_offsets();
    game_state().texture_file_name = 5;  // inside a name
    level_offsets_to_pointers();
    relocate_state_pointers();
    // An offset that lands inside a name falls back to the start-up texture set's name.
    EXPECT_STREQ(reinterpret_cast<const char*>(pc::lin(game_state().texture_file_name, 18)), "TEXAS\\TEMPTEX.TEX");
}

TEST_F(LevelLoadingTest, ActorStoreIsCreatedFullOfZeros) {
    GameState& g = game_state();
    g.monsdata_slot_ids[4] = 9;
    create_monster_swap();
    std::string store = read("MONSDATA.TMP");
    // 25 slots of 24576 bytes each, all zero, with every slot id set to -1.
    EXPECT_EQ(store.size(), 614400u);
    EXPECT_EQ(store, std::string(614400, '\0'));
    for (int32_t id : g.monsdata_slot_ids) EXPECT_EQ(id, -1);
}

TEST_F(LevelLoadingTest, SlotSearchFindsTheIdElseTheHighestFreeSlot) {
    GameState& g = game_state();
    for (int32_t& id : g.monsdata_slot_ids) id = -1;
    // The arguments are the id, the highest and the lowest slot to search, and whether a free slot
    // may be returned; with all slots free, the top of the range is chosen.
    EXPECT_EQ(monsdata_find_slot(5, 17, 0, true), 17);
    EXPECT_EQ(monsdata_find_slot(5, 24, 18, true), 24);
    EXPECT_EQ(monsdata_find_slot(5, 17, 0, false), -1);
    g.monsdata_slot_ids[17] = 3;
    g.monsdata_slot_ids[12] = 5;
    // Slot 12 already holds id 5; id 6 gets 16 because id 3 has taken 17.
    EXPECT_EQ(monsdata_find_slot(5, 17, 0, true), 12);
    EXPECT_EQ(monsdata_find_slot(6, 17, 0, true), 16);
    EXPECT_EQ(monsdata_find_slot(5, 24, 18, true), 24) << "ships and bases keep apart";
    for (int s = 0; s <= 17; ++s) g.monsdata_slot_ids[s] = 100 + s;
    EXPECT_EQ(monsdata_find_slot(6, 17, 0, true), -1);
    // Without the free fallback only a match is returned: id 100 sits in slot 0.
    EXPECT_EQ(monsdata_find_slot(100, 17, 0, false), 0);
}

TEST_F(LevelLoadingTest, ShipVisitedAgainAfterGoingHomeIsAsItWasLeft) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    board_ship(300, 200);  // beyond what a byte holds
    load_ship_map(5);
    monster(0).x = 1234;
    // A record freed, one moved and one hurt must all come back as they were left.
    monster(1).x = MONSTER_FREE;
    monster(2).health = 77;
    link_monsters_to_segments();  // as the running level keeps them
    std::vector<Monster> left;
    for (uint32_t i = 0; i < level_header.monster_count; ++i) left.push_back(monster(i));
    load_base_map(0);  // going home stores the ship
    // Slot 24, the first ship slot, holds the full object index 300.
    EXPECT_EQ(g.monsdata_slot_ids[24], 300);
    EXPECT_EQ(g.level_kind, LEVEL_KIND_HERO_SHIP);
    board_ship(300, 200);
    load_ship_map(5);
    for (uint32_t i = 0; i < level_header.monster_count; ++i)
        EXPECT_EQ(std::memcmp(&monster(i), &left[i], sizeof(Monster)), 0) << i;
    // Another ship of the same type starts fresh.
    board_ship(301, 200);
    load_ship_map(5);
    const int32_t x = monster(0).x;  // by value: the record is packed
    EXPECT_NE(x, 1234);
}

TEST_F(LevelLoadingTest, BaseRestoredFromTheStoreSetsTheFlagsOfItsFreshKeys) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    g.teleport_target = -3;
    load_base_map(3);
    uint32_t key = 0;
    while (!monster_is_key(monster(key).kind)) ++key;
    // The key's colour is its kind's low three bits, which index key_flags.
    int colour = monster(key).kind & 7;
    monster(key).x = MONSTER_FREE;  // the hero took it
    load_base_map(0);
    // Base 3 was stored in slot 17, the highest base slot.
    EXPECT_EQ(g.monsdata_slot_ids[17], 3);
    g.teleport_target = -3;
    load_base_map(3);
    EXPECT_EQ(int64_t{monster(key).x}, MONSTER_FREE);
    // Restoring from the store keeps the taken key gone and sets its colour's flag.
    EXPECT_EQ(g.key_flags[colour], 1);
}

TEST_F(LevelLoadingTest, HeroShipAndDeckCountersAreNeverStored) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    // None of these targets leads back from a stored level, so every slot id stays -1.
    for (int32_t target : {0, static_cast<int32_t>(space_object_ref(0)), 13}) {
        g.teleport_target = target;
        load_base_map(0);
    }
    for (int32_t id : g.monsdata_slot_ids) EXPECT_EQ(id, -1);
}

TEST_F(LevelLoadingTest, EighteenBasesFillTheBaseSlotsAndTheNineteenthIsLost) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    // Each base is left straight for home, which stores it; bases 1 to 18 take slots 17 down to 0,
    // and base 19 finds no free slot.
    for (int base = 1; base <= 19; ++base) {
        g.teleport_target = -base;
        load_base_map(base);
        load_base_map(0);
    }
    for (int slot = 0; slot <= 17; ++slot) EXPECT_EQ(g.monsdata_slot_ids[slot], 17 - slot + 1) << slot;
    // Bases never use the ship slots.
    for (int slot = 18; slot <= 24; ++slot) EXPECT_EQ(g.monsdata_slot_ids[slot], -1) << slot;
}

TEST_F(LevelLoadingTest, ShortSlotReadKeepsTheFreshRecords) {
    write_demo_game();
    create_monster_swap();
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    board_ship(2, 0);
    load_ship_map(0);
    monster(0).x = 4321;
    load_base_map(0);
    ASSERT_EQ(g.monsdata_slot_ids[24], 2);
    // The store loses its tail.
    std::string store = read("MONSDATA.TMP");
    // Cuts the store 100 bytes into slot 24, so that slot's read comes up short.
    write("MONSDATA.TMP", store.substr(0, 24 * 24576 + 100));
    board_ship(2, 0);
    load_ship_map(0);
    // A short read keeps the freshly set-up records instead of the stored ones.
    EXPECT_NE(int64_t{monster(0).x}, 4321);
}

TEST_F(LevelLoadingTest, StartMapIsReadCheckedAndSetUp) {
    write_demo_game();
    // read_level_file returns null on success and a reason text otherwise, and records the file's
    // size and name.
    ASSERT_EQ(read_level_file("MAP.KLV"), nullptr);
    EXPECT_EQ(level_file_size, demo_files()[0].second.size());
    EXPECT_STREQ(level_file_name, "MAP.KLV");
    init_level_state();
    EXPECT_GE(game_state().current_segment, 0);
    EXPECT_STREQ(read_level_file("SPAM\\NOSUCH.KLV"), "not found");
    write("BAD.KLV", "KLV");
    EXPECT_STREQ(read_level_file("BAD.KLV"), level_check_text(LEVEL_BAD_SIZE));
    // A directory with a map's name reads as not a file.
    std::filesystem::create_directory(root_ / "DIR.KLV");
    EXPECT_STREQ(read_level_file("DIR.KLV"), "not a file");
    // One byte over LEVEL_BUFFER_SIZE is too large.
    write_bytes("BIG.KLV", std::vector<uint8_t>(LEVEL_BUFFER_SIZE + 1));
    EXPECT_STREQ(read_level_file("BIG.KLV"), "too large");
}

TEST_F(LevelLoadingTest, LevelSetUpChecksTheStartMapAsFarAsItsFileReached) {
    auto map = demo_files()[0].second;
    // Copies the whole map each time but gives set-up a chosen file size, so the checks must go by
    // that size and not by what the buffer holds.
    auto set_up = [&](uint32_t size) {
        std::memcpy(pc::lin(level_buffer, static_cast<uint32_t>(map.size())), map.data(), map.size());
        std::snprintf(level_file_name, sizeof level_file_name, "MAP.KLV");
        level_file_size = size;
        return takes_exit_path([] { init_level_state(); });
    };
    EXPECT_FALSE(set_up(static_cast<uint32_t>(map.size())));
    // Cut short by a few bytes: the buffer still holds the tail, the file did not.
    EXPECT_TRUE(set_up(static_cast<uint32_t>(map.size()) - 4));
    EXPECT_EQ(game_result, GAME_RESULT_REFUSED_FILE);
    *pc::at<uint32_t>(level_buffer + 16) = 257;  // monsters
    EXPECT_TRUE(takes_exit_path([] { init_level_state(); }));
}

TEST_F(LevelLoadingTest, TextureSetIsReadIntoTheTextureBlock) {
    write_demo_game();
    auto texture_file = [&](const char* name) {
        for (const auto& f : demo_files())
            if (f.first == name) return f.second;
        return std::vector<uint8_t>{};
    };
    auto block_holds = [&](const std::vector<uint8_t>& set) {
        // The texture set lives in resource slot 1; the block's size, masked with POOL_SIZE_MASK,
        // must cover the set, and its bytes must begin with the set.
        PoolHandle block = resource_slots[1];
        if (!block || (pool_entry(block)->size & POOL_SIZE_MASK) < set.size()) return false;
        return std::memcmp(pc::lin(pool_address(block), static_cast<uint32_t>(set.size())), set.data(), set.size()) == 0;
    };
    // No block yet: one of the set's size.
    board_ship(1, 0);
    // Ship type 4 uses the VARGTEX set.
    load_ship_map(4);
    EXPECT_TRUE(block_holds(texture_file("TEXAS\\VARGTEX.TEX")));
    // A block large enough is kept and read into in place.
    PoolHandle kept = resource_slots[1];
    game_state().teleport_target = -17;
    // The PBASETEX set fits in the block left by VARGTEX, so the handle stays the same.
    load_base_map(17);
    EXPECT_EQ(resource_slots[1], kept);
    EXPECT_TRUE(block_holds(texture_file("TEXAS\\PBASETEX.TEX")));
    // A set larger than its block gets a block of its size.
    auto big = texture_file("TEXAS\\IMPTEX.TEX");
    // Doubling the file, padded with bytes of 7, makes it larger than its block.
    big.resize(big.size() * 2, 7);
    write_bytes("TEXAS\\IMPTEX.TEX", big);
    board_ship(1, 0);
    load_ship_map(0);
    EXPECT_TRUE(block_holds(big));
    // A missing or empty set ends the game through the exit path.
    write_bytes("TEXAS\\DARKTEX.TEX", {});
    // Ship type 12 uses DARKTEX; an empty file and then a missing one both end through the exit
    // path.
    EXPECT_TRUE(takes_exit_path([] { load_ship_map(12); }));
    std::filesystem::remove(root_ / "TEXAS" / "DARKTEX.TEX");
    EXPECT_TRUE(takes_exit_path([] { load_ship_map(12); }));
}

TEST_F(LevelLoadingTest, TextureSetLargerThanThePoolTakesTheExitPath) {
    pc::MemoryConfig small;
    small.extended_kib = 4096;
    // A machine with 4096 KiB of extended memory; the level buffer and pool are made again on it.
    boot(small);
    level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
    std::memset(resource_slots, 0, sizeof resource_slots);
    ASSERT_NE(pool_init(), 0u);
    write_demo_game();
    // A 4 MiB texture set cannot fit in the pool left on that machine.
    write_bytes("TEXAS\\IMPTEX.TEX", std::vector<uint8_t>(4u << 20, 1));
    board_ship(1, 0);
    EXPECT_TRUE(takes_exit_path([] { load_ship_map(0); }));
}

TEST_F(LevelLoadingTest, TablesAtOddOffsetsLoadAndRelocate) {
    // Every block moved two bytes on, behind the start record.
    auto file = demo_files()[1].second;
    auto get32 = [&](size_t at) { uint32_t v; std::memcpy(&v, &file[at], 4); return v; };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    // Pairs of header word offsets: where a table of offsets starts, and where its count sits.
    const uint32_t tables[][2] = {{28, 20}, {32, 24}, {36, 16}, {40, 12}, {52, 8}};
    for (auto [table, count] : tables)
        for (uint32_t i = 0; i < get32(count); ++i) put32(get32(table) + 4 * i, get32(get32(table) + 4 * i) + 2);
    // Then every header offset from 28 to 56 moves on by two.
    for (size_t field = 28; field <= 56; field += 4) put32(field, get32(field) + 2);
    // Two zero bytes inserted at 72 shift everything after them, matching the +2 added to every
    // offset.
    file.insert(file.begin() + 72, {0, 0});
    write_bytes("SPAM\\BASE\\PL4.KLV", file);
    // Read, checked and set up without the loaders' monster linking, which
    // writes into the buffer.
    ASSERT_EQ(read_level_file("SPAM\\BASE\\PL4.KLV"), nullptr);
    init_level_state();
    EXPECT_GE(game_state().current_segment, 0);
    int32_t kind = pc::at<Monster>(level_monster(0))->kind;
    EXPECT_EQ(kind, 3) << "the demo's hero-ship map starts with a creature of kind 3";
    level_pointers_to_offsets();
    // Converting back gives the shifted file again, apart from the monster records.
    EXPECT_EQ(blank_monsters(buffer_bytes(static_cast<uint32_t>(file.size())), file), blank_monsters(file, file));
}
