/*
 * Tests that load_stars_file reads the galaxy file into the game state's star table, and that
 * save_stars_file writes it back without losing a version. A galaxy file is a four-byte header
 * whose count is stored low byte first, followed by 44-byte records. Loading returns null on
 * success and a reason string on refusal, and a refused file leaves the table as it was. Saving
 * goes through STARS.NEW and STARS.BAK before the new data becomes STARS.DAT. The cases cover
 * accepted and refused sizes, which stored fields are kept or replaced, the two forms of the ships
 * field, and what loading does with files left by a save that failed or was cut off.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "pc/clib.h"
#include "testdata/galaxy.h"
#include "world/campaign/galaxy_file.h"
#include "world/campaign/game_state.h"
#include "world_fixture.h"

using drune_test::WorldTest;

namespace {

class GalaxyTest : public WorldTest {
protected:
    // write_bytes takes the game's backslash path, while read and exists take slashes; both name
    // the same file.
    void write_galaxy(const std::vector<testdata::Star>& stars) { write_bytes("PACS\\STARS.DAT", testdata::galaxy_file(stars)); }
    // Returns the text captured after pc::console_capture(true), so a test can show that a load
    // printed nothing.
    std::string console() { return pc::console_captured(); }
};

}  // namespace

TEST_F(GalaxyTest, DemoGalaxyIsReadIntoTheStarTable) {
    auto stars = testdata::demo_galaxy();
    write_galaxy(stars);
    // A null result means the file was accepted and the star table was filled from it.
    ASSERT_EQ(load_stars_file(), nullptr);
    const GameState& g = game_state();
    ASSERT_EQ(g.star_count, 95u);
    for (size_t i = 0; i < stars.size(); ++i) {
        const StarSystem& s = g.star_table[i];
        EXPECT_EQ(s.x, stars[i].x);
        EXPECT_EQ(s.z, stars[i].z);
        EXPECT_EQ(s.base_planet, stars[i].base_planet);
        EXPECT_EQ(s.ships, stars[i].ships);
        // The four links are raw bytes, so they are compared as a block.
        EXPECT_EQ(std::memcmp(s.links, stars[i].links.data(), 4), 0);
        EXPECT_EQ(s.race, stars[i].race);
        // The table keeps 15 name bytes; only the prefix as long as the expected name is compared,
        // so whatever fills the rest is not checked.
        EXPECT_EQ(std::string(s.name, 15).substr(0, stars[i].name.size()), stars[i].name);
    }
}

// A missing galaxy file is not an error: the result is null, the table stays empty and nothing is
// printed.
TEST_F(GalaxyTest, MissingFileLeavesTheTableEmptyWithoutAWord) {
    pc::console_capture(true);
    EXPECT_EQ(load_stars_file(), nullptr);
    EXPECT_EQ(game_state().star_count, 0u);
    EXPECT_EQ(console(), "");
}

// The demo file is 4 + 44 × 95 = 4184 bytes. A count of 96 needs 4228 bytes, so it is refused as
// short. Any file over 4 + 44 × 255 = 11224 bytes is "too large" whatever its count, so that check
// comes before the count limit. A count of 256 in exactly 11224 bytes reaches the count check
// instead. Surplus bytes within the limit are ignored, as is a count lower than the records
// present.
TEST_F(GalaxyTest, TheCountDecidesAndAFileShorterThanItIsRefused) {
    auto good = testdata::galaxy_file(testdata::demo_galaxy());
    std::vector<uint8_t> too_many(4 + 44 * 256, 0);
    // Byte 1 is the count's high byte, so this makes 0x0100 = 256.
    too_many[1] = 1;  // count 256
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* why;  // null: loaded
    };
    std::vector<Case> cases = {
        {"empty", {}, "too short"},
        {"short count", {1, 0}, "too short"},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), "shorter than its count of systems"},
        {"count larger than the records", [&] { auto b = good; b[0] = 96; return b; }(),
         "shorter than its count of systems"},
        {"count over 255", std::vector<uint8_t>(too_many.begin(), too_many.end() - 44), "more than 255 systems"},
        {"room for 256 records", too_many, "too large"},
        {"255 records and a byte", std::vector<uint8_t>(4 + 44 * 255 + 1, 0), "too large"},
        {"one byte over", [&] { auto b = good; b.push_back(0); return b; }(), nullptr},
        {"count smaller than the records", [&] { auto b = good; b[0] = 90; return b; }(), nullptr},
    };
    for (const Case& c : cases) {
        write_bytes("PACS\\STARS.DAT", c.bytes);
        // A sentinel count of 7 shows that a refused file leaves the table untouched.
        game_state().star_count = 7;
        const char* why = load_stars_file();
        if (!c.why) {
            EXPECT_EQ(why, nullptr) << c.what << ": " << why;
            // Every accepted case has a count below 256, so byte 0 alone gives the loaded count.
            EXPECT_EQ(game_state().star_count, uint32_t(c.bytes[0])) << c.what;
            continue;
        }
        ASSERT_NE(why, nullptr) << c.what;
        EXPECT_STREQ(why, c.why) << c.what;
        EXPECT_EQ(game_state().star_count, 7u) << c.what << ": nothing read";
    }
}

// A header with a count of zero and no records is accepted, and the result is an empty galaxy.
TEST_F(GalaxyTest, CountZeroLoadsAnEmptyGalaxy) {
    write_galaxy({});
    EXPECT_EQ(load_stars_file(), nullptr);
    EXPECT_EQ(game_state().star_count, 0u);
}

TEST_F(GalaxyTest, FieldsAreKeptAsStoredAndOnlyIndicesOfTheTablesAreMadeSafe) {
    std::vector<testdata::Star> stars(3);
    stars[0].ships = testdata::ships_field({15, 4, 13, 12, 14});
    stars[0].base_planet = 49;
    stars[0].race = 7;
    stars[0].enemy_strength = 200;
    stars[0].links = {1, 3, 200, 255};  // 3 and 200 lie outside a galaxy of 3
    stars[1].ships = 0x000005FF;  // a run-time value has no place in the file
    stars[1].base_planet = 0;
    stars[1].links = {0, 255, 255, 255};
    stars[2].ships = 0xFFFFFFFE;  // destroyed
    stars[2].base_planet = 48;
    stars[2].race = 3;
    stars[2].colour_class = 0xFF;
    write_galaxy(stars);
    ASSERT_EQ(load_stars_file(), nullptr);
    const GameState& g = game_state();
    EXPECT_EQ(g.star_table[0].ships, testdata::ships_field({15, 4, 13, 12, 14}));
    EXPECT_EQ(g.star_table[0].base_planet, 49);
    EXPECT_EQ(g.star_table[0].race, 7);
    EXPECT_EQ(g.star_table[0].enemy_strength, 200);
    // Links 3 and 200 are at or past the count of 3 and read back as 255; link 1 and the stored
    // 255s are kept.
    EXPECT_EQ(std::vector<uint8_t>(g.star_table[0].links, g.star_table[0].links + 4),
              (std::vector<uint8_t>{1, 255, 255, 255}));
    // The run-time form of the ships field (0x5FF names first object 5, see below) is cleared to 0
    // on load, while 0xFFFFFFFE and the stored list form are kept unchanged.
    EXPECT_EQ(g.star_table[1].ships, 0u);
    EXPECT_EQ(g.star_table[1].base_planet, 0);
    EXPECT_EQ(g.star_table[2].ships, 0xFFFFFFFEu);
    EXPECT_EQ(g.star_table[2].base_planet, 48);
    EXPECT_EQ(g.star_table[2].colour_class, 0xFF);
}

TEST(ShipsField, RunTimeFormNamesTheFirstObjectOfTheStoredList) {
    struct Case {
        uint32_t ships;
        int32_t first;
    };
    // Each case gives ships_first_object's result for one stored value, where -1 means no first
    // object.
    const Case cases[] = {
        {0x000005FF, 5},   {0xFFFFFFFF, -1}, {0x0000FFFF, -1}, {0x1234FF08 | 0xF7, -1},
        {0xFFFFFFFE, -1},  {0x000000C1, -1}, {0x00000000, -1}, {0x0001FF08, 0x1FF},
        {0x0000FE08, 254}, {0x0000FEFF, 254},
    };
    for (const Case& c : cases) EXPECT_EQ(ships_first_object(c.ships), c.first) << std::hex << c.ships;
    // ships_stored_list maps -1 to 0xFFFFFFFF and 254 to 0xFEFF. The round trip below shows that
    // firsts 255 to 511 cannot use the 0xFFFF pattern, because that value reads as -1.
    EXPECT_EQ(ships_stored_list(5), 0x000005FFu);
    EXPECT_EQ(ships_stored_list(-1), 0xFFFFFFFFu);
    EXPECT_EQ(ships_stored_list(254), 0x0000FEFFu);
    for (int32_t first : {255, 256, 300, 511}) EXPECT_EQ(ships_first_object(ships_stored_list(first)), first);
    EXPECT_FALSE(ships_run_time_form(0xFFFFFFFE));
    EXPECT_FALSE(ships_run_time_form(0xC1));
    EXPECT_TRUE(ships_run_time_form(0xFFFFFFFF));
}

TEST_F(GalaxyTest, SavingKeepsExactlyTheLastTwoVersions) {
    write_galaxy(testdata::demo_galaxy());
    ASSERT_EQ(load_stars_file(), nullptr);
    std::string original = read("PACS/STARS.DAT");
    GameState& g = game_state();
    g.star_table[0].x = 111;
    // The argument is the byte size of the records, 95 × 44 = 4180; the written file adds the
    // four-byte header.
    ASSERT_TRUE(save_stars_file(g.star_count * 44));
    std::string first = read("PACS/STARS.DAT");
    EXPECT_EQ(read("PACS/STARS.BAK"), original);
    EXPECT_EQ(first.size(), 4 + 95 * 44u);
    // Byte 4 is the first byte of record 0, which holds the low byte of x, so 111 shows that the
    // edited table was written.
    EXPECT_EQ(static_cast<uint8_t>(first[4]), 111);
    g.star_table[0].x = 222;
    ASSERT_TRUE(save_stars_file(g.star_count * 44));
    EXPECT_EQ(read("PACS/STARS.BAK"), first);
    EXPECT_EQ(static_cast<uint8_t>(read("PACS/STARS.DAT")[4]), 222);
    // Exactly two STARS files means DAT and BAK, with no STARS.NEW left over.
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(root_ / "PACS"))
        files += e.is_regular_file() && e.path().filename().string().starts_with("STARS");
    EXPECT_EQ(files, 2u);
}

// With no existing galaxy file, the save still writes 4 + 44 = 48 bytes, and no backup is made
// because there is nothing to rename.
TEST_F(GalaxyTest, FirstSaveWithoutAGalaxyFileStillWrites) {
    std::filesystem::create_directories(root_ / "PACS");
    GameState& g = game_state();
    g.star_count = 1;
    g.star_table[0].x = 5;
    ASSERT_TRUE(save_stars_file(44));
    EXPECT_EQ(read("PACS/STARS.DAT").size(), 48u);
    EXPECT_FALSE(exists("PACS/STARS.BAK"));
}

TEST_F(GalaxyTest, FailedWriteLosesNeitherVersion) {
    write_galaxy(testdata::demo_galaxy());
    ASSERT_EQ(load_stars_file(), nullptr);
    // The first save produces a backup, so the failed save below has two files that must both
    // survive.
    ASSERT_TRUE(save_stars_file(95 * 44));
    std::string dat = read("PACS/STARS.DAT"), bak = read("PACS/STARS.BAK");
    // Something in the way of the new file.
    std::filesystem::create_directories(root_ / "PACS" / "STARS.NEW");
    game_state().star_table[0].x = 9;
    EXPECT_FALSE(save_stars_file(95 * 44));
    EXPECT_EQ(read("PACS/STARS.DAT"), dat);
    EXPECT_EQ(read("PACS/STARS.BAK"), bak);
}

TEST_F(GalaxyTest, ARefusedRenameLosesNeitherVersion) {
    write_galaxy(testdata::demo_galaxy());
    ASSERT_EQ(load_stars_file(), nullptr);
    std::string dat = read("PACS/STARS.DAT");
    // A backup that can be neither deleted nor replaced: the galaxy file
    // cannot become the backup, nor the new file the galaxy file.
    std::filesystem::create_directories(root_ / "PACS" / "STARS.BAK" / "kept");
    game_state().star_table[0].x = 9;
    EXPECT_FALSE(save_stars_file(95 * 44));
    EXPECT_EQ(read("PACS/STARS.DAT"), dat);
    // When the renames are refused, the new file is removed again, so no third file is left
    // behind.
    EXPECT_FALSE(exists("PACS/STARS.NEW"));
}

// This rebuilds the files as a crash between the two renames leaves them: the old data is in BAK
// and a complete NEW is present. Loading finishes the swap and reads the new data.
TEST_F(GalaxyTest, AStartAfterACrashBetweenTheRenamesTakesTheNewFile) {
    write_galaxy(testdata::demo_galaxy());
    std::string old = read("PACS/STARS.DAT");
    std::string next = old;
    // Byte 4 is the low byte of record 0's x, which the check on x & 0xFF reads back as 42.
    next[4] = 42;
    // The galaxy file became the backup; the new one was written whole.
    std::filesystem::rename(root_ / "PACS" / "STARS.DAT", root_ / "PACS" / "STARS.BAK");
    write("PACS/STARS.NEW", next);
    ASSERT_EQ(load_stars_file(), nullptr);
    EXPECT_EQ(game_state().star_count, 95u);
    EXPECT_EQ(game_state().star_table[0].x & 0xFF, 42);
    EXPECT_EQ(read("PACS/STARS.DAT"), next);
    EXPECT_EQ(read("PACS/STARS.BAK"), old);
    EXPECT_FALSE(exists("PACS/STARS.NEW"));
}

// A NEW file 10 bytes short of its count is not taken. The load still returns null with an empty
// table, no STARS.DAT is made from either file, and NEW is left where it was.
TEST_F(GalaxyTest, AnIncompleteNewFileIsNotTaken) {
    write_galaxy(testdata::demo_galaxy());
    std::string torn = read("PACS/STARS.DAT");
    torn.resize(torn.size() - 10);
    std::filesystem::rename(root_ / "PACS" / "STARS.DAT", root_ / "PACS" / "STARS.BAK");
    write("PACS/STARS.NEW", torn);
    ASSERT_EQ(load_stars_file(), nullptr);
    EXPECT_EQ(game_state().star_count, 0u);
    EXPECT_FALSE(exists("PACS/STARS.DAT"));
    EXPECT_TRUE(exists("PACS/STARS.NEW"));
}
