/*
 * Places the game-state block in program data and fills it with a fresh game's contents the first
 * time after each boot of the machine; a new boot generation allocates and fills it again.
 * game_state keeps a pointer to it for the current generation, so frequent calls skip the lookup.
 * References to space objects are linear addresses built from the block's address and the record
 * size, and the two conversions between references and indices check range and record alignment.
 */
#include "world/campaign/game_state.h"

#include <cstring>

#include "pc/machine.h"
#include "world/campaign/program_image.h"
#include "world/interior/level/level_loading.h"

// Forty system numbers, ending with DARK_BEINGS_ROUTE_END (-2).
const int32_t DEFAULT_DARK_BEINGS_ROUTE[DARK_BEINGS_ROUTE_LENGTH] = {
    38, 10, 60, 52, 27, 65, 44, 46, 45, 19, 47, 26, 64, 83, 54, 24, 6,  67, 84, 8,  17,
    11, 75, 33, 21, 51, 18, 62, 81, 34, 57, 41, 85, 91, 59, 89, 15, 43, 58, 94, -2};

namespace {

// Where the block lies and the boot generation it belongs to; address 0 means none yet.
struct Block {
    uint64_t generation = 0;
    uint32_t address = 0;
};
Block block;

// The contents of a fresh program, before any campaign.
void set_initial_contents(GameState& g) {
    // Zeroing first leaves every field not named below at 0.
    std::memset(&g, 0, sizeof g);
    g.ravaged_system = -1;
    g.autofire_armed = 1;
    std::memcpy(g.dark_beings_route, DEFAULT_DARK_BEINGS_ROUTE, sizeof g.dark_beings_route);
    g.scanned_types[0] = 1;
    g.remembered_throttle = 0x80;
    g.map_focal = 250;
    g.map_distance = 300;
    g.map_yaw = 750;
    g.level_kind = LEVEL_KIND_HERO_SHIP;
    g.texture_file_name = startup_texture_name();
    for (int32_t& k : g.hold_kinds) k = -1;
    // Every byte of the hold devices and of reserved_1ac is 0xFF.
    std::memset(g.hold_devices, 0xFF, sizeof g.hold_devices);
    std::memset(g.reserved_1ac, 0xFF, sizeof g.reserved_1ac);
    g.health = program_constants().start_health;
    g.pending_damage = 1;
    g.energy = program_constants().start_energy;
    g.eye_height = 60;
    g.selected_system = -1;
    g.hero_system = 94;
    g.course_target = 94;
    g.time_factor = 1;
    g.planet_layout.base_index = -1;
    // Cells never used end no chain: a saved game keeps them as they are.
    for (MonsterLink& link : g.monster_links) link.next = -1;
    // The hero starts owning abilities 0, 1, 5, 6 and 7, with 13 in the left
    // hand and 4 in the right.
    static const uint8_t owned[] = {0, 1, 5, 6, 7};
    std::memset(g.ability_list, 0xFF, sizeof g.ability_list);
    // Gives list entries 0–4 the values 0, 1, 5, 6, 7 (the rest stay 0xFF), sets the flag at each
    // of these five indices and makes the count 5.
    for (size_t i = 0; i < sizeof owned; ++i) {
        g.ability_list[i] = owned[i];
        g.ability_flags[owned[i]] = 1;
    }
    g.ability_count = sizeof owned;
    g.strip_index = 4;
    g.hand_abilities[0] = 0xFFFFFF00u | 13;
    g.hand_abilities[1] = 0xFFFFFF00u | 4;
    g.object_free_head = -1;
    g.current_segment = -1;
    g.current_sector = -1;
    std::memcpy(g.boarding_spots, HERO_BOARDING_SPOTS, sizeof g.boarding_spots);
    g.reserved_spot = {0, 0, 0, 19};
    for (int32_t& id : g.monsdata_slot_ids) id = -1;
}

}  // namespace

uint32_t game_state_address() {
    // A block from an earlier boot is never reused: the block is allocated again and refilled.
    if (block.generation != pc::boot_generation() || block.address == 0) {
        block.generation = pc::boot_generation();
        block.address = pc::program_data(sizeof(GameState));
        set_initial_contents(*pc::at<GameState>(block.address));
    }
    return block.address;
}

// The space step reaches the block thousands of times a frame: where it lies
// is kept for the machine that is booted.
GameState& game_state() {
    static uint64_t generation = 0;
    static GameState* where = nullptr;
    uint64_t now = pc::boot_generation();
    // The cached pointer is refreshed when the generation changes.
    if (where == nullptr || generation != now) {
        where = pc::at<GameState>(game_state_address());
        generation = now;
    }
    return *where;
}

uint32_t space_objects_address() { return game_state_address() + offsetof(GameState, space_objects); }

uint32_t space_object_ref(int32_t index) {
    if (index < 0 || index >= MAX_SPACE_OBJECTS) return 0;
    // Index 2 gives the array base plus two records.
    return space_objects_address() + static_cast<uint32_t>(index) * sizeof(SpaceObject);
}

int32_t space_object_index(uint32_t ref) {
    uint32_t base = space_objects_address();
    if (ref < base) return -1;
    uint32_t distance = ref - base;
    // Refs below the base, between records or past the last record give -1: base +
    // sizeof(SpaceObject) + 1 is rejected.
    if (distance % sizeof(SpaceObject) != 0 || distance / sizeof(SpaceObject) >= MAX_SPACE_OBJECTS) return -1;
    return static_cast<int32_t>(distance / sizeof(SpaceObject));
}
