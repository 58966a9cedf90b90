// Runs the bridge's frame a given number of times (default 1) at time factor
// 16 with the hero and 39 other ships in a system with two links, for
// counting instructions under callgrind: the difference between two counts
// divided by the difference of frames is the cost of one frame.
//   valgrind --tool=callgrind build/release/bin/bridge_frames 21
#include <cstdlib>
#include <cstring>

#include "battle_driver.h"
#include "screen_bench.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/bridge_screen.h"

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    ScreenBench machine("bridge");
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
    return 0;
}
