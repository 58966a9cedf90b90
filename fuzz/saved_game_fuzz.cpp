// A saved game as the menu loads it: read whole, checked, put in the place
// of the running game, and the view drawn from the loaded state. The input
// is the file without its picture and its actor store, which loading only
// copies: the header, the state block and the level buffer (zero-padded).
#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz_pc.h"
#include "world/campaign/saved_games.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kState = offsetof(SaveFile, state), kLevel = offsetof(SaveFile, level);
    constexpr size_t kInterpreted = sizeof(SaveHeader) + sizeof(GameState) + LEVEL_BUFFER_SIZE;
    if (size > kInterpreted) return -1;
    FuzzPc pc(FuzzPc::GameMemory{});
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write_creature_sprites();
    auto file = std::make_unique<SaveFile>();
    std::memset(file.get(), 0, sizeof(SaveFile));
    auto* bytes = reinterpret_cast<uint8_t*>(file.get());
    auto copy = [](uint8_t* to, const uint8_t* from, size_t n) {
        if (n) std::memcpy(to, from, n);
    };
    size_t header = std::min(size, sizeof(SaveHeader));
    copy(bytes, data, header);
    size_t state = std::min(size - header, sizeof(GameState));
    copy(bytes + kState, data + header, state);
    copy(bytes + kLevel, data + header + state, size - header - state);
    pc.write("OLD_ONES\\KLVSAVE0.SAV", bytes, sizeof(SaveFile));
    pc.write_plain_textures("TEXAS\\TEMPTEX.TEX");
    if (!pc.load_textures("TEXAS\\TEMPTEX.TEX")) return 0;

    auto image = std::make_unique<SaveFile>();
    if (read_saved_game(0, *image)) return 0;
    if (takes_exit_path([&] { (void)install_saved_game(*image); })) return 0;
    const GameState& g = game_state();
    if (pc.draw_view(g.player_x, g.player_y, g.player_height, g.player_heading)) note_reached();
    return 0;
}
