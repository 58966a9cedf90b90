#include "world/campaign/saved_games.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/memory_pool.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"
#include "world/interior/actors/hand_weapons.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/level_map.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/render/render_visibility.h"
#include "world/screens/game_menu.h"
#include "world/texts.h"
#include "world/screens/automap_screen.h"

namespace {

constexpr const char* MONSDATA_NEW_FILE = "MONSDATA.NEW";
constexpr uint8_t MESSAGE_INK = 0x3D;
constexpr int32_t MESSAGE_WIDTH = 168;
constexpr int32_t MESSAGE_ROW = 40;

struct Area {
    const void* data;
    uint32_t size;
};

// Writes the areas to `temporary`, commits it and puts it in the place of
// `final`. On any failure the temporary file is removed and `final` is
// untouched.
const char* write_file_atomically(const char* temporary, const char* final, std::initializer_list<Area> areas) {
    uint16_t handle;
    if (!file_create(temporary, &handle)) return "the file cannot be created";
    const char* why = nullptr;
    for (const Area& area : areas)
        if (!file_write(handle, area.data, area.size)) {
            why = "the disk is full";
            break;
        }
    if (!why && !file_commit(handle)) why = "the file cannot be committed";
    if (!file_close(handle) && !why) why = "the file cannot be closed";
    if (!why && !file_replace(temporary, final)) why = "the old file cannot be replaced";
    if (why) (void)file_delete(temporary);
    return why;
}

// The actor store as it stands on the disk.
const char* read_actor_store(uint8_t* into) {
    uint32_t size = 0;
    int32_t handle = file_open_sized(MONSDATA_FILE, &size);
    if (handle < 0) return "MONSDATA.TMP cannot be read";
    uint32_t got = 0;
    bool ok = size == MONSDATA_SIZE && file_read(static_cast<uint16_t>(handle), into, MONSDATA_SIZE, &got) &&
              got == MONSDATA_SIZE;
    file_close(static_cast<uint16_t>(handle));
    return ok ? nullptr : "MONSDATA.TMP cannot be read";
}

// The stored form of the running game's state block and level buffer. The
// references are turned into their stored form on the live copies and the
// live bytes put back at once, so the running game is not changed.
void capture_stored_state(SaveFile& image) {
    GameState& g = game_state();
    uint8_t* level = pc::lin(level_buffer, LEVEL_BUFFER_SIZE);
    auto live_state = std::make_unique<GameState>(g);
    std::vector<uint8_t> live_level(level, level + LEVEL_BUFFER_SIZE);
    level_pointers_to_offsets();
    std::memcpy(&image.state, &g, sizeof g);
    std::memcpy(image.level, level, LEVEL_BUFFER_SIZE);
    g = *live_state;
    std::memcpy(level, live_level.data(), LEVEL_BUFFER_SIZE);
    // The running game keeps the base its references were stored against.
    g.saved_array_base = image.state.saved_array_base;
}

bool reference_in_array(uint32_t reference, uint32_t base) {
    uint32_t distance = reference - base;
    return distance % sizeof(SpaceObject) == 0 && distance / sizeof(SpaceObject) < MAX_SPACE_OBJECTS;
}

// The ship whose decks a loaded level is, as the level loaders leave it.
uint32_t loaded_level_ship(const GameState& g) {
    if (g.level_kind == LEVEL_KIND_HERO_SHIP) return g.player_object;
    if (g.level_kind == LEVEL_KIND_BASE || g.teleport_target <= 0) return 0;
    return space_object(static_cast<uint32_t>(g.teleport_target)) ? static_cast<uint32_t>(g.teleport_target) : 0;
}

// A star index of the block: inside the star table, or -1 where the field
// may name none. Values past the galaxy's count but inside the table are
// what the block holds before a campaign has a galaxy of that size (94 is
// the course target of a fresh game), and every screen tests them.
bool star_index_ok(int32_t value, bool none_allowed) {
    return (none_allowed && value == -1) || (value >= 0 && value < MAX_STAR_SYSTEMS);
}

// An entry of the ability list: an ability, or one of the strip's weapons.
bool strip_entry_ok(uint8_t entry) {
    constexpr int STRIP_WEAPONS = static_cast<int>(std::size(STRIP_WEAPON_IDS));
    return entry < ABILITY_COUNT || (entry >= FIRST_STRIP_WEAPON && entry < FIRST_STRIP_WEAPON + STRIP_WEAPONS);
}

// Who the hero teleports to: nobody (0), a base by minus its index, a deck of
// the Didoz Uraz, or a ship of the object array.
bool teleport_target_ok(int32_t value, uint32_t array_base) {
    if (value == 0) return true;
    if (value < 0) return value > -BASE_MAP_COUNT;
    if (value >= DIDOZ_URAZ_FIRST_DECK && value <= DIDOZ_URAZ_WON) return true;
    return value >= FIRST_REFERENCE && reference_in_array(static_cast<uint32_t>(value), array_base);
}

// The fields of the block that the screens and the game use as indices, each
// against the range the game itself writes.
const char* check_state_indices(const GameState& g) {
    if (g.ability_count < 0 || g.ability_count > ABILITY_LIST_SIZE) return "a wrong number of abilities";
    for (int32_t i = 0; i < g.ability_count; ++i)
        if (!strip_entry_ok(g.ability_list[i])) return "an unknown ability in the ability list";
    if (g.strip_index < 0 || g.strip_index >= std::max(g.ability_count, 1))
        return "the ability strip stands outside the ability list";
    for (uint32_t hand : g.hand_abilities)
        if ((hand & 0xFF) >= ABILITY_COUNT) return "a hand holds an unknown ability";
    if (!star_index_ok(g.selected_system, true)) return "the selected star system is not in the star table";
    if (!star_index_ok(g.course_target, true)) return "the course target is not in the star table";
    if (!star_index_ok(g.ravaged_system, true)) return "the Dark Beings stay at no system of the star table";
    for (int32_t entry : g.dark_beings_route)
        if (entry != -2 && !star_index_ok(entry, true))
            return "the Dark Beings' route names no system of the star table";
    if (!teleport_target_ok(g.teleport_target, g.saved_array_base)) return "the teleport target names nothing";
    for (int32_t kind : g.hold_kinds)
        if (kind < -1 || kind >= DEVICE_SLOT_COUNT) return "a hold place holds an unknown device";
    for (uint8_t slot : g.remote_panel_slot)
        if (slot >= DEVICE_SLOT_COUNT) return "a remote panel names an unknown device slot";
    return nullptr;
}

void refuse(const SavePath& path, const char* why) {
    pc::printf("Saved game %s cannot be loaded: %s.\n", path.text, why);
}

// A failure over the slot: the headline in the large font, the reason below.
void show_menu_failure(int slot, const char* headline, const char* why) {
    show_menu_message(slot, headline);
    const HotZone& zone = MENU_HOT_ZONES[slot];
    set_font(FONT_7X12);
    text_state.ink = MESSAGE_INK;
    text_state.background = 0;
    c_print_text_at(why, zone.x_min + (MESSAGE_WIDTH - text_width(why)) / 2, zone.y_min + MESSAGE_ROW + 26);
    c_present_and_flip();
}

}  // namespace

SavePath save_slot_path(int slot, const char* extension) {
    SavePath path{};
    std::snprintf(path.text, sizeof path.text, "OLD_ONES\\KLVSAVE%d.%s", slot, extension);
    return path;
}

SaveHeader save_header_of(const GameState& state) {
    return {static_cast<uint8_t>(state.level_kind), static_cast<uint8_t>(state.hero_system),
            static_cast<uint8_t>(state.stasis_units), static_cast<uint8_t>(state.nova_parts)};
}

const char* check_save_image(const SaveFile& image) {
    const GameState& g = image.state;
    SaveHeader expected = save_header_of(g);
    if (std::memcmp(&image.header, &expected, sizeof expected) != 0) return "its header disagrees with its game";
    if (g.star_count > MAX_STAR_SYSTEMS) return "too many star systems";
    if (g.level_kind < 0 || g.level_kind > LEVEL_KIND_BASE) return "an unknown kind of level";
    if (g.star_count > 0 && (g.hero_system < 0 || static_cast<uint32_t>(g.hero_system) >= g.star_count))
        return "the hero's star system is not in the galaxy";
    if (g.stasis_units < 0 || g.stasis_units > STASIS_UNITS_MAX) return "a wrong number of Stasis units";
    if (g.nova_parts < 0 || g.nova_parts > 15) return "a wrong set of Nova parts";
    // No ship at all (0) is what every reference may be; any other must name a record.
    if (g.player_object != 0 && !reference_in_array(g.player_object, g.saved_array_base))
        return "the hero's ship is not in the object array";
    if (const char* why = check_state_indices(g)) return why;
    LevelCheck level = check_level_image(image.level, LEVEL_BUFFER_SIZE);
    if (level != LEVEL_OK) return level_check_text(level);
    LevelHeader header;
    std::memcpy(&header, image.level, sizeof header);
    if (g.current_segment < -1 ||
        (g.current_segment >= 0 && static_cast<uint32_t>(g.current_segment) >= header.segment_count))
        return "the player stands in no segment of the level";
    if (g.current_sector < -1 ||
        (g.current_sector >= 0 && static_cast<uint32_t>(g.current_sector) >= header.sector_count))
        return "the player stands in no sector of the level";
    for (int slot = 0; slot < MONSDATA_SLOT_COUNT; ++slot) {
        int32_t id = g.monsdata_slot_ids[slot];
        bool base = slot <= MONSDATA_BASE_TOP;
        if (id != -1 && (base ? id < 1 || id >= BASE_MAP_COUNT : id < 0 || id >= MAX_SPACE_OBJECTS))
            return "its actor store names an unknown level";
    }
    return nullptr;
}

const char* write_saved_game(int slot, const uint8_t* thumbnail) {
    auto image = std::make_unique<SaveFile>();
    image->header = save_header_of(game_state());
    std::memcpy(image->thumbnail, thumbnail, THUMBNAIL_SIZE);
    if (const char* why = read_actor_store(image->actors)) return why;
    capture_stored_state(*image);
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.get());
    // One write per area, as the file is laid out: each is checked.
    return write_file_atomically(save_slot_path(slot, "NEW").text, save_slot_path(slot).text,
                                 {{bytes, offsetof(SaveFile, state)},
                                  {bytes + offsetof(SaveFile, state), sizeof(GameState)},
                                  {bytes + offsetof(SaveFile, level), LEVEL_BUFFER_SIZE},
                                  {bytes + offsetof(SaveFile, actors), MONSDATA_SIZE}});
}

const char* read_saved_game(int slot, SaveFile& image) {
    uint32_t size = 0;
    int32_t handle = file_open_sized(save_slot_path(slot).text, &size);
    if (handle < 0) return "it cannot be opened";
    const char* why = nullptr;
    uint32_t got = 0;
    if (size < sizeof(SaveFile)) why = "it is too short";
    else if (size > sizeof(SaveFile)) why = "it is too long";
    else if (!file_read(static_cast<uint16_t>(handle), &image, sizeof(SaveFile), &got) || got != sizeof(SaveFile))
        why = "it cannot be read";
    file_close(static_cast<uint16_t>(handle));
    return why ? why : check_save_image(image);
}

const char* install_saved_game(const SaveFile& image) {
    if (write_file_atomically(MONSDATA_NEW_FILE, MONSDATA_FILE, {{image.actors, MONSDATA_SIZE}}))
        return "MONSDATA.TMP cannot be written";
    GameState& g = game_state();
    release_monster_sprites();
    g = image.state;
    std::memcpy(pc::lin(level_buffer, LEVEL_BUFFER_SIZE), image.level, LEVEL_BUFFER_SIZE);
    level_file_size = LEVEL_BUFFER_SIZE;
    level_offsets_to_pointers();
    relocate_state_pointers();
    // The reference to the player's segment follows from its index.
    g.current_segment_ref = g.current_segment >= 0 ? level_segment(static_cast<uint32_t>(g.current_segment)) : 0;
    invalidate_render_order();
    level_ship = loaded_level_ship(g);
    if (g.texture_file_name != menu.remembered_texture) {
        menu.remembered_texture = g.texture_file_name;
        load_level_textures();
    }
    load_monster_sprites();
    select_sound_bank_and_objects();
    build_flow_field();
    automap_compute_bounds();
    return nullptr;
}

void show_menu_message(int slot, const char* text) {
    const HotZone& zone = MENU_HOT_ZONES[slot];
    set_font(FONT_12X22);
    text_state.ink = MESSAGE_INK;
    text_state.background = 0;
    c_print_text_at(text, zone.x_min + (MESSAGE_WIDTH - text_width(text)) / 2, zone.y_min + MESSAGE_ROW);
    c_present_and_flip();
}

void save_game() {
    int slot = menu.selected;
    capture_save_header();
    if (slot < 0) return;
    draw_slot_info();
    if (confirm_dialog(1) == 0) return;
    show_menu_message(slot, SAVING_NOTICE);
    capture_save_header();
    const char* why = write_saved_game(slot, pc::lin(pool_address(menu.thumbnail), THUMBNAIL_SIZE));
    redraw_menu();
    if (why) {
        pc::printf("The game cannot be saved into %s: %s.\n", save_slot_path(slot).text, why);
        show_menu_failure(slot, SAVE_FAILED_TEXT, why);
    }
}

void load_game() {
    int slot = menu.selected;
    if (slot < 0 || !slot_present(slot)) return;
    if (confirm_dialog(0) == 0) return;
    show_menu_message(slot, LOADING_NOTICE);
    auto image = std::make_unique<SaveFile>();
    const char* why = read_saved_game(slot, *image);
    if (!why) why = install_saved_game(*image);
    if (why) {
        refuse(save_slot_path(slot), why);
        redraw_menu();
        show_menu_failure(slot, LOAD_REFUSED_TEXT, why);
        return;
    }
    menu.header = image->header;
    std::memcpy(pc::lin(pool_address(menu.thumbnail), THUMBNAIL_SIZE), image->thumbnail, THUMBNAIL_SIZE);
    redraw_menu();
}
