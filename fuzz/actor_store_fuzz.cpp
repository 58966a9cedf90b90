// The actor store (MONSDATA.TMP) as a base the hero comes back to reads it:
// the slot's records restored over the demo start map's monsters, which are
// then linked into their segments, given their sprites and run for some
// frames (their AI, shots, pickups and the flow field) and drawn in the view
// from poses the input chooses.
#include <vector>

#include "fuzz_pc.h"
#include "testdata/demo_maps.h"
#include "world/campaign/game_state.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/level/segment_map.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > MONSDATA_SLOT_SIZE + 1) return -1;
    static const std::vector<uint8_t> map = testdata::showcase_level();
    FuzzPc pc;
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write_demo_game();
    // The input is the store's first slot, which holds the base left last.
    pc.write(MONSDATA_FILE, data, size);
    if (!pc.start_level(map.data(), map.size())) return 0;
    InputNumbers numbers(data, size);
    GameState& g = game_state();
    const int32_t base = int32_t(1 + numbers.next() % (BASE_MAP_COUNT - 1));
    for (int32_t& id : g.monsdata_slot_ids) id = -1;
    g.monsdata_slot_ids[0] = base;
    g.teleport_target = -base;
    g.level_kind = LEVEL_KIND_BASE;
    if (takes_exit_path([] {
            restore_base_monsters();
            link_monsters_to_segments();
            load_interior_resources();
            build_flow_field();
        }))
        return 0;
    const int32_t x = g.player_x, y = g.player_y, level = g.player_height;
    takes_exit_path([&] {
        for (int frame = 0; frame < 48; ++frame) {
            update_monsters();
            flow_field_tick();
            collect_pickup();
            if (frame % 16 == 15) pc.draw_view(x, y, level, int32_t(numbers.next()));
        }
    });
    return 0;
}
