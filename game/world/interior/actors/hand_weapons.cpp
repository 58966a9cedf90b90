/*
 * Runs the player's two hands and the ability strip in the interior. Each frame hud_weapons_frame
 * turns a fire input into fire_weapon, which charges the id's energy cost and applies its kind: an
 * instant effect, a timer, a projectile or a melee blow. draw_weapon then steps each hand's
 * animation script and blits its sprite, scaled, and mirrored for the right hand. A hand fires
 * only while its ready flag is set, which its script sets; projectiles and blows restart the
 * script. tick_ability_timers counts timers down, and ability_selector takes over the screen to
 * assign ids.
 */
#include "world/interior/actors/hand_weapons.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pc/dpmi.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/fixed_point_maths.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/joystick.h"
#include "platform/lif_sprite.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/campaign/program_image.h"
#include "world/interior/actors/health_step.h"
#include "world/interior/level/level_map.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/status_panel.h"
#include "world/interior/render/view_mode.h"
#include "world/interior/level/device_rooms.h"

// Per-id tables, indexed by ability id 0..14. Kinds follow AbilityKind: id 4 (the bare hand) is a
// hand blow; ids 2, 8, 10 and 12-14 are projectiles; ids 0, 1, 5 and 6 are timed.
const uint8_t ABILITY_KIND[ABILITY_COUNT] = {2, 2, 3, 0, 4, 2, 2, 1, 3, 1, 3, 1, 3, 3, 3};
const uint8_t ABILITY_SOUND[ABILITY_COUNT] = {4, 14, 0, 0, 6, 13, 15, 12, 0, 0, 8, 0, 9, 7, 8};
// The shot kind given to spawn_player_shot. Only the projectile ids have one: ids 2, 8, 10, 12, 13
// and 14 give 0..5.
const uint8_t ABILITY_SHOT[ABILITY_COUNT] = {NO_SHOT, NO_SHOT, 0, NO_SHOT, NO_SHOT, NO_SHOT, NO_SHOT, NO_SHOT,
                                             1,       NO_SHOT, 2, NO_SHOT, 3,       4,       5};
// The timer a timed id starts: ids 0, 1, 5 and 6 start timers 0..3. TIMER_ABILITY maps each timer
// back to its id for the worn-off message.
const uint8_t ABILITY_TIMER[ABILITY_COUNT] = {0,        1,        NO_TIMER, NO_TIMER, NO_TIMER, 2,        3,       NO_TIMER,
                                              NO_TIMER, NO_TIMER, NO_TIMER, NO_TIMER, NO_TIMER, NO_TIMER, NO_TIMER};
// Instant effects: 0 heals 25, 1 and 2 do nothing.
const uint8_t ABILITY_EFFECT[ABILITY_COUNT] = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 2, 1, 1, 1};
const uint8_t TIMER_ABILITY[TIMER_COUNT] = {0, 1, 5, 6};
// While timer 0 runs, a hand blow fires one of these projectile ids instead, picked by random8() &
// 3.
const uint8_t HAND_FURY_ABILITIES[4] = {10, 12, 13, 14};
// All -1, so build_ability_list appends no strip weapons after the owned abilities.
const int32_t STRIP_WEAPON_IDS[5] = {-1, -1, -1, -1, -1};
// Entries 11 and 15 are the short names the reduced strip gives ids 0 and 5
// (id 11 is never owned nor offered).
const char* const ABILITY_NAMES[16] = {"MOLTEN MAN", "ARMOUR",    "FLY DRUNE", "RUNE TRAP", "MIND BLADE", "REGENERATION",
                                       "DEFLECT",    "HEALING",   "REPULSION", "SUMMONING", "FREEZE",     "MOLTEN",
                                       "DISRUPT",    "PSI-PULSE", "FIRE BALL", "REGEN"};
const char* const ABILITY_ENDED_TEXT = "HAS WORN OFF";

// Both hands start at script position 0 and ready, so firing is allowed before the first script
// has run.
HandAnimation hand_animation[2] = {{0, 1}, {0, 1}};
// The selector slot highlighted when the selector opens. It is kept between openings and clamped
// to 0..9 on entry.
int32_t ability_selector_cursor = 5;

namespace {

// The BIOS system-services interrupt; read_joystick_service calls its function 0x84.
constexpr uint8_t kSystemInterrupt = 0x15;
constexpr uint8_t SC_ENTER = 0x1C, SC_CTRL = 0x1D, SC_ALT = 0x38, SC_LEFT_BRACKET = 0x1A, SC_RIGHT_BRACKET = 0x1B;
// Script bytes: 0xFE makes the hand ready and draws nothing that frame; 0xFF ends the script.
constexpr uint8_t kReadyMark = 0xFE, kScriptEnd = 0xFF;
// Firing ability 0 in the device room of slot 1 sets energy to min(energy + 1450, 10949) before
// the cost is taken.
constexpr int32_t kDeviceRoomBonus = 1450, kDeviceRoomEnergyLimit = 10949;
constexpr int32_t kFullHealth = 100;
constexpr int32_t kHealAmount = 25;
constexpr int32_t kShotLift = 10;     // above the feet
constexpr int32_t kAimOffset = 45;    // below the target's ground point
constexpr int32_t kShotRange = 350, kBlowRange = 150;
// 100 squared: a blow reaches only a target under 100 units away in plan, even though the search
// accepts a height difference up to 150.
constexpr int64_t kBlowReachSquared = 10000;
constexpr int32_t kBlowDamage = 7;
constexpr int kMissSound = 6, kHitSound = 2, kKillSound = 24;
constexpr int32_t kEndedMessageFrames = 150;
// The joystick x offset from the calibrated centre that counts as '[' or ']' in the selector.
constexpr int32_t kJoystickDeflection = 15;

// Hand animation by pose group: 0 the bare hand (id 4), 1 an ability, 2
// while timed ability 0 runs.
struct HandFrame {
    // The frame's screen position before sway, the small-view offset and scaling, plus its sprite
    // number among the group's eight bank entries.
    int16_t x, y;
    uint8_t sprite;
};
// In group 0, entries 0-10 are script frames and 11-13 the idle loop.
constexpr HandFrame kGroup0[14] = {{0, 73, 0},   {0, 16, 1},   {89, 27, 2},  {137, 64, 3}, {185, 103, 4},
                                   {60, 155, 5}, {64, 145, 6}, {67, 138, 7}, {68, 131, 5}, {69, 125, 6},
                                   {70, 122, 7}, {71, 120, 5}, {72, 121, 6}, {72, 120, 7}};
// Groups 1 and 2 have no idle loop: an idle hand shows entry 0, and entry 7 is shown on the frame
// its script ends.
constexpr HandFrame kGroup1[8] = {{49, 140, 0}, {45, 130, 1}, {39, 119, 2}, {38, 109, 3},
                                  {38, 102, 4}, {38, 98, 5},  {38, 98, 6},  {39, 119, 7}};
constexpr HandFrame kGroup2[8] = {{49, 140, 0}, {48, 132, 1}, {43, 124, 2}, {41, 117, 3},
                                  {42, 114, 4}, {44, 107, 5}, {43, 104, 6}, {38, 124, 7}};
constexpr const HandFrame* HAND_FRAMES[3] = {kGroup0, kGroup1, kGroup2};
// Group 0's hand becomes ready after frame 4 and then plays 5-10. Groups 1 and 2 play 0-7 and
// become ready only at the end.
constexpr uint8_t kScript0[] = {0, 1, 2, 3, 4, kReadyMark, 5, 6, 7, 8, 9, 10, kScriptEnd};
constexpr uint8_t kScript12[] = {0, 1, 2, 3, 4, 5, 6, 7, kScriptEnd};
constexpr const uint8_t* HAND_SCRIPTS[3] = {kScript0, kScript12, kScript12};
// Bounds each script, so a position past the current group's script reads as its end.
constexpr int kScriptLength[3] = {int(sizeof kScript0), int(sizeof kScript12), int(sizeof kScript12)};
constexpr int kIdleEnd[3] = {11, 7, 7};

bool timer_running(int t) { return game_state().ability_timers[t] != 0; }

// The id a hand fires: the low 4 bits of its value, none for an empty hand.
int hand_id(int hand) {
    // The whole low byte must be below 15. For example, hand_value(13) = 0xFFFFFF0D gives 13,
    // while a low byte of 0xFF gives -1.
    uint32_t value = game_state().hand_abilities[hand];
    return (value & 0xFF) < ABILITY_COUNT ? static_cast<int>(value & 0x0F) : -1;
}

// Timer 0 puts both hands in group 2. Otherwise the bare hand (id 4) uses group 0, and any other
// id or an empty hand uses group 1.
int pose_group(int hand) {
    if (timer_running(0)) return 2;
    return hand_id(hand) == 4 ? 0 : 1;
}

// Replays the hand's script from the start and blocks firing until the script reaches its ready
// mark or end.
void restart_script(int hand) {
    hand_animation[hand].script_position = 0;
    hand_animation[hand].ready = 0;
}

const LevelSector* current_sector_record() {
    const GameState& g = game_state();
    // Null for a negative index or one at or beyond the level's sector count, so the sector table
    // is never read past its end.
    if (g.current_sector < 0 || static_cast<uint32_t>(g.current_sector) >= level_header.sector_count) return nullptr;
    return pc::at<LevelSector>(level_sector(static_cast<uint32_t>(g.current_sector)));
}

bool in_device_room_of_slot(int slot) {
    const LevelSector* sector = current_sector_record();
    return sector && is_device_room(sector->room_type) && device_room_slot(sector->room_type) == slot;
}

int64_t plan_distance_squared(const Monster& m) {
    const GameState& g = game_state();
    // Widened to 64 bits so squaring the differences cannot overflow. Height is ignored.
    int64_t dx = int64_t{m.x} - g.player_x, dy = int64_t{m.y} - g.player_y;
    return dx * dx + dy * dy;
}

void fire_shot(int id) {
    GameState& g = game_state();
    // The sound plays even when spawn_player_shot returns a negative index, in which case nothing
    // more happens.
    play_sound(ABILITY_SOUND[id]);
    int32_t index = spawn_player_shot(g.player_x, g.player_y, g.player_height + g.eye_height + kShotLift,
                                      g.current_segment, g.player_heading, ABILITY_SHOT[id]);
    if (index < 0) return;
    Monster& shot = monster_record(static_cast<uint32_t>(index));
    // With a target, the shot aims at a point 45 below the target's height, over their plan
    // distance. With no target but a view tilted off its default horizon, the aim follows the
    // tilt. Otherwise the aim fields are not touched here.
    int32_t target = target_nearest_monster(kShotRange);
    const ViewRecord& v = current_view;
    if (target >= 0) {
        const Monster& t = monster_record(static_cast<uint32_t>(target));
        // For example, dx 30 and dy 40 give 2500, and isqrt64 gives an aim distance of 50.
        shot.aim_distance = static_cast<int32_t>(isqrt64(static_cast<uint64_t>(plan_distance_squared(t))));
        shot.aim_rise = t.height - kAimOffset - shot.height;
    } else if (v.horizon_row != v.default_horizon) {
        shot.aim_distance = 16 * v.half_width;
        shot.aim_rise = 16 * (v.default_horizon - v.rows_above);
    }
}

void hand_blow() {
    int32_t target = target_nearest_monster(kBlowRange);
    // Having no target, or a target 100 or more away in plan, only plays the miss sound.
    if (target < 0 || plan_distance_squared(monster_record(static_cast<uint32_t>(target))) >= kBlowReachSquared) {
        play_sound(kMissSound);
        return;
    }
    Monster& m = monster_record(static_cast<uint32_t>(target));
    // Knocks the target by -4..+3 in x and y.
    m.x += (random8() & 7) - 4;
    m.y += (random8() & 7) - 4;
    // For a random byte of 128 or more, the target enters pain with its delay raised and its
    // heading turned by (byte - 128) * 16, that is -2048..2032. Otherwise it restarts walking.
    if (random8() >= 128) {
        m.frame = 0;
        m.delay = static_cast<uint8_t>(m.delay + 1);
        m.angle = (m.angle + (random8() - 128) * 16) & ANGLE_MASK;
        m.state = STATE_PAIN;
    } else {
        m.frame = 0;
        m.state = STATE_WALK;
    }
    // For example, health 5 drops to -2: the target starts dying and the kill sound replaces the
    // hit sound.
    m.health -= kBlowDamage;
    int sound = kHitSound;
    if (m.health <= 0) {
        m.delay = 0;
        m.frame = 0;
        m.state = STATE_DYING;
        sound = kKillSound;
    }
    play_sound(sound);
}

// One hand's sprite, from the left edge (mirrored: from the right edge).
void draw_weapon(int hand) {
    HandAnimation& a = hand_animation[hand];
    int group = pose_group(hand);
    const HandFrame* frames = HAND_FRAMES[group];
    int entry;
    // Idle (position -1): group 0 shows 11, 12 and 13, each for two ticks of
    // monster_frame_counter; the other groups hold entry 0.
    if (a.script_position < 0) {
        entry = group == 0 ? 11 + static_cast<int>(monster_frame_counter % 6) / 2 : 0;
    } else {
        // A hand that changed pose group mid-script (a new ability, timer 0
        // starting or ending) may stand past the end of the new group's
        // shorter script: that script has ended.
        uint8_t step = a.script_position < kScriptLength[group] ? HAND_SCRIPTS[group][a.script_position] : kScriptEnd;
        // The position advances before the step is used, so a ready mark takes one frame in which
        // the hand is not drawn.
        ++a.script_position;
        if (step == kReadyMark) {
            a.ready = 1;
            return;
        }
        if (step == kScriptEnd) {
            a.ready = 1;
            a.script_position = -1;
            entry = kIdleEnd[group];
        } else {
            entry = step;
        }
    }
    const HandFrame& f = frames[entry];

    int32_t sway_x = 0, sway_y = 0;
    // Sway applies only while moving. The phase advances 512 angle units per counter tick, with
    // 2^30 taken as one: x swings ±12 with the cosine and y bobs 0..8 with the absolute sine.
    if (move_speed != 0) {
        SinCos sc = sin_cos_of(static_cast<int32_t>(monster_frame_counter * 512) & ANGLE_MASK);
        sway_x = static_cast<int32_t>((int64_t{12} * sc.cosine) >> 30);
        sway_y = static_cast<int32_t>(std::llabs((int64_t{8} * sc.sine) >> 30));
    }
    const ViewRecord& v = current_view;
    int32_t x = f.x + sway_x;
    // Hands sit 40 rows lower in any view whose size differs from VIEW_RECORDS[2]. In a
    // full-screen-width view, the position (offset included) and each pixel are doubled.
    int32_t y = f.y + sway_y + (v.height == VIEW_RECORDS[2].height && v.row_width == VIEW_RECORDS[2].row_width ? 0 : 40);
    int32_t scale = v.row_width == int32_t(SCREEN_WIDTH) ? 2 : 1;
    x *= scale;
    y *= scale;

    uint32_t bank = 0, bank_size = 0, entry_address = 0, entry_size = 0;
    LifSprite sprite;
    // If the hand bank, its entry 8 * group + sprite or the sprite cannot be reached, the hand is
    // not drawn. For example, group 1 sprite 3 is entry 11.
    if (!handle_block(resource_slots[SLOT_HAND_SPRITES], &bank, &bank_size) ||
        !offset_bank_entry(bank, bank_size, uint32_t(8 * group + f.sprite), &entry_address, &entry_size) ||
        !lif_sprite_open(entry_address, entry_size, &sprite))
        return;
    uint32_t rows = lif_frame_rows(sprite, 0);
    if (rows == 0 || sprite.width > uint32_t(v.row_width)) return;
    const uint8_t* shade = pc::lin(shade_table(), 256);
    static uint8_t pixels[640], opaque[640];
    // `rows` is the address of the frame's row data, which runs to the sprite's end. `available`
    // is the number of bytes left and shrinks as each row is passed.
    const uint8_t* row = pc::lin(rows, sprite.address + sprite.size - rows);
    size_t available = sprite.address + sprite.size - rows;
    for (uint32_t r = 0; r < sprite.height; ++r) {
        uint32_t length = lif_decode_row(row, available, sprite.width, pixels, opaque);
        // A row that decodes to length 0 stops the drawing.
        if (length == 0) return;
        for (int32_t copy = 0; copy < scale; ++copy) {
            int32_t screen_y = y + int32_t(r) * scale + copy;
            // The first screen row at or past the view's height ends drawing. Rows above the top
            // are skipped but still decoded, so the data stays in step.
            if (screen_y >= v.height) return;
            if (screen_y < 0) continue;
            uint8_t* line = pc::lin(back_buffer + uint32_t(screen_y * v.row_width), uint32_t(v.row_width));
            // The right hand is the left one mirrored: its copies of a
            // pixel run leftward from the mirrored column.
            const int32_t step = hand == HAND_RIGHT ? -1 : 1;
            for (uint32_t i = 0; i < sprite.width; ++i) {
                if (!opaque[i]) continue;
                const uint8_t value = shade[pixels[i]];
                int32_t sx = x + int32_t(i) * scale;
                // Mirrors the column about the row. For example, row width 320 and x 10 give 309,
                // and at scale 2 the copies fill 309 and 308. The unsigned compare drops columns
                // off either edge.
                if (hand == HAND_RIGHT) sx = v.row_width - 1 - sx;
                for (int32_t c = 0; c < scale; ++c, sx += step)
                    if (static_cast<uint32_t>(sx) < static_cast<uint32_t>(v.row_width)) line[sx] = value;
            }
        }
        row += length;
        available -= length;
    }
}

// The BIOS joystick service: buttons (dx 0) or position (dx 1); false when
// it reports no joystick.
bool read_joystick_service(uint16_t dx, pc::Regs* regs) {
    *regs = pc::Regs{};
    regs->set_ah(0x84);
    regs->set_dx(dx);
    pc::int386(kSystemInterrupt, *regs);
    return !regs->carry();
}

// The fire inputs: the joystick's buttons, the mouse's, then the last key.
uint8_t fire_input() {
    SharedIrqRecord& r = irq_record();
    if (!joystick_off) {
        pc::Regs regs;
        if (read_joystick_service(0, &regs)) {
            uint8_t b = regs.al();
            // Button bits read low when pressed. Button 1 fires as Ctrl and 2 as Alt. Buttons 3
            // and 4 together give the last key, 4 alone gives Enter, and 3 alone falls through to
            // the mouse.
            bool b1 = !(b & 0x10), b2 = !(b & 0x20), b3 = !(b & 0x40), b4 = !(b & 0x80);
            if (b1) return SC_CTRL;
            if (b2) return SC_ALT;
            if (b3 && b4) return r.last_key;
            if (b4) return SC_ENTER;
        }
    }
    // Mouse bit 0 fires as Ctrl; bit 1 or 2 fires as Alt.
    if (r.buttons & 1) return SC_CTRL;
    if (r.buttons & 6) return SC_ALT;
    return r.last_key;
}

}  // namespace

int32_t ability_cost(int id) { return program_constants().ability_cost[static_cast<size_t>(id)]; }

// Reads bytes from low to high and stops at the first byte of 15 or more. For example, 0xFFFF0D04
// gives ids 4 and 13 and returns 2.
int hand_value_ids(uint32_t value, int ids[4]) {
    int n = 0;
    for (; n < 4; ++n) {
        uint8_t id = static_cast<uint8_t>(value >> (8 * n));
        if (id >= ABILITY_COUNT) break;
        ids[n] = id;
    }
    return n;
}

void hud_weapons_frame() {
    uint8_t key = fire_input();
    SharedIrqRecord& r = irq_record();
    // Only a key that fired is taken: the controls read the others as hotkeys.
    if (key == SC_CTRL || key == SC_ALT || key == SC_ENTER) {
        // Ctrl and Alt fire their hand only while it is ready. Enter fires the strip's entry with
        // no ready check.
        if (key == SC_CTRL && hand_animation[HAND_LEFT].ready) fire_weapon(HAND_LEFT);
        if (key == SC_ALT && hand_animation[HAND_RIGHT].ready) fire_weapon(HAND_RIGHT);
        if (key == SC_ENTER) fire_weapon(HAND_STRIP);
        // last_key is cleared only when it equals the fired key. A joystick or mouse fire leaves a
        // different pending key in place.
        if (r.last_key == key) r.last_key = 0;
    }
    draw_hand_weapons();
}

void draw_hand_weapons() {
    // The left hand goes first only when it holds the bare hand. Otherwise the right goes first
    // and the left is painted over it.
    if (hand_id(HAND_LEFT) == 4) {
        draw_left_weapon();
        draw_right_weapon();
    } else {
        draw_right_weapon();
        draw_left_weapon();
    }
}

void draw_left_weapon() { draw_weapon(HAND_LEFT); }
void draw_right_weapon() { draw_weapon(HAND_RIGHT); }

void fire_weapon(int hand) {
    GameState& g = game_state();
    int id;
    if (hand == HAND_STRIP) {
        // The strip index is taken modulo the count, so any index picks an entry. For example, -1
        // with 5 entries gives 4. Only instant and timed ids fire from the strip.
        int32_t count = std::clamp<int32_t>(g.ability_count, 0, ABILITY_LIST_SIZE);
        if (count == 0) return;
        id = g.ability_list[((g.strip_index % count) + count) % count];
        if (id >= ABILITY_COUNT || (ABILITY_KIND[id] != ABILITY_INSTANT && ABILITY_KIND[id] != ABILITY_TIMED)) return;
    } else {
        id = hand_id(hand);
        if (id < 0) return;
    }
    // The bonus comes before the cost check, so it can pay for this very use.
    if (id == 0 && in_device_room_of_slot(1)) g.energy = std::min(g.energy + kDeviceRoomBonus, kDeviceRoomEnergyLimit);
    // Healing (id 7) at full health is refused before any cost is taken.
    if (id == 7 && g.health >= kFullHealth) return;
    int32_t cost = ability_cost(id);
    // With too little energy nothing happens, not even a sound. A negative cost passes this check
    // and adds energy.
    if (g.energy < cost) return;
    g.energy -= cost;
    draw_energy_counter();

    int kind = ABILITY_KIND[id];
    switch (kind) {
    case ABILITY_INSTANT:
        play_sound(ABILITY_SOUND[id]);
        // Effect 0 heals by lowering pending_damage; effects 1 and 2 only play the sound.
        if (ABILITY_EFFECT[id] == 0) g.pending_damage -= kHealAmount;
        break;
    case ABILITY_TIMED: {
        play_sound(ABILITY_SOUND[id]);
        int t = ABILITY_TIMER[id];
        // Starting a timer always resets it to the full 1024 frames. Timer 0 also puts the bare
        // hand in both hands and restarts both scripts.
        g.ability_timers[t] = TIMED_ABILITY_FRAMES;
        if (t == 0) {
            g.hand_abilities[HAND_LEFT] = hand_value(4);
            g.hand_abilities[HAND_RIGHT] = hand_value(4);
            restart_script(HAND_LEFT);
            restart_script(HAND_RIGHT);
            draw_hand_panels();
        }
        break;
    }
    case ABILITY_PROJECTILE: fire_shot(id); break;
    case ABILITY_HAND_BLOW:
        if (timer_running(0))
            fire_shot(HAND_FURY_ABILITIES[random8() & 3]);
        else
            hand_blow();
        break;
    default: break;
    }
    // Only a hand restarts its script after a projectile or blow. Instant and timed uses leave the
    // scripts alone, apart from timer 0.
    if ((kind == ABILITY_PROJECTILE || kind == ABILITY_HAND_BLOW) && hand != HAND_STRIP) restart_script(hand);
}

int32_t target_nearest_monster(int32_t height_range) {
    GameState& g = game_state();
    int32_t best = -1;
    int64_t best_distance = 0;
    // A candidate must be in use, have seen bit 7 set, and have screen box edges 0 and 2 of
    // opposite sign. It must not be dying, a projectile or floating, and its height must be within
    // height_range. The least plan distance wins, and a tie keeps the lower index.
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const Monster& m = monster_record(i);
        if (m.x == MONSTER_FREE || !(m.seen & 0x80)) continue;
        if ((m.screen_box[0] < 0) == (m.screen_box[2] < 0)) continue;
        if (monster_animation(m).flags & (ANIM_DYING | ANIM_PROJECTILE | ANIM_FLOATING)) continue;
        if (std::llabs(int64_t{m.height} - g.player_height) >= height_range) continue;
        int64_t d = plan_distance_squared(m);
        if (best < 0 || d < best_distance) best = static_cast<int32_t>(i), best_distance = d;
    }
    if (best < 0 || g.level_kind != LEVEL_KIND_HERO_SHIP) return best;
    // An intruder still tied to its boarding spot now acts freely.
    Monster& m = monster_record(static_cast<uint32_t>(best));
    // The low 7 bits of seen name the boarding spot. Setting them to BOARDING_SPOT_COUNT marks the
    // intruder released, so this runs once for it.
    uint32_t spot = m.seen & 0x7F;
    if (spot < BOARDING_SPOT_COUNT) {
        m.seen = static_cast<uint8_t>((m.seen & 0x80) | BOARDING_SPOT_COUNT);
        BoardingSpot& s = g.boarding_spots[spot];
        // Clears bit 31 of the spot's target, then zeroes that target's sabotage timer. Target 18
        // is the exception while any of spots 21-24 still has bit 31 set.
        s.target &= 0x7FFFFFFFu;
        uint32_t target = s.target;
        bool hold_still_boarded = false;
        for (int k = 21; k <= 24; ++k) hold_still_boarded |= (g.boarding_spots[k].target & 0x80000000u) != 0;
        if (!(target == 18 && hold_still_boarded) && target < sizeof g.sabotage_timers) g.sabotage_timers[target] = 0;
    }
    return best;
}

void tick_ability_timers() {
    GameState& g = game_state();
    // Counts each running timer down once per call. Reaching 0 posts "<name> HAS WORN OFF" for 150
    // frames and clears the icon. Otherwise the icon is redrawn when the old value is a multiple
    // of 256, that is at 1024, 768, 512 and 256.
    for (int t = TIMER_COUNT - 1; t >= 0; --t) {
        int32_t before = g.ability_timers[t];
        if (before <= 0) continue;
        int32_t now = before - 1;
        g.ability_timers[t] = now;
        if (now == 0) {
            set_status_message(ABILITY_NAMES[TIMER_ABILITY[t]], ABILITY_ENDED_TEXT, kEndedMessageFrames);
            draw_timer_icon(t, 0);
        } else if (before % 256 == 0) {
            draw_timer_icon(t, std::min(now, TIMED_ABILITY_FRAMES));
        }
    }
}

void build_ability_list() {
    GameState& g = game_state();
    // Unused entries hold 0xFF. Owned ids are listed in ascending order, then strip weapons from
    // id 16. An index outside the new list returns to 0; with an empty list, 0 is allowed.
    std::memset(g.ability_list, 0xFF, sizeof g.ability_list);
    int n = 0;
    for (int id = 0; id < ABILITY_COUNT; ++id)
        if (g.ability_flags[id]) g.ability_list[n++] = static_cast<uint8_t>(id);
    for (int i = 0; i < 5 && n < ABILITY_LIST_SIZE; ++i)
        if (STRIP_WEAPON_IDS[i] != -1) g.ability_list[n++] = static_cast<uint8_t>(FIRST_STRIP_WEAPON + i);
    g.ability_count = n;
    if (g.strip_index < 0 || g.strip_index >= std::max(n, 1)) g.strip_index = 0;
}

void reset_hand_weapons() {
    GameState& g = game_state();
    // Puts id 13 in the left hand and the bare hand in the right. build_ability_list sets the
    // strip index 4 back to 0 if its list is shorter than five.
    g.hand_abilities[HAND_LEFT] = hand_value(13);
    g.hand_abilities[HAND_RIGHT] = hand_value(4);
    g.strip_index = 4;
}

void ability_strip_step(int32_t step) {
    GameState& g = game_state();
    int32_t count = std::clamp<int32_t>(g.ability_count, 0, ABILITY_LIST_SIZE);
    if (count == 0) return;
    // Wraps both ways. For example, 5 entries, index 0 and step -1 give 4.
    g.strip_index = ((g.strip_index + step) % count + count) % count;
    draw_ability_strip();
}

namespace {

// Colours of the four nested one-pixel rings around a selector slot, outermost first.
constexpr uint8_t kFrameNormal[4] = {0, 0, 38, 41};
constexpr uint8_t kFrameHighlight[4] = {0, 61, 57, 63};

void draw_slot_frame(int slot, const uint8_t (&colours)[4]) {
    for (int k = 0; k < 4; ++k) {
        // Slot n's frame starts at x 40 + 56n, y 404, and is 55 pixels square; ring k is inset k
        // pixels. For example, slot 2 ring 1 is at x 153, y 405, size 53.
        int32_t x = 40 + 56 * slot + k, y = 404 + k, size = 55 - 2 * k;
        uint8_t* top = pc::lin(back_buffer + uint32_t(y) * SCREEN_WIDTH + uint32_t(x), uint32_t(size));
        uint8_t* bottom = pc::lin(back_buffer + uint32_t(y + size - 1) * SCREEN_WIDTH + uint32_t(x), uint32_t(size));
        std::memset(top, colours[k], uint32_t(size));
        std::memset(bottom, colours[k], uint32_t(size));
        for (int32_t row = y; row < y + size; ++row) {
            *pc::lin(back_buffer + uint32_t(row) * SCREEN_WIDTH + uint32_t(x)) = colours[k];
            *pc::lin(back_buffer + uint32_t(row) * SCREEN_WIDTH + uint32_t(x + size - 1)) = colours[k];
        }
    }
    panel_redraw = 1;
}

int selector_id(int slot) { return program_constants().ability_selector_slots[static_cast<size_t>(slot)]; }

void mark_cursor(bool on) {
    draw_slot_frame(ability_selector_cursor, on ? kFrameHighlight : kFrameNormal);
    if (on) draw_ability_info(selector_id(ability_selector_cursor));
}

void close_selector(int32_t kept_mode) {
    // Unpacks the console image over the selector, then redraws the panel parts at full screen
    // width. After that it restores the caller's row width and view mode. Mode 3 resets the VGA
    // mode and palette, undoing the mode switch made on entry.
    c_unpack_pairs(resource_slots[SLOT_CONSOLE], back_buffer);
    input_flush();
    int32_t width = view_row_width;
    view_row_width = SCREEN_WIDTH;
    draw_hand_panels();
    redraw_health();
    draw_energy_counter();
    draw_ability_strip();
    draw_ability_timer_icons();
    draw_key_icons();
    view_row_width = width;
    view_mode = kept_mode;
    apply_view_mode();
    if (view_mode == 3) {
        set_vga_mode();
        apply_game_palette();
    }
    panel_redraw = 1;
    input_resync();
}

}  // namespace

void ability_selector() {
    GameState& g = game_state();
    int32_t kept_mode = view_mode;
    // Mode 3 switches to the SVGA mode. The selector forces view mode 0 to render one interior
    // frame behind the icons.
    if (kept_mode == 3) {
        svga_set_mode();
        apply_game_palette();
    }
    view_mode = 0;
    apply_view_mode();
    begin_render();
    render_interior_view();
    ClipRect kept_clip = clip_rect;
    // Clipping is widened to the whole 640x480 screen only while the ten slot icons and frames are
    // drawn.
    clip_rect = {0, 0, 639, 479};
    for (int slot = 0; slot < SELECTOR_SLOTS; ++slot) {
        blit_rle_image_opaque(uint32_t(selector_id(slot)), resource_slots[SLOT_ABILITY_ICONS],
                              408 * SCREEN_WIDTH + uint32_t(44 + 56 * slot));
        draw_slot_frame(slot, kFrameNormal);
    }
    clip_rect = kept_clip;
    // Every other row of the view, up to horizon_limit, has 0xF0 ORed into each pixel.
    for (int32_t row = 0; row < current_view.horizon_limit && row < current_view.height; row += 2) {
        uint8_t* p = pc::lin(back_buffer + uint32_t(row) * SCREEN_WIDTH, SCREEN_WIDTH);
        for (uint32_t i = 0; i < SCREEN_WIDTH; ++i) p[i] = static_cast<uint8_t>(p[i] | 0xF0);
    }
    input_flush();
    panel_redraw = 1;
    present_frame();
    if (!joystick_off) wait_joystick_release();
    ability_selector_cursor = std::clamp(ability_selector_cursor, 0, SELECTOR_SLOTS - 1);
    mark_cursor(true);

    SharedIrqRecord& r = irq_record();
    // Polls once per vertical retrace, and reads the stick only on odd passes. The joystick's
    // fourth button counts as Enter, and its third as key 0x01, which closes the selector like any
    // key not handled below.
    for (uint32_t pass = 0;; ++pass) {
        present_status_panel();
        wait_vertical_retrace();
        uint8_t key = 0;
        if (!joystick_off) {
            pc::Regs regs;
            if (read_joystick_service(0, &regs)) {
                uint8_t b = regs.al();
                if (!(b & 0x10)) key = SC_CTRL;
                else if (!(b & 0x20)) key = SC_ALT;
                else if (!(b & 0x80)) key = SC_ENTER;
                else if (!(b & 0x40)) key = 0x01;  // any other key
            }
            if (key == 0 && (pass & 1) && read_joystick_service(1, &regs)) {
                int64_t dx = int64_t{regs.ax()} - joystick.centre_x;
                if (dx <= -kJoystickDeflection) key = SC_LEFT_BRACKET;
                if (dx >= kJoystickDeflection) key = SC_RIGHT_BRACKET;
            }
        }
        if (key == 0 && (r.buttons & 1)) key = SC_CTRL;
        if (key == 0 && (r.buttons & 6)) key = SC_ALT;
        // No input this pass: keep polling.
        if (key == 0 && !key_pop(&key)) continue;

        int id = selector_id(ability_selector_cursor);
        if (key == SC_LEFT_BRACKET || key == SC_RIGHT_BRACKET) {
            mark_cursor(false);
            // Moving left adds 9 modulo 10, so slot 0 wraps to 9.
            ability_selector_cursor = (ability_selector_cursor + (key == SC_LEFT_BRACKET ? SELECTOR_SLOTS - 1 : 1)) % SELECTOR_SLOTS;
            mark_cursor(true);
        } else if (key == SC_CTRL || key == SC_ALT) {
            int hand = key == SC_CTRL ? HAND_LEFT : HAND_RIGHT;
            // Puts the highlighted id in the left or right hand and keeps the selector open.
            g.hand_abilities[hand] = hand_value(id);
            draw_hand_panel(hand);
        } else if (key == SC_ENTER) {
            // Enter on an unowned id does nothing. On an owned id it selects the id's entry in the
            // strip and closes the selector.
            if (!g.ability_flags[id]) continue;
            for (int32_t i = 0; i < std::clamp<int32_t>(g.ability_count, 0, ABILITY_LIST_SIZE); ++i)
                if (g.ability_list[i] == id) g.strip_index = i;
            break;
        } else {
            break;
        }
    }
    close_selector(kept_mode);
}
