// The demo's bridge, played through the whole game headless: from the start
// map's bridge terminal onto the bridge, its controls, and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game_fixture.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"

namespace drune_test {
namespace {

class BridgeRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::showcase_level()));
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
    }
};

TEST_F(BridgeRunTest, Explore) {
    const char* path = std::getenv("S37");
    std::string text;
    if (FILE* f = std::fopen(path, "r")) {
        char buf[4096];
        size_t n = std::fread(buf, 1, sizeof buf, f);
        text.assign(buf, n);
        std::fclose(f);
    }
    run_until(std::stoi(std::getenv("Q37")), text);
    const GameState& g = game_state();
    std::printf("pos %d %d heading %d screen %d\n", g.player_x, g.player_y, g.player_heading, current_screen);
}

}  // namespace
}  // namespace drune_test
