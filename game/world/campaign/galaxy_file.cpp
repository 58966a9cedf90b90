#include "world/campaign/galaxy_file.h"

#include <cstring>
#include <vector>

#include "pc/clib.h"
#include "world/campaign/game_state.h"

namespace {

constexpr const char* STARS_NEW = "PACS\\STARS.NEW";
constexpr uint32_t MAX_STARS_FILE = 4 + sizeof(StarSystem) * MAX_STAR_SYSTEMS;

// The file keeps every field as stored; only the values that index the star
// table or the object array are made safe here, as the table is read.
void settle_star(StarSystem& s, uint32_t count) {
    // A run-time ships value names objects of a game that is not running.
    if (s.ships != SHIPS_DESTROYED && (s.ships & SHIPS_RUN_TIME)) s.ships = 0;
    for (uint8_t& link : s.links)
        if (link >= count) link = NO_LINK;
    if (s.course_next_hop >= count) s.course_next_hop = NO_LINK;
}

// A save that stopped between its two renames leaves the new file complete
// and no galaxy file: the new file is the galaxy then.
void take_complete_new_file() {
    pc::FILE* f = pc::fopen(STARS_NEW, "rb");
    if (!f) return;
    std::vector<uint8_t> bytes(MAX_STARS_FILE + 1);
    size_t size = pc::fread(bytes.data(), 1, bytes.size(), f);
    pc::fclose(f);
    uint32_t count = 0;
    if (size >= 4) std::memcpy(&count, bytes.data(), 4);
    if (size < 4 || count > MAX_STAR_SYSTEMS || size != 4 + sizeof(StarSystem) * count) return;
    pc::rename(STARS_NEW, STARS_FILE);
}

}  // namespace

const char* load_stars_file() {
    pc::FILE* f = pc::fopen(STARS_FILE, "rb");
    if (!f) {
        take_complete_new_file();
        f = pc::fopen(STARS_FILE, "rb");
    }
    if (!f) return nullptr;
    std::vector<uint8_t> bytes(MAX_STARS_FILE + 1);
    size_t size = pc::fread(bytes.data(), 1, bytes.size(), f);
    pc::fclose(f);
    uint32_t count = 0;
    if (size >= 4) std::memcpy(&count, bytes.data(), 4);
    if (size > MAX_STARS_FILE) return "too large";
    if (size < 4) return "too short";
    if (count > MAX_STAR_SYSTEMS) return "more than 255 systems";
    // The count decides how many records are used; the file must hold them.
    if (size < 4 + sizeof(StarSystem) * count) return "shorter than its count of systems";
    GameState& g = game_state();
    std::memset(g.star_table, 0, sizeof g.star_table);
    std::memcpy(g.star_table, bytes.data() + 4, sizeof(StarSystem) * count);
    for (uint32_t i = 0; i < count; ++i) settle_star(g.star_table[i], count);
    g.star_count = count;
    return nullptr;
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
    // It is committed to the disk before the renames: after a crash between
    // them, the next start takes it (load_stars_file).
    bool ok = f && pc::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && pc::fcommit(f) == 0;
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
