// Resource sets: the groups of files the screens load into the pool, the
// creature sprites of the level, and the sound bank and object sprites that
// suit the level.
#pragma once

#include <cstdint>

#include "platform/memory_pool.h"

// Slot 0 is not used, 1-23 hold resource files, 24-43 the creature sprite sets.
// 0 = not loaded; the pool's purge clears a slot whose block it drops.
inline constexpr int RESOURCE_SLOT_COUNT = 44;
extern PoolHandle resource_slots[RESOURCE_SLOT_COUNT];

enum ResourceSlot {
    SLOT_TEXTURES = 1,
    SLOT_CONSOLE = 2,
    SLOT_BACKDROP = 3,
    SLOT_OBJECT_SPRITES = 4,
    SLOT_SHIP_IMAGES = 5,
    SLOT_SHIP_SPRITES = 6,
    SLOT_HAND_SPRITES = 7,
    SLOT_SCANNER_SCREEN = 8,
    SLOT_TELEPORT_SCREEN = 9,
    SLOT_COCKPIT_SCREEN = 10,
    SLOT_EDITOR_SCREEN = 11,
    SLOT_STAR_MAP_SCREEN = 12,
    SLOT_BRIDGE_SCREEN = 13,
    SLOT_POD_SCREEN = 14,
    SLOT_DEVICE_ICONS = 15,
    SLOT_ABILITY_ICONS = 16,
    SLOT_SHIP_PICTURES = 17,
    SLOT_HALF_SHIP_PICTURES = 18,
    SLOT_PLANET_PICTURES = 19,
    SLOT_HALF_PLANET_PICTURES = 20,
    SLOT_AUTOMAP_FRAMES = 21,
    SLOT_MENU_SCREEN = 22,
    SLOT_SPACE_SPRITES = 23,
    SLOT_CREATURE_SPRITES = 24,  // + the creature sprite file
};
inline constexpr int OBJECT_SPRITE_SLOT = SLOT_OBJECT_SPRITES;
inline constexpr int CREATURE_SPRITE_SLOT = SLOT_CREATURE_SPRITES;

// One file of a set: the slot that holds it, its name, and for a bank whose
// drawers trust it, the check of the whole file when it is loaded (null when
// valid, else the reason).
struct ResourceEntry {
    int slot;
    const char* file;
    const char* (*check)(uint32_t address, uint32_t size) = nullptr;
};
// An ordered list of entries, ended by a null reference.
using ResourceSet = const ResourceEntry* const*;
extern const ResourceSet INTERIOR_SET;
extern const ResourceSet SHIP_SCREEN_SET;
extern const ResourceSet TELEPORT_SET;
extern const ResourceSet POD_SET;
// The in-game menu's picture and dialog (of the interior set): held while the
// menu is open, when the rest of the interior set is released.
extern const ResourceSet MENU_SET;
// The automap's frames and device icons (of the interior set): held while
// the automap runs, when the rest of the interior set is released.
extern const ResourceSet AUTOMAP_SET;

inline constexpr int CREATURE_SPRITE_FILE_COUNT = 20;
inline constexpr int OBJECT_SPRITE_FILE_COUNT = 4;
inline constexpr const char* CREATURE_SPRITE_FILES[CREATURE_SPRITE_FILE_COUNT] = {
    "MONS\\D_DK.LIF",    "MONS\\D_DL.LIF",    "MONS\\D_DLW.LIF",   "MONS\\D_SN.LIF",    "MONS\\V_GR.LIF",
    "MONS\\V_NUT.LIF",   "MONS\\V_VA.LIF",    "MONS\\V_VC.LIF",    "MONS\\I_CENTL.LIF", "MONS\\I_CENTM.LIF",
    "MONS\\I_CENTR.LIF", "MONS\\I_IMC.LIF",   "MONS\\I_IMP.LIF",   "MONS\\I_MAR.LIF",   "MONS\\P_CORL.LIF",
    "MONS\\P_CORM.LIF",  "MONS\\P_CORR.LIF",  "MONS\\P_CUT.LIF",   "MONS\\P_PC.LIF",    "MONS\\P_PIR.LIF"};
inline constexpr const char* OBJECT_SPRITE_FILES[OBJECT_SPRITE_FILE_COUNT] = {"PACS\\OBJECTS.WSP", "PACS\\OBJI.WSP",
                                                                           "PACS\\OBJV.WSP", "PACS\\OBJP.WSP"};
// The object sprite file slot 4 holds (an index of OBJECT_SPRITE_FILES).
extern int32_t object_sprite_choice;

// The screen that is up: read by the animation window and the campaign rules.
enum CurrentScreen : uint8_t {
    SCREEN_INTERIOR = 0,
    SCREEN_STAR_MAP = 1,
    SCREEN_BRIDGE = 2,  // also while a full-screen cinematic plays
    SCREEN_COCKPIT = 3,
    SCREEN_SCANNER = 4,
};
extern uint8_t current_screen;

// Loading keeps a block still in its slot (only its marks are cleared) and
// reads the others; a file that cannot be read ends the game naming it.
void load_resource_set(ResourceSet set);
// Marks the blocks freed and purgeable: they stay until a purge needs room.
void release_resource_set(ResourceSet set);

void load_interior_resources();
void load_ship_screen_resources();
void load_teleport_resources();
void load_pod_resources();
void release_interior_resources();
void release_ship_screen_resources();
void release_teleport_resources();
void release_pod_resources();

// The creature sprite files of the kinds the level's creatures use.
void load_monster_sprites();
void release_monster_sprites();

// The sound bank and object sprite file a level of `level_kind` takes in a
// system of `race` (0..3); `ravaged` when the Dark Beings stay at the hero's system.
struct LevelSoundAndObjects {
    int32_t sound_bank;
    int32_t object_sprites;
};
LevelSoundAndObjects level_sound_and_objects(int32_t level_kind, int32_t race, bool ravaged);
void select_sound_bank_and_objects();

// The hero's own clip on the ship screens: slot 5, its key the hero's type
// (the clip set) with his weapon (the action). Queueing requests it behind
// what the slot shows; restarting first drops what is queued there and
// cancels the slot when it holds another key.
inline constexpr int CLIP_SLOT_HERO_COMM = 5;
void anim_queue_player_clip();
void anim_restart_player_clip();
