#include "world/game_standins.h"

#include "ail.h"
#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/interrupt_record.h"
#include "world/campaign/game_state.h"
#include "platform/startup.h"
#include "world/interior/level_loading.h"
#include "world/interior/level_map.h"
#include "world/interior/resource_sets.h"

namespace {
void step(const char* name) { standin_trace().emplace_back(name); }
}  // namespace

std::vector<std::string>& standin_trace() {
    static std::vector<std::string> trace;
    return trace;
}
const std::vector<std::string> STANDIN_STEPS = {
    "reset_monster_links",     "setup_level_monsters", "compute_automap_bounds",
    "select_sound_bank_and_objects", "resolve_intruders", "release_monster_sprites", "load_monster_sprites",
    "store_device_slots",      "load_device_slots",       "draw_key_icons",       "load_interior_resources",
};

const char* intruder_alert_text() { return "INTRUDERS ABOARD"; }
const char* intruders_gone_text() { return "INTRUDERS REPELLED"; }

void cd_cache_anim_dirs() {}
void cd_play_random_track() {}
void cd_jukebox_check() {}
void anim_player_stop() {}

int sound_startup() {
    // Only the tick: the frame pacing of every screen stands on it.
    HTIMER timer = AIL_register_timer(&timer_callback);
    if (timer == AIL_NO_TIMER) return 1;
    AIL_set_timer_period(timer, TICK_MICROSECONDS);
    AIL_start_timer(timer);
    return 0;
}
void music_start(int) {}
void music_stop() {}
void music_service() {}
void play_sound(int) {}
void play_sound_at(int, int32_t, int32_t) {}

void cd_volume_up() {}
void cd_volume_down() {}
void ability_strip_step(int32_t) {}
void ability_selector() {}
void item_found_dialog(int32_t) {}

int32_t saved_row_width = 640;
void reset_monster_links() {
    step("reset_monster_links");
    game_state().link_free_list = -1;
    game_state().link_high_water = 0;
}

void setup_level_monsters() { step("setup_level_monsters"); }
void resolve_intruders() { step("resolve_intruders"); }
void move_monsters() {}
void run_intruders() {}
void run_pickups() {}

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
    // textured surface).
    const auto* name = reinterpret_cast<const char*>(pc::lin(game_state().texture_file_name, 20));
    uint32_t size = 0;
    int32_t handle = file_open_sized(name, &size);
    if (handle < 0) return;
    file_close(static_cast<uint16_t>(handle));
    load_level_textures();
}
void release_monster_sprites() { step("release_monster_sprites"); }
void load_monster_sprites() { step("load_monster_sprites"); }
void select_sound_bank_and_objects() { step("select_sound_bank_and_objects"); }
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
void release_object_refs(uint32_t) {}
void play_intro_cinematic() {}
void play_victory_cinematic() {}
void fade_palette_out() {}
int32_t game_menu_openings = 0;
uint8_t game_menu_busy = 0;
void game_menu() {
    ++game_menu_openings;
    game_menu_busy = irq_record().busy;
}
