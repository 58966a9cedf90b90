// The demo start map loaded on a fresh PC, ready to draw its hall at 640x400
// (or at the size of another view record); or a room of its own, empty or
// crowded with 30 creatures and 30 objects in view.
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
#include "testdata/demo_resources.h"
#include "testdata/level.h"
#include "testdata/sprites.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_mode.h"
#include "world/campaign/game_main.h"

enum class SceneMap { hall, empty_room, crowded_room };

struct RenderScene {
    std::filesystem::path root;
    int record;
    SceneMap map_kind;

    explicit RenderScene(int view_record = 0, SceneMap which = SceneMap::hall) : record(view_record), map_kind(which) {
        root = std::filesystem::temp_directory_path() / ("drune-render-bench-" + std::to_string(::getpid()));
        std::vector<testdata::DemoFile> files = testdata::demo_object_sprite_files();
        for (auto& f : testdata::demo_texture_files())
            if (f.first == "TEXAS\\TEMPTEX.TEX") files.push_back(std::move(f));
        for (const auto& [dos_path, bytes] : files) {
            std::string path = dos_path;
            for (char& c : path)
                if (c == '\\') c = '/';
            std::filesystem::create_directories((root / path).parent_path());
            std::ofstream(root / path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        pc::Config config;
        config.root = root;
        pc::boot(config, std::make_unique<pc::HeadlessHost>());
        // The level's set-up may refuse a file: the program then ends with the
        // game's message and status, as the game would.
        static RenderScene* loading;
        loading = this;
        int result = run_game_main(+[](int, char**) {
            loading->load();
            return 0;
        }, 0, nullptr);
        if (result != 0) std::exit(finish_game(result));
    }
    // The view's buffers and tables, the map and its textures (and the room's sprites).
    void load() {
        SceneMap which = map_kind;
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
        auto map = which == SceneMap::hall ? testdata::showcase_level() : room(which == SceneMap::crowded_room);
        std::memcpy(pc::lin(level_buffer, static_cast<uint32_t>(map.size())), map.data(), map.size());
        level_file_size = static_cast<uint32_t>(map.size());
        init_level_state();
        std::strcpy(texture_path_buffer, "TEXAS\\TEMPTEX.TEX");
        game_state().texture_file_name = startup_texture_name();
        load_level_textures();
        // The level's set-up loaded the object sprites (PACS\OBJECTS.WSP).
        if (which == SceneMap::crowded_room) {
            link_monsters_to_segments();
            for (int32_t kind : kCrowdKinds) {
                int32_t f = creature_sprite_file(kind);
                if (!resource_slots[CREATURE_SPRITE_SLOT + f]) hold(CREATURE_SPRITE_SLOT + f, testdata::creature_sprite(f));
            }
        }
    }
    ~RenderScene() {
        pc::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static constexpr int32_t kCrowdKinds[5] = {0, 3, 8, 12, 19};

    // A room of 5 x 6 cells of 128 (sector 1, so that the flood runs), the
    // camera at the middle of its first row looking along +y; crowded: 30
    // creatures of five kinds and 30 objects on its floor ahead.
    static std::vector<uint8_t> room(bool crowded) {
        testdata::GridLevel grid;
        grid.rows = {"11111", "11111", "11111", "11111", "11111", "11111"};
        std::vector<testdata::LevelSectorDesc> sectors(2);
        sectors[1].ceiling = -64;
        sectors[1].floor = 128;
        testdata::LevelDesc level = testdata::grid_level(grid, sectors);
        level.start_x = 320;
        level.start_y = 64;
        level.start_camera = 128 - 60;
        for (int i = 0; crowded && i < 60; ++i) {
            testdata::LevelMonsterDesc m;
            m.x = 64 + (i % 10) * 56;
            m.y = 200 + (i / 10) * 96 + (i % 2) * 30;
            m.height = 128;
            m.kind = i < 30 ? kCrowdKinds[i % 5] : 0xA0 + i % 25;
            m.angle = i * 1500;
            level.monsters.push_back(m);
        }
        return testdata::level_file(level);
    }
    void hold(int slot, const std::vector<uint8_t>& bytes) {
        PoolHandle h = pool_alloc(static_cast<uint32_t>(bytes.size()));
        std::memcpy(pc::lin(pool_address(h), static_cast<uint32_t>(bytes.size())), bytes.data(), bytes.size());
        resource_slots[slot] = h;
    }

    // One frame of the hall from the start (or of the room), turned by
    // `turn`; a moved camera floods and orders again, a still one reuses the
    // last order.
    void frame(int32_t turn, bool moved) {
        GameState& g = game_state();
        bool hall = map_kind == SceneMap::hall;
        g.player_x = hall ? 2 * 128 + 64 : 320;
        g.player_y = hall ? 2 * 128 + 64 : 64;
        g.player_height = hall ? 132 : 68;
        g.player_heading = ((hall ? 4096 : 0) + turn) & 0x3FFF;
        g.current_segment = locate_segment(g.player_x, g.player_y, -1);
        view_moved = moved ? -1 : 0;
        begin_render();
        render_interior_view();
    }
};
