// A fresh PC with what the interior view draws with: the level buffer, the
// pool, the back buffer with the shade table behind it, the sine table and a
// texture set; levels come from the testdata writer.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/host/host.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/texture_set.h"
#include "platform/video.h"
#include "support/machine_fixture.h"
#include "world/world_fixture.h"
#include "testdata/demo_maps.h"
#include "testdata/level.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/render/render_surfaces.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_mode.h"
#include "world/campaign/game_main.h"
#include "support/demo_file_sets.h"

namespace drune_test {

class RendererTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(311552 / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        std::vector<uint8_t> sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        build_shade_table();
        view_mode = 0;
        effective_view_mode = 0;
        current_view = VIEW_RECORDS[0];
        view_moved = -1;
        game_state().map_darkness = 0;
        invalidate_render_order();
        clear(0xEE);
    }
    void TearDown() override {
        sine_table = 0;
        MachineTest::TearDown();
    }

    // A level file's bytes put into the level buffer and set up.
    void load_level_bytes(const std::vector<uint8_t>& bytes) {
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
    }
    void load(const testdata::LevelDesc& level) {
        load_level_bytes(testdata::level_file(level));
        invalidate_render_order();
    }
    // The demo's showcase level with the demo's start-up texture set.
    void load_showcase() {
        load_level_bytes(testdata::showcase_level());
        for (const auto& [path, bytes] : drune_test::demo_texture_files())
            if (path == "TEXAS\\TEMPTEX.TEX") textures(bytes);
    }
    void textures(const std::vector<uint8_t>& set) {
        write("TEXAS/TEMPTEX.TEX", std::string(set.begin(), set.end()));
        std::strcpy(texture_path_buffer, "TEXAS\\TEMPTEX.TEX");
        game_state().texture_file_name = startup_texture_name();
        load_level_textures();
    }
    // Places the camera (heading in 14-bit units) and draws a frame.
    void camera(int32_t x, int32_t y, int32_t level, int32_t heading) {
        GameState& g = game_state();
        g.player_x = x;
        g.player_y = y;
        g.player_height = level;
        g.player_heading = heading;
        g.current_segment = locate_segment(x, y, -1);
        view_moved = -1;
        begin_render();
    }
    void frame(int32_t x, int32_t y, int32_t level, int32_t heading) {
        camera(x, y, level, heading);
        render_interior_view();
    }
    void clear(uint8_t colour) { std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), colour, BACK_BUFFER_SIZE); }
    // The pixel at column c and row r relative to the centre and the horizon.
    uint8_t pixel(int c, int r) {
        const ViewRecord& v = current_view;
        return *pc::lin(back_buffer + uint32_t((v.horizon_row + r) * v.row_width + v.centre_column + c));
    }
    const uint8_t* shade(int row) { return pc::lin(shade_table() + uint32_t(row) * 256, 256); }

    // The view's 640x400 back buffer through the demo palette.
    pc::Picture picture() {
        testdata::Palette pal = testdata::game_palette();
        pc::Picture p;
        p.width = 640;
        p.height = 400;
        const uint8_t* b = pc::lin(back_buffer, 640 * 400);
        for (int i = 0; i < 640 * 400; ++i) {
            const uint8_t* c = &pal[size_t(b[i]) * 3];
            p.pixels.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
        return p;
    }
};

}  // namespace drune_test
