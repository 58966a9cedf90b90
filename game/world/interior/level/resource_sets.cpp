/*
 * Loads and releases named groups of resource files through the memory pool, keeping one handle
 * per slot in resource_slots. Sets are null-ended lists of shared entries, so a file that appears
 * in several sets occupies one slot. Loading a set keeps a block still held in its slot by
 * clearing its freed and purgeable marks, and reads the others, checking banks whole. Releasing
 * only sets those marks, so a block lingers until a purge needs room. The level's creature
 * sprites, the sound bank and object sprite file for the level, and the hero's clip on the ship
 * screens are handled the same way.
 */
#include "world/interior/level/resource_sets.h"

#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/image_banks.h"
#include "platform/lif_sprite.h"
#include "platform/pair_packed.h"
#include "platform/startup.h"
#include "world/campaign/game_state.h"
#include "platform/sound.h"
#include "platform/anim_streams.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/actors/monsters.h"

PoolHandle resource_slots[RESOURCE_SLOT_COUNT];

// Read by load_entry, so a reload of slot 4 takes the level's file rather than the set's, and by
// select_sound_bank_and_objects to keep the block when the choice is unchanged.
int32_t object_sprite_choice = 0;
uint8_t current_screen = SCREEN_INTERIOR;

namespace {

// One entry per file; the sets share them.
const ResourceEntry kTextures{SLOT_TEXTURES, texture_path_buffer};
// The texture entry's name comes from texture_path_buffer at load time; the others are fixed
// paths.
const ResourceEntry kConsole{SLOT_CONSOLE, "PACS\\PLAY_CON.PAC"};
const ResourceEntry kObjectSprites{SLOT_OBJECT_SPRITES, "PACS\\OBJECTS.WSP"};
const ResourceEntry kShipImages{SLOT_SHIP_IMAGES, "PACS\\IMPOSHIP.BIF"};
const ResourceEntry kShipSprites{SLOT_SHIP_SPRITES, "PACS\\TURNIES.WAC", lif_bank_check};
const ResourceEntry kHandSprites{SLOT_HAND_SPRITES, "PACS\\OVERLAYS.WSP", lif_bank_check};
const ResourceEntry kScannerScreen{SLOT_SCANNER_SCREEN, "PACS\\SCANSCR.PAC"};
const ResourceEntry kTeleportScreen{SLOT_TELEPORT_SCREEN, "PACS\\TELEPORT.PAC"};
const ResourceEntry kCockpitScreen{SLOT_COCKPIT_SCREEN, "PACS\\COMBASCR.PAC"};
const ResourceEntry kEditorScreen{SLOT_EDITOR_SCREEN, "PACS\\GALED.PAC"};
const ResourceEntry kStarMapScreen{SLOT_STAR_MAP_SCREEN, "PACS\\GNAV.PAC"};
const ResourceEntry kBridgeScreen{SLOT_BRIDGE_SCREEN, "PACS\\LNAV.PAC"};
const ResourceEntry kPodScreen{SLOT_POD_SCREEN, "PACS\\PODSCRN.PAC"};
const ResourceEntry kDeviceIcons{SLOT_DEVICE_ICONS, "PACS\\PODULES.BIF"};
const ResourceEntry kAbilityIcons{SLOT_ABILITY_ICONS, "PACS\\SPELSTUF.BIF"};
const ResourceEntry kShipPictures{SLOT_SHIP_PICTURES, "PACS\\ALLSHIPS.BIF"};
const ResourceEntry kHalfShipPictures{SLOT_HALF_SHIP_PICTURES, "PACS\\ALLHALF.BIF"};
const ResourceEntry kPlanetPictures{SLOT_PLANET_PICTURES, "PACS\\PLANETS.BIF"};
const ResourceEntry kHalfPlanetPictures{SLOT_HALF_PLANET_PICTURES, "PACS\\PLNTHALF.BIF"};
const ResourceEntry kAutomapFrames{SLOT_AUTOMAP_FRAMES, "PACS\\MAPSIDES.WAC", pair_packed_screen_bank_check};
const ResourceEntry kMenuScreen{SLOT_MENU_SCREEN, "PACS\\OPTIONSC.PAC"};
const ResourceEntry kSpaceSprites{SLOT_SPACE_SPRITES, "PACS\\UPLIFS.WIF", lif_bank_check};

// kShipImages appears in every set but the menu's; whichever set loads first reads it, and later
// sets only clear its marks.
const ResourceEntry* const kInteriorSet[] = {&kTextures,    &kConsole,       &kObjectSprites,
                                             &kAbilityIcons, &kHandSprites,  &kAutomapFrames,
                                             &kMenuScreen,  &kDeviceIcons,   &kShipImages,    nullptr};
const ResourceEntry* const kShipScreenSet[] = {&kBridgeScreen, &kEditorScreen, &kStarMapScreen,
                                               &kScannerScreen, &kCockpitScreen, &kShipImages,
                                               &kShipPictures, &kSpaceSprites,  &kShipSprites,  nullptr};
const ResourceEntry* const kTeleportSet[] = {&kTeleportScreen, &kShipImages,     &kShipPictures,       &kHalfShipPictures,
                                             &kPlanetPictures, &kHalfPlanetPictures, nullptr};
const ResourceEntry* const kPodSet[] = {&kShipImages, &kPodScreen, &kDeviceIcons, nullptr};
const ResourceEntry* const kMenuSet[] = {&kMenuScreen, &kDeviceIcons, nullptr};
const ResourceEntry* const kAutomapSet[] = {&kAutomapFrames, &kShipImages, nullptr};

// Replaced by the level's bank when the ship screens are released.
constexpr int32_t kShipScreenSoundBank = 4;
constexpr int kAnimationSlots = 8;

// A block whose marks are cleared counts as in use again, so a purge will not drop it.
void clear_marks(PoolHandle handle) {
    if (PoolEntry* e = pool_entry(handle)) e->size &= ~(POOL_FREED | POOL_PURGEABLE);
}
void set_marks(PoolHandle handle) {
    // An entry without an address gets no marks.
    if (PoolEntry* e = pool_entry(handle); e && e->address) e->size |= POOL_FREED | POOL_PURGEABLE;
}

// Reads a whole file into a new block; a file that cannot be read ends the
// game, naming it.
PoolHandle load_resource_file(const char* path) {
    PoolHandle handle = pool_load_file(path);
    if (handle) return handle;
    const char* why = file_problem(path);
    // The reason from file_problem when it gives one, else a general text.
    exit_refusing_file("Resource file", path, why ? why : "cannot be read into the memory pool");
}

// A bank is checked whole when it is read: the drawers then trust it.
PoolHandle load_checked_file(const char* path, const char* (*check)(uint32_t, uint32_t)) {
    PoolHandle handle = load_resource_file(path);
    uint32_t address = 0, size = 0;
    // The check sees the whole block, from its address through its size.
    handle_block(handle, &address, &size);
    if (const char* why = check(address, size)) exit_refusing_file("Resource file", path, why);
    return handle;
}

// Slot 1 goes through the level loader, which keeps the size of the set it
// read; slot 4 takes the object file the level chose (a purge may have
// dropped it while the view was away).
void load_entry(const ResourceEntry& entry) {
    if (entry.slot == SLOT_TEXTURES)
        load_texture_set(entry.file);
    else if (entry.slot == SLOT_OBJECT_SPRITES)
        resource_slots[entry.slot] = load_checked_file(OBJECT_SPRITE_FILES[object_sprite_choice], lif_bank_check);
    else if (entry.check) resource_slots[entry.slot] = load_checked_file(entry.file, entry.check);
    else
        resource_slots[entry.slot] = load_resource_file(entry.file);
}

}  // namespace

const ResourceSet INTERIOR_SET = kInteriorSet;
const ResourceSet SHIP_SCREEN_SET = kShipScreenSet;
const ResourceSet TELEPORT_SET = kTeleportSet;
const ResourceSet POD_SET = kPodSet;
const ResourceSet MENU_SET = kMenuSet;
const ResourceSet AUTOMAP_SET = kAutomapSet;

void load_resource_set(ResourceSet set) {
    // The walk stops at the null entry. A filled slot is kept rather than read again, so a set
    // loaded twice reads each file once.
    for (; *set; ++set) {
        if (PoolHandle handle = resource_slots[(*set)->slot])
            clear_marks(handle);
        else
            load_entry(**set);
    }
}

void release_resource_set(ResourceSet set) {
    // The handle stays in the slot; loading a set again before a purge finds it there and reuses
    // it.
    for (; *set; ++set) set_marks(resource_slots[(*set)->slot]);
}

void load_interior_resources() {
    load_resource_set(INTERIOR_SET);
    load_monster_sprites();
}

void load_ship_screen_resources() {
    load_resource_set(SHIP_SCREEN_SET);
    // Ship screens use bank 4 and eight animation slots.
    load_sound_bank(kShipScreenSoundBank);
    anim_init(kAnimationSlots);
}

void load_teleport_resources() { load_resource_set(TELEPORT_SET); }
void load_pod_resources() { load_resource_set(POD_SET); }

void release_interior_resources() {
    release_resource_set(INTERIOR_SET);
    release_monster_sprites();
}

void release_ship_screen_resources() {
    release_resource_set(SHIP_SCREEN_SET);
    // The animations stop before the level's sound bank and object sprites are chosen again.
    anim_shutdown();
    // The ship screens played their own bank.
    select_sound_bank_and_objects();
}

void release_teleport_resources() {
    // The level's bank and object sprites are chosen before the teleport set is marked.
    select_sound_bank_and_objects();
    release_resource_set(TELEPORT_SET);
}

void release_pod_resources() { release_resource_set(POD_SET); }

void load_monster_sprites() {
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const auto* m = pc::at<Monster>(level_monster(i));
        // Free entries and kinds that are not creatures need no sprite file. Creatures that share
        // a file share one slot: the first loads it, the rest only clear its marks.
        if (m->x == MONSTER_FREE || !is_creature_kind(m->kind)) continue;
        int32_t file = creature_sprite_file(m->kind);
        PoolHandle& slot = resource_slots[SLOT_CREATURE_SPRITES + file];
        if (slot)
            clear_marks(slot);
        else slot = load_checked_file(CREATURE_SPRITE_FILES[file], lif_sprite_check);
    }
}

void release_monster_sprites() {
    for (int file = CREATURE_SPRITE_FILE_COUNT - 1; file >= 0; --file)
        set_marks(resource_slots[SLOT_CREATURE_SPRITES + file]);
}

LevelSoundAndObjects level_sound_and_objects(int32_t level_kind, int32_t race, bool ravaged) {
    // Only race 0..3 counts. Bases: race 2 gives bank 7 with object file 3, race 0 gives bank 5
    // with object file 1. Hero ship: bank 3 when ravaged, 0 for race 3, else the race, always
    // object file 0.
    race &= 3;
    if (level_kind == LEVEL_KIND_BASE) return {5 + race, race < 3 ? race + 1 : 3};
    if (level_kind == LEVEL_KIND_HERO_SHIP) return {ravaged ? 3 : race == 3 ? 0 : race, 0};
    // The decks of the ship types: empire, Vargs, pirates, the Didoz Uraz.
    return {5 + ((level_kind >> 2) & 3), 0};
}

void select_sound_bank_and_objects() {
    const GameState& g = game_state();
    // A hero system outside the star count or the table counts as race 0.
    bool in_table = g.hero_system >= 0 && static_cast<uint32_t>(g.hero_system) < g.star_count &&
                    g.hero_system < MAX_STAR_SYSTEMS;
    int32_t race = in_table ? g.star_table[g.hero_system].race : 0;
    LevelSoundAndObjects choice = level_sound_and_objects(g.level_kind, race, g.hero_system == g.ravaged_system);
    load_sound_bank(choice.sound_bank);

    PoolHandle& slot = resource_slots[SLOT_OBJECT_SPRITES];
    if (slot) {
        clear_marks(slot);
        // An unchanged choice keeps the block; a changed one frees it and reads the new file.
        if (choice.object_sprites == object_sprite_choice) return;
        pool_free(slot);
        slot = 0;
    }
    // An empty slot (purged, or never loaded) is filled even when the choice
    // did not change: the view would have no object sprites otherwise.
    object_sprite_choice = choice.object_sprites;
    slot = load_checked_file(OBJECT_SPRITE_FILES[object_sprite_choice], lif_bank_check);
}

namespace {

uint32_t player_clip_key(const SpaceObject& hero) {
    // Low byte the type, bits 8-9 the weapon's low two bits: type 12h with weapon 2 gives 212h.
    return static_cast<uint32_t>(hero.type & 0xFF) | static_cast<uint32_t>(hero.weapon & 3) << 8;
}

}  // namespace

void anim_queue_player_clip() {
    const SpaceObject* hero = space_object(game_state().player_object);
    // Without a hero object nothing is queued.
    if (hero != nullptr) anim_request(CLIP_SLOT_HERO_COMM, player_clip_key(*hero), game_state().player_object);
}

void anim_restart_player_clip() {
    const SpaceObject* hero = space_object(game_state().player_object);
    if (hero == nullptr) return;
    const uint32_t key = player_clip_key(*hero);
    AnimRequest& r = anim_requests[CLIP_SLOT_HERO_COMM];
    // The queued request is dropped first; the slot is cancelled only when it shows a different
    // key, so the same clip keeps playing.
    r.queued_key = r.queued_owner = 0;
    if (r.key != key) anim_cancel(CLIP_SLOT_HERO_COMM);
    anim_queue_player_clip();
}
