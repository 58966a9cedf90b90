/*
 * Reads deck and base maps into the level buffer, turns their stored offsets into buffer
 * addresses, reads texture sets into the interior texture block, and keeps each visited level's
 * monster records in a slotted file. load_ship_map and load_base_map choose a path, read and check
 * the file and load textures. They then call init_level_state, which checks the image again,
 * relocates the tables, places the player and rebuilds the monster and flow state.
 * level_pointers_to_offsets turns buffer and state addresses back into offsets, and
 * relocate_state_pointers turns them into addresses again against the current object array and
 * texture-name block. Monster records are stored before a level is replaced and restored after the
 * next one is initialised.
 */
#include "world/interior/level/level_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "pc/clib.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/texture_set.h"
#include "world/campaign/game_state.h"
#include "world/space/boarding.h"
#include "world/screens/status_panel.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/level/device_rooms.h"
#include "world/screens/automap_screen.h"

// Indexed by ship type. ship_map_choice prefixes each name with "SPAM\", may append a variant
// digit, and appends ".KLV".
const char* const SHIP_MAP_NAMES[SHIP_TYPE_COUNT] = {
    "IMP\\SCOUT",    "IMP\\ENFORCE",  "IMP\\CRUISER",  "IMP\\STARBASE", "VARG\\STALKER", "VARG\\DESTROY",
    "VARG\\ANHILAT", "VARG\\TOWER",   "PIR\\MARAUDR",  "PIR\\FRIGATE",  "PIR\\GALLEON",  "PIR\\HIDEOUT",
    "DARK\\DARK_1",  "DARK\\DARK_2",  "DARK\\DARK_3",  "DARK\\DARK_4"};
// The number of map variants per ship type. A 0 means a single map with no digit and no darkness.
const uint8_t SHIP_MAP_VARIANTS[SHIP_TYPE_COUNT] = {4, 4, 6, 0, 0, 6, 6, 0, 6, 6, 6, 0, 0, 0, 0, 0};
const char* const SHIP_MAP_TEXTURES[SHIP_TYPE_COUNT] = {
    "TEXAS\\IMPTEX.TEX",  "TEXAS\\IMPTEX.TEX",  "TEXAS\\IMPTEX.TEX",  "TEXAS\\IMPTEX.TEX",
    "TEXAS\\VARGTEX.TEX", "TEXAS\\VARGTEX.TEX", "TEXAS\\VARGTEX.TEX", "TEXAS\\VARGTEX.TEX",
    "TEXAS\\PSCUTEX.TEX", "TEXAS\\PIROTEX.TEX", "TEXAS\\PIROTEX.TEX", "TEXAS\\PSCUTEX.TEX",
    "TEXAS\\DARKTEX.TEX", "TEXAS\\DARKTEX.TEX", "TEXAS\\DARKTEX.TEX", "TEXAS\\DARKTEX.TEX"};
// Indexed by the first field of a BaseMap entry.
const char* const BASE_TEXTURES[4] = {"TEXAS\\SHAALTEX.TEX", "TEXAS\\BASETEX.TEX", "TEXAS\\PBASETEX.TEX",
                                      "TEXAS\\VBASETEX.TEX"};
// A texture index and a map name for each base index. Several indices share one map.
const BaseMap BASE_MAPS[BASE_MAP_COUNT] = {
    {0, "BASE\\PL4"},
    {1, "BASE\\BASE1"},   {1, "BASE\\BASE2"},   {1, "BASE\\BASE3"},   {1, "BASE\\BASE4"},
    {1, "BASE\\BASE5"},   {1, "BASE\\BASE6"},   {1, "BASE\\BASE7"},   {1, "BASE\\BASE7"},
    {1, "BASE\\BASE7"},   {1, "BASE\\BASE7"},   {1, "BASE\\BASE7"},   {1, "BASE\\BASE7"},
    {1, "BASE\\BASE7"},   {1, "BASE\\BASE7"},   {1, "BASE\\BASE7"},   {1, "BASE\\BASE7"},
    {2, "BASE\\P_BASE1"}, {2, "BASE\\P_BASE2"}, {2, "BASE\\P_BASE3"}, {2, "BASE\\P_BASE4"},
    {2, "BASE\\P_BASE5"}, {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"},
    {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"},
    {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"}, {2, "BASE\\P_BASE6"},
    {3, "BASE\\V_BASE1"}, {3, "BASE\\V_BASE2"}, {3, "BASE\\V_BASE3"}, {3, "BASE\\V_BASE4"},
    {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"},
    {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"},
    {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"}, {3, "BASE\\V_BASE5"},
};

namespace {

// The names lie back to back in this order; saved games keep the chosen one
// as its distance from a point two bytes into the first name.
const char* const TEXTURE_NAMES[] = {
    "TEXAS\\IMPTEX.TEX",  "TEXAS\\VARGTEX.TEX", "TEXAS\\PIROTEX.TEX",  "TEXAS\\PSCUTEX.TEX", "TEXAS\\DARKTEX.TEX",
    "TEXAS\\SHAALTEX.TEX", "TEXAS\\BASETEX.TEX", "TEXAS\\PBASETEX.TEX", "TEXAS\\VBASETEX.TEX"};
// The room kept after the names for a copy of the start-up texture path: 19 characters and a
// terminator.
constexpr uint32_t STARTUP_NAME_SIZE = 20;
constexpr int TEXTURE_SLOT = 1;  // the interior set's texture block
constexpr uint32_t TEXTURE_FIXED_POINT = 2;

// The program-data block that holds the names. The generation ties it to one boot, so a new boot
// rebuilds the block.
struct TextureNames {
    uint64_t generation = 0;
    uint32_t address = 0;
    uint32_t startup = 0;  // offset of the start-up path
};
TextureNames names;

// The block is built at most once per boot generation. Each name is stored with its terminator,
// one after another. The first name takes 17 bytes, so the second starts at address + 17. The
// start-up path slot follows the last name, at offset names.startup.
uint32_t texture_names() {
    if (names.generation != pc::boot_generation() || names.address == 0) {
        uint32_t size = 0;
        for (const char* n : TEXTURE_NAMES) size += static_cast<uint32_t>(std::strlen(n)) + 1;
        names.generation = pc::boot_generation();
        names.startup = size;
        names.address = pc::program_data(size + STARTUP_NAME_SIZE);
        uint32_t at = names.address;
        for (const char* n : TEXTURE_NAMES) {
            uint32_t len = static_cast<uint32_t>(std::strlen(n)) + 1;
            std::memcpy(pc::lin(at, len), n, len);
            at += len;
        }
    }
    return names.address;
}

uint32_t buffer_address() { return level_buffer; }

// Table entries are read and written bytewise: a level file may place its
// tables at any offset.
uint32_t load32(uint32_t address) {
    uint32_t v;
    std::memcpy(&v, pc::lin(address, 4), 4);
    return v;
}
void store32(uint32_t address, uint32_t v) { std::memcpy(pc::lin(address, 4), &v, 4); }

// Reads the table offsets from the header inside the buffer, which keeps file offsets in both
// directions, so the entries always lie at buffer + offset. Each 4-byte entry is shifted by delta:
// the buffer address on loading, its negation on the way back.
void relocate_tables(int64_t delta) {
    const auto& h = *pc::at<LevelHeader>(buffer_address());
    const std::pair<uint32_t, uint32_t> tables[] = {{h.event_table, h.event_count},
                                                    {h.action_table, h.action_count},
                                                    {h.monster_table, h.monster_count},
                                                    {h.sector_table, h.sector_count},
                                                    {h.segment_table, h.segment_count}};
    for (auto [offset, count] : tables)
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t entry = buffer_address() + offset + 4 * i;
            // The unsigned cast makes a negative delta wrap modulo 2^32.
            store32(entry, static_cast<uint32_t>(load32(entry) + delta));
        }
}

// A stored space-object reference, re-based; anything that then names no
// record of the array becomes none.
uint32_t rebase_reference(uint32_t value, int32_t delta) {
    // Values below FIRST_REFERENCE are not pointers and pass through unchanged.
    auto v = static_cast<uint32_t>(add_delta_if_pointer(static_cast<int32_t>(value), delta));
    if (static_cast<int32_t>(v) < FIRST_REFERENCE) return v;
    return space_object_index(v) < 0 ? 0 : v;
}

// Opens the store file, runs fn and closes the file. The result is false when the open fails, when
// fn fails or when the close fails.
template <class Fn>
bool with_store(const char* mode, Fn&& fn) {
    pc::FILE* f = pc::fopen(MONSDATA_FILE, mode);
    if (!f) return false;
    bool ok = fn(f);
    return pc::fclose(f) == 0 && ok;
}

// The level being left or entered through teleport_target: its store id and
// slot range, or false when it is not kept in the store.
bool store_id(int32_t* id, int* top, int* bottom) {
    const GameState& g = game_state();
    int32_t target = g.teleport_target;
    // A negative target is a base. Its id is the negated value, and it uses slots
    // 0..MONSDATA_BASE_TOP.
    if (target < 0) {
        *id = -target;
        *top = MONSDATA_BASE_TOP;
        *bottom = 0;
        return true;
    }
    // No target, or the player's own ship: nothing is kept in the store.
    if (target == 0 || static_cast<uint32_t>(target) == g.player_object) return false;
    int32_t index = space_object_index(static_cast<uint32_t>(target));
    if (index < 0) return false;
    *id = index;
    *top = MONSDATA_SHIP_TOP;
    *bottom = MONSDATA_SHIP_BOTTOM;
    return true;
}

// Only a slot already claimed for this id is read; no free slot is taken. The slot's records
// overwrite the first monster_count records of the level. When the read fails, the level keeps the
// records from its file.
void restore_monsters(bool base) {
    int32_t id;
    int top, bottom;
    if (!store_id(&id, &top, &bottom)) return;
    int slot = monsdata_find_slot(id, top, bottom, false);
    if (slot < 0) return;
    PoolHandle block = pool_alloc(MONSDATA_SLOT_SIZE);
    if (!block) exit_refusing_file("Actor store", MONSDATA_FILE, "too little memory in the pool");
    bool read = with_store("rb", [&](pc::FILE* f) {
        return pc::fseek(f, static_cast<long>(slot) * MONSDATA_SLOT_SIZE, SEEK_SET) == 0 &&
               pc::fread(pc::lin(pool_address(block), MONSDATA_SLOT_SIZE), 1, MONSDATA_SLOT_SIZE, f) ==
                   MONSDATA_SLOT_SIZE;
    });
    if (read) {
        GameState& g = game_state();
        for (uint32_t i = 0; i < level_header.monster_count; ++i) {
            auto* m = pc::at<Monster>(level_monster(i));
            // The key test looks at the record from the map file before it is overwritten. A base
            // therefore flags each key kind its map holds, whatever the store says.
            if (base && monster_is_key(m->kind)) g.key_flags[m->kind & 7] = 1;
            std::memcpy(m, pc::lin(pool_address(block) + i * sizeof(Monster), sizeof(Monster)), sizeof(Monster));
            // As on relocation: a free record keeps its stored bytes.
            if (m->x != MONSTER_FREE) m->anim_table = monster_animation_table(m->kind);
        }
    }
    pool_free(block);
    // Reached whenever a slot was found, whether or not the read worked.
    draw_key_icons();
}

}  // namespace

// Returns the address of the matching copy inside the name block, or 0 for a name not in the list.
uint32_t texture_name_address(const char* name) {
    uint32_t at = texture_names();
    for (const char* n : TEXTURE_NAMES) {
        if (std::strcmp(n, name) == 0) return at;
        at += static_cast<uint32_t>(std::strlen(n)) + 1;
    }
    return 0;
}

// Each call copies the current start-up path again and forces a terminator in the last byte.
uint32_t startup_texture_name() {
    uint32_t at = texture_names() + names.startup;
    char* slot = reinterpret_cast<char*>(pc::lin(at, STARTUP_NAME_SIZE));
    std::memcpy(slot, texture_path_buffer, STARTUP_NAME_SIZE);
    slot[STARTUP_NAME_SIZE - 1] = 0;
    return at;
}

uint32_t monster_animation_table(int32_t kind) { return kind_animation_table(kind); }

// Example: type 2 with seed 200 has 6 variants. 200 × 6 / 256 = 4, so the digit is '5' and the
// path is "SPAM\IMP\CRUISER5.KLV". The darkness is -((200 / 8) & 3) = -1. The digit always lies
// between '1' and '0' + variants.
ShipMapChoice ship_map_choice(int ship_type, uint8_t seed) {
    ShipMapChoice c{};
    std::string_view name = SHIP_MAP_NAMES[ship_type];
    std::snprintf(c.path, sizeof c.path, "SPAM\\%.*s", static_cast<int>(name.size()), name.data());
    uint32_t variants = SHIP_MAP_VARIANTS[ship_type];
    if (variants != 0) {
        size_t len = std::strlen(c.path);
        c.path[len] = static_cast<char>('1' + seed * variants / 256);
        c.path[len + 1] = 0;
        c.darkness = -((seed / 8) & 3);
    }
    std::strcat(c.path, ".KLV");
    return c;
}

void base_map_path(int base, char (&path)[32]) {
    std::snprintf(path, sizeof path, "SPAM\\%s.KLV", BASE_MAPS[base].name);
}

// level_file_size is cleared first, so a failed read leaves it at 0 for the check in
// init_level_state. Returns nullptr when the file is read and passes the check, otherwise the
// reason text.
const char* read_level_file(const char* path) {
    uint32_t length = 0;
    std::snprintf(level_file_name, sizeof level_file_name, "%s", path);
    level_file_size = 0;
    if (const char* why = read_file_checked(path, pc::lin(buffer_address(), LEVEL_BUFFER_SIZE), 1, LEVEL_BUFFER_SIZE, &length))
        return why;
    level_file_size = length;
    LevelCheck check = check_level_image(pc::lin(buffer_address(), LEVEL_BUFFER_SIZE), length);
    return check == LEVEL_OK ? nullptr : level_check_text(check);
}

void load_level_file(const char* path) {
    if (const char* why = read_level_file(path)) exit_refusing_file("Map file", path, why);
}

// The object whose device slots the current level was entered with, or 0.
uint32_t level_ship = 0;

void load_ship_map(int ship_type) {
    // The type comes from a space object's record, which a saved game carries;
    // only 0..15 name a deck map.
    if (ship_type < 0 || ship_type >= SHIP_TYPE_COUNT)
        exit_refusing_file("Ship map", std::to_string(ship_type).c_str(), "there is no such ship map (0 to 15)");
    GameState& g = game_state();
    resolve_intruders();
    // The Didoz Uraz's lower decks have no variants, so the ship visited only
    // matters where a seed is read.
    const SpaceObject* ship = space_object(static_cast<uint32_t>(g.teleport_target));
    // The seed is read only when the target ship exists and its type has variants.
    uint8_t seed = ship && SHIP_MAP_VARIANTS[ship_type] != 0 ? ship->seed : 0;
    ShipMapChoice choice = ship_map_choice(ship_type, seed);
    g.map_darkness = choice.darkness;
    load_level_file(choice.path);
    g.texture_file_name = texture_name_address(SHIP_MAP_TEXTURES[ship_type]);
    set_texture_file(g.texture_file_name);
    load_level_textures();
    release_monster_sprites();
    init_level_state();
    restore_ship_monsters();
    link_monsters_to_segments();
    load_monster_sprites();
    // The slots in the game-state block are written back to the ship the player was aboard before,
    // after the new map has loaded.
    uint32_t left = level_ship;
    level_ship = ship ? static_cast<uint32_t>(g.teleport_target) : 0;
    if (left) store_device_slots(left);
}

void load_base_map(int base) {
    // The index comes from a galaxy's base planet field, which may hold any
    // value (the editor takes every one its grid offers); only 0..48 name a map.
    if (base < 0 || base >= BASE_MAP_COUNT)
        exit_refusing_file("Base map", std::to_string(base).c_str(), "there is no such base map (0 to 48)");
    GameState& g = game_state();
    g.map_darkness = 0;
    // Only the hero's ship (base 0) resolves intruders and stores the monsters of the level being
    // left.
    if (base == 0) resolve_intruders();
    g.level_kind = LEVEL_KIND_BASE;
    release_monster_sprites();
    if (base == 0) {
        g.level_kind = LEVEL_KIND_HERO_SHIP;
        store_level_monsters();
    }
    char path[32];
    base_map_path(base, path);
    load_level_file(path);
    g.texture_file_name = texture_name_address(BASE_TEXTURES[BASE_MAPS[base].texture]);
    set_texture_file(g.texture_file_name);
    load_level_textures();
    init_level_state();
    // The hero's ship takes its monsters from its map file, never from the store.
    if (g.level_kind != LEVEL_KIND_HERO_SHIP) restore_base_monsters();
    link_monsters_to_segments();
    load_monster_sprites();
    level_ship = base == 0 ? g.player_object : 0;
    int32_t target = g.teleport_target;
    // An existing target ship receives the current slots, and then the player's slots are loaded
    // and the rooms applied. A negative target (a base) leaves both the slots and the rooms
    // untouched.
    if (target > 0 && space_object(static_cast<uint32_t>(target))) store_device_slots(static_cast<uint32_t>(target));
    if (target == 0 || (target > 0 && space_object(static_cast<uint32_t>(target)))) load_device_slots(0);
}

void init_level_state() {
    // The start map comes into the buffer without the loaders' check: every
    // level is checked here, as far as its file reached, before it is used.
    LevelCheck check = check_level_image(pc::lin(buffer_address(), LEVEL_BUFFER_SIZE), level_file_size);
    if (check != LEVEL_OK) exit_refusing_file("Map file", level_file_name, level_check_text(check));
    GameState& g = game_state();
    clear_status_message();
    reset_monster_links();
    g.intruder_count = 0;
    for (BoardingSpot& spot : g.boarding_spots) {
        // The mask keeps codes in 0..31.
        spot.target &= 31;
        // Codes 20..31 name no timer.
        if (spot.target < sizeof g.sabotage_timers) g.sabotage_timers[spot.target] = 0;
    }
    // Must come before the start record is read, because it turns start_record into a buffer
    // address.
    level_offsets_to_pointers();
    invalidate_render_order();
    const auto& start = *pc::at<LevelStart>(level_header.start_record);
    g.player_x = start.x;
    g.player_y = start.y;
    g.player_height = start.camera_level;
    g.player_heading = start.heading * 2048;
    g.current_segment = -1;
    int32_t segment = locate_segment(g.player_x, g.player_y, -1);
    if (segment < 0) exit_refusing_file("Map file", level_file_name, "the start point lies in no segment");
    g.current_segment = segment;
    g.current_segment_ref = level_segment(static_cast<uint32_t>(segment));
    // The segment's sector is held in the low 10 bits of its sector field.
    g.current_sector = pc::at<LevelSegment>(g.current_segment_ref)->sector & 0x3FF;
    // standing_level is copied only after placement has settled the height.
    settle_player_placement();
    g.standing_level = g.player_height;
    setup_level_monsters();
    build_flow_field();
    // In load_base_map, restore_base_monsters runs after this clear, so the key flags it sets
    // remain.
    std::memset(g.key_flags, 0, sizeof g.key_flags);
    automap_compute_bounds();
    select_sound_bank_and_objects();
}

// level_header receives a copy of the buffer's header with its nine offset fields turned into
// addresses. The header inside the buffer keeps its offsets. A second call without
// level_pointers_to_offsets in between would shift the table entries twice.
void level_offsets_to_pointers() {
    uint32_t base = buffer_address();
    std::memcpy(&level_header, pc::lin(base, sizeof(LevelHeader)), sizeof(LevelHeader));
    for (uint32_t LevelHeader::*offset :
         {&LevelHeader::event_table, &LevelHeader::action_table, &LevelHeader::monster_table,
          &LevelHeader::sector_table, &LevelHeader::side_array, &LevelHeader::point_array,
          &LevelHeader::segment_table, &LevelHeader::first_segment, &LevelHeader::start_record})
        level_header.*offset += base;
    relocate_tables(base);
}

// Leaves level_header holding addresses. Each monster link becomes its distance from the link
// array, and the object array's address is saved so that references can be shifted later. The
// texture name becomes its distance from the name block plus 2.
void level_pointers_to_offsets() {
    GameState& g = game_state();
    relocate_tables(-static_cast<int64_t>(buffer_address()));
    uint32_t links = game_state_address() + offsetof(GameState, monster_links);
    for (MonsterLink& link : g.monster_links)
        if (link.next != -1) link.next = static_cast<int32_t>(static_cast<uint32_t>(link.next) - links);
    g.saved_array_base = space_objects_address();
    g.texture_file_name -= texture_names() + TEXTURE_FIXED_POINT;
}

// Undoes level_pointers_to_offsets. A link distance must be a whole number of links inside the
// array, otherwise the link becomes -1. For example, 3 × sizeof(MonsterLink) names the fourth
// link. Object references are shifted by the difference between the current and the saved array
// address.
void relocate_state_pointers() {
    GameState& g = game_state();
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        auto* m = pc::at<Monster>(level_monster(i));
        if (m->x != MONSTER_FREE) m->anim_table = monster_animation_table(m->kind);
    }
    uint32_t links = game_state_address() + offsetof(GameState, monster_links);
    for (MonsterLink& link : g.monster_links) {
        if (link.next == -1) continue;
        auto distance = static_cast<uint32_t>(link.next);
        bool names_a_link = distance % sizeof(MonsterLink) == 0 && distance / sizeof(MonsterLink) < MONSTER_LINK_COUNT;
        link.next = names_a_link ? static_cast<int32_t>(links + distance) : -1;
    }
    auto delta = static_cast<int32_t>(space_objects_address() - g.saved_array_base);
    g.teleport_target = static_cast<int32_t>(rebase_reference(static_cast<uint32_t>(g.teleport_target), delta));
    g.player_object = rebase_reference(g.player_object, delta);
    g.target_object = rebase_reference(g.target_object, delta);
    g.scanned_object = rebase_reference(g.scanned_object, delta);
    for (uint32_t& victim : g.remote_panel_victim) victim = rebase_reference(victim, delta);
    for (SpaceObject& o : g.space_objects) {
        o.target = rebase_reference(o.target, delta);
        o.launcher = rebase_reference(o.launcher, delta);
        o.disable_victim = rebase_reference(o.disable_victim, delta);
        o.damage_victim = rebase_reference(o.damage_victim, delta);
    }
    g.saved_array_base = space_objects_address();
    // A stored ship list must start inside the object array.
    for (StarSystem& star : g.star_table)
        if (ships_first_object(star.ships) >= MAX_SPACE_OBJECTS) star.ships = SHIPS_NO_LIST;
    // A distance that names none of the texture names falls back to the
    // start-up set.
    uint32_t name = texture_names() + TEXTURE_FIXED_POINT + g.texture_file_name;
    bool known = name == startup_texture_name();
    for (const char* n : TEXTURE_NAMES) known |= name == texture_name_address(n);
    // A distance that lands on no copy falls back to the start-up path, so the later texture load
    // always reads a terminated string from the block.
    g.texture_file_name = known ? name : startup_texture_name();
    set_texture_file(g.texture_file_name);
}

// The addition is unsigned so that it wraps, not overflows.
int32_t add_delta_if_pointer(int32_t value, int32_t delta) {
    return value >= FIRST_REFERENCE ? static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta))
                                    : value;
}

namespace {
// The bytes of the set last read into the texture block: the block may be
// larger, and its tail holds no textures.
uint32_t loaded_texture_size = 0;
}  // namespace

void set_texture_file(uint32_t) {
    // The texture block keeps its handle and its resource entry keeps the
    // start-up path: the map loaders read each map's set into it in place.
}

// Reads a whole set into the texture block. The block is reallocated when it is missing or smaller
// than the file. An empty file frees the block and then ends with "empty". The file is closed
// before any refusal, and loaded_texture_size is only updated after a complete read.
void load_texture_set(const char* path) {
    uint32_t size = 0;
    int32_t handle = file_open_sized(path, &size);
    if (handle < 0) exit_refusing_file("Texture set", path, file_problem(path));
    auto h = static_cast<uint16_t>(handle);
    PoolHandle& block = resource_slots[TEXTURE_SLOT];
    // A set larger than the block gets a block of its own size; without a
    // block (the interior set not loaded, or purged) one is taken the same way.
    if (size == 0 || !block || (pool_entry(block)->size & POOL_SIZE_MASK) < size) {
        if (block) pool_free(block);
        block = size ? pool_alloc(size) : 0;
    }
    const char* why = nullptr;
    uint32_t got = 0;
    if (size == 0)
        why = "empty";
    else if (!block)
        why = "too large for the memory pool";
    else if (!file_read(h, pc::lin(pool_address(block), size), size, &got) || got != size)
        why = "unreadable";
    file_close(h);
    if (why) exit_refusing_file("Texture set", path, why);
    loaded_texture_size = size;
}

void load_level_textures() {
    // texture_file_name holds the program-data address of a name inside the name block.
    load_texture_set(reinterpret_cast<const char*>(pc::lin(game_state().texture_file_name, STARTUP_NAME_SIZE)));
}

void free_texture_block() {
    PoolHandle& block = resource_slots[TEXTURE_SLOT];
    if (block) pool_free(block);
    block = 0;
    loaded_texture_size = 0;
}

// Counts textures over the smaller of the loaded bytes and the block's pool size. Returns address
// 0 when there is no block or the count is 0.
uint32_t level_texture_block(uint32_t* count) {
    PoolHandle block = resource_slots[TEXTURE_SLOT];
    uint32_t size = block ? std::min(loaded_texture_size, pool_entry(block)->size & POOL_SIZE_MASK) : 0;
    *count = texture_count(size);
    return *count ? pool_address(block) : 0;
}

// The actor store.

void create_monster_swap() {
    GameState& g = game_state();
    // Creates a store file of MONSDATA_SIZE zero bytes and then marks every slot as free (-1).
    PoolHandle block = pool_alloc(MONSDATA_SIZE);
    if (!block) exit_refusing_file("Actor store", MONSDATA_FILE, "too little memory in the pool");
    // The file is only room, but zeros keep it from holding stale bytes.
    std::memset(pc::lin(pool_address(block), MONSDATA_SIZE), 0, MONSDATA_SIZE);
    bool ok = with_store("wb", [&](pc::FILE* f) {
        return pc::fwrite(pc::lin(pool_address(block), MONSDATA_SIZE), 1, MONSDATA_SIZE, f) == MONSDATA_SIZE;
    });
    pool_free(block);
    if (!ok) exit_refusing_file("Actor store", MONSDATA_FILE, "it cannot be written");
    for (int32_t& id : g.monsdata_slot_ids) id = -1;
}

// Searches from top down to bottom for the id, then, if take_free is set, for the highest free
// slot. Example: top 5 and bottom 0, with slots 5 and 4 held by other ids, gives slot 3.
int monsdata_find_slot(int32_t id, int top, int bottom, bool take_free) {
    const GameState& g = game_state();
    for (int slot = top; slot >= bottom; --slot)
        if (g.monsdata_slot_ids[slot] == id) return slot;
    if (take_free)
        for (int slot = top; slot >= bottom; --slot)
            if (g.monsdata_slot_ids[slot] == -1) return slot;
    return -1;
}

void store_level_monsters() {
    int32_t id;
    int top, bottom;
    if (!store_id(&id, &top, &bottom)) return;
    int slot = monsdata_find_slot(id, top, bottom, true);
    if (slot < 0) return;  // the left level's state is lost
    PoolHandle block = pool_alloc(MONSDATA_SLOT_SIZE);
    if (!block) exit_refusing_file("Actor store", MONSDATA_FILE, "too little memory in the pool");
    // Zeroed, so the slot bytes after the level's last record are zeros and not leftovers from the
    // pool.
    std::memset(pc::lin(pool_address(block), MONSDATA_SLOT_SIZE), 0, MONSDATA_SLOT_SIZE);
    for (uint32_t i = 0; i < level_header.monster_count; ++i)
        std::memcpy(pc::lin(pool_address(block) + i * sizeof(Monster), sizeof(Monster)),
                    pc::lin(level_monster(i), sizeof(Monster)), sizeof(Monster));
    bool ok = with_store("r+b", [&](pc::FILE* f) {
        return pc::fseek(f, static_cast<long>(slot) * MONSDATA_SLOT_SIZE, SEEK_SET) == 0 &&
               pc::fwrite(pc::lin(pool_address(block), MONSDATA_SLOT_SIZE), 1, MONSDATA_SLOT_SIZE, f) ==
                   MONSDATA_SLOT_SIZE;
    });
    pool_free(block);
    // The slot is only claimed once it holds the level: a failed write keeps
    // the next visit from reading records that were never stored.
    if (ok) game_state().monsdata_slot_ids[slot] = id;
}

void restore_ship_monsters() { restore_monsters(false); }
// The base variant also flags the key kinds found in the map file.
void restore_base_monsters() { restore_monsters(true); }
