// Runs the bridge's frame a given number of times (default 1) at time factor
// 16 with the hero and 39 other ships in a system with two links, for
// counting instructions under callgrind: the difference between two counts
// divided by the difference of frames is the cost of one frame.
//   valgrind --tool=callgrind build/release/bin/bridge_frames 21
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "battle_driver.h"
#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "testdata/font.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/bridge_screen.h"

namespace {

void load_font(FontIndex index, testdata::GameFont which) {
    auto font = testdata::game_font(which);
    fonts[index] = pc::malloc(uint32_t(font.size()));
    std::memcpy(pc::lin(fonts[index], uint32_t(font.size())), font.data(), font.size());
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    auto root = std::filesystem::temp_directory_path() / ("drune-bridge-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    pc::Config config;
    config.root = root;
    pc::boot(config, std::make_unique<pc::HeadlessHost>());
    back_buffer = pc::malloc(BACK_BUFFER_SIZE);
    auto sine = testdata::sine_file();
    sine_table = pc::program_data(SINE_FILE_SIZE);
    std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
    load_font(FONT_12X22, testdata::GameFont::Large12x22);
    load_font(FONT_7X12, testdata::GameFont::Medium7x12);
    load_font(FONT_SMALL, testdata::GameFont::Small);
    {
        // The ships of a fight, spread over the system's picture.
        BattleDriver driver(random_battle_scene(5, 39));
        GameState& g = game_state();
        g.star_count = 3;
        for (uint32_t s = 0; s < 3; ++s) {
            StarSystem& star = g.star_table[s];
            star = StarSystem{};
            star.x = int32_t(40 * s);
            star.colour_class = uint8_t(16 * s);
            std::memset(star.links, 255, sizeof star.links);
            std::memcpy(star.name, "Star           ", 15);
        }
        g.star_table[0].links[0] = 1;
        g.star_table[0].links[2] = 2;
        g.hero_system = 0;
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int32_t((seed >> 8) % uint32_t(range)) - range / 2;
        };
        for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) {
            o->pos_x = NO_POSITION;
            o->map_x = next(560) * 256;
            o->map_y = next(300) * 768;
            o->map_dest_x = next(560) * 256;
            o->map_dest_y = next(300) * 768;
        }
        // Boarders find something to take, so the Didoz Uraz's shots never end the game.
        g.hold_kinds[0] = 1;
        // No route to follow: the Dark Beings stay where they are.
        g.dark_beings_halted = 1;
        current_screen = SCREEN_BRIDGE;
        g.time_factor = 16;
        time_factor_choice = 16;
        for (int f = 0; f < frames; ++f) {
            g.time_factor = 16;
            bridge_frame();
        }
    }
    pc::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
