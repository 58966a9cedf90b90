/*
 * Builds the raw bytes of a save file: a zeroed SaveFile gets a striped thumbnail, a minimal game
 * state with one star and the hero's ship as object 0 at `array_base`, a header echoing the level
 * kind, and a copy of the level file in its buffer.
 */
#include "saved_game.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "world/campaign/saved_games.h"

namespace testdata {

std::vector<uint8_t> saved_game_file(const std::vector<uint8_t>& level_file, uint32_t array_base) {
    // Checked before the copy so the memcpy into the fixed level buffer cannot run past it.
    if (level_file.size() > LEVEL_BUFFER_SIZE) throw std::invalid_argument("level file too large");
    auto file = std::make_unique<SaveFile>();
    // Zeroing first makes every field not set below, and the level buffer's unused tail, zero.
    std::memset(file.get(), 0, sizeof(SaveFile));
    for (uint32_t i = 0; i < THUMBNAIL_SIZE; ++i)
        file->thumbnail[i] = static_cast<uint8_t>(0x20 + (i / THUMBNAIL_WIDTH) % 16);
    GameState& g = file->state;
    g.level_kind = LEVEL_KIND_HERO_SHIP;
    g.hero_system = 0;
    g.star_count = 1;
    std::memcpy(g.star_table[0].name, "SEED            ", 16);
    g.saved_array_base = array_base;
    g.player_object = array_base;
    g.space_objects[0].type = LEVEL_KIND_HERO_SHIP;
    g.object_high_water = 1;
    g.object_free_head = -1;
    g.current_segment = -1;
    g.current_sector = -1;
    g.eye_height = 60;
    g.health = 100;
    for (MonsterLink& link : g.monster_links) link.next = -1;
    g.link_free_list = -1;
    for (int32_t& id : g.monsdata_slot_ids) id = -1;
    for (int32_t& kind : g.hold_kinds) kind = -1;
    file->header = {static_cast<uint8_t>(g.level_kind), 0, 0, 0};
    std::memcpy(file->level, level_file.data(), level_file.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.get());
    return std::vector<uint8_t>(bytes, bytes + sizeof(SaveFile));
}

}  // namespace testdata
