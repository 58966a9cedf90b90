// The demo's bridge, played through the whole game headless: from the start
// map's bridge terminal onto the bridge, a course, the time factor, into
// combat and back, and out to the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "game_fixture.h"
#include "support/png_file.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/ship_screens.h"
#include "world/campaign/course_and_jump.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/level_map.h"
#include "world/screens/bridge_screen.h"

namespace drune_test {
namespace {

std::string output(const std::string& name) { return std::string(DRUNE_TEST_OUTPUT_DIR "/") + name + ".png"; }

class BridgeRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::showcase_level()));
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
    }
    // The demo's script with its pictures in the test output folder, without its quit.
    static std::string tour_script() {
        std::string text = testdata::bridge_tour_script();
        text = std::regex_replace(text, std::regex("capture (bridge-[a-z]+)\\.png"),
                                  std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/$1.png");
        return std::regex_replace(text, std::regex("\\d+ quit\\n"), "");
    }
    static uint32_t pixel_of(const std::string& name, int x, int y) {
        int w = 0, h = 0;
        std::vector<uint32_t> p = read_png(output(name), w, h);
        return p.empty() ? 0xFFFFFFFFu : p[size_t(y * w + x)];
    }
};

TEST_F(BridgeRunTest, TheDemoTourFromTheTerminalAndBack) {
    EXPECT_EQ(run_until(540, tour_script()), 0) << out;
    EXPECT_EQ(current_screen, SCREEN_INTERIOR) << "Esc leads back to the terminal";
    const GameState& g = game_state();
    const SpaceObject* hero = hero_ship();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->map_dest_x, (420 - 320) * 256) << "the course clicked";
    EXPECT_EQ(hero->map_dest_y, (110 - 172) * 256 * 3);
    EXPECT_EQ(time_factor_choice, 16);
    EXPECT_FALSE(is_placed(*hero)) << "out of combat space again";
    for (const char* picture : {"open", "course", "engaged", "again", "back"})
        EXPECT_TRUE(std::filesystem::exists(output(std::string("bridge-") + picture))) << picture;
    // The factor's mark moved from the box of 1 to the box of 16.
    EXPECT_NE(pixel_of("bridge-open", 460, 412), pixel_of("bridge-course", 460, 412));
    EXPECT_NE(pixel_of("bridge-open", 590, 412), pixel_of("bridge-course", 590, 412));
    (void)g;
}

TEST_F(BridgeRunTest, TheStartMapHoldsTwoBombsAndSixStasisParts) {
    EXPECT_EQ(run_until(40), 0) << out;
    int nova[4] = {}, stasis = 0;
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const Monster& m = monster_record(i);
        if (m.kind >= KIND_NOVA_FIRST && m.kind < KIND_NOVA_FIRST + 4) ++nova[m.kind - KIND_NOVA_FIRST];
        if (m.kind >= KIND_STASIS_FIRST && m.kind < KIND_NOVA_FIRST) ++stasis;
    }
    // Each part at least twice: two bombs. The parts are drawn at random when
    // the map is set up; should that change, the map needs more of them.
    for (int part = 0; part < 4; ++part) EXPECT_GE(nova[part], 2) << "part " << part;
    EXPECT_EQ(stasis, 6);
}

}  // namespace
}  // namespace drune_test
