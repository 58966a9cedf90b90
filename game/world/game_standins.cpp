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
#include "platform/text.h"
#include "world/interior/level/level_map.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/space_screens.h"
#include "world/screens/star_map_screen.h"
#include "platform/primitives.h"
#include "platform/video.h"

#include <cstdlib>
#include <vector>

namespace {
void step(const char* name) { standin_trace().emplace_back(name); }
}  // namespace

std::vector<std::string>& standin_trace() {
    static std::vector<std::string> trace;
    return trace;
}
const std::vector<std::string> STANDIN_STEPS = {
    "compute_automap_bounds", "resolve_intruders", "store_device_slots", "load_device_slots",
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

void anim_init(int) {}
AnimClipSize anim_clip_size(int slot) {
    return slot == CLIP_SLOT_HERO_COMM ? AnimClipSize{96, 72} : AnimClipSize{0, 0};
}
uint32_t anim_window_offset = 0;
namespace {
int32_t clip_frames_left = 0;
}  // namespace
void anim_next_frame() {
    if (anim_current_slot < 0) return;
    if (clip_frames_left == 0) clip_frames_left = ANIM_STANDIN_FRAMES;
    if (--clip_frames_left == 0) anim_close_slot(anim_current_slot);
}
void anim_restart_player_clip() {
    const SpaceObject* hero = space_object(game_state().player_object);
    if (hero == nullptr) return;
    uint32_t key = static_cast<uint32_t>(hero->type & 0xFF) | static_cast<uint32_t>(hero->weapon & 3) << 8;
    AnimRequest& r = anim_requests[CLIP_SLOT_HERO_COMM];
    r.queued_key = r.queued_owner = 0;
    if (r.key != key) anim_cancel(CLIP_SLOT_HERO_COMM);
    anim_request(CLIP_SLOT_HERO_COMM, key, game_state().player_object);
}
void anim_shutdown() {}

void cd_volume_up() {}
void cd_volume_down() {}
int32_t cd_volume = 128;
void cd_set_volume() {}
void item_found_dialog(int32_t) {}


void resolve_intruders() { step("resolve_intruders"); }
void run_intruders() {}

int32_t item_dialog_choice = 1;

void load_device_slots(uint32_t) { step("load_device_slots"); }
void store_device_slots(uint32_t) { step("store_device_slots"); }
void load_player_device_slots() {}
void store_player_device_slots() {}
void apply_device_rooms() {}
void fade_view_out() {}
void fade_view_in() {}
void compute_automap_bounds() { step("compute_automap_bounds"); }
int32_t chosen_time_factor = 1;

// The bridge puts the hero's ship where it was heading and hands back to the
// star map, so that a course can be flown hop by hop.
SpaceScreen open_bridge_screen() {
    if (SpaceObject* hero = space_object(game_state().player_object)) {
        hero->map_x = hero->map_dest_x;
        hero->map_y = hero->map_dest_y;
    }
    return SpaceScreen::StarMap;
}
SpaceScreen scanner_screen() {
    uint8_t opened_from = current_screen;
    current_screen = SCREEN_SCANNER;
    return opened_from == SCREEN_BRIDGE ? SpaceScreen::Bridge : SpaceScreen::Cockpit;
}
void pod_screen() {}
void choose_teleport_target() {}
void automap_screen() {}

void play_intro_cinematic() {}
void play_victory_cinematic() {}
void fade_palette_out() {}

uint8_t auto_replace_option = 0;
void scanner_enter_from_cockpit(int32_t, int32_t) { request_space_screen(SpaceScreen::Scanner); }
void update_intruders() {}
const char* destroyed_device_text() { return "DESTROYED"; }
const char* replaced_device_text() { return "REPLACED"; }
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
const char* reactivated_text() { return "SHIP REACTIVATED"; }
const char* device_ready_text() { return "READY"; }
const char* device_off_text() { return "OFF"; }
const char* decloaked_text() { return "YOU HAVE BEEN DECLOAKED"; }
const char* enemy_cloaked_text() { return "ENEMY CLOAKED"; }
const char* disabled_device_text() { return "DISABLED"; }

// The bridge a hyperjump enters.
int32_t bridge_entries = 0;
void enter_bridge_screen() {
    ++bridge_entries;
    request_space_screen(SpaceScreen::Bridge);
}
