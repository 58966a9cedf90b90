// The demo's scanner, played through the whole game headless: from the
// cockpit into the scanner, through the ships of the home system and the
// hero's own, and back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "game_fixture.h"
#include "support/png_file.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/ship_screens.h"
#include "world/interior/actors/monsters.h"
#include "world/campaign/course_and_jump.h"
#include "world/screens/bridge_screen.h"
#include "world/screens/scanner_screen.h"
#include "world/space/nova_bomb.h"
#include "world/space/boarding.h"

namespace drune_test {
namespace {

class ScannerRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::showcase_level()));
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
        // What a fresh program holds, the bridge's own state too.
        reboot();
        nova_mode = 1;
        time_factor_choice = 1;
        jump_gauge = 0;
        std::memset(gate_marker_phase, 0, sizeof gate_marker_phase);
    }
};

TEST_F(ScannerRunTest, TheScannerFromTheCockpitAndBack) {
    std::string text = std::regex_replace(std::string(testdata::scanner_script()), std::regex("capture scanner-"),
                                          std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/scanner-run-");
    text = std::regex_replace(text, std::regex("\\d+ quit\\n"), "");
    EXPECT_EQ(run_until(520, text), 0) << out;
    EXPECT_EQ(current_screen, SCREEN_INTERIOR) << "Esc leads back to the terminal";
    const GameState& g = game_state();
    for (const char* picture : {"open", "next", "previous", "own", "last", "before-last", "cockpit", "back"})
        EXPECT_TRUE(std::filesystem::exists(std::string(DRUNE_TEST_OUTPUT_DIR) + "/scanner-run-" + picture + ".png"))
            << picture;
    // The hero's shield the scanner shows disabled is held by a ship of the
    // system that never came into combat space: enemies' disablers reach
    // across the system.
    const SpaceObject* hero = space_object(g.player_object);
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->slots[SLOT_SHIELD].level_bits & DEVICE_DISABLED, 0);
    bool held_from_afar = false;
    for (const SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o))
        held_from_afar |=
            o->disable_victim == g.player_object && o->disable_victim_slot == SLOT_SHIELD && !is_placed(*o);
    EXPECT_TRUE(held_from_afar);
    const SpaceObject* scanned = space_object(g.scanned_object);
    ASSERT_NE(scanned, nullptr);
    EXPECT_NE(scanned->type, OBJ_HERO_SHIP) << "Left from the hero's own ship wraps to the last objects";
    EXPECT_FALSE(is_station(scanned->type))
        << "Two steps left from the hero's own ship pass the home system's starbase to the ship before it";
}

// The demo's boarding: the home system's ships break the hero's hull on the
// bridge and board; the scanner opened from the bridge goes back to it; the
// boarders stand at their spots on the start map's decks.
TEST_F(ScannerRunTest, BoardedOnTheBridgeAndTheScannerFromTheBridge) {
    std::string text = std::regex_replace(std::string(testdata::boarding_script()), std::regex("capture board-"),
                                          std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/board-");
    text = std::regex_replace(text, std::regex("\\d+ quit\\n"), "");
    EXPECT_EQ(run_until(3000, text), 0) << out;
    EXPECT_EQ(current_screen, SCREEN_INTERIOR) << "the automap left with Esc";
    EXPECT_EQ(scanner_origin, 1) << "the scanner was opened from the bridge";
    const GameState& g = game_state();
    const SpaceObject* hero = space_object(g.player_object);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->hull, 0) << "the beams broke the hull";
    ASSERT_GT(g.intruder_count, 0) << "then the ships boarded";
    int standing = 0;
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const Monster& m = monster_record(i);
        const int spot = m.x == MONSTER_FREE || !is_creature_kind(m.kind) ? -1 : intruder_spot(m.seen & 0x7F);
        if (spot < 0) continue;
        ++standing;
        EXPECT_NE(g.boarding_spots[spot].target & 0x80000000u, 0u) << "spot " << spot << " in use";
        if (spot >= 24) continue;  // those of spots 24 and up walk about the ship
        EXPECT_EQ(m.x, g.boarding_spots[spot].x);
        EXPECT_EQ(m.y, g.boarding_spots[spot].y);
    }
    EXPECT_EQ(standing, g.intruder_count);
    for (const char* picture : {"bridge", "scanner", "scanner-own", "bridge-again", "back", "automap"})
        EXPECT_TRUE(std::filesystem::exists(std::string(DRUNE_TEST_OUTPUT_DIR) + "/board-" + picture + ".png"))
            << picture;
    // Esc on the scanner led back to the bridge: its time factor boxes again.
    auto pixel = [](const char* name, int x, int y) {
        int w = 0, h = 0;
        std::vector<uint32_t> p = read_png(std::string(DRUNE_TEST_OUTPUT_DIR) + "/board-" + name + ".png", w, h);
        return p.empty() ? 0xFFFFFFFFu : p[size_t(y * w + x)];
    };
    EXPECT_EQ(pixel("bridge", 600, 412), pixel("bridge-again", 600, 412));
    EXPECT_NE(pixel("scanner", 600, 412), pixel("bridge-again", 600, 412));
}

}  // namespace
}  // namespace drune_test
