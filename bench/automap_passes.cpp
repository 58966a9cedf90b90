// Draws the automap of the demo's largest deck (the Varg tower, 42 rooms) a
// given number of times (default 1), for counting instructions under
// callgrind: the difference between two counts divided by the difference of
// passes is the cost of one pass, without the set-up.
//   valgrind --tool=callgrind build/release/bin/automap_passes 21
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/demo_maps.h"
#include "testdata/demo_resources.h"
#include "testdata/font.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/automap_screen.h"

namespace {

int passes = 1;

std::vector<uint8_t> demo_file(const std::string& name) {
    for (auto& f : testdata::demo_level_files())
        if (f.first == name) return f.second;
    std::exit(2);
}

void hold(int slot, const std::vector<uint8_t>& bytes) {
    PoolHandle h = pool_alloc(static_cast<uint32_t>(bytes.size()));
    std::memcpy(pc::lin(pool_address(h), static_cast<uint32_t>(bytes.size())), bytes.data(), bytes.size());
    resource_slots[slot] = h;
}

int run(int, char**) {
    level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
    back_buffer = pc::malloc(BACK_BUFFER_SIZE + 16 * 256 + 256);
    std::memset(resource_slots, 0, sizeof resource_slots);
    pool_init();
    auto sine = testdata::sine_file();
    sine_table = pc::program_data(SINE_FILE_SIZE);
    std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
    int n = 0;
    for (auto font : {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12, testdata::GameFont::Small}) {
        auto bytes = testdata::game_font(font);
        fonts[n] = pc::malloc(uint32_t(bytes.size()));
        font_sizes[n] = uint32_t(bytes.size());
        std::memcpy(pc::lin(fonts[n], font_sizes[n]), bytes.data(), bytes.size());
        ++n;
    }
    for (auto& f : testdata::demo_resource_files())
        if (f.first == "PACS\\IMPOSHIP.BIF") hold(SLOT_SHIP_IMAGES, f.second);
    const std::vector<uint8_t> map = demo_file("SPAM\\VARG\\TOWER.KLV");
    std::memcpy(pc::lin(level_buffer, static_cast<uint32_t>(map.size())), map.data(), map.size());
    level_file_size = static_cast<uint32_t>(map.size());
    GameState& g = game_state();
    g.level_kind = 7;
    for (int slot = 0; slot < 18; slot += 3) g.current_device_slots[slot].level_bits = 3;
    init_level_state();
    automap.centre_x = g.player_x;
    automap.centre_y = g.player_y;
    for (int i = 0; i < passes; ++i) automap_draw();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    passes = argc > 1 ? std::atoi(argv[1]) : 1;
    const auto root = std::filesystem::temp_directory_path() / ("drune-automap-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "PACS");
    for (const auto& [dos_path, bytes] : testdata::demo_object_sprite_files()) {
        std::string path = dos_path;
        for (char& c : path)
            if (c == '\\') c = '/';
        std::FILE* f = std::fopen((root / path).c_str(), "wb");
        if (!f) return 2;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    pc::Config config;
    config.root = root;
    pc::boot(config, std::make_unique<pc::HeadlessHost>());
    int result = run_game_main(run, 0, nullptr);
    pc::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return result == 0 ? 0 : finish_game(result);
}
