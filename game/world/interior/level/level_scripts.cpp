#include "world/interior/level/level_scripts.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstring>

#include "pc/machine.h"
#include "platform/sound.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "world/screens/terminal_screens.h"
#include "world/interior/level/level_map.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/level/sector_animation.h"

int32_t move_blocked = 0;
int32_t pending_move[2] = {0, 0};

namespace {

// The operands of an action, read in order, packed, little-endian.
class Operands {
public:
    explicit Operands(uint32_t at) : at_(at) {}
    uint8_t byte() { return *pc::lin(at_++); }
    uint16_t w16() { return uint16_t(read(2)); }
    int16_t s16() { return int16_t(read(2)); }
    uint32_t d32() { return read(4); }

private:
    uint32_t read(uint32_t n) {
        uint32_t v = 0;
        std::memcpy(&v, pc::lin(at_, n), n);
        at_ += n;
        return v;
    }
    uint32_t at_;
};

// Words of the level buffer lie at any address.
uint16_t word_at(uint32_t address) {
    uint16_t v;
    std::memcpy(&v, pc::lin(address, 2), 2);
    return v;
}

// The event in progress was ended by a failed key test.
bool event_ended = false;

// The record of a sector operand, or null for an index the level does not
// have (the level check refuses such files; a saved level is not trusted
// more than a loaded one).
LevelSector* sector_operand(Operands& op, uint32_t* record = nullptr) {
    uint16_t i = op.w16();
    if (i >= level_header.sector_count) return nullptr;
    uint32_t r = level_sector(i);
    if (record) *record = r;
    return pc::at<LevelSector>(r);
}

LevelSide& side_at(uint32_t i) { return *pc::at<LevelSide>(level_side(i)); }

uint32_t side_key(const LevelSide& s) { return uint32_t(s.point_a) | uint32_t(s.point_b) << 16; }

// Every side whose point pair is the key, in either order.
template <class F>
void for_each_side_with_key(uint32_t key, F f) {
    auto count = int32_t(level_header.side_count);
    for (int32_t i = find_side_by_points(key, 0, count); i >= 0; i = find_side_by_points(key, i + 1, count))
        f(side_at(uint32_t(i)));
}

// The side list of a sector: indices ended by FFFFh.
template <class F>
void for_each_listed_side(uint32_t record, F f) {
    uint32_t at = record + pc::at<LevelSector>(record)->side_list;
    for (uint16_t i; (i = word_at(at)) != 0xFFFF; at += 2)
        if (i < level_header.side_count) f(i);
}

void sector_sound(int sound, uint32_t record) {
    bool played = false;
    for_each_listed_side(record, [&](uint16_t i) {
        if (played) return;
        played = true;
        const auto& a = *pc::at<LevelPoint>(level_point(side_at(i).point_a));
        play_sound_at(sound, a.x, a.y);
    });
}

bool sliding_walls(const LevelSector& s) { return s.room_type >= ROOM_SLIDE_X1 && s.room_type <= ROOM_SLIDE_X2; }

// Main and upper texture and main offset from a; upper offset and the two
// scale codes from the low 20 bits of b; the flags stay.
void set_side_textures(LevelSide& s, uint32_t a, uint32_t b) {
    s.main_texture = uint8_t(a);
    s.upper_texture = uint8_t(a >> 8);
    s.main_offset = uint16_t(a >> 16);
    s.upper_offset = uint16_t(b);
    s.scale_flags = uint16_t((s.scale_flags & 0xFFF0) | ((b >> 16) & 0x000F));
}

// Runs `f` on the sector and, first, on its children, depth first. Each
// sector is taken once per call, so child lists that loop end.
template <class F>
void for_sector_tree(uint32_t index, std::bitset<MAX_LEVEL_SECTORS>& seen, F f) {
    if (index >= level_header.sector_count || seen.test(index)) return;
    seen.set(index);
    uint32_t record = level_sector(index);
    for (uint32_t at = record + SECTOR_CHILDREN;; at += 2) {
        auto child = int16_t(word_at(at));
        if (child < 0) break;
        for_sector_tree(uint32_t(child), seen, f);
    }
    f(*pc::at<LevelSector>(record));
}

uint8_t clamp_light(int32_t v) { return uint8_t(std::clamp(v, 0, 255)); }

void height_channel_action(uint32_t operands, bool ceiling) {
    Operands op(operands);
    uint32_t record;
    LevelSector* s = sector_operand(op, &record);
    if (!s) return;
    uint32_t channel = record + (ceiling ? offsetof(LevelSector, ceiling_start) : offsetof(LevelSector, floor_start));
    std::memcpy(pc::lin(channel, 10), pc::lin(operands + 2, 10), 10);
    uint8_t mode = ceiling ? s->ceiling_mode : s->floor_mode;
    if (ceiling) s->flags |= SECTOR_CHANNELS_RUN;
    if (mode == 0) {
        if (ceiling)
            s->ceiling_height = s->ceiling_start;
        else
            s->floor_height = s->floor_start;
    }
    if (sliding_walls(*s)) sector_sound(SOUND_SECTOR_MOVE, record);
}

void action_move_ceiling(uint32_t operands) { height_channel_action(operands, true); }
void action_move_floor(uint32_t operands) { height_channel_action(operands, false); }

void action_set_light_channel(uint32_t operands) {
    Operands op(operands);
    uint32_t record;
    if (!sector_operand(op, &record)) return;
    std::memcpy(pc::lin(record + offsetof(LevelSector, light_mode), 8), pc::lin(operands + 2, 8), 8);
}

// A flat's texture word, then the four bytes of its offsets and steps.
void flat_texture_action(uint32_t operands, uint32_t texture_field, uint32_t offsets_field) {
    Operands op(operands);
    uint32_t record;
    if (!sector_operand(op, &record)) return;
    std::memcpy(pc::lin(record + texture_field, 2), pc::lin(operands + 2, 2), 2);
    std::memcpy(pc::lin(record + offsets_field, 4), pc::lin(operands + 4, 4), 4);
}

void action_set_ceiling_texture(uint32_t operands) {
    flat_texture_action(operands, offsetof(LevelSector, ceiling_texture), offsetof(LevelSector, ceiling_u));
}

void action_set_floor_texture(uint32_t operands) {
    flat_texture_action(operands, offsetof(LevelSector, floor_texture), offsetof(LevelSector, floor_u));
}

void action_set_sector_side_textures(uint32_t operands) {
    Operands op(operands);
    uint32_t record;
    if (!sector_operand(op, &record)) return;
    uint32_t a = op.d32(), b = op.d32();
    for_each_listed_side(record, [&](uint16_t i) {
        for_each_side_with_key(side_key(side_at(i)), [&](LevelSide& s) { set_side_textures(s, a, b); });
    });
}

void action_set_floor_damage(uint32_t operands) {
    Operands op(operands);
    if (LevelSector* s = sector_operand(op)) s->damage = int8_t(op.w16() & 0xFF);
}

void action_set_room_type(uint32_t operands) {
    Operands op(operands);
    if (LevelSector* s = sector_operand(op)) s->room_type = op.w16();
}

void action_set_floor_keep_gap(uint32_t operands) {
    Operands op(operands);
    LevelSector* s = sector_operand(op);
    if (!s) return;
    int16_t h = op.s16();
    s->ceiling_height = int16_t(s->ceiling_height + (h - s->floor_height));
    s->floor_height = h;
}

void action_shift_sector_tree(uint32_t operands) {
    Operands op(operands);
    uint16_t root = op.w16();
    int16_t d = op.s16();
    std::bitset<MAX_LEVEL_SECTORS> seen;
    for_sector_tree(root, seen, [d](LevelSector& s) {
        s.floor_height = int16_t(s.floor_height + d);
        s.ceiling_height = int16_t(s.ceiling_height + d);
        s.floor_start = int16_t(s.floor_start + d);
        s.floor_target = int16_t(s.floor_target + d);
        s.ceiling_start = int16_t(s.ceiling_start + d);
        s.ceiling_target = int16_t(s.ceiling_target + d);
    });
}

void action_set_light(uint32_t operands) {
    Operands op(operands);
    if (LevelSector* s = sector_operand(op)) s->light = op.byte();
}

void action_shift_light_tree(uint32_t operands) {
    Operands op(operands);
    uint16_t root = op.w16();
    auto d = int8_t(op.s16() & 0xFF);
    std::bitset<MAX_LEVEL_SECTORS> seen;
    for_sector_tree(root, seen, [d](LevelSector& s) {
        uint8_t light = clamp_light(s.light + d), target = clamp_light(s.light_target + d);
        s.light = s.light_start = light;
        s.light_target = s.light_alternate = target;
    });
}

void action_set_side_texture(uint32_t operands) {
    Operands op(operands);
    uint32_t key = op.d32(), a = op.d32(), b = op.d32();
    for_each_side_with_key(key, [&](LevelSide& s) {
        if (uint8_t(a) == SWITCH_TEXTURE_MARK) {
            s.main_offset ^= SWITCH_PICTURE_STEP;
            play_sound(SOUND_SWITCH);
        } else {
            set_side_textures(s, a, b);
        }
    });
}

void action_set_side_flags(uint32_t operands) {
    Operands op(operands);
    uint32_t key = op.d32();
    uint16_t v = op.w16();
    for_each_side_with_key(key, [v](LevelSide& s) { s.scale_flags = uint16_t((s.scale_flags & 0x000F) | (v & 0xFFF0)); });
}

// Puts the player at a new plan point when it lies in a segment and stands
// him on the floor of the storey his feet are in there.
bool place_player(int32_t x, int32_t y, int32_t feet_bias) {
    GameState& g = game_state();
    int32_t segment = locate_segment(x, y, g.current_segment);
    if (segment < 0) return false;
    g.player_x = x;
    g.player_y = y;
    g.current_segment = segment;
    g.current_segment_ref = level_segment(uint32_t(segment));
    g.current_sector = pc::at<LevelSegment>(g.current_segment_ref)->sector & 0x3FF;
    // Only the storey matters here, not whether the body fits.
    Storey storey{};
    clearance_ok(g.current_sector, g.player_height + g.eye_height + feet_bias, &storey);
    g.player_height = storey.floor - g.eye_height;
    return true;
}

// A teleport that fires during the use probe leaves its target point in the
// pending move, which the probe then adds to the restored position as an
// offset: the player lands at (probe start + target), not at the target.
// Kept as the game does it; no level uses a teleport on a switch side.
void action_teleport_player(uint32_t operands) {
    Operands op(operands);
    int32_t x = op.s16(), y = op.s16();
    play_sound(SOUND_TELEPORT);
    if (!place_player(x, y, -1)) return;
    pending_move[0] = x;
    pending_move[1] = y;
}

void action_set_heading(uint32_t operands) { game_state().player_heading = int32_t(Operands(operands).w16()) * 2048; }

void action_kill_player(uint32_t) { game_state().pending_damage = game_state().health; }

void action_heal_player(uint32_t) { game_state().pending_damage = -100; }

// Upward at v: the airborne state's speed term, with nothing added up yet.
void action_push_player(uint32_t operands) {
    GameState& g = game_state();
    g.vertical_accel = -int32_t(Operands(operands).w16());
    g.vertical_speed = 0;
    g.player_height -= 32;
}

void action_nop(uint32_t) {}

void action_set_side_event(uint32_t operands) {
    Operands op(operands);
    uint32_t key = op.d32();
    uint16_t v = op.w16();
    for_each_side_with_key(key, [v](LevelSide& s) {
        s.event = uint8_t(v);
        s.event_extra = uint8_t(v >> 8);
    });
}

template <uint8_t Clear, uint8_t Set>
void change_side_event(uint32_t operands) {
    for_each_side_with_key(Operands(operands).d32(), [](LevelSide& s) { s.event = uint8_t((s.event & ~Clear) | Set); });
}

void action_rearm_side_once(uint32_t operands) { change_side_event<SIDE_EVENT_DISABLED, SIDE_EVENT_ONCE>(operands); }
void action_rearm_side(uint32_t operands) { change_side_event<SIDE_EVENT_DISABLED | SIDE_EVENT_ONCE, 0>(operands); }
void action_enable_side_event(uint32_t operands) { change_side_event<SIDE_EVENT_DISABLED, 0>(operands); }
void action_disable_side_event(uint32_t operands) { change_side_event<0, SIDE_EVENT_DISABLED>(operands); }

void action_check_key(uint32_t operands) {
    Operands op(operands);
    uint16_t k = op.w16(), sense = op.w16();
    if (k >= sizeof game_state().key_flags) return;
    bool held = game_state().key_flags[k] != 0;
    if (held == (sense == 0)) return;
    play_sound(SOUND_LOCKED);
    event_ended = true;
}

void action_open_terminal(uint32_t operands) {
    uint16_t n = Operands(operands).w16();
    if (n >= TERMINAL_COUNT) return;
    play_sound(SOUND_TERMINAL_OPEN);
    TERMINAL_SCREENS[n]();
    play_sound(SOUND_TERMINAL_CLOSE);
    move_blocked = -1;
}

void action_move_player(uint32_t operands) {
    Operands op(operands);
    int32_t dx = op.s16(), dy = op.s16();
    play_sound(SOUND_TELEPORT);
    GameState& g = game_state();
    if (!place_player(g.player_x + dx, g.player_y + dy, 0)) {
        pending_move[0] = pending_move[1] = 0;
        return;
    }
    pending_move[0] = dx;
    pending_move[1] = dy;
}

}  // namespace

const LevelActionHandler LEVEL_ACTION_HANDLERS[MAX_ACTION_OPCODE + 1] = {
    action_move_ceiling,       action_move_floor,         action_set_light_channel,
    action_set_ceiling_texture, action_set_floor_texture, action_set_sector_side_textures,
    action_set_floor_damage,   action_set_room_type,      action_set_floor_keep_gap,
    action_shift_sector_tree,  action_set_light,          action_shift_light_tree,
    action_set_side_texture,   action_set_side_flags,     action_teleport_player,
    action_set_heading,        action_kill_player,        action_heal_player,
    action_push_player,        action_nop,                action_set_side_event,
    action_rearm_side_once,    action_rearm_side,         action_enable_side_event,
    action_disable_side_event, action_nop,                action_nop,
    action_nop,                action_check_key,          action_open_terminal,
    action_move_player,
};

int32_t find_side_by_points(uint32_t key, int32_t first, int32_t count) {
    uint32_t swapped = key >> 16 | key << 16;
    for (int32_t i = std::max(first, 0); i < count; ++i) {
        uint32_t k = side_key(side_at(uint32_t(i)));
        if (k == key || k == swapped) return i;
    }
    return -1;
}

void run_level_event(uint32_t event) {
    event &= SIDE_EVENT_NUMBER;
    force_view_redraw();
    // Numbers the level does not have are skipped (the level check refuses
    // them where it can; a side's event byte can be rewritten by action 20).
    if (event >= level_header.event_count) return;
    event_ended = false;
    for (uint32_t at = level_event(event);; ++at) {
        auto action = *pc::at<int8_t>(at);
        if (action < 0) break;
        if (uint32_t(action) >= level_header.action_count) continue;
        uint32_t record = level_action(uint32_t(action));
        uint16_t opcode = word_at(record);
        if (opcode > MAX_ACTION_OPCODE) continue;
        LEVEL_ACTION_HANDLERS[opcode](record + 2);
        if (event_ended) break;
    }
}

bool fire_side_event(uint32_t side) {
    if (side >= level_header.side_count) return false;
    LevelSide& s = side_at(side);
    if (s.event & SIDE_EVENT_DISABLED) return false;
    if (s.event & SIDE_EVENT_ONCE) s.event |= SIDE_EVENT_DISABLED;
    run_level_event(s.event);
    return true;
}
