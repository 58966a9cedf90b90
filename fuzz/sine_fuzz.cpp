// The sine file (PACS\DUM_SINE.BIN) as the start-up reads it: the quarter-wave
// table behind every angle of the game, then the palette picture behind it.
// The maths run over the whole circle and the start map is drawn with it.
#include <cstring>
#include <vector>

#include "fuzz_pc.h"
#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/fixed_point_maths.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/demo_maps.h"
#include "world/campaign/game_state.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > SINE_FILE_SIZE + 1) return -1;
    static const std::vector<uint8_t> map = testdata::showcase_level();
    FuzzPc pc;
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write("PACS\\DUM_SINE.BIN", data, size);
    pc.write_plain_textures("TEXAS\\FUZZ.TEX");
    std::memset(pc::lin(sine_table, SINE_FILE_SIZE), 0, SINE_FILE_SIZE);
    if (read_file_checked("PACS\\DUM_SINE.BIN", pc::lin(sine_table, SINE_FILE_SIZE), SINE_FILE_SIZE, SINE_FILE_SIZE,
                          nullptr) ||
        !sine_table_in_range(pc::lin(sine_table, SINE_FILE_SIZE)))
        return 0;
    for (int32_t angle = -20000; angle < 20000; angle += 7) {
        SinCos sc = sin_cos_of(angle);
        angle_to(sc.sine, sc.cosine);
    }
    apply_ilbm_palette(palette_picture, SINE_FILE_SIZE - PALETTE_PICTURE_OFFSET);
    if (!pc.start_level(map.data(), map.size()) || !pc.load_textures("TEXAS\\FUZZ.TEX")) return 0;
    const GameState& g = game_state();
    for (int32_t heading = 0; heading < 0x4000; heading += 0x1000)
        pc.draw_view(g.player_x, g.player_y, g.player_height, heading);
    return 0;
}
