// Routines and state of the units the game flow calls that are not built yet:
// the intruder alert texts, CD access, animation, sound and music, and the
// interior's controls, movement, monsters, abilities, resource sets, fades,
// campaign, cinematics and menu. Each unit deletes its own when it lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stand-ins below that stand for a step of level loading note their name
// here when they run, so that the order of the steps can be checked before
// their units exist. STANDIN_STEPS lists those still standing in.
std::vector<std::string>& standin_trace();
extern const std::vector<std::string> STANDIN_STEPS;

// The two alert texts of the game's data (intruders aboard, intruders gone).
const char* intruder_alert_text();
const char* intruders_gone_text();

// CD, animation, sound and music
void cd_cache_anim_dirs();
void cd_play_random_track();
void cd_jukebox_check();
void anim_player_stop();
int sound_startup();
void music_start(int music);
void music_stop();
void music_service();
void play_sound(int n);
void play_sound_at(int n, int32_t x, int32_t y);

// CD audio volume, the ability strip and selector, the item-found dialog of
// a device room (room type - 16): what the interior's hotkeys and use key call.
void cd_volume_up();
void cd_volume_down();
void ability_strip_step(int32_t step);
void ability_selector();
void item_found_dialog(int32_t room);

// View records
extern int32_t saved_row_width;
void reset_monster_links();

// Monsters, intruders, pickups
void setup_level_monsters();
void resolve_intruders();
void move_monsters();
void run_intruders();
void run_pickups();

// Hand weapons and abilities
void draw_hand_weapons();
void tick_ability_timers();
void build_ability_list();
void reset_hand_weapons();
void draw_key_icons();
extern int32_t item_dialog_choice;

// Resource sets and screens, device slots, fades
void release_interior_resources();
void release_space_resources();
void load_interior_resources();
void return_to_interior_view();
void release_monster_sprites();
void load_monster_sprites();
void select_sound_bank_and_objects();
void load_device_slots(uint32_t object);   // 0: the hero's ship
void store_device_slots(uint32_t object);  // the current slots into that ship
void fade_view_out();
void fade_view_in();
void compute_automap_bounds();
// The terminal screens that script action 29 opens, by number.
extern void (*const TERMINAL_SCREENS[6])();
extern int32_t chosen_time_factor;

// Campaign, course plotting, cinematics, menu
void new_campaign();
void restore_campaign_stars();
void release_object_refs(uint32_t object);
void play_intro_cinematic();
void play_victory_cinematic();
void fade_palette_out();
void game_menu();
// What the menu found when it last opened: how often, and the busy byte.
extern int32_t game_menu_openings;
extern uint8_t game_menu_busy;
