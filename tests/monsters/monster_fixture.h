// A loaded level with its monsters set up, the renderer's buffers and the
// demo's sprite files in their resource slots.
#pragma once

#include <cstring>
#include <vector>

#include "platform/image_banks.h"
#include "platform/memory_pool.h"
#include "renderer/renderer_fixture.h"
#include "testdata/level.h"
#include "testdata/sprites.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/level/segment_map.h"

namespace drune_test {

class MonsterTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        GameState& g = game_state();
        std::memset(g.ability_timers, 0, sizeof g.ability_timers);
        g.pending_damage = 0;
        g.level_kind = 0;
        g.difficulty = 1;
        half_rate_toggle = 0;
    }

    // Loads the level with the player's feet on the floor of (x, y).
    void load(testdata::LevelDesc level, int32_t x, int32_t y, int32_t floor = 128) {
        level.start_x = static_cast<int16_t>(x);
        level.start_y = static_cast<int16_t>(y);
        level.start_camera = static_cast<int16_t>(floor - EYE_HEIGHT);
        std::vector<uint8_t> bytes = testdata::level_file(level);
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
        link_monsters_to_segments();
        game_state().eye_height = EYE_HEIGHT;
        game_state().player_height = floor - EYE_HEIGHT;
    }
    static testdata::LevelMonsterDesc creature(int32_t kind, int32_t x, int32_t y, int32_t angle = 0, int32_t floor = 128) {
        testdata::LevelMonsterDesc m;
        m.kind = kind;
        m.x = x;
        m.y = y;
        m.height = floor;
        m.angle = angle;
        m.speed = 20;
        return m;
    }
    Monster& monster(uint32_t i) { return monster_record(i); }
    void place_player(int32_t x, int32_t y) {
        GameState& g = game_state();
        g.player_x = x;
        g.player_y = y;
        g.current_segment = locate_segment(x, y, -1);
    }
    // Puts a file's bytes into a pool block held by a resource slot.
    void hold(int slot, const std::vector<uint8_t>& bytes) {
        PoolHandle h = pool_alloc(uint32_t(bytes.size()));
        ASSERT_NE(h, 0u);
        std::memcpy(pc::lin(pool_address(h), uint32_t(bytes.size())), bytes.data(), bytes.size());
        resource_slots[slot] = h;
    }
    void hold_demo_sprites(int32_t creature_kind) {
        int f = creature_sprite_file(creature_kind);
        hold(CREATURE_SPRITE_SLOT + f, testdata::creature_sprite(f));
        hold(OBJECT_SPRITE_SLOT, testdata::object_sprite_bank());
    }
    // Processed frames of the creatures: two updates each.
    void updates(int n) {
        for (int i = 0; i < n; ++i) update_monsters();
    }
};

}  // namespace drune_test
