// Bringing a level file into play: the deck maps of the ship types and the
// planetary bases, relocation of the level's offsets, the texture set that
// belongs to the map, and the actor store MONSDATA.TMP of the levels the
// hero has left.
#pragma once

#include <cstdint>

#include "world/interior/level/level_map.h"

inline constexpr int SHIP_TYPE_COUNT = 16;
inline constexpr int BASE_MAP_COUNT = 49;
inline constexpr uint32_t MONSDATA_SLOT_SIZE = 24576;
inline constexpr uint32_t MONSDATA_SIZE = MONSDATA_SLOT_SIZE * 25;
inline constexpr int MONSDATA_BASE_TOP = 17;  // slots 17..0 hold bases
inline constexpr int MONSDATA_SHIP_TOP = 24;  // slots 24..18 hold ships
inline constexpr int MONSDATA_SHIP_BOTTOM = 18;
inline constexpr const char* MONSDATA_FILE = "MONSDATA.TMP";

struct BaseMap {
    uint8_t texture;  // into BASE_TEXTURES
    const char* name;
};

extern const char* const SHIP_MAP_NAMES[SHIP_TYPE_COUNT];
extern const uint8_t SHIP_MAP_VARIANTS[SHIP_TYPE_COUNT];
extern const char* const SHIP_MAP_TEXTURES[SHIP_TYPE_COUNT];
extern const char* const BASE_TEXTURES[4];
extern const BaseMap BASE_MAPS[BASE_MAP_COUNT];

// The texture names as the game keeps them in its data (PC memory): the nine
// sets of the maps back to back, then the start-up texture path.
uint32_t texture_name_address(const char* name);  // 0 when not a map's set
uint32_t startup_texture_name();                  // copies texture_path_buffer there

// The map path of a ship deck and the variant digit and darkness taken from
// the seed byte of the ship visited.
struct ShipMapChoice {
    char path[32];
    int32_t darkness;
};
ShipMapChoice ship_map_choice(int ship_type, uint8_t seed);
void base_map_path(int base, char (&path)[32]);

// Reads a level file into the level buffer and checks it. Returns null, or
// why the file cannot be used (the buffer's contents are then undefined).
[[nodiscard]] const char* read_level_file(const char* path);
// The same, ending the game with the file's name and the reason on refusal.
void load_level_file(const char* path);

// The ship whose decks are loaded (a SpaceObject reference), 0 when the level
// belongs to no ship: its device slots are stored when the hero leaves it.
extern uint32_t level_ship;

void load_ship_map(int ship_type);
void load_base_map(int base);
void init_level_state();
void level_offsets_to_pointers();
void level_pointers_to_offsets();
void relocate_state_pointers();
int32_t add_delta_if_pointer(int32_t value, int32_t delta);
void set_texture_file(uint32_t name);
// Reads a texture set into the texture block (resource slot 1), taking a
// block of the set's size when there is none or it is too small; a set that
// cannot be read ends the game with its name and the reason.
void load_texture_set(const char* path);
// The set named by texture_file_name.
void load_level_textures();
// Takes the texture block out of its resource slot and frees it.
void free_texture_block();
// Address of the texture block and, in *count, the whole textures read into
// it (0 and 0 when none are loaded).
uint32_t level_texture_block(uint32_t* count);

void create_monster_swap();
void store_level_monsters();
void restore_ship_monsters();
void restore_base_monsters();
// Slot holding the level of `id` in the range top..bottom, else the highest
// free one (only when `take_free`), else -1.
int monsdata_find_slot(int32_t id, int top, int bottom, bool take_free);

// The animation table reference of a monster kind.
uint32_t monster_animation_table(int32_t kind);
