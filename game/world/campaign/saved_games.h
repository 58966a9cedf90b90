// Saved games: eight slots OLD_ONES\KLVSAVE0.SAV to KLVSAVE7.SAV, each one
// file with a short header for the menu, the menu's picture of the view,
// the game-state block, the level buffer and the whole actor store.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/startup.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"

inline constexpr int SAVE_SLOT_COUNT = 8;
inline constexpr int THUMBNAIL_WIDTH = 160;
inline constexpr int THUMBNAIL_ROWS = 100;
inline constexpr uint32_t THUMBNAIL_SIZE = THUMBNAIL_WIDTH * THUMBNAIL_ROWS;

#pragma pack(push, 1)

// The low bytes of four game-state fields: what the menu shows of a save
// without reading the rest.
struct SaveHeader {
    uint8_t level_kind;
    uint8_t star_system;
    uint8_t stasis_units;
    uint8_t nova_parts;
};
static_assert(sizeof(SaveHeader) == 4);

// The file, little-endian, without a signature. References in the state
// block are distances from the stored object array base, the level's tables
// hold file offsets.
struct SaveFile {
    SaveHeader header;
    uint8_t thumbnail[THUMBNAIL_SIZE];
    GameState state;
    uint8_t level[LEVEL_BUFFER_SIZE];
    uint8_t actors[MONSDATA_SIZE];
};

#pragma pack(pop)

static_assert(sizeof(SaveFile) == 995612);
static_assert(offsetof(SaveFile, thumbnail) == 4);
static_assert(offsetof(SaveFile, state) == 16004);
static_assert(offsetof(SaveFile, level) == 131212);
static_assert(offsetof(SaveFile, actors) == 381212);

// "OLD_ONES\KLVSAVE<slot>.<extension>"; the new file is written as .NEW.
struct SavePath {
    char text[40];  // room for any slot number the format can print
};
SavePath save_slot_path(int slot, const char* extension = "SAV");

SaveHeader save_header_of(const GameState& state);

// Why a save image cannot be loaded, or null. `image` holds a whole file of
// the right size; nothing outside it is read or changed.
[[nodiscard]] const char* check_save_image(const SaveFile& image);

// Builds the image of the running game with the menu's picture and writes
// it into the slot: to the .NEW file, committed, then put in the slot's
// place. Returns null, or why nothing was saved (the old save then stands
// byte for byte and no .NEW is left). The running game is not changed.
[[nodiscard]] const char* write_saved_game(int slot, const uint8_t* thumbnail);
// Reads the slot's file whole into `image` and checks it: null, or why it is
// refused.
[[nodiscard]] const char* read_saved_game(int slot, SaveFile& image);
// Puts a checked image in place of the running game: first the actor store
// (MONSDATA.TMP, replaced whole), then the state block and the level buffer
// with their references restored. Returns null, or why the game was left
// as it was.
[[nodiscard]] const char* install_saved_game(const SaveFile& image);

// The menu's load and save buttons.
void save_game();
void load_game();
// A text over a slot's picture (large font), presented at once.
void show_menu_message(int slot, const char* text);
