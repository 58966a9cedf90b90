// A deck with device rooms in play: the interior view's machine with the
// timer tick running, the ship image bank in its slot, the hero's ship as
// object 0, and a one-row level of rooms.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "ail.h"
#include "interior_fixture.h"
#include "platform/memory_pool.h"
#include "world/interior/level/device_rooms.h"
#include "world/interior/level/resource_sets.h"

namespace drune_test {

class DeckTest : public InteriorTest {
protected:
    void SetUp() override {
        InteriorTest::SetUp();
        HTIMER timer = AIL_register_timer(&timer_callback);
        ASSERT_NE(timer, AIL_NO_TIMER);
        AIL_set_timer_period(timer, TICK_MICROSECONDS);
        AIL_start_timer(timer);
        resource_slots[SLOT_SHIP_IMAGES] = pool_load_file("PACS\\IMPOSHIP.BIF");
        ASSERT_NE(resource_slots[SLOT_SHIP_IMAGES], 0u);
        reset_state();
    }

    // The hero's ship without devices, an empty hold, no current slots.
    void reset_state() {
        GameState& g = game_state();
        g.player_object = space_object_ref(0);
        hero().type = 13;
        hero().next = -1;
        std::memset(hero().slots, 0, sizeof hero().slots);
        std::memset(g.current_device_slots, 0, sizeof g.current_device_slots);
        for (int32_t& kind : g.hold_kinds) kind = -1;
        std::memset(g.hold_devices, 0, sizeof g.hold_devices);
        g.level_kind = 0;
        g.energy = 500;
        g.difficulty = 0;
    }

    SpaceObject& hero() { return game_state().space_objects[0]; }

    // A row of rooms, one cell each, sector n in cell n; the start in cell 0.
    // `actions` make event 0.
    void load_rooms(std::vector<testdata::LevelSectorDesc> sectors,
                    std::vector<testdata::LevelActionDesc> actions = {}) {
        testdata::GridLevel grid;
        std::string row;
        for (size_t n = 0; n < sectors.size(); ++n) row += static_cast<char>(n < 10 ? '0' + n : 'a' + n - 10);
        grid.rows = {row};
        testdata::LevelDesc level = testdata::grid_level(grid, sectors);
        // Points 0-3 are not part of the plan: four of the level's corner first.
        level.points.insert(level.points.begin(), 4, {0, 0});
        for (testdata::LevelSideDesc& side : level.sides) {
            side.a += 4;
            side.b += 4;
        }
        for (testdata::LevelSegmentDesc& seg : level.segments)
            for (uint16_t& corner : seg.corners) corner += 4;
        level.start_x = 64;
        level.start_y = 64;
        level.start_camera = static_cast<int16_t>(sectors[0].floor - 60);
        level.actions = std::move(actions);
        if (!level.actions.empty()) {
            level.events.emplace_back();
            for (size_t a = 0; a < level.actions.size(); ++a) level.events[0].push_back(static_cast<int8_t>(a));
        }
        std::vector<uint8_t> bytes = testdata::level_file(level);
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        init_level_state();
    }
    static testdata::LevelSectorDesc room(uint16_t type, uint16_t linked, int16_t floor = 128) {
        testdata::LevelSectorDesc s;
        s.room_type = type;
        s.linked = linked;
        s.floor = floor;
        return s;
    }
    LevelSector& sector(uint32_t n) { return *pc::at<LevelSector>(level_sector(n)); }
};

// The room type of device room `index`'s room of `kind`.
inline uint16_t device_room_type(int index, int kind) {
    return static_cast<uint16_t>(ROOM_DEVICE_FIRST + 4 * index + kind);
}

}  // namespace drune_test
