// A PC with the sine table, a back buffer and the star map's tiles, and a
// galaxy put straight into the star table.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "maths/sine_table_fixture.h"
#include "pc/dpmi.h"
#include "pc/machine.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/galaxy.h"
#include "testdata/star_map_tiles.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"

namespace drune_test {

class CampaignTest : public SineTableTest {
protected:
    void SetUp() override {
        SineTableTest::SetUp();
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        clip_rect = {0, 0, 639, 479};
        auto tiles = testdata::star_map_tiles();
        for (int t = 0; t < TILE_COUNT; ++t) std::memcpy(tile_store[t], tiles[size_t(t)].data(), sizeof tile_store[t]);
        random_state[0] = 0xFF;
        random_state[1] = 0;
    }
    void TearDown() override {
        back_buffer = 0;
        SineTableTest::TearDown();
    }

    // The galaxy as the loader leaves it: the records as written to the file.
    static void set_galaxy(const std::vector<testdata::Star>& stars) {
        std::vector<uint8_t> file = testdata::galaxy_file(stars);
        GameState& g = game_state();
        std::memcpy(&g.star_count, file.data(), file.size());
    }
    static uint8_t* screen() { return pc::lin(back_buffer, BACK_BUFFER_SIZE); }
    static uint8_t pixel(int32_t x, int32_t y) { return screen()[y * 640 + x]; }
    static void clear_screen() { std::memset(screen(), 0, BACK_BUFFER_SIZE); }
    static std::vector<uint8_t> picture() { return std::vector<uint8_t>(screen(), screen() + BACK_BUFFER_SIZE); }
};

}  // namespace drune_test
