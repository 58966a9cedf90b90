/*
 * Tests saving and loading through the fixture's helpers: write_saved_game writes a slot file
 * under OLD_ONES, read_saved_game checks a file into a SaveFile image, and install_saved_game puts
 * that image into the running game. The tests check that a load restores the game byte for byte
 * and that the file keeps a fixed layout. They also check that failed or interrupted saves leave
 * the old slot and the game as they were, and that damaged files and out-of-range index fields are
 * refused with nothing changed. Disk faults come from pc::set_dos_fault_hook, and every case
 * clears the hook again before the next one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pc/dos.h"
#include "saved_games_fixture.h"
#include "world/interior/actors/monsters.h"

namespace drune_test {
namespace {

// A named setup that puts the game into one level before it is saved.
struct LevelCase {
    const char* name;
    std::function<void()> enter;
};

// A game in every kind of level the hero can save in.
const std::vector<LevelCase>& level_cases() {
    // Built once and reused by every run of the round-trip test; each ship deck sets
    // teleport_target before load_ship_map, and the planet base pairs the target -20 with base map
    // 20, the same pairing used later with -7 and map 7.
    static const std::vector<LevelCase> cases = {
        {"hero's ship", [] { load_base_map(0); }},
        {"empire deck",
         [] {
             GameState& g = game_state();
             g.space_objects[3].seed = 77;
             g.teleport_target = static_cast<int32_t>(space_object_ref(3));
             load_ship_map(2);
         }},
        {"Varg deck",
         [] {
             game_state().teleport_target = static_cast<int32_t>(space_object_ref(4));
             load_ship_map(5);
         }},
        {"pirate deck",
         [] {
             game_state().teleport_target = static_cast<int32_t>(space_object_ref(5));
             load_ship_map(9);
         }},
        {"Didoz Uraz deck",
         [] {
             game_state().teleport_target = 13;
             load_ship_map(13);
         }},
        {"planet base",
         [] {
             game_state().teleport_target = -20;
             load_base_map(20);
         }},
        {"intruders aboard, difficulty locked",
         [] {
             load_base_map(0);
             // Set after the map is loaded, so these values are the ones the save has to carry
             // back.
             GameState& g = game_state();
             g.intruder_count = 3;
             g.difficulty = 0x81;
         }},
    };
    return cases;
}

// For each level case: save, switch to another level with other values, load, and expect the same
// bytes; then save the loaded game into a second slot and expect the same file.
TEST_F(SavedGamesTest, LoadingASaveGivesBackTheGameByteForByte) {
    for (const LevelCase& c : level_cases()) {
        SCOPED_TRACE(c.name);
        c.enter();
        GameState& g = game_state();
        g.player_x += 3;
        g.stasis_units = 2;
        g.nova_parts = 5;
        // The stored block carries space_objects_address() as its base (checked in the layout
        // test), so setting it beforehand lets the snapshot equal the state after loading.
        g.saved_array_base = space_objects_address();  // as after any earlier save
        std::string before = game_bytes();
        std::string saved = save_into(0);
        // The file is exactly one SaveFile, with no extra bytes.
        ASSERT_EQ(saved.size(), sizeof(SaveFile));
        EXPECT_EQ(first_difference(game_bytes(), before), -1) << "saving leaves the running game alone";
        EXPECT_FALSE(exists(slot_file(0, "NEW")));

        // Another level, other values, another actor store.
        game_state().teleport_target = -7;
        load_base_map(7);
        // Changes the actor store as well, so the load has to bring back every part that
        // game_bytes covers.
        store_level_monsters();
        g.difficulty = 0;
        g.energy = 1;
        // If nothing differed here, the equality after loading would prove nothing.
        ASSERT_NE(first_difference(game_bytes(), before), -1);

        ASSERT_EQ(load_from(0), nullptr);
        EXPECT_EQ(first_difference(game_bytes(), before), -1);
        EXPECT_FALSE(exists("MONSDATA.NEW"));
        // Saving the loaded game again writes the same file.
        std::string again = save_into(1);
        // On a mismatch, both 32-bit words around the first differing offset are reported; d & ~3
        // rounds down to a multiple of four, e.g. 16011 gives 16008.
        int64_t d = first_difference(again, saved);
        EXPECT_EQ(d, -1);
        if (d >= 0) {
            int32_t a, b;
            std::memcpy(&a, again.data() + (d & ~3), 4);
            std::memcpy(&b, saved.data() + (d & ~3), 4);
            ADD_FAILURE() << a << " " << b;
        }
    }
}

TEST_F(SavedGamesTest, TheLayoutKeepsEachAreaInItsPlace) {
    load_base_map(0);
    GameState& g = game_state();
    g.stasis_units = 4;
    g.nova_parts = 9;
    std::string file = save_into(3);
    // The four header bytes follow the state: the hero ship's type 13 (0x0D) and hero_system 1
    // from SetUp, then the 4 Stasis units and 9 Nova parts set here.
    EXPECT_EQ(file.substr(0, 4), std::string("\x0D\x01\x04\x09", 4));
    EXPECT_EQ(first_difference(file.substr(4, THUMBNAIL_SIZE),
                               std::string(reinterpret_cast<char*>(thumbnail), THUMBNAIL_SIZE)),
              -1);
    GameState stored;
    // The layout uses fixed offsets: the state block starts at 16004, the level image at 131212,
    // and the actor store runs from 381212 to the end of the file.
    std::memcpy(&stored, file.data() + 16004, sizeof stored);
    EXPECT_EQ(stored.saved_array_base, space_objects_address());
    // The hero's ship is record 0, so it sits exactly at the stored base.
    EXPECT_EQ(stored.player_object - stored.saved_array_base, 0u);
    EXPECT_EQ(first_difference(file.substr(381212), read("MONSDATA.TMP")), -1);
    // The level's tables hold file offsets again.
    LevelHeader header;
    std::memcpy(&header, file.data() + 131212, sizeof header);
    // A value below LEVEL_BUFFER_SIZE is read as an offset within the image.
    EXPECT_LT(header.sector_table, LEVEL_BUFFER_SIZE);
}

// Each case makes one disk step of a save into slot 2 fail; the existing slot 2 file, the absence
// of a .NEW file and the running game must all come through unchanged.
TEST_F(SavedGamesTest, AFailedSaveLeavesTheOldSaveAndTheGame) {
    load_base_map(0);
    const std::string old_save = save_into(2);
    game_state().player_x += 64;  // the game moved on since
    struct Case {
        const char* what;
        pc::DosService service;
        const char* path;
        int nth;  // 1 = the first call of the service on that path
        pc::DosFault fault;
    };
    // The steps in order: create the .NEW file, four writes (header and picture, state block,
    // level, actor store), commit, rename onto the .SAV file, and the read of the actor store. The
    // paths use the backslashes the DOS calls receive.
    const Case cases[] = {
        {"create", pc::DosService::Create, "OLD_ONES\\KLVSAVE2.NEW", 1, pc::DosFault::Fail},
        {"short header and picture", pc::DosService::Write, "OLD_ONES\\KLVSAVE2.NEW", 1, pc::DosFault::Short},
        {"short state block", pc::DosService::Write, "OLD_ONES\\KLVSAVE2.NEW", 2, pc::DosFault::Short},
        {"short level", pc::DosService::Write, "OLD_ONES\\KLVSAVE2.NEW", 3, pc::DosFault::Short},
        {"short actor store", pc::DosService::Write, "OLD_ONES\\KLVSAVE2.NEW", 4, pc::DosFault::Short},
        {"commit", pc::DosService::Commit, "OLD_ONES\\KLVSAVE2.NEW", 1, pc::DosFault::Fail},
        {"rename", pc::DosService::Rename, "OLD_ONES\\KLVSAVE2.SAV", 1, pc::DosFault::Fail},
        {"actor store short", pc::DosService::Read, "MONSDATA.TMP", 1, pc::DosFault::Short},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        // Only calls matching both the service and the path are counted, so nth picks, say, the
        // third write to the .NEW file.
        pc::set_dos_fault_hook([&](pc::DosService service, const char* path) {
            if (service != c.service || std::string(path) != c.path) return pc::DosFault::None;
            return ++calls == c.nth ? c.fault : pc::DosFault::None;
        });
        std::string game = game_bytes();
        const char* why = write_saved_game(2, thumbnail);
        // Cleared straight after the save, because the hook captures c and calls by reference and
        // must not outlive this iteration.
        pc::set_dos_fault_hook(nullptr);
        EXPECT_NE(why, nullptr);
        EXPECT_EQ(first_difference(read(slot_file(2)), old_save), -1);
        EXPECT_FALSE(exists(slot_file(2, "NEW")));
        EXPECT_EQ(first_difference(game_bytes(), game), -1);
    }
}

// Aborts a save at its first, second, third... DOS call of any kind. At every stop, slot 5 must
// hold either the old file or the new file, complete.
TEST_F(SavedGamesTest, ASaveCutShortAtAnyStepLeavesTheOldOrTheNewSaveWhole) {
    load_base_map(0);
    const std::string old_save = save_into(5);
    game_state().player_x += 64;
    // The expected new file comes from a save of the same game into slot 6, so this test holds
    // only while the file's bytes do not depend on the slot number.
    const std::string new_save = [&] {
        std::string file = save_into(6);
        return file;
    }();
    struct Stop {};
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        // Earlier steps may already have replaced slot 5, so every step starts again from the old
        // file.
        write(slot_file(5), old_save);
        int calls = 0;
        pc::set_dos_fault_hook([&](pc::DosService, const char*) {
            // Throwing leaves write_saved_game at that call without taking the path a returned
            // fault would take.
            if (++calls == step) throw Stop{};
            return pc::DosFault::None;
        });
        bool stopped = false;
        try {
            (void)write_saved_game(5, thumbnail);
        } catch (const Stop&) {
            stopped = true;
        }
        pc::set_dos_fault_hook(nullptr);
        std::string slot = read(slot_file(5));
        EXPECT_TRUE(slot == old_save || slot == new_save);
        // When no throw happened, the save made fewer than step calls and finished, so the new
        // file must be there and the loop ends.
        if (!stopped) {
            EXPECT_EQ(first_difference(slot, new_save), -1);
            break;
        }
        // Keeps the loop finite if the save never stops making calls.
        ASSERT_LT(step, 40);
    }
}

TEST_F(SavedGamesTest, DamagedFilesAreRefusedAndChangeNothing) {
    load_base_map(0);
    const std::string good = save_into(0);
    // Applies a change to the stored block and rebuilds the header from it, so a refusal has to
    // come from checking the block.
    auto with_state = [&](const std::function<void(GameState&)>& change) {
        std::string file = good;
        auto& state = *reinterpret_cast<GameState*>(file.data() + offsetof(SaveFile, state));
        change(state);
        SaveHeader header = save_header_of(state);  // the header agrees: the block itself is wrong
        std::memcpy(file.data(), &header, sizeof header);
        return file;
    };
    struct Case {
        const char* what;
        std::string file;
    };
    // Zeroes both bytes of the level image's segment_count.
    std::string level_damaged = good;
    level_damaged[offsetof(SaveFile, level) + offsetof(LevelHeader, segment_count)] = 0;
    level_damaged[offsetof(SaveFile, level) + offsetof(LevelHeader, segment_count) + 1] = 0;
    const Case cases[] = {
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte long", good + '\0'},
        {"header disagreeing", std::string("\x0E", 1) + good.substr(1)},
        {"star count 300", with_state([](GameState& g) { g.star_count = 300; })},
        {"hero system outside the galaxy", with_state([](GameState& g) { g.hero_system = 3; })},
        {"unknown level kind", with_state([](GameState& g) { g.level_kind = 15; })},
        {"Stasis count 7", with_state([](GameState& g) { g.stasis_units = 7; })},
        {"hero's ship outside the array",
         with_state([](GameState& g) { g.player_object = g.saved_array_base + 512 * 196; })},
        {"hero's ship inside a record", with_state([](GameState& g) { g.player_object += 4; })},
        {"actor store naming no level", with_state([](GameState& g) { g.monsdata_slot_ids[20] = 600; })},
        {"damaged level image", level_damaged},
        {"all zeros", std::string(good.size(), '\0')},
    };
    // Every damaged file must be refused by the load and leave game_bytes as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(slot_file(1), c.file);
        std::string game = game_bytes();
        const char* why = load_from(1);
        EXPECT_NE(why, nullptr);
        EXPECT_EQ(first_difference(game_bytes(), game), -1);
    }
    // The header byte of a file whose state agrees with it still counts.
    write(slot_file(1), good);
    // The untouched file still loads, so the refusals above came from the damage itself.
    EXPECT_EQ(load_from(1), nullptr);
}

// Each field of the block that is used as an index, at the extremes and just
// past its range (refused), and at the edges of what the game writes (loaded).
TEST_F(SavedGamesTest, IndexFieldsOutsideTheirRangesAreRefused) {
    load_base_map(0);
    const std::string good = save_into(0);
    // A copy of the block the good file holds, used to compute addresses relative to its
    // saved_array_base.
    const GameState stored = *reinterpret_cast<const GameState*>(good.data() + offsetof(SaveFile, state));
    // The address of record 3: teleport_target accepts it, but refuses it plus 4 (inside a record)
    // and the base plus 512*196.
    const uint32_t ship_3 = stored.saved_array_base + 3 * sizeof(SpaceObject);
    struct Case {
        const char* field;
        std::function<void(GameState&, int64_t)> set;
        std::vector<int64_t> refused;
        std::vector<int64_t> loaded;
    };
    // Kept as int64_t so the cases list 32-bit extremes alongside unsigned values such as
    // 0xFFFFFFFF.
    constexpr int64_t MIN = INT32_MIN, MAX = INT32_MAX;
    const Case cases[] = {
        {"ability_count", [](GameState& g, int64_t v) { g.ability_count = int32_t(v); }, {MIN, -1, 21, MAX}, {5}},
        {"strip_index (5 abilities)",
         [](GameState& g, int64_t v) { g.strip_index = int32_t(v); },
         {MIN, -1, 5, MAX},
         {0, 4}},
        {"strip_index (no ability)",
         [](GameState& g, int64_t v) {
             // With no abilities, only strip_index 0 is accepted.
             g.ability_count = 0;
             g.strip_index = int32_t(v);
         },
         {1, MAX},
         {0}},
        {"ability_list entry",
         [](GameState& g, int64_t v) { g.ability_list[4] = uint8_t(v); },
         {15, 21, 0xFF},
         {0, 14, 16, 20}},
        {"hand_abilities",
         [](GameState& g, int64_t v) { g.hand_abilities[1] = uint32_t(v); },
         // 0x80000000: three ids 0 and an end byte, a form the drawing takes.
         {0xFFFFFF0F, 0xFFFFFFFF, 0x7FFFFFFF},
         {0xFFFFFF00, 0xFFFFFF0E, 0x80000000}},
        {"selected_system",
         [](GameState& g, int64_t v) { g.selected_system = int32_t(v); },
         {MIN, -2, 255, MAX},
         {-1, 0, 254}},
        {"course_target", [](GameState& g, int64_t v) { g.course_target = int32_t(v); }, {MIN, -2, 255, MAX}, {-1, 94}},
        {"ravaged_system",
         [](GameState& g, int64_t v) { g.ravaged_system = int32_t(v); },
         {MIN, -2, 255, MAX},
         {-1, 2}},
        {"dark_beings_route entry",
         [](GameState& g, int64_t v) { g.dark_beings_route[3] = int32_t(v); },
         {MIN, -3, 255, MAX},
         {-2, -1, 254}},
        {"teleport_target",
         [](GameState& g, int64_t v) { g.teleport_target = int32_t(v); },
         {MIN, -49, 1, 12, 16, 99, MAX, int64_t(ship_3) + 4, int64_t(stored.saved_array_base) + 512 * 196},
         {0, -48, 13, 15, int64_t(ship_3)}},
        {"hold_kinds", [](GameState& g, int64_t v) { g.hold_kinds[11] = int32_t(v); }, {MIN, -2, 18, MAX}, {-1, 17}},
        {"remote panel slot",
         [](GameState& g, int64_t v) { g.remote_panel_slot[1] = uint8_t(v); },
         {18, 0xFF},
         {0, 17}},
    };
    // Refused values must fail read_saved_game and loaded values must pass it; only the check is
    // run, never install_saved_game.
    for (const Case& c : cases) {
        for (bool refused : {true, false}) {
            for (int64_t value : refused ? c.refused : c.loaded) {
                SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(value));
                std::string file = good;
                auto& state = *reinterpret_cast<GameState*>(file.data() + offsetof(SaveFile, state));
                c.set(state, value);
                write(slot_file(1), file);
                auto image = std::make_unique<SaveFile>();
                const char* why = read_saved_game(1, *image);
                if (refused) EXPECT_NE(why, nullptr);
                else EXPECT_EQ(why, nullptr) << why;
            }
        }
    }
}

// A load that has to write the actor store, and cannot, must be refused and must leave the game
// and the store's files as they were.
TEST_F(SavedGamesTest, AnActorStoreThatCannotBeWrittenRefusesTheLoad) {
    load_base_map(0);
    save_into(0);
    // Moves to level 7 first, so a load that went through would have something to change.
    game_state().teleport_target = -7;
    load_base_map(7);
    std::string game = game_bytes();
    for (pc::DosService service : {pc::DosService::Create, pc::DosService::Write, pc::DosService::Rename}) {
        pc::set_dos_fault_hook([&](pc::DosService s, const char* path) {
            // The fault is raised on both the temporary name and the .NEW name used for the store.
            bool store = std::string(path) == "MONSDATA.NEW" || std::string(path) == "MONSDATA.TMP";
            return s == service && store ? pc::DosFault::Fail : pc::DosFault::None;
        });
        EXPECT_NE(load_from(0), nullptr);
        // Cleared before the checks, because the hook captures the loop's service by reference.
        pc::set_dos_fault_hook(nullptr);
        EXPECT_EQ(first_difference(game_bytes(), game), -1);
        EXPECT_FALSE(exists("MONSDATA.NEW"));
    }
}

}  // namespace
}  // namespace drune_test
