// The interior view's machine: a world with the interrupt record, the back
// buffer, the video card in the game's mode, the three fonts, the demo
// game's files and a small level in play.
#pragma once

#include <cstring>
#include <vector>

#include "pc/dpmi.h"
#include "pc/video_card.h"
#include "platform/interrupt_record.h"
#include "platform/text.h"
#include "platform/video.h"
#include "testdata/font.h"
#include "testdata/level.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/render/view_mode.h"
#include "world_fixture.h"

namespace drune_test {

class InteriorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        lowmem_setup();
        int n = 0;
        for (auto font : {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12, testdata::GameFont::Small}) {
            auto bytes = testdata::game_font(font);
            fonts[n] = pc::malloc(uint32_t(bytes.size()));
            font_sizes[n] = uint32_t(bytes.size());
            std::memcpy(pc::lin(fonts[n], font_sizes[n]), bytes.data(), bytes.size());
            ++n;
        }
        // The pen, box, ink and background as the game's start-up leaves them,
        // not as the test before this one left them.
        reset_text_state();
        auto sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        palette_picture = sine_table + PALETTE_PICTURE_OFFSET;
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        ASSERT_EQ(svga_detect(), 7);
        svga_set_mode();
        apply_game_palette();
        view_mode = 0;
        apply_view_mode();
        write_demo_game();
        game_state().level_kind = LEVEL_KIND_HERO_SHIP;
        load_level({});
    }

    // Puts a two-cell level with these monsters in play.
    void load_level(const std::vector<testdata::LevelMonsterDesc>& monsters) {
        testdata::GridLevel grid;
        grid.rows = {"00"};
        testdata::LevelDesc level = testdata::grid_level(grid, {{}});
        level.start_x = 64;
        level.start_y = 64;
        level.start_camera = static_cast<int16_t>(level.sectors[0].floor - 60);
        level.monsters = monsters;
        std::vector<uint8_t> bytes = testdata::level_file(level);
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
    }

    uint8_t pixel(int x, int y) const { return *pc::lin(back_buffer + uint32_t(y) * 640 + uint32_t(x)); }
};

}  // namespace drune_test
