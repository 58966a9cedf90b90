// A creature sprite file as the view draws it: checked as the loader checks
// it, then drawn scaled, clipped and shaded from camera poses, states and
// frames the input chooses, whether the check passed or not.
#include <cstring>

#include "fuzz_pc.h"
#include "pc/machine.h"
#include "platform/lif_sprite.h"
#include "platform/memory_pool.h"
#include "world/campaign/game_state.h"
#include "world/interior/render/monster_sprites.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_mode.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 300000) return -1;
    FuzzPc pc;
    pc.with_back_buffer();
    pc.with_level_buffer();
    PoolHandle block = pool_alloc(uint32_t(size));
    if (!block) return 0;
    std::memcpy(pc::lin(pool_address(block), uint32_t(size)), data, size);
    resource_slots[CREATURE_SPRITE_SLOT] = block;
    (void)lif_sprite_check(pool_address(block), uint32_t(size));

    InputNumbers n(data, size);
    current_view = VIEW_RECORDS[n.next() % VIEW_RECORD_COUNT];
    GameState& g = game_state();
    g.player_x = g.player_y = 0;
    g.player_height = 68;
    for (int draw = 0; draw < 6; ++draw) {
        Monster m{};
        m.kind = 0;
        m.x = int32_t(n.next() % 4001) - 2000;
        m.y = int32_t(n.next() % 4001);
        m.view_x = m.x;
        m.view_depth = int32_t(n.next() % 3000);
        m.height = int32_t(n.next() % 400) - 100;
        m.angle = int32_t(n.next() & 0x3FFF);
        m.state = int32_t(n.next() % 9) - 1;
        m.frame = int32_t(n.next() % 12);
        m.scale = int32_t(n.next() % 0x10000);
        m.anchor = int32_t(n.next() % 400);
        int32_t first = int32_t(n.next() % 700) - 350;
        draw_monster_columns(m, int32_t(n.next() % 16), first, first + int32_t(n.next() % 700));
    }
    return 0;
}
