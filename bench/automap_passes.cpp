// Draws the automap of the demo's largest deck (the Varg tower, 42 rooms) a
// given number of times (default 1), for counting instructions under
// callgrind: the difference between two counts divided by the difference of
// passes is the cost of one pass, without the set-up.
//   valgrind --tool=callgrind build/release/bin/automap_passes 21
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pc/clib.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "screen_bench.h"
#include "testdata/demo_maps.h"
#include "testdata/demo_resources.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/automap_screen.h"

namespace {

// Pass count, set by main before the game starts; run reaches it through this global because
// run_game_main calls run with no arguments.
int passes = 1;

// Returns a copy of the demo level file whose DOS-style path equals `name` exactly; with no match
// the program ends with status 2, so callers never get an empty vector by mistake.
std::vector<uint8_t> demo_file(const std::string& name) {
    for (auto& f : testdata::demo_level_files())
        if (f.first == name) return f.second;
    std::exit(2);
}

// Its arguments are unused. Everything before the final loop is set-up, done once whatever the
// count, so it cancels out when two callgrind counts are subtracted.
int run(int, char**) {
    level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
    back_buffer = pc::malloc(BACK_BUFFER_SIZE + 16 * 256 + 256);
    std::memset(resource_slots, 0, sizeof resource_slots);
    pool_init();
    bench::load_sine_table();
    bench::load_game_fonts();
    for (auto& f : testdata::demo_resource_files())
        if (f.first == "PACS\\IMPOSHIP.BIF") bench::hold(SLOT_SHIP_IMAGES, f.second);
    // The level bytes live in host memory until they are copied into the emulated level buffer,
    // whose size is then recorded in level_file_size.
    const std::vector<uint8_t> map = demo_file("SPAM\\VARG\\TOWER.KLV");
    std::memcpy(pc::lin(level_buffer, static_cast<uint32_t>(map.size())), map.data(), map.size());
    level_file_size = static_cast<uint32_t>(map.size());
    GameState& g = game_state();
    g.level_kind = 7;
    // Steps of 3 below 18 touch six slots: 0, 3, 6, 9, 12 and 15.
    for (int slot = 0; slot < 18; slot += 3) g.current_device_slots[slot].level_bits = 3;
    init_level_state();
    // The automap is centred on the player's position as it stands after the level's set-up.
    automap.centre_x = g.player_x;
    automap.centre_y = g.player_y;
    for (int i = 0; i < passes; ++i) automap_draw();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for a non-number, so "x" or "0" runs the set-up alone, and a negative count
    // also draws nothing.
    passes = argc > 1 ? std::atoi(argv[1]) : 1;
    const bench::ScratchFolder folder("automap");
    // fopen creates no folders, so PACS is made first. Backslashed DOS paths become slash paths
    // under the scratch folder, and a file that cannot be opened ends the program with status 2.
    std::filesystem::create_directories(folder.path() / "PACS");
    for (const auto& [dos_path, bytes] : testdata::demo_object_sprite_files()) {
        std::string path = dos_path;
        for (char& c : path)
            if (c == '\\') c = '/';
        std::FILE* f = std::fopen((folder.path() / path).c_str(), "wb");
        if (!f) return 2;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Declared after `folder`, so the PC shuts down before the folder is removed.
    const bench::HeadlessPc machine(folder.path());
    int result = run_game_main(run, 0, nullptr);
    // A non-zero status from the game is passed to finish_game, whose return becomes the exit
    // status.
    return result == 0 ? 0 : finish_game(result);
}
