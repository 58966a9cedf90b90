#include "world/game_standins.h"

#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/image_banks.h"
#include "platform/lif_sprite.h"
#include "platform/memory_pool.h"
#include "platform/interrupt_record.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "platform/startup.h"
#include "world/interior/level_loading.h"
#include "world/interior/level_map.h"
#include "world/interior/monsters.h"
#include "world/interior/resource_sets.h"

namespace {
void step(const char* name) { standin_trace().emplace_back(name); }
}  // namespace

std::vector<std::string>& standin_trace() {
    static std::vector<std::string> trace;
    return trace;
}
const std::vector<std::string> STANDIN_STEPS = {
    "compute_automap_bounds",
    "select_sound_bank_and_objects", "resolve_intruders", "release_monster_sprites", "load_monster_sprites",
    "store_device_slots",      "load_device_slots",       "draw_key_icons",       "load_interior_resources",
};

const char* intruder_alert_text() { return "INTRUDERS ABOARD"; }
const char* intruders_gone_text() { return "INTRUDERS REPELLED"; }

void cd_cache_anim_dirs() {}
void cd_play_random_track() {}
void cd_jukebox_check() {}
void anim_player_stop() {}
AnimRequest anim_requests[ANIM_SLOTS];
int32_t anim_current_slot = -1;
void anim_request(int slot, uint32_t key, uint32_t owner) {
    AnimRequest& r = anim_requests[slot];
    if (r.queued_key != 0) return;
    if (r.key == 0) {
        r.key = key;
        r.owner = owner;
    } else {
        r.queued_key = key;
        r.queued_owner = owner;
    }
}
void anim_cancel(int slot) {
    AnimRequest& r = anim_requests[slot];
    r.queued_key = r.queued_owner = 0;
    if (slot != anim_current_slot) r.key = r.owner = 0;
}
void anim_cancel_owner_clips(uint32_t owner) {
    for (int slot = ANIM_SLOTS - 1; slot >= 0; --slot) {
        AnimRequest& r = anim_requests[slot];
        if (r.queued_owner == owner) r.queued_key = r.queued_owner = 0;
        if (r.owner == owner && slot != anim_current_slot) r.key = r.owner = 0;
    }
}
void anim_close_slot(int slot) {
    if (slot < 0 || slot >= ANIM_SLOTS) return;
    AnimRequest& r = anim_requests[slot];
    r.key = r.queued_key;
    r.owner = r.queued_owner;
    r.queued_key = r.queued_owner = 0;
    if (slot == anim_current_slot) anim_current_slot = -1;
}
void anim_start_current() {
    if (anim_current_slot >= 0 && anim_requests[anim_current_slot].key == 0) anim_current_slot = -1;
}

void cd_volume_up() {}
void cd_volume_down() {}
void ability_strip_step(int32_t) {}
void ability_selector() {}
void item_found_dialog(int32_t) {}

int32_t saved_row_width = 640;

void resolve_intruders() { step("resolve_intruders"); }
void run_intruders() {}
void reopen_stasis_link() {}
void draw_energy_counter() {}

void draw_hand_weapons() {}
void tick_ability_timers() {
    for (int32_t& t : game_state().ability_timers)
        if (t > 0) --t;
}
void build_ability_list() {}
void reset_hand_weapons() {
    GameState& g = game_state();
    g.hand_abilities[0] = 13;
    g.hand_abilities[1] = 4;
    g.strip_index = 4;
}
void draw_key_icons() { step("draw_key_icons"); }
int32_t item_dialog_choice = 1;

void release_interior_resources() {}
void release_space_resources() {}
void load_interior_resources() {
    step("load_interior_resources");
    // The interior set's texture entry names the start-up set: it comes back
    // when the block was freed (a new game) or purged.
    if (!resource_slots[1]) load_texture_set(texture_path_buffer);
}
void return_to_interior_view() {
    // Until the resource sets land, the view gets the level's texture set
    // here when the game directory has it (without it the view draws no
    // textured surface), and the level's creature sprites.
    load_monster_sprites();
    const auto* name = reinterpret_cast<const char*>(pc::lin(game_state().texture_file_name, 20));
    uint32_t size = 0;
    int32_t handle = file_open_sized(name, &size);
    if (handle < 0) return;
    file_close(static_cast<uint16_t>(handle));
    load_level_textures();
}
namespace {
// Until the resource sets land: a sprite file the game directory holds is
// read into its slot and checked; one it lacks leaves the slot empty (its
// records draw nothing).
void load_sprite_slot(int slot, const char* name, const char* (*check)(uint32_t, uint32_t)) {
    PoolHandle& handle = resource_slots[slot];
    if (handle) {
        pool_entry(handle)->size &= ~(POOL_FREED | POOL_PURGEABLE);
        return;
    }
    if (!file_exists(name)) return;
    handle = pool_load_file(name);
    uint32_t address = 0, size = 0;
    if (!handle_block(handle, &address, &size)) exit_refusing_file("Sprite file", name, "it cannot be read");
    if (const char* why = check(address, size)) exit_refusing_file("Sprite file", name, why);
}
}  // namespace
void release_monster_sprites() {
    step("release_monster_sprites");
    for (int f = CREATURE_SPRITE_FILE_COUNT - 1; f >= 0; --f)
        if (PoolHandle handle = resource_slots[CREATURE_SPRITE_SLOT + f]) pool_entry(handle)->size |= POOL_FREED | POOL_PURGEABLE;
}
void load_monster_sprites() {
    step("load_monster_sprites");
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const Monster& m = *pc::at<Monster>(level_monster(i));
        if (m.x == MONSTER_FREE || !is_creature_kind(m.kind)) continue;
        int32_t f = creature_sprite_file(m.kind);
        load_sprite_slot(CREATURE_SPRITE_SLOT + f, CREATURE_SPRITE_FILES[f], lif_sprite_check);
    }
}
void select_sound_bank_and_objects() {
    step("select_sound_bank_and_objects");
    load_sprite_slot(OBJECT_SPRITE_SLOT, OBJECT_SPRITE_FILES[0], lif_bank_check);
}
void load_device_slots(uint32_t) { step("load_device_slots"); }
void store_device_slots(uint32_t) { step("store_device_slots"); }
void fade_view_out() {}
void fade_view_in() {}
void compute_automap_bounds() { step("compute_automap_bounds"); }
namespace {
void terminal_standin() {}
}  // namespace
void (*const TERMINAL_SCREENS[6])() = {terminal_standin, terminal_standin, terminal_standin,
                                       terminal_standin, terminal_standin, terminal_standin};
int32_t chosen_time_factor = 1;

void new_campaign() {}
void restore_campaign_stars() {}
void play_intro_cinematic() {}
void play_victory_cinematic() {}
void fade_palette_out() {}
int32_t game_menu_openings = 0;
uint8_t game_menu_busy = 0;
void game_menu() {
    ++game_menu_openings;
    game_menu_busy = irq_record().busy;
}


int32_t current_screen = 0;
int32_t device_flash_timers[18];
uint8_t device_panel_slot = 0xFF;
uint8_t auto_replace_option = 0;
const char* const DEVICE_NAMES[18] = {
    "CLOAK",  "SHIELD", "DECLOAKER",  "BOOSTER", "DRAIN",    "DEFLECTOR", "ANTI-MISSILE", "DISGUISE", "DISABLER",
    "DAMAGER", "HULL",  "SCANNER",    "HACK DEFENCE", "REACTOR", "WEAPON 1", "WEAPON 2", "WEAPON 3", "WEAPON 4"};
const char* destroyed_device_text() { return "DESTROYED"; }
const char* replaced_device_text() { return "REPLACED"; }
void close_device_panels() { device_panel_slot = 0xFF; }
void draw_control_sliders() {}
void draw_weapon_panel() {}
void draw_target_name() {}
bool boarding_loot_exists() {
    const GameState& g = game_state();
    for (int32_t kind : g.hold_kinds)
        if (kind != -1) return true;
    const SpaceObject* hero = space_object(g.player_object);
    if (hero == nullptr) return false;
    for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) {
        uint8_t bits = hero->slots[slot].level_bits;
        if (bits != 0 && !(bits == 1 && is_standard_fitting_slot(slot))) return true;
    }
    return false;
}
void start_boarding(uint32_t) {}
void play_defeat_cinematic() { game_lost(); }
uint8_t device_panel_state = 0;
void mark_device_panel() {}
void refresh_cockpit_device_panel() {}
void draw_charge_bar() {}
void dark_beings_tick() {}
const char* reactivated_text() { return "SHIP REACTIVATED"; }
const char* device_ready_text() { return "READY"; }
const char* device_off_text() { return "OFF"; }
const char* decloaked_text() { return "YOU HAVE BEEN DECLOAKED"; }
const char* enemy_cloaked_text() { return "ENEMY CLOAKED"; }
const char* disabled_device_text() { return "DISABLED"; }
