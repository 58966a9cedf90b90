/*
 * Holds the kind tables for creatures and objects, copies their animation records into program
 * data, and runs every monster record of the level each frame: creatures, floating objects,
 * projectiles and debris alike. Records live in the level buffer and are reached through
 * monster_record; a record whose x is MONSTER_FREE is unused. update_monsters advances each
 * record's animation, sends projectiles through projectile_hit and fly_projectile, and sends
 * walkers through creature_behaviour into monster_melee, which chooses between monster_move and
 * monster_fire. Damage to the player is only added to game_state().pending_damage. current_monster
 * (the record being updated) and projectile_fraction (the carried sub-unit remainders) are shared
 * state that spawning and moving rely on.
 */
#include "world/interior/actors/monsters.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "world/campaign/game_state.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/program_image.h"
#include "world/screens/status_panel.h"
#include "world/interior/level/level_map.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/render/render_level.h"
#include "world/interior/level/segment_map.h"

using namespace render_level;

// The kind tables.

// One row per kind: sprite file, scale, anchor, health, blow damage, shot
// (SHOT_NONE, a projectile kind, or SHOT_INSTANT + the power of an instant
// shot), fire and attack sounds, and the first frames of its states (stand,
// pain, dying, dead, fire first and count, blow first and count).
const CreatureKind CREATURE_KIND_TABLE[CREATURE_KINDS] = {
    {0, 0x5000, 136, 151, 21, 7, 25, 25, {112, 120, 104, 111, 64, 2, 80, 3}},                  //  0 D_DK
    {1, 0x5000, 136, 300, 31, 6, 26, 26, {136, 144, 128, 135, 64, 4, 96, 4}},                  //  1 D_DL
    {2, 0x1800, 250, 30, 5, 8, 27, 27, {120, 128, 112, 119, 64, 2, 80, 4}},                    //  2 D_DLW
    {3, 0x3400, 120, 76, 15, SHOT_NONE, 28, 28, {136, 144, 128, 135, 64, 4, 96, 4}},           //  3 D_SN
    {4, 0x2618, 110, 20, 0, SHOT_INSTANT + 14, 25, 25, {88, 96, 80, 87, 64, 2, 0, 0}},         //  4 V_GR
    {5, 0x2618, 110, 28, 7, SHOT_NONE, 26, 26, {96, 104, 88, 95, 0, 0, 64, 3}},                //  5 V_NUT
    {6, 0x3924, 110, 70, 13, 4, 27, 27, {96, 104, 88, 95, 96, 1, 64, 3}},                      //  6 V_VA
    {7, 0x3924, 105, 76, 0, 5, 28, 28, {104, 112, 96, 103, 80, 2, 64, 2}},                     //  7 V_VC
    {8, 0x3400, 102, 50, 0, 9, 26, 26, {88, 96, 80, 87, 64, 2, 0, 0}},                         //  8 I_CENTL
    {9, 0x3400, 102, 50, 0, 11, 27, 27, {88, 96, 80, 87, 64, 2, 0, 0}},                        //  9 I_CENTM
    {10, 0x3400, 102, 50, 0, SHOT_INSTANT + 13, 28, 28, {88, 96, 80, 87, 64, 2, 0, 0}},        // 10 I_CENTR
    {11, 0x3400, 102, 63, 11, SHOT_INSTANT + 13, 25, 32, {112, 120, 104, 111, 64, 2, 80, 3}},  // 11 I_IMC
    {12, 0x3400, 102, 76, 13, 13, 29, 32, {112, 120, 104, 111, 64, 2, 80, 3}},                 // 12 I_IMP
    {13, 0x3400, 102, 30, 0, SHOT_INSTANT + 11, 25, 25, {88, 96, 80, 87, 64, 2, 0, 0}},        // 13 I_MAR
    {14, 0x3400, 102, 50, 0, 9, 26, 26, {88, 96, 80, 87, 64, 2, 0, 0}},                        // 14 P_CORL
    {15, 0x3400, 102, 50, 0, 10, 27, 27, {88, 96, 80, 87, 64, 2, 0, 0}},                       // 15 P_CORM
    {16, 0x3400, 102, 50, 0, SHOT_INSTANT + 15, 28, 28, {88, 96, 80, 87, 64, 2, 0, 0}},        // 16 P_CORR
    {17, 0x3400, 102, 22, 13, SHOT_NONE, 6, 6, {120, 128, 112, 119, 0, 0, 64, 6}},             // 17 P_CUT
    {18, 0x3400, 102, 76, 11, 12, 29, 6, {112, 120, 104, 111, 64, 2, 80, 3}},                  // 18 P_PC
    {19, 0x3400, 102, 14, 0, SHOT_INSTANT + 10, 25, 25, {88, 96, 80, 87, 64, 2, 0, 0}},        // 19 P_PIR
};
// Indexed by kind - KIND_PROJECTILE_FIRST. A power becomes the projectile's health at spawn, and
// that is what a hit subtracts. A SHOT_DEBRIS value is added to KIND_PROJECTILE_FIRST by
// turn_into_debris, so it must land in the debris kinds for DEBRIS_SOUND's index to stay in range.
const int32_t SHOT_POWER[PROJECTILE_KINDS] = {40, 10, 20, 76, 11, 30, 50, 30, 25, 15, 17, 19, 13, 17};
const int32_t SHOT_SPEED[PROJECTILE_KINDS] = {80, 160, 160, 160, 160, 120, 104, 160, 160, 184, 80, 80, 40, 40};
const int32_t SHOT_DEBRIS[PROJECTILE_KINDS] = {19, 19, 17, 14, 18, 16, 19, 17, 14, 14, 15, 15, 15, 15};
// Indexed by kind - KIND_DEBRIS_FIRST, one sound per debris kind.
const uint8_t DEBRIS_SOUND[6] = {11, 11, 11, 10, 10, 11};

// collect_pickup indexes this with kind & 7, so key kinds eight apart share a colour, its flag and
// its message.
const char* const KEY_TEXTS[8] = {"YOU FOUND THE RED KEY",   "YOU FOUND THE ORANGE KEY", "YOU FOUND THE YELLOW KEY",
                                  "YOU FOUND THE GREEN KEY", "YOU FOUND THE CYAN KEY",   "YOU FOUND THE BLUE KEY",
                                  "YOU FOUND THE VIOLET KEY", "YOU FOUND THE WHITE KEY"};
const char* const KEY_SECOND_TEXT = "IT OPENS THE DOORS OF ITS COLOUR";
// Indexed by the number of units held before the pickup, which is then raised by one.
const char* const STASIS_TEXTS[STASIS_UNITS_MAX] = {
    "FIRST STASIS UNIT FOUND: A HYPERLINK REOPENS", "SECOND STASIS UNIT FOUND: A HYPERLINK REOPENS",
    "THIRD STASIS UNIT FOUND: A HYPERLINK REOPENS", "FOURTH STASIS UNIT FOUND: A HYPERLINK REOPENS",
    "FIFTH STASIS UNIT FOUND: A HYPERLINK REOPENS", "LAST STASIS UNIT FOUND: A HYPERLINK REOPENS"};
const char* const NOVA_PART_TEXT = "YOU FOUND A PART OF THE NOVA BOMB";
const char* const NOVA_ASSEMBLED_TEXT = "THE NOVA BOMB IS ASSEMBLED";
const char* const NOVA_COMPLETE_TEXT = "THE NOVA BOMB IS ALREADY COMPLETE";
const char* const ENERGY_TEXT = "ENERGY +1000";

namespace {

using AnimTable = std::array<AnimRecord, ANIM_STATES>;

// Builds the seven records in state order, so monster_animation can index the array with m.state.
// The walking record runs frames 0 to 7 and restarts; pain returns to stand, except for kind 1,
// which returns to walk; dying runs 8 frames into dead; fire ends in walk and melee in stand. A
// kind with no fire or melee frames reuses its stand record there: kind 4 has melee count 0, so
// its melee record is its stand record.
AnimTable creature_table(int32_t kind) {
    const CreatureFrames& f = CREATURE_KIND_TABLE[kind].frames;
    AnimRecord stand{f.stand, 1, 8, ANIM_WALKER, END_RESTART, 0};
    AnimRecord fire = f.fire_count ? AnimRecord{f.fire_first, f.fire_count, 8, ANIM_WALKER, END_NEXT_STATE, STATE_WALK} : stand;
    AnimRecord melee =
        f.melee_count ? AnimRecord{f.melee_first, f.melee_count, 8, ANIM_WALKER, END_NEXT_STATE, STATE_STAND} : stand;
    return {AnimRecord{0, 8, 8, ANIM_WALKER, END_RESTART, 0},
            stand,
            AnimRecord{f.pain, 1, 8, ANIM_WALKER, END_NEXT_STATE, kind == 1 ? STATE_WALK : STATE_STAND},
            AnimRecord{f.dying, 8, 1, ANIM_DYING, END_NEXT_STATE, STATE_DEAD},
            AnimRecord{f.dead, 1, 1, ANIM_DYING, END_RESTART, 0},
            fire,
            melee};
}

// Indexed by kind - KIND_STASIS_FIRST; DEBRIS_ANCHOR is indexed by kind - KIND_DEBRIS_FIRST.
constexpr int32_t STASIS_SCALE[6] = {0x2000, 0x3000, 0x3800, 0x3000, 0x2800, 0x2800};
constexpr int32_t STASIS_ANCHOR[6] = {115, 100, 70, 120, 135, 135};
constexpr int32_t DEBRIS_ANCHOR[6] = {40, 30, 45, 20, 20, 34};

// Objects run one animation whatever their state.
AnimRecord object_animation(int32_t kind) {
    // The ranges are tested in ascending order (keys, stasis units, nova parts and energy,
    // projectiles, debris), so each test only needs its upper bound. Debris ends with END_FREE:
    // once its 8 frames have run, update_monsters frees the record.
    if (kind <= KIND_KEY_LAST) return {0, 16, 1, ANIM_FLOATING, END_RESTART, 0};
    if (kind < KIND_NOVA_FIRST) return {0, kind == 0xA0 ? 16 : kind == 0xA2 ? 1 : 8, 1, ANIM_FLOATING, END_RESTART, 0};
    if (kind < KIND_PROJECTILE_FIRST) return {0, 1, 1, ANIM_FLOATING, END_RESTART, 0};
    if (kind < KIND_DEBRIS_FIRST) {
        int32_t frames = kind <= 0xBA || kind >= 0xC5 ? 1 : 4;
        bool turning = kind == 0xBE || kind == 0xBF || (kind >= 0xC2);
        return {0, frames, turning ? 8 : 1, ANIM_PROJECTILE, END_RESTART, 0};
    }
    return {0, 8, 1, ANIM_FLOATING | ANIM_NO_SNAP, END_FREE, 0};
}

}  // namespace

// Filled once at static initialisation, with the same kind ranges object_animation tests. Key
// entries below 24 take their own index as the first field; later keys wrap, so i = 25 gives 8 + 1
// = 9. The other ranges count up from a fixed base per range, with one energy kind taking its own
// value.
const std::array<ObjectKind, OBJECT_KINDS> OBJECT_KIND_TABLE = [] {
    std::array<ObjectKind, OBJECT_KINDS> t{};
    for (int32_t i = 0; i < OBJECT_KINDS; ++i) {
        int32_t kind = OBJECT_KIND_FIRST + i;
        if (kind <= KIND_KEY_LAST)
            t[i] = {i < 24 ? i : 8 + (i - 24), 0x2C00, 80};
        else if (kind < KIND_NOVA_FIRST)
            t[i] = {24 + kind - KIND_STASIS_FIRST, STASIS_SCALE[kind - KIND_STASIS_FIRST], STASIS_ANCHOR[kind - KIND_STASIS_FIRST]};
        else if (kind < KIND_ENERGY_FIRST)
            t[i] = {30 + kind - KIND_NOVA_FIRST, 0x4000, 60};
        else if (kind < KIND_PROJECTILE_FIRST)
            t[i] = {kind == 0xB5 ? 47 : 34 + kind - KIND_ENERGY_FIRST, 0x4000, 55};
        else if (kind < KIND_DEBRIS_FIRST)
            t[i] = {49 + kind - KIND_PROJECTILE_FIRST, 0x2000, 24};
        else
            t[i] = {63 + kind - KIND_DEBRIS_FIRST, 0x4000, DEBRIS_ANCHOR[kind - KIND_DEBRIS_FIRST]};
    }
    return t;
}();

// Out-of-range kinds fall back to entry 0, so a bad kind reads the first row instead of reading
// outside the table; kind -1 reads the same row as kind 0.
int32_t creature_entry(int32_t kind) { return kind >= 0 && kind < CREATURE_KINDS ? kind : 0; }
int32_t object_entry(int32_t kind) {
    return kind >= OBJECT_KIND_FIRST && kind < OBJECT_KIND_FIRST + OBJECT_KINDS ? kind - OBJECT_KIND_FIRST : 0;
}
int32_t creature_sprite_file(int32_t kind) { return CREATURE_KIND_TABLE[creature_entry(kind)].sprite_file; }
int32_t kind_scale(int32_t kind) {
    return is_creature_kind(kind) ? CREATURE_KIND_TABLE[creature_entry(kind)].scale : OBJECT_KIND_TABLE[object_entry(kind)].scale;
}
int32_t kind_anchor(int32_t kind) {
    return is_creature_kind(kind) ? CREATURE_KIND_TABLE[creature_entry(kind)].anchor
                                  : OBJECT_KIND_TABLE[object_entry(kind)].anchor;
}

namespace {

// The animation tables live in the program's data, so that a record's
// reference to its table is an address as the level buffer keeps it.
constexpr uint32_t TABLE_BYTES = sizeof(AnimTable);
// The boot generation in which the tables were last copied, and where in program data the copy
// lies.
struct AnimTables {
    uint64_t generation = 0;
    uint32_t address = 0;
};
AnimTables anim_tables;

// One AnimTable per creature kind, then one per object kind; an object's table repeats its single
// record in every state. It is built on the first call and then reused.
const std::array<AnimTable, CREATURE_KINDS + OBJECT_KINDS>& host_tables() {
    static const auto tables = [] {
        std::array<AnimTable, CREATURE_KINDS + OBJECT_KINDS> t{};
        for (int32_t k = 0; k < CREATURE_KINDS; ++k) t[k] = creature_table(k);
        for (int32_t i = 0; i < OBJECT_KINDS; ++i) t[CREATURE_KINDS + i].fill(object_animation(OBJECT_KIND_FIRST + i));
        return t;
    }();
    return tables;
}

// Creatures take the first CREATURE_KINDS tables and objects the ones after them, matching
// host_tables.
int32_t table_index(int32_t kind) {
    return is_creature_kind(kind) ? creature_entry(kind) : CREATURE_KINDS + object_entry(kind);
}

}  // namespace

// Copies all host tables into program data on the first call of each boot generation, then returns
// the kind's table inside that copy. Kind 2, for example, yields address + 2 * TABLE_BYTES. A new
// generation allocates and fills a fresh copy, so addresses handed out earlier refer to the old
// one.
uint32_t kind_animation_table(int32_t kind) {
    if (anim_tables.generation != pc::boot_generation() || anim_tables.address == 0) {
        const auto& tables = host_tables();
        anim_tables.generation = pc::boot_generation();
        anim_tables.address = pc::program_data(static_cast<uint32_t>(sizeof tables));
        std::memcpy(pc::lin(anim_tables.address, sizeof tables), tables.data(), sizeof tables);
    }
    return anim_tables.address + static_cast<uint32_t>(table_index(kind)) * TABLE_BYTES;
}

// Reads the host copy rather than the program-data copy; a state outside 0 to ANIM_STATES - 1
// reads record 0.
const AnimRecord& monster_animation(const Monster& m) {
    const AnimTable& table = host_tables()[static_cast<size_t>(table_index(m.kind))];
    return table[m.state >= 0 && m.state < ANIM_STATES ? static_cast<size_t>(m.state) : 0];
}

// Globals of the update.

int32_t current_monster = -1;
// Flipped by each update; records that are neither projectile, floating nor unsnapped act only on
// updates where it is 1, which is half the frame rate. The frame counter drives the bobbing of
// floating objects, and the three fractions carry the quarter units of x, y and height left over
// by move_monster.
int32_t half_rate_toggle = 0;
uint32_t monster_frame_counter = 0;
int32_t projectile_fraction[3];
// -1 after a spawn that failed.
int32_t last_spawned_projectile = -1;

// A reference into the level buffer at the record's address.
Monster& monster_record(uint32_t index) { return *pc::at<Monster>(level_monster(index)); }

namespace {

// Squared distances are compared with plan_distance_squared, so no square root is taken: melee
// reach 70 units, crowding 60, a hit 40, a pickup 50.
constexpr int32_t EIGHTH_TURN = 2048;
constexpr int32_t SIXTEENTH_TURN = 1024;
constexpr int32_t DEFLECT_CONE = 512;
constexpr int64_t MELEE_REACH_SQUARED = 4900;
constexpr int64_t CROWD_SQUARED = 3600;
constexpr int64_t HIT_SQUARED = 1600;
constexpr int64_t PICKUP_SQUARED = 2500;
constexpr int32_t HEIGHT_RANGE = 80;
constexpr int32_t PICKUP_HEIGHT_RANGE = 69;
constexpr int32_t UPDATE_HEIGHT_RANGE = 400;
constexpr int32_t AIM_LIFT = 17;
constexpr int32_t MELEE_FURY_COST = 50;
constexpr int32_t MAX_INSTANT_STEPS = 4096;  // an instant shot always ends
constexpr uint8_t SOUND_HURT = 0;
constexpr uint8_t SOUND_PART = 4;
constexpr uint8_t SOUND_KEY = 5;
constexpr uint8_t SOUND_HIT = 23;

// Freeing a record only sets x to MONSTER_FREE; every loop skips such records.
bool in_use(const Monster& m) { return m.x != MONSTER_FREE; }
bool ability_running(int timer) { return game_state().ability_timers[timer] != 0; }
bool on_hero_ship() { return game_state().level_kind == LEVEL_KIND_HERO_SHIP; }
// Melee compares a creature's height with this sum, not with player_height alone.
int32_t feet_of_player() { return game_state().player_height + game_state().eye_height; }

// Planar squared distance computed in 64 bits, taking int64 differences from the callers.
int64_t plan_distance_squared(int64_t dx, int64_t dy) { return dx * dx + dy * dy; }

// Resetting the frame makes each new state start at its first record frame.
void set_state(Monster& m, int32_t state) {
    m.state = state;
    m.frame = 0;
}

void turn_to_player(Monster& m) {
    const GameState& g = game_state();
    m.angle = angle_to(g.player_x - m.x, g.player_y - m.y) & ANGLE_MASK;
}

// An intruder of the hero's ship is gone: 0 intruders left reads 0x80.
void intruder_gone() {
    // Only the hero's ship counts intruders. Going from 1 to 0 stores 0x80 instead, so 0 itself
    // never stands for the last one gone.
    GameState& g = game_state();
    if (!on_hero_ship()) return;
    g.intruder_count = static_cast<int8_t>(g.intruder_count - 1);
    if (g.intruder_count == 0) g.intruder_count = static_cast<int8_t>(0x80);
}

// Not dying, not a projectile, not floating: what shots and crowds count.
bool is_body(const Monster& m) {
    return (monster_animation(m).flags & (ANIM_DYING | ANIM_PROJECTILE | ANIM_FLOATING)) == 0;
}

// A segment index within the level header's count; -1 marks a record chained nowhere.
bool segment_valid(int32_t s) { return s >= 0 && static_cast<uint32_t>(s) < level_header.segment_count; }

// The flow-field nibble of the record's storey; unreachable when the entry is
// unset or the nibble's bit 3 says not reached.
bool flow_nibble(const Monster& m, uint8_t* nibble) {
    // Odd storeys use the high nibble. Entry 0x3A: storey 1 gives nibble 3, which is reachable;
    // storey 0 gives 0xA, whose bit 3 marks it not reached.
    if (!segment_valid(m.segment)) return false;
    uint8_t entry = flow_field[m.segment];
    *nibble = (m.storey & 1) ? entry >> 4 : entry & 0x0F;
    return entry != FLOW_UNSET && !(*nibble & 0x08);
}

}  // namespace

// Called whenever a record's kind changes, so its animation table address, scale and anchor always
// follow the kind.
void take_kind(Monster& m) {
    m.anim_table = kind_animation_table(m.kind);
    m.scale = kind_scale(m.kind);
    m.anchor = kind_anchor(m.kind);
}

// The lowest free index, or -1 when every record is in use.
int32_t find_free_monster() {
    for (uint32_t index = 0; index < level_header.monster_count; ++index)
        if (!in_use(monster_record(index))) return static_cast<int32_t>(index);
    return -1;
}

void reset_monster_links() {
    game_state().link_free_list = -1;
    game_state().link_high_water = 0;
}

// Every record in use restarts standing with no delay; creatures regain their table health.
void setup_level_monsters() {
    const GameState& g = game_state();
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        Monster& m = monster_record(i);
        if (!in_use(m)) continue;
        m.delay = 0;
        set_state(m, STATE_STAND);
        if (is_creature_kind(m.kind)) m.health = CREATURE_KIND_TABLE[creature_entry(m.kind)].health;
        // Nova parts still to find become parts the bomb misses.
        if (g.nova_parts != NOVA_COMPLETE && m.kind >= KIND_NOVA_FIRST && m.kind < KIND_NOVA_FIRST + 4) {
            // Starts at a random part and steps round to the next one not yet found: with parts 0
            // and 2 found and r = 2, r becomes 3.
            int32_t r = random8() & 3;
            while (g.nova_parts & (1 << r)) r = (r + 1) & 3;
            m.kind = KIND_NOVA_FIRST + r;
        }
        take_kind(m);
    }
}

// Chains and records.

bool relink_monster_segment(uint32_t index) {
    Monster& m = monster_record(index);
    // An x of MONSTER_UNLINKING forces found to -1, so the record is unchained and left at segment
    // -1. When chain_monster fails, the record also stays at -1, which callers test to free it.
    // The result is what monster_clearance_ok reports for the new place.
    int32_t found = m.x == MONSTER_UNLINKING ? -1 : locate_segment(m.x, m.y, m.segment);
    if (found != m.segment || !segment_valid(found)) {
        if (segment_valid(m.segment)) unchain_monster(static_cast<uint32_t>(m.segment), index);
        m.segment = -1;
        if (found >= 0 && chain_monster(static_cast<uint32_t>(found), index)) m.segment = found;
    }
    return monster_clearance_ok(m, nullptr);
}

// Unchains the record before marking it free, so its segment chain never keeps a free record.
void free_monster(uint32_t index) {
    Monster& m = monster_record(index);
    m.x = MONSTER_UNLINKING;
    relink_monster_segment(index);
    m.x = MONSTER_FREE;
}

// Speed 0 keeps the debris in place, and state 0 restarts its animation. Its END_FREE record then
// frees the record after its frames have run. An out-of-range projectile kind maps as entry 0
// does.
void turn_into_debris(Monster& m) {
    m.speed = 0;
    int32_t shot = m.kind - KIND_PROJECTILE_FIRST;
    m.kind = KIND_PROJECTILE_FIRST + SHOT_DEBRIS[shot >= 0 && shot < PROJECTILE_KINDS ? shot : 0];
    play_sound_at(DEBRIS_SOUND[m.kind - KIND_DEBRIS_FIRST], m.x, m.y);
    take_kind(m);
    set_state(m, 0);
}

// Projectiles.

namespace {

// Fails with -1 when no record is free or the point lies in no segment. A shot byte below
// PROJECTILE_KINDS names a projectile kind; a byte at or above it falls to entry 0, and an instant
// byte SHOT_INSTANT + p gives health p. SHOT_INSTANT + 14, for instance, becomes kind
// KIND_PROJECTILE_FIRST with speed 80 and power 14. The record is cleared and given segment -1, so
// relinking only chains it.
int32_t spawn(int32_t x, int32_t y, int32_t height, int32_t segment_hint, int32_t angle, uint8_t shot, int32_t owner) {
    last_spawned_projectile = -1;
    int32_t free = find_free_monster();
    if (free < 0) return -1;
    auto index = static_cast<uint32_t>(free);
    int32_t segment = locate_segment(x, y, segment_hint);
    if (segment < 0) return -1;
    int32_t entry = shot < PROJECTILE_KINDS ? shot : 0;
    Monster& m = monster_record(index);
    m = Monster{};
    m.x = x;
    m.y = y;
    m.height = height - SPAWN_RAISE;
    m.kind = KIND_PROJECTILE_FIRST + entry;
    m.angle = angle & ANGLE_MASK;
    m.speed = SHOT_SPEED[entry];
    m.health = shot >= SHOT_INSTANT && shot != SHOT_NONE ? shot - SHOT_INSTANT : SHOT_POWER[entry];
    m.owner = owner;
    m.segment = -1;
    set_state(m, STATE_STAND);
    take_kind(m);
    relink_monster_segment(index);
    last_spawned_projectile = static_cast<int32_t>(index);
    return static_cast<int32_t>(index);
}

// Flies an instant shot through to its end, then frees it.
void fly_instant(uint32_t index) {
    // Stops at a failed move, a hit or the step cap. A failed move may have left debris, or freed
    // the record already; whatever remains is freed, so an instant shot leaves nothing behind.
    Monster& m = monster_record(index);
    int32_t speed = m.speed;
    while (speed > SUB_STEP_LIMIT) speed >>= 1;
    m.speed = speed;
    for (int32_t step = 0; speed > 0 && step < MAX_INSTANT_STEPS; ++step) {
        if (!move_monster(index) || projectile_hit(index)) break;
    }
    if (in_use(m)) free_monster(index);
}

// Halves the speed k times until it is at most 25 and flies 2^k sub-steps,
// each followed by the hit test.
void fly_projectile(uint32_t index) {
    // With a limit of 25, a speed of 80 gives k = 2 (40 is still too fast, 20 is not), so 4
    // sub-steps of 20 are flown. Restoring the speed after debris leaves 0, because
    // turn_into_debris zeroed it.
    Monster& m = monster_record(index);
    int32_t k = 0;
    while ((m.speed >> k) > SUB_STEP_LIMIT) ++k;
    m.speed >>= k;
    for (int32_t step = 0; step < (1 << k); ++step) {
        if (!move_monster(index)) break;
        if (projectile_hit(index)) {
            turn_into_debris(m);
            break;
        }
    }
    m.speed <<= k;
}

// Whether a height is outside the open room of the sector (the storey it is
// in, for a slab).
bool outside_open_room(uint32_t sector_index, int32_t height) {
    // A sector with floor equal to ceiling is closed at every height. Otherwise the height is
    // tested against the sector's floor and ceiling and, for a slab, against its linked sector's.
    const LevelSector& s = sector(sector_index);
    if (s.floor_height == s.ceiling_height) return true;
    if (s.ceiling_height < s.floor_height) return height >= s.floor_height || height <= s.ceiling_height;
    const LevelSector& linked = sector(linked_of(sector_index));
    if (height <= s.floor_height) return height >= s.floor_height || height <= linked.ceiling_height;
    return height >= linked.floor_height || height <= s.ceiling_height;
}

}  // namespace

// The owner is the record being updated; outside update_monsters current_monster is -1, which
// projectile_hit treats as a player's shot.
int32_t spawn_projectile(int32_t x, int32_t y, int32_t height, int32_t segment_hint, int32_t angle, uint8_t shot) {
    return spawn(x, y, height, segment_hint, angle, shot, current_monster);
}

// An instant shot is flown and freed here, so the result is -1 for it even when it was spawned.
int32_t spawn_player_shot(int32_t x, int32_t y, int32_t height, int32_t segment_hint, int32_t angle, uint8_t shot) {
    int32_t index = spawn(x, y, height, segment_hint, angle, shot, -1);
    if (index >= 0 && shot >= SHOT_INSTANT && shot != SHOT_NONE) {
        fly_instant(static_cast<uint32_t>(index));
        return -1;
    }
    return index;
}

// Steps are in quarter units: if the product shifted by 28 comes to 22, the record moves 5 units
// and 2 quarters are carried to the next call. The remainders are shared by every record moved.
// Height climbs aim_rise per aim_distance travelled, and is skipped when either is 0, so no
// division by zero occurs. Leaving the map, or entering a segment whose sector is closed at this
// height, turns the record to debris; a failed relink frees it. False means the flight stopped.
bool move_monster(uint32_t index) {
    Monster& m = monster_record(index);
    const int32_t old_x = m.x, old_y = m.y, old_height = m.height;
    SinCos sc = sin_cos_of(m.angle);
    int64_t qx = projectile_fraction[0] + ((int64_t{m.speed} * sc.sine) >> 28);
    int64_t qy = projectile_fraction[1] + ((int64_t{m.speed} * sc.cosine) >> 28);
    projectile_fraction[0] = static_cast<int32_t>(qx & 3);
    projectile_fraction[1] = static_cast<int32_t>(qy & 3);
    int32_t x = static_cast<int32_t>(m.x + (qx >> 2)), y = static_cast<int32_t>(m.y + (qy >> 2));
    int32_t found = locate_segment(x, y, m.segment);
    if (found < 0) {
        turn_into_debris(m);
        return false;
    }
    m.x = x;
    m.y = y;
    if (m.aim_distance != 0 && m.aim_rise != 0) {
        int64_t qh = projectile_fraction[2] + int64_t{m.speed} * m.aim_rise * 4 / m.aim_distance;
        projectile_fraction[2] = static_cast<int32_t>(qh & 3);
        m.height = static_cast<int32_t>(m.height + (qh >> 2));
    }
    if (found != m.segment) {
        if (outside_open_room(segment(static_cast<uint32_t>(found)).sector, m.height)) {
            m.x = old_x;
            m.y = old_y;
            m.height = old_height;
            turn_into_debris(m);
            return false;
        }
        relink_monster_segment(index);
        if (m.segment < 0) {
            free_monster(index);
            return false;
        }
    }
    return true;
}

// A shot with owner -1 is the player's: it tests every other body within 40 units in plan and
// under 80 in height, and acts on the first one found. A stun shot makes it pause for 15 to 46
// updates in pain.
bool projectile_hit(uint32_t index) {
    GameState& g = game_state();
    Monster& p = monster_record(index);
    if (p.owner == -1) {
        for (uint32_t j = 0; j < level_header.monster_count; ++j) {
            if (j == index) continue;
            Monster& t = monster_record(j);
            if (!in_use(t) || !is_body(t)) continue;
            if (plan_distance_squared(int64_t{t.x} - p.x, int64_t{t.y} - p.y) >= HIT_SQUARED) continue;
            if (std::abs(int64_t{t.height} - p.height) >= HEIGHT_RANGE) continue;
            if (p.kind == KIND_STUN_SHOT) {
                t.delay = static_cast<uint8_t>(15 + (random8() & 31));
                set_state(t, STATE_PAIN);
                return true;
            }
            // off is 0 when the target faces straight back along the shot, so kinds 3 and 17
            // reflect shots coming within DEFLECT_CONE of head on. The reflected shot becomes
            // owned by the target, so afterwards it tests the player.
            int32_t off = (p.angle + HALF_TURN - t.angle) & ANGLE_MASK;
            bool facing = off <= DEFLECT_CONE || off >= (ANGLE_MASK + 1) - DEFLECT_CONE;
            if ((t.kind == 3 || t.kind == 17) && facing && !ability_running(0)) {
                set_state(t, STATE_PAIN);
                p.angle = (p.angle + HALF_TURN) & ANGLE_MASK;
                p.owner = static_cast<int32_t>(j);
                p.aim_rise = -p.aim_rise;
                return false;
            }
            play_sound_at(SOUND_HIT, p.x, p.y);
            t.health -= p.health;
            if (t.health <= 0) {
                set_state(t, STATE_DYING);
            } else {
                set_state(t, STATE_PAIN);
                t.delay = 2;
            }
            return true;
        }
        return false;
    }
    if (plan_distance_squared(int64_t{g.player_x} - p.x, int64_t{g.player_y} - p.y) >= HIT_SQUARED) return false;
    if (std::abs(int64_t{g.player_height} - p.height) >= HEIGHT_RANGE) return false;
    // Kinds other than entry 0 bounce off the player while ability 0 or 3 runs, becoming the
    // player's shot. The low 7 bits of timer 3 are set to 1 and its higher bits are kept.
    if (p.kind != KIND_PROJECTILE_FIRST && (ability_running(0) || ability_running(3))) {
        p.angle = (p.angle + HALF_TURN) & ANGLE_MASK;
        p.owner = -1;
        p.aim_rise = -p.aim_rise;
        g.ability_timers[3] = (g.ability_timers[3] & ~0x7F) + 1;
        return false;
    }
    // Entry 0 (which instant shots also get) scales the damage by a random byte over 256: power 14
    // with 200 gives 10, and with 20 gives 1, which is raised to 3. The result only accrues in
    // pending_damage for update_health to pay out.
    int32_t damage = ability_running(0) ? 0 : p.health;
    if (ability_running(1)) damage >>= 1;
    if (p.kind == KIND_PROJECTILE_FIRST) {
        damage = (random8() * damage) >> 8;
        if (damage == 1 || damage == 2) damage = 3;
    }
    g.pending_damage += damage;
    if (damage > 0) play_sound(SOUND_HURT);
    return true;
}

// Creatures.

void monster_fire(uint32_t index) {
    // A kind without a shot does nothing, and its state is left unchanged. Setting storey bit 1
    // makes the next monster_move steer along the flow field instead of walking, half of the time.
    const GameState& g = game_state();
    Monster& m = monster_record(index);
    uint8_t shot = CREATURE_KIND_TABLE[creature_entry(m.kind)].shot;
    if (shot == SHOT_NONE) return;
    play_sound_at(CREATURE_KIND_TABLE[creature_entry(m.kind)].fire_sound, m.x, m.y);
    m.storey |= 2;
    turn_to_player(m);
    int32_t fired = spawn(m.x, m.y, m.height, m.segment, m.angle, shot, static_cast<int32_t>(index));
    if (fired >= 0) {
        Monster& p = monster_record(static_cast<uint32_t>(fired));
        // aim_distance and aim_rise set the slope move_monster climbs along, lifted by AIM_LIFT.
        p.aim_distance = static_cast<int32_t>(isqrt64(static_cast<uint64_t>(
            plan_distance_squared(int64_t{g.player_x} - m.x, int64_t{g.player_y} - m.y))));
        p.aim_rise = g.player_height - p.height + AIM_LIFT;
        // On difficulty 0 (its low 7 bits) an instant shot's power is halved before it flies at
        // once.
        if (shot >= SHOT_INSTANT) {
            if ((g.difficulty & 0x7F) == 0) p.health >>= 1;
            fly_instant(static_cast<uint32_t>(fired));
        }
    }
    set_state(m, STATE_FIRE);
}

namespace {

// The side depends on bit 3 of x, so where a creature stands decides which way it turns.
void turn_eighth(Monster& m) { m.angle = (m.angle + ((m.x & 8) ? EIGHTH_TURN : -EIGHTH_TURN)) & ANGLE_MASK; }

// Turns the creature toward the exit its segment's flow field names.
void steer_along_flow(Monster& m) {
    // FLOW_PLAYER faces the player. Otherwise the nibble names an edge, taken from the high nibble
    // when a two-storey segment's storey carries the marker flag, and the creature aims at that
    // edge's midpoint: corners (0,0) and (64,0) give (32,0). A nibble above 3, or at or past the
    // edge count, leaves the angle as it is.
    if (!segment_valid(m.segment)) return;
    uint8_t entry = flow_field[m.segment];
    if (entry == FLOW_PLAYER) {
        turn_to_player(m);
        return;
    }
    Segment s = segment(static_cast<uint32_t>(m.segment));
    uint8_t nibble = entry & 0x0F;
    if (two_storey(s)) {
        Storey storey;
        clearance_ok(static_cast<int32_t>(s.sector), m.height, &storey);
        if (storey.record->flags & SECTOR_STOREY_MARKER) nibble = entry >> 4;
    }
    if (nibble > 3 || nibble >= s.edges) return;
    const LevelPoint& a = points()[s.corner[nibble]];
    const LevelPoint& b = points()[s.corner[nibble + 1]];
    int32_t mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    m.angle = angle_to(mx - m.x, my - m.y) & ANGLE_MASK;
}

// The wall test of the player's movement, borrowed at the creature's point:
// the floor it stands on, or false when a wall refuses it. The player's own
// move state is kept.
bool creature_wall_test(const Monster& m, uint32_t segment_index, int32_t floor, int32_t* standing) {
    // Saves the player's move globals, puts the creature's point, height, speed and angle in their
    // place, and restores all of them afterwards. The standing level must be read before it is
    // restored.
    GameState& g = game_state();
    const int32_t kept_standing = g.standing_level, kept_speed = move_speed, kept_angle = move_angle;
    const int32_t kept_sine = move_sine, kept_cosine = move_cosine, kept_feet = feet_level;
    const int32_t kept_x = clip_x, kept_y = clip_y;
    clip_x = m.x;
    clip_y = m.y;
    feet_level = m.height;
    move_speed = m.speed;
    move_angle = m.angle;
    bool ok = clip_against_walls(segment_index, floor);
    *standing = g.standing_level + g.eye_height;
    g.standing_level = kept_standing;
    move_speed = kept_speed;
    move_angle = kept_angle;
    move_sine = kept_sine;
    move_cosine = kept_cosine;
    feet_level = kept_feet;
    clip_x = kept_x;
    clip_y = kept_y;
    return ok;
}

void monster_move(uint32_t index) {
    // Bit 1, set by monster_fire, is cleared here; half the time the creature only turns along the
    // flow field.
    Monster& m = monster_record(index);
    if (m.storey & 2) {
        m.storey = static_cast<uint8_t>(m.storey & ~2);
        if (random8() < 128) {
            steer_along_flow(m);
            return;
        }
    }
    if (m.state == STATE_STAND) set_state(m, STATE_WALK);
    // Moves in whole units (a shift of 30). The move is kept only if the record has a segment with
    // clearance and the borrowed wall test accepts it.
    const int32_t old_x = m.x, old_y = m.y, old_segment = m.segment;
    SinCos sc = sin_cos_of(m.angle);
    m.x = static_cast<int32_t>(m.x + ((int64_t{m.speed} * sc.sine) >> 30));
    m.y = static_cast<int32_t>(m.y + ((int64_t{m.speed} * sc.cosine) >> 30));
    relink_monster_segment(index);
    Storey storey{};
    int32_t standing = 0;
    bool ok = m.segment >= 0 &&
              clearance_ok(static_cast<int32_t>(segment(static_cast<uint32_t>(m.segment)).sector), m.height, &storey) &&
              creature_wall_test(m, static_cast<uint32_t>(m.segment), storey.floor, &standing);
    // A refused move restores the old place. If no segment takes the record back it is freed as an
    // intruder; otherwise it turns a sixteenth.
    if (!ok) {
        m.x = old_x;
        m.y = old_y;
        relink_monster_segment(index);
        if (m.segment < 0) {
            free_monster(index);
            intruder_gone();
        } else {
            m.angle = (m.angle + SIXTEENTH_TURN) & ANGLE_MASK;
        }
        return;
    }
    m.height = standing;
    // Entering a new segment gives a half chance to fire, records in bit 0 which storey it is on
    // (bit 1 survives the mask), and faces the player when the flow field reaches it.
    if (m.segment == old_segment) return;
    if (random8() & 0x20) monster_fire(index);
    m.storey = static_cast<uint8_t>((m.storey & ~1) | ((storey.record->flags & SECTOR_STOREY_MARKER) ? 1 : 0));
    uint8_t nibble;
    if (flow_nibble(m, &nibble)) turn_to_player(m);
}

// True when another body lies within 60 units in plan and under 80 in height.
bool crowded(uint32_t index) {
    const Monster& m = monster_record(index);
    for (uint32_t j = 0; j < level_header.monster_count; ++j) {
        if (j == index) continue;
        const Monster& o = monster_record(j);
        if (!in_use(o) || !is_body(o)) continue;
        if (plan_distance_squared(int64_t{o.x} - m.x, int64_t{o.y} - m.y) < CROWD_SQUARED &&
            std::abs(int64_t{o.height} - m.height) < HEIGHT_RANGE)
            return true;
    }
    return false;
}

// Where the flow field does not reach, nothing happens on the hero's ship. An unseen creature
// stands. A seen one drops to its floor, a walker stops, and one standing fires with a chance of
// 76 in 256. update_monsters clears bit 7 of seen after each record's turn.
void creature_behaviour(uint32_t index) {
    Monster& m = monster_record(index);
    uint8_t nibble;
    if (!flow_nibble(m, &nibble)) {
        if (on_hero_ship()) return;
        if (!(m.seen & 0x80)) {
            set_state(m, STATE_STAND);
            return;
        }
        Storey storey;
        if (segment_valid(m.segment)) {
            monster_clearance_ok(m, &storey);
            m.height = storey.floor;
        }
        if (m.state == STATE_WALK) {
            set_state(m, STATE_STAND);
        } else if (m.state == STATE_STAND) {
            if (random8() >= 180) monster_fire(index);
        }
        return;
    }
    monster_melee(index);
}

}  // namespace

// Within 70 units and 80 of the player's feet, a kind with blow damage faces the player and sets
// coast_angle and coast_speed (32 to 63) along its heading. With ability 0 running the creature
// loses 50 health instead and may die; otherwise the player's pending damage grows (halved by
// ability 1) and the creature does nothing more this update.
void monster_melee(uint32_t index) {
    GameState& g = game_state();
    Monster& m = monster_record(index);
    const int64_t dx = int64_t{g.player_x} - m.x, dy = int64_t{g.player_y} - m.y;
    if (plan_distance_squared(dx, dy) < MELEE_REACH_SQUARED && std::abs(int64_t{feet_of_player()} - m.height) < HEIGHT_RANGE) {
        int32_t damage = CREATURE_KIND_TABLE[creature_entry(m.kind)].melee_damage;
        if (damage > 0) {
            turn_to_player(m);
            coast_angle = m.angle;
            coast_speed = 32 + (random8() & 31);
            set_state(m, STATE_MELEE);
            play_sound_at(CREATURE_KIND_TABLE[creature_entry(m.kind)].attack_sound, m.x, m.y);
            if (ability_running(0)) {
                m.health -= MELEE_FURY_COST;
                if (m.health <= 0) {
                    set_state(m, STATE_DYING);
                    play_sound_at(SOUND_HIT, m.x, m.y);
                }
            } else {
                g.pending_damage += ability_running(1) ? damage >> 1 : damage;
                play_sound(SOUND_HURT);
                return;
            }
        }
        // off is the signed angle to the player: angle_to 100 against a heading of 300 gives -200.
        // Beyond an eighth turn the creature moves; otherwise, when walking or standing, it fires
        // one time in four or turns an eighth.
        int32_t off = ((angle_to(static_cast<int32_t>(dx), static_cast<int32_t>(dy)) - m.angle + HALF_TURN) & ANGLE_MASK) - HALF_TURN;
        if (std::abs(off) > EIGHTH_TURN) {
            monster_move(index);
        } else if (m.state == STATE_WALK || m.state == STATE_STAND) {
            if (random8() < 64)
                monster_fire(index);
            else
                turn_eighth(m);
        }
        return;
    }
    // Out of reach and crowded: a standing creature starts walking. Otherwise it walks on half the
    // time, or pauses 1 or 2 updates standing, after an eighth turn.
    if (crowded(index)) {
        if (m.state == STATE_STAND) {
            set_state(m, STATE_WALK);
            monster_move(index);
            return;
        }
        uint8_t r = random8();
        if (r >= 128) {
            monster_move(index);
        } else {
            m.delay = static_cast<uint8_t>(1 + (r & 1));
            turn_eighth(m);
            set_state(m, STATE_STAND);
        }
        return;
    }
    monster_move(index);
}

// The update.

void update_monsters() {
    // current_monster is set before each record acts, so shots a creature spawns are owned by it.
    GameState& g = game_state();
    half_rate_toggle ^= 1;
    ++monster_frame_counter;
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        Monster& m = monster_record(i);
        if (!in_use(m)) continue;
        current_monster = static_cast<int32_t>(i);
        const AnimRecord animation = monster_animation(m);
        const bool creature = is_creature_kind(m.kind);
        if (!(animation.flags & (ANIM_PROJECTILE | ANIM_FLOATING | ANIM_NO_SNAP))) {
            // Delay n lets such a record act on its n-th eligible update: delay 2 skips one, and
            // delay 1 acts at once.
            if (!half_rate_toggle) continue;
            if (m.delay != 0 && --m.delay != 0) continue;
        }
        // On the hero's ship, creatures whose low 7 bits of seen are under 24 stay idle.
        if (on_hero_ship() && creature && (m.seen & 0x7F) < 24) continue;
        // The record was copied before any state change, so the rest of this update uses the old
        // state's flags. END_RESTART puts the frame at end_value.
        if (++m.frame >= animation.frame_count) {
            if (creature && m.state == STATE_DYING) intruder_gone();
            if (animation.end_action == END_FREE) {
                free_monster(i);
                continue;
            }
            if (animation.end_action == END_NEXT_STATE)
                set_state(m, animation.end_value);
            else
                m.frame = animation.end_value;
        }
        // Projectiles test for a hit where they stand before flying on; either path may free the
        // record.
        if (animation.flags & ANIM_PROJECTILE) {
            if (projectile_hit(i))
                turn_into_debris(m);
            else
                fly_projectile(i);
            if (!in_use(m)) continue;
        }
        // Only records within 400 of the player's height are animated further. Floating objects
        // snap to their floor unless flagged ANIM_NO_SNAP, then bob by one, turning every 16
        // frames with bit 4 of the sum.
        if (std::abs(int64_t{m.height} - g.player_height) < UPDATE_HEIGHT_RANGE) {
            if ((animation.flags & ANIM_FLOATING) && !(animation.flags & ANIM_WALKER)) {
                if (!(animation.flags & ANIM_NO_SNAP)) {
                    Storey storey;
                    if (segment_valid(m.segment)) {
                        monster_clearance_ok(m, &storey);
                        m.height = storey.floor;
                    }
                }
                m.height += (((m.frame ^ m.kind) + static_cast<int32_t>(monster_frame_counter)) & 0x10) ? 1 : -1;
            } else if (animation.flags & ANIM_WALKER) {
                creature_behaviour(i);
            }
        }
        if (in_use(m)) m.seen &= 0x7F;
    }
    current_monster = -1;
}

// Pickups.

void collect_pickup() {
    // Takes at most one pickup per call: keys, stasis units, nova parts and energy within 69 in
    // height and 50 units in plan.
    GameState& g = game_state();
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        Monster& m = monster_record(i);
        if (!in_use(m) || m.kind < OBJECT_KIND_FIRST || m.kind > KIND_ENERGY_LAST) continue;
        if (std::abs(int64_t{m.height} - g.player_height) > PICKUP_HEIGHT_RANGE) continue;
        if (plan_distance_squared(int64_t{g.player_x} - m.x, int64_t{g.player_y} - m.y) >= PICKUP_SQUARED) continue;
        const int32_t kind = m.kind;
        if (kind >= KIND_NOVA_FIRST && kind < KIND_ENERGY_FIRST && g.nova_parts == NOVA_COMPLETE) {
            // It stays where it lies, and the records after it can still be taken.
            set_status_message(NOVA_COMPLETE_TEXT, nullptr, PICKUP_MESSAGE_FRAMES);
            continue;
        }
        free_monster(i);
        // The record is freed before its effect, so it cannot be taken again.
        if (kind <= KIND_KEY_LAST) {
            g.key_flags[kind & 7] = 1;
            set_status_message(KEY_TEXTS[kind & 7], KEY_SECOND_TEXT, PICKUP_MESSAGE_FRAMES);
            draw_key_icons();
            play_sound(SOUND_KEY);
        } else if (kind < KIND_NOVA_FIRST) {
            // The message uses the count before it is raised: with 0 units held, the first text
            // shows.
            if (g.stasis_units >= STASIS_UNITS_MAX || g.stasis_units < 0) return;
            reopen_stasis_link();
            set_status_message(STASIS_TEXTS[g.stasis_units], nullptr, PICKUP_MESSAGE_FRAMES);
            ++g.stasis_units;
            play_sound(SOUND_PART);
        } else if (kind < KIND_ENERGY_FIRST) {
            g.nova_parts |= 1 << (kind - KIND_NOVA_FIRST);
            play_sound(SOUND_PART);
            set_status_message(g.nova_parts == NOVA_COMPLETE ? NOVA_ASSEMBLED_TEXT : NOVA_PART_TEXT, nullptr,
                               PICKUP_MESSAGE_FRAMES);
        } else {
            // Energy rises by the program's pickup amount, capped at ENERGY_MAX.
            g.energy = std::min(g.energy + program_constants().energy_pickup, ENERGY_MAX);
            set_status_message(ENERGY_TEXT, nullptr, PICKUP_MESSAGE_FRAMES);
            draw_energy_counter();
            play_sound(SOUND_PART);
        }
        return;
    }
}
