// A texture set (.TEX) as a level loads it, then the demo start map drawn
// with it in the directions the input chooses.
#include <vector>

#include "fuzz_pc.h"
#include "testdata/demo_maps.h"
#include "world/campaign/game_state.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 70 * 16384 + 1) return -1;
    static const std::vector<uint8_t> map = testdata::showcase_level();
    FuzzPc pc;
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write("TEXAS\\FUZZ.TEX", data, size);
    if (!pc.start_level(map.data(), map.size()) || !pc.load_textures("TEXAS\\FUZZ.TEX")) return 0;
    const GameState& g = game_state();
    InputNumbers numbers(data, size);
    for (int view = 0; view < 3; ++view) pc.draw_view(g.player_x, g.player_y, g.player_height, int32_t(numbers.next()));
    return 0;
}
