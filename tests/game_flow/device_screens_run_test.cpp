// Scripted headless runs of the whole game through the device screens: the
// hero walks through a terminal's doorway into the pod, teleport or automap
// screen and back, uses the device room beyond, and rides a pad home through
// the fades. The pictures are saved to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game_flow/game_fixture.h"
#include "support/golden.h"
#include "support/png_file.h"
#include "testdata/demo_maps.h"
#include "testdata/device_screens.h"
#include "testdata/galaxy.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/device_rooms.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_fades.h"
#include "world/screens/automap_screen.h"
#include "world/screens/pod_screen.h"

namespace drune_test {
namespace {

// Rooms along +x: the start (1), the room whose doorway opens the terminal
// (2), and the shield's device room (3) with its block above and gauge below.
std::vector<uint8_t> device_level(int terminal) {
    testdata::GridLevel grid;
    grid.rows = {"..4", "123", "..5"};
    std::vector<testdata::LevelSectorDesc> sectors(6);
    for (auto& s : sectors) s.ceiling = -32, s.floor = 128;
    sectors[3].room_type = 16 + 4 * 1 + 2;
    sectors[4].room_type = 16 + 4 * 1 + DEVICE_BLOCK;
    sectors[5].room_type = 16 + 4 * 1 + LEVEL_GAUGE;
    sectors[4].linked = sectors[5].linked = 3;
    testdata::LevelDesc level = testdata::grid_level(grid, sectors);
    level.start_x = 64;
    level.start_y = 128 + 64;
    level.start_camera = 128 - 60;
    level.start_heading = 2;  // along +x
    open_terminal_from_the_left(level, grid, 1, 1, static_cast<uint32_t>(terminal));
    return testdata::level_file(level);
}

std::string output(const std::string& name) { return std::string(DRUNE_TEST_OUTPUT_DIR "/devices-") + name + ".png"; }
std::string key(int tick, const char* name) {
    return std::to_string(tick) + " key down " + name + "\n" + std::to_string(tick + 1) + " key up " + name + "\n";
}
std::string click(int tick, int x, int y) {
    return std::to_string(tick) + " pointer-at " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(tick + 2) + " button left down\n" + std::to_string(tick + 4) + " button left up\n";
}
std::string capture(int tick, const std::string& name) {
    return std::to_string(tick) + " capture " + output(name) + "\n";
}

class DeviceScreensRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
    }
    // Into the terminal, `inside` there, Esc, on into the device room, Space,
    // a picture of the dialog, Enter.
    int run_terminal(int terminal, const std::string& name, const std::string& inside) {
        write("MAP.KLV", bytes_of(device_level(terminal)));
        reboot();
        const std::string script = "60 key down Up\n100 key up Up\n" + capture(300, name) + inside + key(420, "Esc") +
                                   capture(480, name + "-back") + "500 key down Up\n540 key up Up\n" +
                                   key(580, "Space") + capture(640, "dialog") + key(660, "Enter") +
                                   capture(720, "converted");
        return run_until(740, script);
    }
};

TEST_F(DeviceScreensRunTest, ThePodFromItsTerminalThenTheDeviceRoom) {
    ASSERT_EQ(run_terminal(3, "pod", click(330, 308 + 18, 331 + 13) + capture(360, "pod-shield")), 0) << out;
    EXPECT_EQ(pod_selection, POD_SLOT_FIRST + 1) << "the shield's slot was clicked";
    const GameState& g = game_state();
    EXPECT_EQ(current_screen, SCREEN_INTERIOR);
    EXPECT_EQ(g.energy, 500 + 8 * 30 + 100) << "the level-8 shield became energy (the hero's own ship)";
    EXPECT_EQ(g.current_device_slots[1].level_bits, 0);
    for (const char* p : {"pod", "pod-shield", "pod-back", "dialog", "converted"})
        EXPECT_TRUE(std::filesystem::exists(output(p))) << p;
}

TEST_F(DeviceScreensRunTest, TheTeleportScreenAndTheAutomap) {
    ASSERT_EQ(run_terminal(4, "teleport", key(330, "Right") + capture(360, "teleport-right")), 0) << out;
    EXPECT_EQ(game_state().teleport_selection, 1) << "the second box";
    ASSERT_EQ(run_terminal(5, "automap", key(330, "Equals") + key(340, "Equals") + capture(380, "automap-zoomed")), 0);
    const int32_t zoomed = automap.denominator;
    automap_compute_bounds();
    EXPECT_EQ(zoomed, automap.denominator - 2 * AUTOMAP_ZOOM_STEP) << "zoomed in twice, kept until the next load";
    for (const char* p : {"teleport", "teleport-right", "automap", "automap-zoomed", "automap-back"})
        EXPECT_TRUE(std::filesystem::exists(output(p))) << p;
}

TEST_F(DeviceScreensRunTest, AHomePadFadesOutAndIn) {
    testdata::LevelSectorDesc pad;
    pad.room_type = ROOM_HOME_PAD;
    write_game(pad);
    const uint64_t tick = tick_after_frames(40);
    const std::string script = capture(tick + 3 + 3 * 8, "fade-out") +
                               capture(tick + 3 + 3 * VIEW_FADE_STEPS + 30, "fade-in") +
                               capture(tick + 3 + 6 * VIEW_FADE_STEPS + 40, "home");
    reboot();
    EXPECT_EQ(run_until(tick + 3 + 6 * VIEW_FADE_STEPS + 50, script), 0) << out;
    EXPECT_EQ(game_state().player_x, 192) << "on the hero's ship";
    for (const char* p : {"fade-out", "fade-in", "home"}) EXPECT_TRUE(std::filesystem::exists(output(p))) << p;
}

TEST_F(DeviceScreensRunTest, TheDemoStartMapWalk) {
    write("MAP.KLV", bytes_of(testdata::showcase_level()));
    reboot();
    std::string script = std::regex_replace(testdata::start_map_walk_script(), std::regex("capture walk-"),
                                            std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/walk-");
    script = std::regex_replace(script, std::regex("\\d+ quit\\n"), "");
    EXPECT_EQ(run_until(1050, script), 0) << out;
    EXPECT_EQ(current_screen, SCREEN_INTERIOR);
    const GameState& g = game_state();
    EXPECT_EQ(g.energy, 500) << "Esc left the reactor as it was";
    EXPECT_NE(g.current_device_slots[SLOT_REACTOR].level_bits & DEVICE_LEVEL_MASK, 0);
    // Each screen and the dialog: pictures that differ from one another.
    const char* pictures[] = {"pod", "teleport", "automap", "bay", "dialog", "bay-again"};
    std::set<std::vector<uint32_t>> seen;
    for (const char* p : pictures) {
        int w = 0, h = 0;
        std::vector<uint32_t> picture = read_png(std::string(DRUNE_TEST_OUTPUT_DIR "/walk-") + p + ".png", w, h);
        EXPECT_FALSE(picture.empty()) << p;
        seen.insert(picture);
    }
    EXPECT_EQ(seen.size(), std::size(pictures));
}

// The README's walk through the hall, key by key: each terminal it names
// opens the screen it names. The space screens say so themselves; the pod,
// the teleport screen and the automap by their pictures, which are kept as
// goldens (a person looks at them when they change).
TEST_F(DeviceScreensRunTest, TheHallWalkLooksIntoEveryTerminal) {
    write("MAP.KLV", bytes_of(testdata::showcase_level()));
    reboot();
    struct Seen {
        std::string file;
        int32_t screen;
        pc::Picture picture;
    };
    std::vector<Seen> seen;
    host_->set_capture_listener([&](const pc::ScriptEvent& e, const pc::Picture& p) {
        seen.push_back({e.file, current_screen, p});
    });
    const std::string walk = testdata::hall_terminals_script();
    const uint64_t end = std::stoull(walk.substr(walk.rfind('\n', walk.size() - 2) + 1));  // its quit
    std::string script = std::regex_replace(walk, std::regex("capture hall-"),
                                            std::string("capture ") + DRUNE_TEST_OUTPUT_DIR + "/hall-");
    script = std::regex_replace(script, std::regex("\\d+ quit\\n"), "");
    EXPECT_EQ(run_until(end, script), 0) << out;
    host_->set_capture_listener(nullptr);
    EXPECT_EQ(current_screen, SCREEN_INTERIOR);

    const struct {
        const char* name;
        int32_t screen;  // current_screen while it is up
    } terminals[] = {
        {"cockpit", SCREEN_COCKPIT}, {"automap", SCREEN_INTERIOR}, {"star-map", SCREEN_STAR_MAP},
        {"bridge", SCREEN_BRIDGE},   {"pod", SCREEN_INTERIOR},     {"teleport", SCREEN_INTERIOR},
    };
    ASSERT_EQ(seen.size(), std::size(terminals));
    for (size_t i = 0; i < seen.size(); ++i) {
        const std::string name = std::string("hall-") + terminals[i].name;
        EXPECT_EQ(seen[i].file, std::string(DRUNE_TEST_OUTPUT_DIR "/") + name + ".png");
        EXPECT_EQ(seen[i].screen, terminals[i].screen) << name;
        // The space screens' pictures follow the fight's random draws; the
        // others' are the terminal's own.
        if (terminals[i].screen != SCREEN_INTERIOR) continue;
        const pc::Picture& p = seen[i].picture;
        expect_golden("hall-walk", name, p.width, p.height, p.pixels,
                      [&](const std::string& path) { return pc::write_png(path, p); });
    }
}

}  // namespace
}  // namespace drune_test
