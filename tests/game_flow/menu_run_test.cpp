// The menu in the running demo game: opened from the interior, a save made
// through its buttons, the file's layout against its golden account, a load
// and the pictures a person sees.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "platform/primitives.h"
#include "world/interior/actors/hand_weapons.h"
#include "world/interior/render/view_mode.h"
#include "support/png_file.h"
#include "save_layout.h"
#include "testdata/galaxy.h"
#include "world/campaign/saved_games.h"
#include "world/screens/game_menu.h"
#include "support/demo_file_sets.h"

namespace drune_test {
namespace {

// Regenerate with: DRUNE_REGENERATE_GOLDEN=1 build/asan/tests/game_flow_tests --gtest_filter='MenuRun*'
const char* const kGolden = DRUNE_SOURCE_DIR "/testdata/golden/save_layout.txt";

class MenuRun : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const auto& f : demo_files()) write(host_path(f.first), bytes_of(f.second));
        std::filesystem::create_directories(root_ / "OLD_ONES");
        reboot();
        // A seeded run: the generators and the hands as a fresh program has them,
        // whatever ran before in this process.
        random_state[0] = 0xFF;
        random_state[1] = 0;
        hand_animation[0] = hand_animation[1] = HandAnimation{0, 1};
        // The creature records keep where they were last drawn: the view as at start-up.
        view_mode = 0;
        effective_view_mode = 0;
        current_view = VIEW_RECORDS[0];
        view_row_width = 640;
        clip_rect = {0, 0, 639, 399};
    }
    // The demo's maps, textures and galaxy (it runs silent): made once per test program.
    static const std::vector<testdata::DemoFile>& demo_files() {
        static const auto* files = [] {
            auto* all = new std::vector<testdata::DemoFile>(demo_level_files());
            all->insert(all->end(), demo_texture_files().begin(), demo_texture_files().end());
            all->emplace_back("PACS\\STARS.DAT", testdata::galaxy_file(testdata::demo_galaxy()));
            return all;
        }();
        return *files;
    }
    // A left click at a screen position: the pointer first goes to the corner.
    static std::string click(uint64_t tick, int x, int y) {
        std::ostringstream s;
        s << tick << " pointer -1000 -1000\n"
          << tick + 1 << " pointer " << x / 2 << " " << y / 2 << "\n"
          << tick + 2 << " button left down\n"
          << tick + 3 << " button left up\n";
        return s.str();
    }
    static std::string key(uint64_t tick, const char* name) {
        return std::to_string(tick) + " key down " + name + "\n" + std::to_string(tick + 1) + " key up " + name + "\n";
    }
    std::string picture(const char* name) { return (std::filesystem::path(DRUNE_TEST_OUTPUT_DIR) / name).string(); }
};

TEST_F(MenuRun, ASaveThroughTheButtonsHasTheGoldenLayout) {
    std::string script = key(60, "Backspace") + "90 capture " + picture("menu-empty.png") + "\n" + click(100, 100, 70) +
                         "120 capture " + picture("menu-selected.png") + "\n" + click(130, 560, 150) + "160 capture " +
                         picture("menu-confirm.png") + "\n" + click(170, 500, 150) + "230 capture " +
                         picture("menu-saved.png") + "\n" + click(240, 500, 450) + "270 capture " +
                         picture("menu-quit.png") + "\n" + click(280, 420, 450) + click(300, 100, 70) +
                         click(320, 450, 150) + click(340, 500, 150) + "380 capture " + picture("menu-loaded.png") +
                         "\n" + key(390, "Esc");
    run_until(420, script);
    EXPECT_EQ(menu.thumbnail, 0u) << "the menu closed after the load";
    EXPECT_EQ(out.find("cannot be loaded"), std::string::npos) << out;
    ASSERT_TRUE(exists("OLD_ONES/KLVSAVE0.SAV"));
    EXPECT_FALSE(exists("OLD_ONES/KLVSAVE0.NEW"));
    std::string account = describe_save_layout(read("OLD_ONES/KLVSAVE0.SAV"));
    if (std::getenv("DRUNE_REGENERATE_GOLDEN")) {
        std::ofstream(kGolden) << account;
        GTEST_SKIP() << "golden written to " << kGolden;
    }
    std::ifstream in(kGolden);
    std::string golden((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(account, golden);
}

TEST_F(MenuRun, TheViewAfterALoadIsTheViewLeftWhenTheGameWasSaved) {
    const std::string saved = picture("menu-view-saved.png"), walked = picture("menu-view-walked.png"),
                      loaded = picture("menu-view-loaded.png");
    std::string script = key(60, "Backspace") + click(80, 100, 70) + click(100, 560, 150) + click(120, 500, 150) +
                         key(170, "Esc") + "200 capture " + saved + "\n" +
                         "210 key down W\n240 key up W\n250 capture " + walked + "\n" + key(260, "Backspace") +
                         click(290, 100, 70) + click(310, 450, 150) + click(330, 500, 150) + key(380, "Esc") +
                         "410 capture " + loaded + "\n";
    run_until(430, script);
    int width = 0, height = 0;
    // The view's rows above the hands, which sway as the hero walks.
    auto view_of = [&](const std::string& file) {
        auto pixels = read_png(file, width, height);
        pixels.resize(std::min<size_t>(pixels.size(), 640 * 300));
        return pixels;
    };
    auto first = view_of(saved);
    auto second = view_of(loaded);
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(view_of(walked) == first) << "the walk changed the view";
    EXPECT_TRUE(first == second) << "compare " << saved << " with " << loaded;
}

}  // namespace
}  // namespace drune_test
