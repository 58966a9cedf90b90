// Routines and state of the units the game flow calls that are not built yet:
// the intruder alert texts, CD access, animation, and the
// interior's controls, movement, monsters, abilities, resource sets, fades,
// campaign, cinematics and menu, and what the space simulation calls of the
// space screens. Each unit deletes its own when it lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/screens/space_screens.h"

// The stand-ins below that stand for a step of level loading note their name
// here when they run, so that the order of the steps can be checked before
// their units exist. STANDIN_STEPS lists those still standing in.
std::vector<std::string>& standin_trace();
extern const std::vector<std::string> STANDIN_STEPS;

// The two alert texts of the game's data (intruders aboard, intruders gone).
const char* intruder_alert_text();
const char* intruders_gone_text();

// CD and animation
void cd_cache_anim_dirs();
void cd_play_random_track();
void cd_jukebox_check();
void anim_player_stop();
// The clip slots of the space screens: per slot the current and the queued
// request (key and owner); the stand-in only keeps the requests.
struct AnimRequest {
    uint32_t key;
    uint32_t queued_key;
    uint32_t owner;
    uint32_t queued_owner;
};
inline constexpr int ANIM_SLOTS = 8;
extern AnimRequest anim_requests[ANIM_SLOTS];
extern int32_t anim_current_slot;
void anim_request(int slot, uint32_t key, uint32_t owner);
void anim_cancel(int slot);
void anim_cancel_owner_clips(uint32_t owner);
void anim_close_slot(int slot);
void anim_start_current();
// The animation player of the ship screens with its clip slots.
void anim_init(int slots);
void anim_shutdown();
void cd_stop_audio();

// CD audio volume and the item-found dialog of a device room (room type -
// 16): what the interior's hotkeys and use key call.
void cd_volume_up();
void cd_volume_down();
// The CD audio volume (0..255) and its setting on the drive.
extern int32_t cd_volume;
void cd_set_volume();
void item_found_dialog(int32_t room);

// Intruders
void resolve_intruders();
void run_intruders();

// The item-found dialog's last choice.
extern int32_t item_dialog_choice;

// Device slots and rooms, fades
void load_device_slots(uint32_t object);   // 0: the hero's ship
void store_device_slots(uint32_t object);  // the current slots into that ship
void load_player_device_slots();
void store_player_device_slots();
void apply_device_rooms();
void fade_view_out();
void fade_view_in();
void compute_automap_bounds();
extern int32_t chosen_time_factor;

// The screens the terminals open, and what they ask of the hero's group.
// The space screens' loops, each returning the screen that follows it, and
// the way into combat space, which names the cockpit.
SpaceScreen open_starmap_screen();
SpaceScreen open_bridge_screen();
SpaceScreen flight_screen_loop();
// Leaves at once, back to the screen it was opened from.
SpaceScreen scanner_screen();
SpaceScreen enter_space_combat();
void pod_screen();
void choose_teleport_target();
void automap_screen();

// Cinematics, menu
void play_intro_cinematic();
void play_victory_cinematic();
void fade_palette_out();

// Space screens: the cockpit's and the bridge's
// panels, the pod screen's option, boarding and the defeat
extern int32_t device_flash_timers[18];
extern uint8_t device_panel_slot;
extern uint8_t auto_replace_option;
extern const char* const DEVICE_NAMES[18];
const char* destroyed_device_text();
const char* replaced_device_text();
void close_device_panels();
void draw_control_sliders();
void draw_weapon_panel();
void draw_target_name();
bool boarding_loot_exists();
void start_boarding(uint32_t attacker);
[[noreturn]] void play_defeat_cinematic();
// The cockpit's device panel (0 closed, 1 ready page, 2 not-ready page) and
// charge bar, the Dark Beings' advance, and the texts of the energy model and
// the enemies.
extern uint8_t device_panel_state;
void mark_device_panel();
void refresh_cockpit_device_panel();
void draw_charge_bar();
const char* reactivated_text();
const char* device_ready_text();
const char* device_off_text();
const char* decloaked_text();
const char* enemy_cloaked_text();
const char* disabled_device_text();

// The star map's panels that the Dark Beings' advance redraws, and the
// bridge that a hyperjump names to the space screens' dispatcher.
void draw_system_info();
void draw_starmap_status_line();
void draw_dark_beings_remaining();
extern int32_t bridge_entries;
void enter_bridge_screen();
