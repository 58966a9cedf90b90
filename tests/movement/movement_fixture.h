// A loaded level with the sine table, for moving the player through it.
#pragma once

#include <cstring>

#include "platform/fixed_point_maths.h"
#include "platform/startup.h"
#include "testdata/level.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level_loading.h"
#include "world/interior/player_movement.h"
#include "world/interior/segment_map.h"
#include "world/world_fixture.h"

namespace drune_test {

class MovementTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::vector<uint8_t> file = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), file.data(), SINE_FILE_SIZE);
        motion_remainder[0] = motion_remainder[1] = 0;
        placement_mode = 0;
        coast_speed = 0;
    }
    void TearDown() override {
        sine_table = 0;
        WorldTest::TearDown();
    }

    // Loads the level with the player standing at (x, y) on the floor there.
    void load(testdata::LevelDesc level, int32_t x, int32_t y, int32_t camera) {
        level.start_x = static_cast<int16_t>(x);
        level.start_y = static_cast<int16_t>(y);
        level.start_camera = static_cast<int16_t>(camera);
        std::vector<uint8_t> bytes = testdata::level_file(level);
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        init_level_state();
        GameState& g = game_state();
        g.vertical_accel = g.vertical_speed = 0;
        settle_player_placement();
        link_monsters_to_segments();
    }
    // One frame of movement: the move, then the vertical motion.
    void frame(int32_t speed, int32_t angle) {
        move_player(speed, angle);
        settle_player_height();
    }
    GameState& g() { return game_state(); }
};

}  // namespace drune_test
