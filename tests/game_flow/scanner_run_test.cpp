// The demo's scanner, played through the whole game headless: from the
// cockpit into the scanner, through the ships of the home system and the
// hero's own, and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "game_fixture.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/ship_screens.h"
#include "world/screens/scanner_screen.h"

namespace drune_test {
namespace {

class ScannerRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::showcase_level()));
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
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
    const SpaceObject* scanned = space_object(g.scanned_object);
    ASSERT_NE(scanned, nullptr);
    EXPECT_NE(scanned->type, OBJ_HERO_SHIP) << "Left from the hero's own ship wraps to the last objects";
    EXPECT_FALSE(is_station(scanned->type))
        << "Two steps left from the hero's own ship pass the home system's starbase to the ship before it";
}

}  // namespace
}  // namespace drune_test
