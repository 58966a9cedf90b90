// A level map as a ship deck is read: from its file through the level check,
// then set up and drawn from its start and from places the input chooses.
#include "fuzz_pc.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > LEVEL_BUFFER_SIZE + 1) return -1;
    FuzzPc pc;
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write("SPAM\\FUZZ.KLV", data, size);
    pc.write_plain_textures("TEXAS\\FUZZ.TEX");
    if (read_level_file("SPAM\\FUZZ.KLV")) return 0;
    if (takes_exit_path([] { init_level_state(); })) return 0;
    if (!pc.load_textures("TEXAS\\FUZZ.TEX")) return 0;

    const GameState& g = game_state();
    const int32_t x = g.player_x, y = g.player_y, level = g.player_height;
    InputNumbers numbers(data, size);
    pc.draw_view(x, y, level, int32_t(numbers.next()));
    pc.draw_view(x, y, level - 40, int32_t(numbers.next()));
    for (int view = 0; view < 2; ++view)
        pc.draw_view(int32_t(numbers.next() % 4096) - 1024, int32_t(numbers.next() % 4096) - 1024,
                     int32_t(numbers.next() % 400) - 200, int32_t(numbers.next()));
    return 0;
}
