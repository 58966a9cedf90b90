// A loaded level with what the view, the controls and the movement use: the
// renderer's set-up, the interrupt record and the video card, for moving the
// player through it.
#pragma once

#include <cstring>

#include "pc/clib.h"
#include "platform/interrupt_record.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "renderer/renderer_fixture.h"
#include "testdata/level.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/level/level_scripts.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/level/segment_map.h"

namespace drune_test {

class MovementTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        doubling_table = pc::malloc(262400);
        lowmem_setup();
        ASSERT_NE(svga_detect(), 0);
        motion_remainder[0] = motion_remainder[1] = 0;
        placement_mode = 0;
        coast_speed = 0;
        move_blocked = 0;
        walk_speed = max_walk_speed = START_WALK_SPEED;
        turn_rate = max_turn_rate = START_TURN_RATE;
        joystick_off = 1;
    }

    // Loads the level with the player standing at (x, y) on the floor there.
    void load(testdata::LevelDesc level, int32_t x, int32_t y, int32_t camera) {
        level.start_x = static_cast<int16_t>(x);
        level.start_y = static_cast<int16_t>(y);
        level.start_camera = static_cast<int16_t>(camera);
        std::vector<uint8_t> bytes = testdata::level_file(level);
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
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
