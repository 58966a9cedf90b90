// Remote warfare in the demo, played through the whole game headless: the
// demo generator's save of the hero's ship at home with a disabler and a
// damager, loaded through the menu; the scanner on the home system's
// starbase, a contest won against its disabler and its hull damaged, both
// held on after the scanner is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "game_fixture.h"
#include "testdata/ship_screens.h"
#include "world/screens/scanner_panels.h"
#include "world/space/space_object.h"

namespace drune_test {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(DRUNE_TEST_OUTPUT_DIR) / "remote-warfare-demo";

class RemoteWarfareRunTest : public GameTest {
protected:
    // The demo folder as drune_demo writes it, once per test program.
    static void SetUpTestSuite() {
        std::filesystem::remove_all(kDemo);
        const std::string command = std::string("\"") + DRUNE_DEMO_PROGRAM + "\" \"" + kDemo.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(kDemo / "OLD_ONES" / "KLVSAVE3.SAV"));
        // Every file the game reads; the disc stays out (the run is silent).
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kDemo)) {
            const std::filesystem::path relative = std::filesystem::relative(entry.path(), kDemo);
            if (!entry.is_regular_file() || *relative.begin() == "CD") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            write(relative.string(), std::string((std::istreambuf_iterator<char>(in)), {}));
        }
    }
};

TEST_F(RemoteWarfareRunTest, TheDemoSaveDisablesAndDamagesTheStarbaseFromTheScanner) {
    std::string text = std::regex_replace(std::string(testdata::remote_warfare_script()), std::regex("capture remote-"),
                                          std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/remote-");
    text = std::regex_replace(text, std::regex("\\d+ quit\\n"), "");
    EXPECT_EQ(run_until(1060, text), 0) << out;
    EXPECT_EQ(out.find("cannot be loaded"), std::string::npos) << out;
    EXPECT_EQ(current_screen, SCREEN_INTERIOR) << "Esc twice leads back to the terminal";
    const GameState& g = game_state();
    const SpaceObject* hero = space_object(g.player_object);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->slots[SLOT_DISABLER].level_bits & DEVICE_LEVEL_MASK, 8) << "the save's disabler";
    EXPECT_NE(g.hold_kinds[HOLD_PLACES - 1], -1) << "the save's hold";
    EXPECT_NE(g.hold_kinds[HOLD_PLACES - 2], -1);
    // Both attacks hold on the starbase after the scanner was left.
    EXPECT_EQ(g.remote_panels[PANEL_DISABLER], PANEL_HOLDING);
    EXPECT_EQ(g.remote_panel_slot[PANEL_DISABLER], SLOT_DISABLER);
    EXPECT_EQ(g.remote_panels[PANEL_DAMAGER], PANEL_HOLDING);
    EXPECT_EQ(g.remote_panel_slot[PANEL_DAMAGER], SLOT_HULL);
    const SpaceObject* starbase = space_object(g.remote_panel_victim[PANEL_DISABLER]);
    ASSERT_NE(starbase, nullptr);
    EXPECT_TRUE(is_station(starbase->type));
    EXPECT_EQ(g.remote_panel_victim[PANEL_DAMAGER], g.remote_panel_victim[PANEL_DISABLER]);
    EXPECT_NE(starbase->slots[SLOT_DISABLER].level_bits & DEVICE_DISABLED, 0);
    EXPECT_NE(starbase->slots[SLOT_HULL].level_bits & DEVICE_DAMAGE_MASK, 0);
    for (const char* picture : {"own", "open", "a-choose", "a-chosen", "contest", "a-result", "b-choose", "b-chosen",
                                "b-delay", "b-holding", "cockpit", "back"})
        EXPECT_TRUE(std::filesystem::exists(std::string(DRUNE_TEST_OUTPUT_DIR) + "/remote-" + picture + ".png"))
            << picture;
}

}  // namespace
}  // namespace drune_test
