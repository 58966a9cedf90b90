// The demo start map loaded on a fresh PC, ready to draw its hall at 640x400
// (or at the size of another view record).
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/demo_maps.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level_loading.h"
#include "world/interior/render_visibility.h"
#include "world/interior/segment_map.h"
#include "world/interior/resource_sets.h"
#include "world/interior/view_mode.h"
#include "world/interior/view_standins.h"

struct RenderScene {
    std::filesystem::path root;

    explicit RenderScene(int record = 0) {
        root = std::filesystem::temp_directory_path() / ("drune-render-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "TEXAS");
        for (const auto& [path, bytes] : testdata::demo_texture_files())
            if (path == "TEXAS\\TEMPTEX.TEX")
                std::ofstream(root / "TEXAS" / "TEMPTEX.TEX", std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        pc::Config config;
        config.root = root;
        pc::boot(config, std::make_unique<pc::HeadlessHost>());
        level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
        back_buffer = pc::malloc(BACK_BUFFER_SIZE + 16 * 256 + 256);
        std::memset(resource_slots, 0, sizeof resource_slots);
        pool_init();
        auto sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        build_shade_table();
        view_mode = 0;
        current_view = VIEW_RECORDS[record];
        auto map = testdata::showcase_level();
        std::memcpy(pc::lin(level_buffer, static_cast<uint32_t>(map.size())), map.data(), map.size());
        level_file_size = static_cast<uint32_t>(map.size());
        init_level_state();
        std::strcpy(texture_path_buffer, "TEXAS\\TEMPTEX.TEX");
        game_state().texture_file_name = startup_texture_name();
        load_level_textures();
    }
    ~RenderScene() {
        pc::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // One frame of the hall from the start, turned by `turn`; a moved camera
    // floods and orders again, a still one reuses the last order.
    void frame(int32_t turn, bool moved) {
        GameState& g = game_state();
        g.player_x = 2 * 128 + 64;
        g.player_y = 2 * 128 + 64;
        g.player_height = 132;
        g.player_heading = (4096 + turn) & 0x3FFF;
        g.current_segment = locate_segment(g.player_x, g.player_y, -1);
        view_moved = moved ? -1 : 0;
        begin_render();
        render_interior_view();
    }
};
