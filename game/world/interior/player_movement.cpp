#include "world/interior/player_movement.h"

#include <algorithm>

#include "pc/machine.h"
#include "world/campaign/game_state.h"
#include "world/interior/render_level.h"

using namespace render_level;

// The clearance rule.

bool clearance_ok(int32_t sector_index, int32_t feet_level, Storey* storey) {
    auto index = static_cast<uint32_t>(sector_index);
    LevelSector* record = &sector(index);
    Storey s{sector_index, record, record->floor_height, record->ceiling_height};
    if (record->ceiling_height > record->floor_height) {
        // A slab between two storeys: its top is the upper floor, its underside
        // the lower ceiling; the linked record holds the upper ceiling and the
        // lower floor. The feet choose by the middle of the slab.
        uint32_t linked = linked_of(index);
        LevelSector* other = &sector(linked);
        int32_t middle = (record->floor_height + record->ceiling_height) / 2;
        if (feet_level <= middle)
            s = {sector_index, record, record->floor_height, other->ceiling_height};
        else
            s = {static_cast<int32_t>(linked), other, other->floor_height, record->ceiling_height};
    }
    if (storey) *storey = s;
    return feet_level - s.floor <= STEP_HEIGHT && std::min(s.floor, feet_level) - s.ceiling >= HEADROOM;
}

bool monster_clearance_ok(const Monster& monster, Storey* storey) {
    auto segment_index = static_cast<uint32_t>(monster.segment);
    if (monster.segment < 0 || segment_index >= level_header.segment_count) return false;
    return clearance_ok(static_cast<int32_t>(segment(segment_index).sector), monster.height, storey);
}

void set_monster_storey(Monster& monster, uint8_t upper) {
    monster.storey = static_cast<int32_t>((static_cast<uint32_t>(monster.storey) & ~0xFFu) | upper);
}
