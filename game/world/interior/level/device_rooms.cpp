/*
 * Copies device slots between the game-state block and a space object's record, and sets
 * device-room floors from the slots in the game-state block. Object 0 resolves to the player's
 * object. load_device_slots applies the rooms after the copy even when no ship record is found, so
 * the floors always follow whatever the current slots hold.
 */
#include "world/interior/level/device_rooms.h"

#include <cstring>

#include "pc/machine.h"
#include "world/campaign/game_state.h"

namespace {

SpaceObject* ship_of(uint32_t object) { return space_object(object != 0 ? object : game_state().player_object); }

}  // namespace

void store_device_slots(uint32_t object) {
    if (SpaceObject* ship = ship_of(object))
        std::memcpy(ship->slots, game_state().current_device_slots, sizeof ship->slots);
}

void load_device_slots(uint32_t object) {
    if (const SpaceObject* ship = ship_of(object))
        std::memcpy(game_state().current_device_slots, ship->slots, sizeof ship->slots);
    apply_device_rooms();
}

void store_player_device_slots() { store_device_slots(0); }
void load_player_device_slots() { load_device_slots(0); }

void apply_device_rooms() {
    const DeviceSlot* slots = game_state().current_device_slots;
    const uint32_t count = level_header.sector_count;
    for (uint32_t i = 0; i < count; ++i) {
        LevelSector& sector = *pc::at<LevelSector>(level_sector(i));
        if (!is_device_room(sector.room_type)) continue;
        int kind = device_room_kind(sector.room_type);
        if (kind != DEVICE_BLOCK && kind != LEVEL_GAUGE) continue;
        // Room types change at run time and travel in saved levels: the link is
        // not trusted to name a sector.
        if (sector.linked_sector >= count) continue;
        int32_t base = pc::at<LevelSector>(level_sector(sector.linked_sector))->floor_height;
        int32_t level = slots[device_room_slot(sector.room_type)].level_bits & DEVICE_LEVEL_MASK;
        // A fitted block sits at the linked floor minus 64, and an empty one at the linked floor.
        // A gauge at level 3 sits at the linked floor minus 3 × 8 = 24.
        int32_t floor =
            kind == DEVICE_BLOCK ? (level != 0 ? base - DEVICE_BLOCK_RISE : base) : base - GAUGE_STEP * level;
        sector.floor_height = static_cast<int16_t>(floor);
    }
}
