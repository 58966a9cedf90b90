#include "world/campaign/galaxy_file.h"

#include <cstring>
#include <vector>

#include "pc/clib.h"
#include "world/campaign/game_state.h"
#include "world/interior/level_loading.h"

namespace {

constexpr const char* STARS_NEW = "PACS\\STARS.NEW";
constexpr uint32_t MAX_STARS_FILE = 4 + sizeof(StarSystem) * MAX_STAR_SYSTEMS;

bool ship_entry_known(uint8_t entry) { return entry <= 12 || entry == SHIPS_ENTRY_BASE; }

// A galaxy file only holds the file form; values the tables cannot name are
// taken as none so that no later reader indexes past a table.
void settle_star(StarSystem& s, uint32_t count) {
    if (s.ships != SHIPS_DESTROYED) {
        uint32_t ships = 0;
        if (!(s.ships & SHIPS_RUN_TIME)) {
            int n = 0;
            for (int i = 0; i < ships_file_count(s.ships); ++i) {
                uint8_t entry = ships_file_entry(s.ships, i);
                if (ship_entry_known(entry)) ships |= uint32_t(entry) << (4 + 4 * n++);
            }
            ships |= static_cast<uint32_t>(n);
        }
        s.ships = ships;
    }
    for (uint8_t& link : s.links)
        if (link >= count) link = NO_LINK;
    if (s.course_next_hop >= count) s.course_next_hop = NO_LINK;
    if (s.base_planet != -1 && (s.base_planet < 1 || s.base_planet >= BASE_MAP_COUNT)) s.base_planet = -1;
    if (s.race > 3) s.race = 3;
    if (s.enemy_strength > 15) s.enemy_strength = 15;
    s.colour_class &= 0xF0;
}

}  // namespace

bool load_stars_file() {
    pc::FILE* f = pc::fopen(STARS_FILE, "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes(MAX_STARS_FILE + 1);
    size_t size = pc::fread(bytes.data(), 1, bytes.size(), f);
    pc::fclose(f);
    uint32_t count = 0;
    if (size >= 4) std::memcpy(&count, bytes.data(), 4);
    if (size > MAX_STARS_FILE) {
        pc::cputs("\nThe galaxy file PACS\\STARS.DAT is too large and was not loaded.\n");
        return false;
    }
    if (size < 4 || count > MAX_STAR_SYSTEMS || size != 4 + sizeof(StarSystem) * count) {
        pc::cputs("\nThe galaxy file PACS\\STARS.DAT is damaged and was not loaded.\n");
        return false;
    }
    GameState& g = game_state();
    std::memset(g.star_table, 0, sizeof g.star_table);
    std::memcpy(g.star_table, bytes.data() + 4, sizeof(StarSystem) * count);
    for (uint32_t i = 0; i < count; ++i) settle_star(g.star_table[i], count);
    g.star_count = count;
    return true;
}

bool save_stars_file(uint32_t byte_size) {
    const GameState& g = game_state();
    uint32_t records = byte_size / sizeof(StarSystem);
    if (records > MAX_STAR_SYSTEMS) records = MAX_STAR_SYSTEMS;
    std::vector<uint8_t> bytes(4 + sizeof(StarSystem) * records);
    // The count always says how many records follow, so the file reads back.
    std::memcpy(bytes.data(), &records, 4);
    std::memcpy(bytes.data() + 4, g.star_table, sizeof(StarSystem) * records);
    // The new file is written whole before the old one is touched, so a
    // failed write loses neither version.
    pc::FILE* f = pc::fopen(STARS_NEW, "wb");
    bool ok = f && pc::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) ok = pc::fclose(f) == 0 && ok;
    if (!ok) {
        pc::remove(STARS_NEW);
        return false;
    }
    pc::remove(STARS_BACKUP);
    pc::rename(STARS_FILE, STARS_BACKUP);
    if (pc::rename(STARS_NEW, STARS_FILE) != 0) {
        pc::rename(STARS_BACKUP, STARS_FILE);
        pc::remove(STARS_NEW);
        return false;
    }
    return true;
}
