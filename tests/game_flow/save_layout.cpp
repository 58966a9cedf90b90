/*
 * Turns a saved game's bytes into a text account that does not change when only the program's
 * addresses move. The file is copied into a SaveFile. References in the state block become
 * distances from the saved array base, and the animation-table addresses in the level's and the
 * store's creature records are zeroed. Each area is then digested with 64-bit FNV-1a, and a fixed
 * list of header and state fields is printed as numbers.
 */
#include "save_layout.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "world/campaign/saved_games.h"

namespace {

// These are the 64-bit FNV-1a offset basis and prime: each byte is xored in, then the hash is
// multiplied.
uint64_t fnv1a(const void* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Values below FIRST_REFERENCE, read as signed, are kept as they are; others become their offset
// from base, so with base 0x1000 a reference of 0x1230 becomes 0x230.
int64_t distance(uint32_t reference, uint32_t base) {
    return static_cast<int32_t>(reference) < FIRST_REFERENCE ? static_cast<int32_t>(reference)
                                                             : static_cast<int64_t>(reference) - base;
}

// Distances in place of the references of the block.
void rebase(GameState& g) {
    uint32_t base = g.saved_array_base;
    auto fix = [&](uint32_t& r) { r = static_cast<uint32_t>(distance(r, base)); };
    fix(g.player_object);
    fix(g.target_object);
    fix(g.scanned_object);
    for (uint32_t& v : g.remote_panel_victim) fix(v);
    // teleport_target is signed, so it passes through an unsigned copy to follow the same rule.
    auto teleport = static_cast<uint32_t>(g.teleport_target);
    fix(teleport);
    g.teleport_target = static_cast<int32_t>(teleport);
    for (SpaceObject& o : g.space_objects) {
        fix(o.target);
        fix(o.launcher);
        fix(o.disable_victim);
        fix(o.damage_victim);
    }
    // Once every reference is relative, the base itself no longer affects the account.
    g.saved_array_base = 0;
    g.current_segment_ref = 0;  // an address in the level buffer, given by the segment's index
}

// Creature records hold their animation table's address in the program.
void clear_animation_tables(uint8_t* level) {
    LevelHeader h;
    std::memcpy(&h, level, sizeof h);
    // Counts past MAX_LEVEL_MONSTERS are cut off, and a record whose whole Monster would not fit
    // in the level buffer is skipped, so no write falls outside the buffer.
    for (uint32_t i = 0; i < h.monster_count && i < MAX_LEVEL_MONSTERS; ++i) {
        uint32_t record;
        std::memcpy(&record, level + h.monster_table + 4 * i, 4);
        if (record + sizeof(Monster) <= LEVEL_BUFFER_SIZE)
            std::memset(level + record + offsetof(Monster, anim_table), 0, 4);
    }
}

void clear_store_animation_tables(uint8_t* actors) {
    // Every record place of every slot is cleared, whether or not it holds a creature.
    for (uint32_t slot = 0; slot < MONSDATA_SLOT_COUNT; ++slot)
        for (uint32_t i = 0; i < MONSDATA_SLOT_SIZE / sizeof(Monster); ++i)
            std::memset(actors + slot * MONSDATA_SLOT_SIZE + i * sizeof(Monster) + offsetof(Monster, anim_table), 0, 4);
}

}  // namespace

std::string describe_save_layout(const std::string& file) {
    // snprintf cuts any line longer than 159 characters.
    char line[160];
    std::string out;
    // Any other size gives a single line and no digests, so a wrongly sized file differs from the
    // golden account at once.
    if (file.size() != sizeof(SaveFile)) {
        std::snprintf(line, sizeof line, "size %zu (not a saved game)\n", file.size());
        return line;
    }
    // The SaveFile goes on the heap, and only this copy is changed, never the caller's bytes.
    auto image = std::make_unique<SaveFile>();
    std::memcpy(image.get(), file.data(), sizeof(SaveFile));
    rebase(image->state);
    clear_animation_tables(image->level);
    clear_store_animation_tables(image->actors);
    const struct {
        const char* name;
        size_t offset;
        const void* data;
        size_t size;
    } areas[] = {
        {"header", offsetof(SaveFile, header), &image->header, sizeof image->header},
        {"thumbnail", offsetof(SaveFile, thumbnail), image->thumbnail, sizeof image->thumbnail},
        {"state", offsetof(SaveFile, state), &image->state, sizeof image->state},
        {"level", offsetof(SaveFile, level), image->level, sizeof image->level},
        {"actors", offsetof(SaveFile, actors), image->actors, sizeof image->actors},
    };
    // Offsets come from the struct layout, so a moved area changes the account even when its
    // digest stays the same.
    for (const auto& a : areas) {
        std::snprintf(line, sizeof line, "area %-9s offset %7zu size %6zu fnv1a %016" PRIx64 "\n", a.name, a.offset,
                      a.size, fnv1a(a.data, a.size));
        out += line;
    }
    const SaveHeader& h = image->header;
    std::snprintf(line, sizeof line, "header level_kind %u star_system %u stasis_units %u nova_parts %u\n",
                  h.level_kind, h.star_system, h.stasis_units, h.nova_parts);
    out += line;
    const GameState& g = image->state;
    // References are cast to int32, so the kept small or negative values and any distance below
    // the base print signed rather than as large unsigned numbers.
    const struct {
        const char* name;
        int64_t value;
    } fields[] = {
        {"player_x", g.player_x},
        {"player_height", g.player_height},
        {"player_y", g.player_y},
        {"player_heading", g.player_heading},
        {"player_object", static_cast<int32_t>(g.player_object)},
        {"target_object", static_cast<int32_t>(g.target_object)},
        {"teleport_target", g.teleport_target},
        {"difficulty", g.difficulty},
        {"level_kind", g.level_kind},
        {"texture_file_name", static_cast<int32_t>(g.texture_file_name)},
        {"health", g.health},
        {"energy", g.energy},
        {"hero_system", g.hero_system},
        {"stasis_units", g.stasis_units},
        {"nova_parts", g.nova_parts},
        {"star_count", g.star_count},
        {"object_high_water", g.object_high_water},
        {"link_high_water", g.link_high_water},
        {"current_segment", g.current_segment},
        {"current_sector", g.current_sector},
        {"dark_beings_timer", g.dark_beings_timer},
        {"monsdata_slot_ids[0]", g.monsdata_slot_ids[0]},
    };
    for (const auto& f : fields) {
        std::snprintf(line, sizeof line, "state %s %" PRId64 "\n", f.name, f.value);
        out += line;
    }
    return out;
}
