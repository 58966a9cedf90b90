// The demo's bridge, played through the whole game headless: from the start
// map's bridge terminal onto the bridge, a course, the time factor, into
// combat and back, and out to the terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "game_fixture.h"
#include "support/png_file.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/ship_screens.h"
#include "platform/primitives.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/new_campaign.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/level_map.h"
#include "world/screens/bridge_screen.h"
#include "world/space/nova_bomb.h"

namespace drune_test {
namespace {

std::string output(const std::string& name) { return std::string(DRUNE_TEST_OUTPUT_DIR "/") + name + ".png"; }

// Two rooms along +x: Nova parts lie round the start in the first, and
// walking into the second opens the bridge's terminal (terminal 1).
std::vector<uint8_t> nova_level() {
    testdata::LevelDesc level = terminal_level(1);
    // Within reach of the start: the set-up makes each one a part the bomb
    // misses, at random, so there are more than four.
    for (int i = 0; i < 16; ++i) {
        testdata::LevelMonsterDesc part;
        part.x = 64 + (i % 4) * 8 - 12;
        part.y = 64 + (i / 4) * 8 - 12;
        part.height = 128;
        part.kind = KIND_NOVA_FIRST + i % 4;
        level.monsters.push_back(part);
    }
    return testdata::level_file(level);
}

class BridgeRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::showcase_level()));
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
        // What a fresh program holds.
        program_constants() = ProgramConstants{};
        clear_status_message();
        nova_mode = 1;
        time_factor_choice = 1;
        jump_gauge = 0;
        std::memset(gate_marker_phase, 0, sizeof gate_marker_phase);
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

// The bomb from the parts to the victory: two Didoz Uraz ships wait at home;
// a course to the middle of the system, the menu, mode 4, the launch.
TEST_F(BridgeRunTest, ABombLaunchedAtHomeWinsTheCampaign) {
    write("MAP.KLV", bytes_of(nova_level()));
    auto galaxy = testdata::demo_galaxy();
    galaxy[94].ships = testdata::ships_field({12, 12});
    write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(galaxy)));
    std::string s = "150 key down Up\n170 key up Up\n";  // the parts are taken; into the terminal
    s += "240 capture " + output("nova-bridge") + "\n";
    s += "250 pointer-at 320 172\n252 button left down\n253 button left up\n";  // the middle
    s += "2400 capture " + output("nova-range") + "\n";
    s += "2410 pointer-at 600 360\n2412 button left down\n2413 button left up\n";  // the menu
    s += "2420 pointer-at 530 380\n2422 button left down\n2423 button left up\n";  // mode 4
    s += "2440 capture " + output("nova-menu") + "\n";
    s += "2450 pointer-at 570 360\n2452 button left down\n2453 button left up\n";  // launch
    s += "2600 capture " + output("nova-victory") + "\n";                          // after the blast clip
    EXPECT_EQ(run_until(2620, s), 0) << out;
    EXPECT_EQ(game_state().nova_parts, 0) << "the bomb is used up";
    EXPECT_EQ(nova_mode, 4);
    // In range the lamp is lit; the open menu covers the parts; the victory's
    // picture (one colour here) replaces the bridge.
    EXPECT_NE(pixel_of("nova-bridge", 563, 393), pixel_of("nova-range", 563, 393));
    EXPECT_NE(pixel_of("nova-range", 497, 366), pixel_of("nova-menu", 497, 366));
    EXPECT_EQ(pixel_of("nova-victory", 10, 10), pixel_of("nova-victory", 320, 300)) << out;
    EXPECT_NE(pixel_of("nova-victory", 10, 10), pixel_of("nova-menu", 10, 10));
}

}  // namespace
}  // namespace drune_test
