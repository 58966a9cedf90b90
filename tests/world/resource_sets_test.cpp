/*
 * Tests the resource sets. Each screen's load function fills its own resource slots with pool
 * blocks read from the game's files. Its release keeps the handles but marks the blocks freed and
 * purgeable. Loading again unmarks the same blocks, and a pool purge empties the slots so the next
 * load reads the files again. The tests also cover how the sound bank and object sprites are
 * chosen by level kind and race, and how creature sprites load by kind. They check that a missing,
 * folder-shaped or damaged file ends the game with GAME_RESULT_REFUSED_FILE and names the file.
 * They also check the video mode switch, and that the console is drawn back, around a terminal
 * screen. ResourceSetTest starts the game's timer before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ail.h"
#include "interior_fixture.h"
#include "support/input_feed.h"
#include "pc/clib.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/terminal_screens.h"

namespace drune_test {
namespace {

constexpr uint8_t SC_ESC = 0x01;

class ResourceSetTest : public InteriorTest {
protected:
    void SetUp() override {
        InteriorTest::SetUp();
        // Starts timer_callback at the game's tick period, and asserts it registered, before any
        // test runs a screen.
        HTIMER timer = AIL_register_timer(&timer_callback);
        ASSERT_NE(timer, AIL_NO_TIMER);
        AIL_set_timer_period(timer, TICK_MICROSECONDS);
        AIL_start_timer(timer);
    }
    // A terminal whose screen Esc leaves.
    static void leave_at_once(void (*terminal)()) {
        // Esc is the only input, so the terminal returns on its first read. The feed stays alive
        // until terminal() returns.
        InputFeed feed({key_input(SC_ESC)});
        terminal();
    }
    static bool marked(int slot) {
        // A block counts as released only when both POOL_FREED and POOL_PURGEABLE are set in its
        // entry's size field. An empty slot, handle 0, never counts.
        return resource_slots[slot] && (pool_entry(resource_slots[slot])->size & (POOL_FREED | POOL_PURGEABLE)) ==
                                           (POOL_FREED | POOL_PURGEABLE);
    }
    // The bytes of the block a slot holds, as long as the file they came from.
    static std::string slot_bytes(int slot, size_t size) {
        // Only the file's length is read, so any bytes the block holds past it are not compared.
        return std::string(reinterpret_cast<const char*>(pc::lin(pool_address(resource_slots[slot]), uint32_t(size))),
                           size);
    }
    std::string file(const std::string& dos_path) { return read(host_path(dos_path)); }
    // Takes every resource file out of the game directory: what is loaded
    // after this came from the pool.
    void remove_resource_files() {
        // Removes whole folders under the game root, so any load that needs a file after this must
        // end the game.
        for (const char* dir : {"PACS", "MONS", "TEXAS"}) std::filesystem::remove_all(root_ / dir);
    }
    std::vector<PoolHandle> slots() const { return {resource_slots, resource_slots + RESOURCE_SLOT_COUNT}; }
};

TEST_F(ResourceSetTest, EachSetLoadsItsFilesAndReleasingOnlyMarksThem) {
    struct Case {
        void (*load)();
        void (*release)();
        std::vector<int> slots;
    } cases[] = {
        {load_ship_screen_resources, release_ship_screen_resources, {13, 11, 12, 8, 10, 5, 17, 23, 6}},
        {load_teleport_resources, release_teleport_resources, {9, 5, 17, 18, 19, 20}},
        {load_pod_resources, release_pod_resources, {5, 14, 15}},
        {load_interior_resources, release_interior_resources, {1, 2, 4, 16, 7, 21, 22, 15, 5}},
    };
    for (const Case& c : cases) {
        // The slots are zeroed before the pool is released, so no slot keeps a handle from the old
        // pool.
        std::memset(resource_slots, 0, sizeof resource_slots);
        pool_release();
        ASSERT_NE(pool_init(), 0u);
        c.load();
        auto read = slots();
        // Slot 0 and the creature sprite slots are outside this check; every other slot must be
        // filled exactly when it belongs to the set.
        for (int slot = 1; slot < SLOT_CREATURE_SPRITES; ++slot) {
            bool in_set = std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end();
            EXPECT_EQ(resource_slots[slot] != 0, in_set) << slot;
        }
        c.release();
        // read is the snapshot taken right after loading: releasing must keep each set slot's
        // handle.
        for (int slot : c.slots) EXPECT_EQ(resource_slots[slot], read[slot]) << slot;
        // Leaving the ship and teleport screens chooses the level's objects again.
        auto loaded = slots();
        for (int slot : c.slots) EXPECT_TRUE(marked(slot)) << slot;
        c.load();
        EXPECT_EQ(slots(), loaded);
        for (int slot : c.slots) EXPECT_FALSE(marked(slot)) << slot;
    }
    // The interior set was loaded last, so these blocks hold the bytes of their files.
    EXPECT_EQ(slot_bytes(SLOT_CONSOLE, file("PACS\\PLAY_CON.PAC").size()), file("PACS\\PLAY_CON.PAC"));
    EXPECT_EQ(slot_bytes(SLOT_ABILITY_ICONS, file("PACS\\SPELSTUF.BIF").size()), file("PACS\\SPELSTUF.BIF"));
}

TEST_F(ResourceSetTest, TheAutomapOpenedTwiceReadsNoFileTheSecondTime) {
    load_interior_resources();
    leave_at_once(terminal_automap);
    auto loaded = slots();
    // With the files gone, a second automap that tried to read any file would end the game.
    remove_resource_files();
    EXPECT_FALSE(takes_exit_path([] { leave_at_once(terminal_automap); }));
    EXPECT_EQ(slots(), loaded);
    EXPECT_EQ(current_screen, SCREEN_INTERIOR);
}

TEST_F(ResourceSetTest, TheAutomapHoldsItsTwoFilesWhileItRuns) {
    load_interior_resources();
    bool held = false;
    // A key press before Esc keeps the automap running across several ticks, so the probe timer
    // can see it.
    InputFeed feed({key_input(0x1E), key_input(SC_ESC)});
    int probe = pc::timer_create([&held] {
        // held stays true once any tick has seen both automap blocks in use while the console
        // block is released.
        held = held || (!marked(SLOT_AUTOMAP_FRAMES) && !marked(SLOT_SHIP_IMAGES) && marked(SLOT_CONSOLE));
    });
    pc::timer_set_period(probe, TICK_MICROSECONDS);
    pc::timer_start(probe);
    terminal_automap();
    pc::timer_stop(probe);
    pc::timer_release(probe);
    EXPECT_TRUE(held) << "the rest of the view's set released, these two not";
    EXPECT_FALSE(marked(SLOT_AUTOMAP_FRAMES)) << "the view's set is back";
}

TEST_F(ResourceSetTest, APurgedBlockIsReadAgainAndTheObjectSlotTakesTheChosenFile) {
    GameState& g = game_state();
    g.level_kind = LEVEL_KIND_BASE;
    g.star_count = 1;
    g.hero_system = 0;
    // A base level in a race 2 system chooses object sprite file 3, whose bytes are checked below.
    g.star_table[0].race = 2;
    select_sound_bank_and_objects();
    load_interior_resources();
    release_interior_resources();
    pool_purge();
    // The purge emptied these released slots, so the reload that follows must read their files
    // again.
    for (int slot : {1, 2, 4, 16, 7}) EXPECT_EQ(resource_slots[slot], 0u) << slot;
    load_interior_resources();
    EXPECT_EQ(object_sprite_choice, 3);
    EXPECT_EQ(slot_bytes(SLOT_OBJECT_SPRITES, file("PACS\\OBJP.WSP").size()), file("PACS\\OBJP.WSP"));
    EXPECT_EQ(slot_bytes(SLOT_CONSOLE, file("PACS\\PLAY_CON.PAC").size()), file("PACS\\PLAY_CON.PAC"));
}

TEST_F(ResourceSetTest, CreaturesOfThreeKindsLoadThreeFiles) {
    auto creature = [](int32_t kind, int32_t x) {
        testdata::LevelMonsterDesc m;
        m.kind = kind;
        m.x = x;
        m.y = 64;
        return m;
    };
    testdata::LevelMonsterDesc gone = creature(9, 40);
    gone.free = true;
    // Kinds 2, 5, 2 and 17 need files 2, 5 and 17; the repeated kind loads its file once. Kinds
    // 0x80 and 0xAA, and the freed creature, load nothing.
    load_level({creature(2, 40), creature(5, 60), creature(2, 80), creature(17, 100), creature(0x80, 120),
                creature(0xAA, 140), gone});
    load_monster_sprites();
    for (int f = 0; f < CREATURE_SPRITE_FILE_COUNT; ++f)
        EXPECT_EQ(resource_slots[SLOT_CREATURE_SPRITES + f] != 0, f == 2 || f == 5 || f == 17) << f;
    std::string d_dlw = file("MONS\\D_DLW.LIF");
    EXPECT_EQ(slot_bytes(SLOT_CREATURE_SPRITES + 2, d_dlw.size()), d_dlw);
    release_monster_sprites();
    for (int f : {2, 5, 17}) EXPECT_TRUE(marked(SLOT_CREATURE_SPRITES + f)) << f;
}

TEST(LevelSoundAndObjects, BankAndObjectFileByLevelAndRace) {
    struct Case {
        int32_t level_kind, race;
        bool ravaged;
        int32_t bank, objects;
    } cases[] = {
        {LEVEL_KIND_BASE, 0, false, 5, 1},      {LEVEL_KIND_BASE, 1, false, 6, 2},
        {LEVEL_KIND_BASE, 2, false, 7, 3},      {LEVEL_KIND_BASE, 3, true, 8, 3},
        {LEVEL_KIND_HERO_SHIP, 0, false, 0, 0}, {LEVEL_KIND_HERO_SHIP, 1, false, 1, 0},
        {LEVEL_KIND_HERO_SHIP, 2, false, 2, 0}, {LEVEL_KIND_HERO_SHIP, 3, false, 0, 0},
        {LEVEL_KIND_HERO_SHIP, 1, true, 3, 0},  {0, 2, false, 5, 0},
        {3, 1, true, 5, 0},                     {4, 0, false, 6, 0},
        {8, 0, false, 7, 0},                    {12, 3, false, 8, 0},
    };
    for (const Case& c : cases) {
        LevelSoundAndObjects got = level_sound_and_objects(c.level_kind, c.race, c.ravaged);
        EXPECT_EQ(got.sound_bank, c.bank) << c.level_kind << " " << c.race;
        EXPECT_EQ(got.object_sprites, c.objects) << c.level_kind << " " << c.race;
    }
}

TEST_F(ResourceSetTest, APirateBaseTakesTheirObjectsAndTheHerosShipTakesTheCommonOnesAgain) {
    GameState& g = game_state();
    g.star_count = 2;
    // The hero is in system 1, race 2. The ravaged system is 0, so the hero's system counts as not
    // ravaged.
    g.hero_system = 1;
    g.star_table[1].race = 2;
    g.ravaged_system = 0;
    g.level_kind = LEVEL_KIND_BASE;
    select_sound_bank_and_objects();
    EXPECT_EQ(object_sprite_choice, 3);
    EXPECT_EQ(slot_bytes(SLOT_OBJECT_SPRITES, file("PACS\\OBJP.WSP").size()), file("PACS\\OBJP.WSP"));
    g.level_kind = LEVEL_KIND_HERO_SHIP;
    select_sound_bank_and_objects();
    EXPECT_EQ(object_sprite_choice, 0);
    EXPECT_EQ(slot_bytes(SLOT_OBJECT_SPRITES, file("PACS\\OBJECTS.WSP").size()), file("PACS\\OBJECTS.WSP"));
    // The same choice again keeps the block.
    PoolHandle common = resource_slots[SLOT_OBJECT_SPRITES];
    select_sound_bank_and_objects();
    EXPECT_EQ(resource_slots[SLOT_OBJECT_SPRITES], common);
}

TEST_F(ResourceSetTest, AMissingFileOrAFolderEndsTheGameNamingIt) {
    struct Case {
        const char* path;
        bool folder;  // a folder of the file's name stands in its place
        const char* why;
    } cases[] = {
        {"PACS/OBJP.WSP", false, "not found"},  {"PACS/OVERLAYS.WSP", false, "not found"},
        {"MONS/V_NUT.LIF", false, "not found"}, {"PACS/OVERLAYS.WSP", true, "not a file"},
        {"PACS/OBJP.WSP", true, "not a file"},  {"TEXAS/TEMPTEX.TEX", true, "not a file"},
    };
    for (const Case& c : cases) {
        const char* missing = c.path;
        // write_demo_game restores every file at the start of each case, and the remove at the end
        // clears any folder that stands in a file's place.
        write_demo_game();
        std::filesystem::remove(root_ / missing);
        if (c.folder) std::filesystem::create_directory(root_ / missing);
        std::memset(resource_slots, 0, sizeof resource_slots);
        pool_release();
        ASSERT_NE(pool_init(), 0u);
        GameState& g = game_state();
        g.star_count = 1;
        g.hero_system = 0;
        g.star_table[0].race = 2;
        g.level_kind = LEVEL_KIND_HERO_SHIP;
        testdata::LevelMonsterDesc m;
        m.kind = 5;
        m.x = 60;
        m.y = 64;
        // One creature of kind 5 makes the interior load read a creature file as well as the
        // interior set.
        load_level({m});
        pc::console_capture(true);
        EXPECT_TRUE(takes_exit_path([] {
            // The lambda loads the interior on the hero's ship, then switches to a base, so the
            // base's object file is read too.
            load_interior_resources();
            game_state().level_kind = LEVEL_KIND_BASE;
            select_sound_bank_and_objects();
        })) << missing;
        EXPECT_EQ(game_result, GAME_RESULT_REFUSED_FILE);
        // finish_game must turn a refused file into exit status 1.
        EXPECT_EQ(finish_game(static_cast<int>(game_result)), 1);
        std::string name = std::filesystem::path(missing).filename().string();
        EXPECT_NE(pc::console_captured().find(name + " cannot be used: " + c.why), std::string::npos)
            << pc::console_captured();
        std::filesystem::remove(root_ / missing);
    }
}

TEST_F(ResourceSetTest, DamagedBanksEndTheGameNamingThem) {
    // Cut short, each bank's last entries leave the file; with its first
    // offset past the end, its first does.
    auto cut = [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); };
    auto far_offset = [](std::string bytes) {
        // Overwrites one byte in the first offset, as the comment above describes.
        bytes[2] = '\x7F';
        return bytes;
    };
    struct Case {
        const char* path;
        ResourceSet set;
    } cases[] = {
        {"PACS/OVERLAYS.WSP", INTERIOR_SET},
        {"PACS/MAPSIDES.WAC", INTERIOR_SET},
        {"PACS/TURNIES.WAC", SHIP_SCREEN_SET},
        {"PACS/UPLIFS.WIF", SHIP_SCREEN_SET},
    };
    for (const Case& c : cases) {
        // Unary plus turns each captureless lambda into a plain function pointer, so both share
        // one type in the list.
        for (auto damage : {+cut, +far_offset}) {
            write_demo_game();
            write(c.path, damage(read(c.path)));
            std::memset(resource_slots, 0, sizeof resource_slots);
            pool_release();
            ASSERT_NE(pool_init(), 0u);
            pc::console_capture(true);
            EXPECT_TRUE(takes_exit_path([&] { load_resource_set(c.set); })) << c.path;
            EXPECT_EQ(game_result, GAME_RESULT_REFUSED_FILE) << c.path;
            EXPECT_EQ(finish_game(static_cast<int>(game_result)), 1) << c.path;
            std::string name = std::filesystem::path(c.path).filename().string();
            EXPECT_NE(pc::console_captured().find(name + " cannot be used: "), std::string::npos)
                << pc::console_captured();
        }
    }
    // Whole, every bank loads.
    write_demo_game();
    std::memset(resource_slots, 0, sizeof resource_slots);
    pool_release();
    ASSERT_NE(pool_init(), 0u);
    EXPECT_FALSE(takes_exit_path([] {
        load_resource_set(INTERIOR_SET);
        load_resource_set(SHIP_SCREEN_SET);
    }));
}

TEST_F(ResourceSetTest, TheVgaModeSwitchesTo640x480ForATerminalAndBack) {
    view_mode = 3;
    // View mode 3 runs the interior at row width 320 in mode 0x13.
    apply_view_mode();
    set_vga_mode();
    load_interior_resources();
    ASSERT_EQ(view_row_width, 320);
    leave_interior_view();
    // Leaving for a terminal switches to the 640x480 VESA mode, and returning restores 0x13 and
    // row width 320.
    EXPECT_EQ(pc::video_card().mode(), VESA_MODE);
    EXPECT_EQ(view_row_width, 640);
    return_to_interior_view();
    EXPECT_EQ(pc::video_card().mode(), 0x13);
    EXPECT_EQ(view_row_width, 320);
    // In the 640x480 modes the mode stays.
    view_mode = 0;
    apply_view_mode();
    svga_set_mode();
    leave_interior_view();
    return_to_interior_view();
    EXPECT_EQ(pc::video_card().mode(), VESA_MODE);
    EXPECT_EQ(view_row_width, 640);
}

TEST_F(ResourceSetTest, TheReturnDrawsTheConsoleAndMarksThePanel) {
    load_interior_resources();
    // Fills the back buffer with 0xEE, so the pixel checks below show what the return redrew.
    std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), 0xEE, BACK_BUFFER_SIZE);
    panel_redraw = 0;
    set_status_message("TEXT", nullptr, 100);
    leave_at_once(terminal_automap);
    // Returning clears the status message and asks for the panel to be redrawn.
    EXPECT_EQ(status_message.frames_left, 0);
    EXPECT_NE(panel_redraw, 0u);
    EXPECT_EQ(current_screen, SCREEN_INTERIOR);
    auto console = testdata::console_pixels();
    // The panel's metal as the picture has it, and the right hand's bare
    // hand costs nothing: its box stays empty.
    EXPECT_EQ(pixel(10, 420), console[420 * 640 + 10]);
    EXPECT_EQ(pixel(580, 440), 0);
    EXPECT_EQ(pixel(10, 10), 0);
}

TEST_F(ResourceSetTest, ThePodScreenLeavesTheHerosHullAtLeast25) {
    GameState& g = game_state();
    g.player_object = space_object_ref(0);
    // Hulls 0 and 24 are raised to 25; hulls of 25 and 60 stay as they are.
    for (int32_t hull : {0, 24, 25, 60}) {
        g.space_objects[0].hull = hull;
        leave_at_once(terminal_pod_screen);
        EXPECT_EQ(g.space_objects[0].hull, std::max(hull, POD_MINIMUM_HULL)) << hull;
    }
}

}  // namespace
}  // namespace drune_test
