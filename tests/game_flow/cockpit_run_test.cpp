// The demo's fight, played through the whole game headless: from the start
// map's combat terminal into the cockpit, its controls, and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "game_fixture.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/ship_screens.h"
#include "world/screens/cockpit_screen.h"
#include "platform/fixed_point_maths.h"
#include "world/space/space_view.h"

namespace drune_test {
namespace {

class CockpitRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::showcase_level()));
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
    }

    // The demo's script with its pictures named `prefix`-*.png in the test
    // output folder, and without its last line (the quit).
    static std::string fight_script(const std::string& prefix) {
        std::string text = testdata::cockpit_fight_script();
        text = std::regex_replace(text, std::regex("capture cockpit-"),
                                  std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/" + prefix + "-");
        return std::regex_replace(text, std::regex("\\d+ quit\\n"), "");
    }
};

TEST_F(CockpitRunTest, TheCockpitFromTheTerminalAndBack) {
    EXPECT_EQ(run_until(650, fight_script("cockpit")), 0) << out;
    EXPECT_EQ(current_screen, SCREEN_INTERIOR) << "Esc leads back to the terminal";
    const GameState& g = game_state();
    const SpaceObject* hero = hero_ship();
    ASSERT_NE(hero, nullptr);
    // A new campaign starts the hero far from his system's ships: nothing
    // to fight from this terminal, and nothing left in combat space.
    for (const SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o)) {
        EXPECT_FALSE(is_placed(*o)) << "out of combat space again";
        EXPECT_LT(o->type, OBJ_SHOT) << "no projectile outlives the cockpit";
    }
    EXPECT_NE(space_view_yaw & ANGLE_MASK, 0) << "A turned the view";
    EXPECT_EQ(g.autofire_armed, 0);
    int screenshots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        screenshots += entry.path().extension() == ".LBM";
    EXPECT_EQ(screenshots, 1) << "F2 wrote a screenshot";
    for (const char* picture : {"open", "target", "fight", "turned", "later", "back"})
        EXPECT_TRUE(std::filesystem::exists(std::string(DRUNE_TEST_OUTPUT_DIR) + "/cockpit-" + picture + ".png"))
            << picture;
}

}  // namespace
}  // namespace drune_test
