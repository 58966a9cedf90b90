// Draws the star map's area a given number of times (default 1) for a galaxy
// of 255 stars, each with four hyperlinks, all shown; for counting
// instructions under callgrind: the difference between two counts divided by
// the difference of frames is the cost of one frame.
//   valgrind --tool=callgrind build/release/bin/star_map_frames 101
#include <cstdlib>
#include <cstring>

#include "screen_bench.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/star_map_screen.h"

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    ScreenBench machine("star-map");

    // 255 stars spread over the editor's space, star i linked to i +- 1 and i +- 16.
    GameState& g = game_state();
    g.star_count = 255;
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int32_t((seed >> 8) % uint32_t(range)) - range / 2;
    };
    for (int i = 0; i < 255; ++i) {
        StarSystem& s = g.star_table[i];
        s.x = next(316);
        s.y = next(156);
        s.z = next(316);
        s.colour_class = uint8_t(16 * (i % 16));
        s.race = uint8_t(i % 4);
        std::memset(s.name, ' ', 15);
        std::memcpy(s.name, "Star", 4);
        const int neighbours[4] = {i - 1, i + 1, i - 16, i + 16};
        for (int k = 0; k < 4; ++k)
            s.links[k] = neighbours[k] >= 0 && neighbours[k] < 255 ? uint8_t(neighbours[k]) : 255;
    }
    g.hero_system = 1;
    g.selected_system = 0;
    current_screen = SCREEN_STAR_MAP;
    course_only = 0x80;
    for (int f = 0; f < frames; ++f) {
        g.map_yaw = (g.map_yaw + 32) & 0x3FFF;
        draw_starmap_frame();
    }
    return 0;
}
