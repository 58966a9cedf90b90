// The demo's fight, played through the whole game headless: from the start
// map's bridge terminal at a ship of the home system, into the cockpit when
// it is near, its controls and device panel, and back; and the same fight
// left to the enemy, lost with the hero's ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "game_fixture.h"
#include "platform/fixed_point_maths.h"
#include "support/png_file.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/ship_screens.h"
#include "world/screens/cockpit_screen.h"
#include "world/space/bridge_actions.h"
#include "world/space/space_view.h"

namespace drune_test {
namespace {

std::string output(const std::string& name) { return std::string(DRUNE_TEST_OUTPUT_DIR "/") + name + ".png"; }

// The colours of a rectangle of a capture.
std::vector<uint32_t> area(const std::string& name, int x, int y, int w, int h) {
    int width = 0, height = 0;
    std::vector<uint32_t> p = read_png(output(name), width, height);
    std::vector<uint32_t> a;
    if (p.empty()) return a;
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) a.push_back(p[size_t(r * width + c)]);
    return a;
}

class CockpitRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::showcase_level()));
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
    }

    // A demo script with its pictures in the test output folder, `prefix`
    // before their names, and without its quit.
    static std::string in_output(std::string text, const std::string& prefix) {
        text = std::regex_replace(text, std::regex("capture ((fight|cockpit)-[a-z]+\\.png)"),
                                  std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/" + prefix + "$1");
        return std::regex_replace(text, std::regex("\\d+ quit\\n"), "");
    }
};

TEST_F(CockpitRunTest, TheDemoFightFromTheBridgeAndBack) {
    EXPECT_EQ(run_until(870, in_output(testdata::cockpit_fight_script(), "")), 0) << out;
    EXPECT_EQ(current_screen, SCREEN_INTERIOR) << "Esc leads back to the terminal";
    const GameState& g = game_state();
    const SpaceObject* hero = hero_ship();
    ASSERT_NE(hero, nullptr);
    const SpaceObject* target = space_object(g.target_object);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->type, OBJ_IMP_SCOUT) << "the ship clicked in the view";
    int hit = 0;
    for (const SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o)) {
        EXPECT_FALSE(is_placed(*o)) << "out of combat space again";
        EXPECT_LT(o->type, OBJ_SHOT) << "no projectile outlives the fight";
        hit += o->hull < o->max_hull;
    }
    EXPECT_GE(hit, 1) << "shots hit";
    EXPECT_LT(hero->hull, hero->max_hull) << "and the scout's hit back";
    EXPECT_NE(space_view_yaw & ANGLE_MASK, 0) << "A turned the view";
    EXPECT_EQ(g.autofire_armed, 0);
    int screenshots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        screenshots += entry.path().extension() == ".LBM";
    EXPECT_EQ(screenshots, 1) << "F2 wrote a screenshot";
    for (const char* picture :
         {"fight-bridge", "fight-near", "cockpit-open", "cockpit-status", "cockpit-device", "cockpit-closed",
          "cockpit-target", "cockpit-fight", "cockpit-turned", "cockpit-later", "cockpit-back"})
        EXPECT_TRUE(std::filesystem::exists(output(picture))) << picture;
    // The device panel: the icon row, the status under the pointer, the
    // disabled shield's page with its ring of lamps, closed again.
    EXPECT_NE(hero->slots[SLOT_SHIELD].level_bits & DEVICE_DISABLED, 0) << "an enemy's disabler hit the shield";
    // (Areas clear of the pointer.)
    auto status_line = [](const char* picture) { return area(picture, 230, 435, 70, 24); };
    auto ring = [](const char* picture) { return area(picture, 352, 414, 40, 40); };
    EXPECT_NE(status_line("cockpit-open"), status_line("cockpit-status"));
    EXPECT_NE(ring("cockpit-status"), ring("cockpit-device"));
    EXPECT_EQ(ring("cockpit-open"), ring("cockpit-closed"));
}

TEST_F(CockpitRunTest, TheHerosShipDestroyedInTheCockpitLosesTheGame) {
    // Into the fight, no energy for the hull's repair, then nothing: the home
    // system's ships wear the hero's ship down; the lost picture, then a new
    // game waits in its menu.
    std::string text = in_output(testdata::engage_script(), "defeat-") +
                       "430 pointer-at 486 100\n432 button left down\n433 button left up\n";
    const int first = 2000, last = 7000, step = 200;
    for (int tick = first; tick <= last; tick += step)
        text += std::to_string(tick) + " capture " + output("defeat-" + std::to_string(tick)) + "\n";
    EXPECT_EQ(run_until(last + 10, text), 0) << out;
    int in_cockpit = 0, lost_picture = 0, after = 0;
    for (int tick = first; tick <= last; tick += step) {
        std::vector<uint32_t> screen = area("defeat-" + std::to_string(tick), 0, 0, 640, 480);
        ASSERT_FALSE(screen.empty()) << tick;
        bool uniform = std::set<uint32_t>(screen.begin(), screen.end()).size() == 1;
        if (uniform) ++lost_picture;
        else if (lost_picture == 0) ++in_cockpit;
        else ++after;
    }
    EXPECT_GE(in_cockpit, 5) << "a fight first";
    EXPECT_GE(lost_picture, 2) << "the lost picture (one colour in these tests) for its 450 ticks";
    EXPECT_GE(after, 1) << "then the new game";
    const SpaceObject* hero = hero_ship();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->hull, hero->max_hull) << "a new ship";
    EXPECT_FALSE(is_placed(*hero));
    EXPECT_EQ(game_state().level_kind, LEVEL_KIND_HERO_SHIP) << "the new game starts aboard";
}

}  // namespace
}  // namespace drune_test
