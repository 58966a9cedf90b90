/*
 * Reads the player's input devices each frame and turns them into motion and actions.
 * player_controls polls the BIOS joystick (unless joystick_off) and the mouse driver. Both turn
 * the heading directly, and either may write walking bits or a key into the shared interrupt
 * record. It then turns the held key_bits into calls of move_player and turn, and passes last_key
 * to hotkey. walk_speed and turn_rate ramp towards their maxima while keys are held. use_probe
 * runs the movement code with placement_mode -1 to reach switches and device rooms ahead, then
 * puts the player back.
 */
#include "world/interior/actors/player_controls.h"

#include "world/interior/actors/hand_weapons.h"

#include <algorithm>
#include <cstdlib>

#include "pc/dpmi.h"
#include "pc/registers.h"
#include "platform/fixed_point_maths.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/joystick.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "platform/cd_access.h"
#include "world/texts.h"

#include "world/screens/game_menu.h"
#include "world/interior/level/level_map.h"
#include "world/interior/level/level_scripts.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/render/view_mode.h"
#include "world/screens/item_found_dialog.h"

// Ramps towards max_walk_speed by a quarter of the gap each frame a translation key is held, and
// is set to TURNING_WALK_SPEED while the player only turns.
int32_t walk_speed = START_WALK_SPEED;
int32_t max_walk_speed = START_WALK_SPEED;
// The rate of the normal turn keys. It ramps like walk_speed and drops back to START_TURN_RATE
// once no turning key is held.
int32_t turn_rate = START_TURN_RATE;
int32_t max_turn_rate = START_TURN_RATE;

namespace {

constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kMouseInterrupt = 0x33;
constexpr uint8_t kSystemInterrupt = 0x15;
// A BIOS axis reading at or above this counts as no reading.
constexpr uint32_t JOYSTICK_OUT_OF_RANGE = 128;
constexpr int32_t SCREENSHOT_FAILED_FRAMES = 150;

// Scancodes of the hotkeys.
enum Hotkey : uint8_t {
    SC_2 = 0x03, SC_5 = 0x06, SC_6 = 0x07, SC_7 = 0x08, SC_8 = 0x09, SC_9 = 0x0A, SC_0 = 0x0B,
    SC_MINUS = 0x0C, SC_EQUALS = 0x0D, SC_BACKSPACE = 0x0E, SC_TAB = 0x0F, SC_LEFT_BRACKET = 0x1A,
    SC_RIGHT_BRACKET = 0x1B, SC_J = 0x24, SC_SPACE = 0x39, SC_F1 = 0x3B, SC_F2 = 0x3C, SC_F5 = 0x3F,
    SC_F11 = 0x57, SC_F12 = 0x58,
};

// Whether the stick drives the walking keys now.
bool joystick_walking = false;

// The sum is masked, so the heading wraps within ANGLE_MASK; a negative delta turns the other way.
void turn(int64_t delta) {
    GameState& g = game_state();
    g.player_heading = static_cast<int32_t>((g.player_heading + delta) & ANGLE_MASK);
}

// Calibrates an axis by itself: an out-of-range reading repeats the last good one, the range
// widens to every reading seen, and the centre is the middle of that range, e.g. low 10 and high
// 90 give centre 50.
uint32_t widen(uint32_t reading, uint32_t& last, uint32_t& low, uint32_t& high, uint32_t& centre) {
    if (reading >= JOYSTICK_OUT_OF_RANGE) reading = last;
    last = reading;
    if (reading < low) low = reading;
    if (reading > high) high = reading;
    centre = (low + high) / 2;
    return reading;
}

void read_joystick() {
    pc::Regs regs;
    regs.set_ah(0x84);
    regs.set_dx(1);
    // INT 15h function 84h with DX 1 reads the axes into AX and BX; a set carry means no joystick,
    // and the whole read, buttons included, is skipped.
    pc::int386(kSystemInterrupt, regs);
    if (regs.carry()) return;
    JoystickState& j = joystick;
    int64_t x = widen(regs.ax(), j.last_x, j.min_x, j.max_x, j.centre_x);
    int64_t y = widen(regs.bx(), j.last_y, j.min_y, j.max_y, j.centre_y);
    int64_t dx = x - j.centre_x, dy = y - j.centre_y;
    // Outside the dead zone the offset turns by 16 per step of offset, e.g. dx 20 turns by 320.
    if (std::llabs(dx) >= JOYSTICK_TURN_DEAD) turn(16 * dx);

    regs = pc::Regs{};
    regs.set_ah(0x84);
    regs.set_dx(0);
    pc::int386(kSystemInterrupt, regs);
    SharedIrqRecord& r = irq_record();
    if (!regs.carry()) {
        // DX 0 reads the buttons into AL. With both bits clear the ability selector key is posted,
        // with only bit 0x40 clear the use key, each through last_key as if typed.
        uint8_t buttons = regs.al();
        if (!(buttons & 0x40) && !(buttons & 0x80))
            r.last_key = SC_LEFT_BRACKET;
        else if (!(buttons & 0x40))
            r.last_key = SC_SPACE;
    }
    // Forward and back exclude each other while the stick walks. joystick_walking records that the
    // stick set these bits, so they are cleared once when it returns to the dead zone; otherwise
    // keyboard bits are left alone.
    if (std::llabs(dy) >= JOYSTICK_WALK_DEAD) {
        joystick_walking = true;
        if (dy < 0)
            r.key_bits = static_cast<uint16_t>((r.key_bits | KEY_FORWARD) & ~KEY_BACK);
        else
            r.key_bits = static_cast<uint16_t>((r.key_bits | KEY_BACK) & ~(KEY_FORWARD | KEY_FORWARD_2));
    } else if (joystick_walking) {
        joystick_walking = false;
        r.key_bits = static_cast<uint16_t>(r.key_bits & ~(KEY_FORWARD | KEY_FORWARD_2 | KEY_BACK));
    }
}

void read_mouse() {
    pc::Regs regs;
    // Function 0Bh of the mouse driver gives the motion since the last call as signed counts in CX
    // and DX.
    regs.set_ax(0x0B);
    pc::int386(kMouseInterrupt, regs);
    auto across = static_cast<int16_t>(regs.cx());
    auto down = static_cast<int16_t>(regs.dx());
    turn(8 * int64_t{across});
    ViewRecord& v = current_view;
    int64_t row = int64_t{v.horizon_row} + down;
    // The horizon moves only while it stays within 0..horizon_limit, and a move that would leave
    // that range is dropped whole. Rows pass from below to above, so their sum is kept.
    if (row >= 0 && row <= v.horizon_limit) {
        v.horizon_row = static_cast<int32_t>(row);
        v.rows_above += down;
        v.rows_below -= down;
    }
}

void next_view_mode() {
    // Cycles 0, 1, 2, 3, 0. Only entering mode 0 or mode 3 changes the display mode and reloads
    // the palette.
    view_mode = (view_mode + 1) & 3;
    apply_view_mode();
    if (view_mode == 0) {
        svga_set_mode();
        apply_game_palette();
    } else if (view_mode == 3) {
        set_vga_mode();
        apply_game_palette();
    }
    force_redraw();
    panel_redraw = 1;
}

// Handles the hotkey of last_key; false for a key that is none.
bool hotkey(uint8_t key) {
    GameState& g = game_state();
    // Cases that break end in input_resync, which clears last_key. Cases that return true leave
    // last_key and the ticks as they are.
    switch (key) {
    case SC_F11: cd_volume_down(); break;
    case SC_F12: cd_volume_up(); break;
    case SC_MINUS: ability_strip_step(-1); break;
    case SC_EQUALS: ability_strip_step(1); break;
    case SC_LEFT_BRACKET:
    case SC_RIGHT_BRACKET: ability_selector(); break;
    case SC_2: g.eye_height = EYE_HEIGHT; return true;
    case SC_8:
    case SC_0: force_redraw(); return true;
    case SC_9:
        horizon_reset();
        force_redraw();
        return true;
    case SC_5:
    case SC_6:
    case SC_7:
    // These keys do nothing themselves but still pass through input_resync.
    case SC_F5: break;
    case SC_J:
        // A jump starts only when vertical_accel is 0, so none starts in mid-air. The negative
        // values rise first (see fall_step in the movement code).
        if (g.vertical_accel == 0) {
            g.vertical_accel = JUMP_ACCEL;
            g.vertical_speed = JUMP_SPEED;
            play_sound(SOUND_JUMP);
        }
        break;
    case SC_TAB: next_view_mode(); break;
    case SC_F2:
        irq_record().last_key = 0;
        // A failed save shows SCREENSHOT_FAILED_TEXT for 150 frames.
        if (!save_screenshot()) set_status_message(SCREENSHOT_FAILED_TEXT, nullptr, SCREENSHOT_FAILED_FRAMES);
        apply_view_mode();
        break;
    case SC_F1:
    case SC_BACKSPACE: game_menu(); break;
    case SC_SPACE: use_probe(); break;
    default: return false;
    }
    input_resync();
    return true;
}

bool device_room(int32_t sector) {
    // A sector index outside the level counts as no device room.
    if (sector < 0 || static_cast<uint32_t>(sector) >= level_header.sector_count) return false;
    uint16_t type = pc::at<LevelSector>(level_sector(static_cast<uint32_t>(sector)))->room_type;
    return type >= ROOM_DEVICE_FIRST && type <= ROOM_DEVICE_LAST;
}

}  // namespace

void set_vga_mode() {
    pc::Regs regs;
    regs.set_ax(0x13);
    pc::int386(kVideoInterrupt, regs);
}

void force_redraw() { last_view_pose.heading = -1; }

void input_resync() {
    SharedIrqRecord& r = irq_record();
    r.last_key = 0;
    r.ticks = 0;
    view_frame_counter = 1;
    force_redraw();
}

void use_probe() {
    GameState& g = game_state();
    horizon_reset();
    // With placement_mode -1 the movement code neither pushes against creatures nor clips against
    // walls, and it passes floors without clearance. A wall without a neighbour ends a step
    // without sliding. Crossed sides still fire their events, and that is how the probe reaches
    // switches.
    int32_t kept_mode = placement_mode;
    placement_mode = -1;
    // pending_move is zeroed, so a nonzero value after the loop can only come from this probe's
    // events.
    pending_move[0] = pending_move[1] = 0;
    // put_back restores this position, segment and sector.
    const int32_t x = g.player_x, y = g.player_y, sector = g.current_sector, segment = g.current_segment;
    auto put_back = [&] {
        place_player(x, y, segment);
        g.current_sector = sector;
    };
    for (int32_t step = 0; step < PROBE_STEPS; ++step) {
        move_player(PROBE_SPEED, g.player_heading);
        // move_player sets coast_speed, so it is cleared after each step and the probe leaves no
        // coasting behind.
        coast_speed = 0;
        // The first device room entered ends the probe. The player is put back before the dialog
        // opens with the device's offset from ROOM_DEVICE_FIRST.
        if (device_room(g.current_sector)) {
            uint16_t type = pc::at<LevelSector>(level_sector(static_cast<uint32_t>(g.current_sector)))->room_type;
            put_back();
            placement_mode = kept_mode;
            force_redraw();
            item_found_dialog(type - ROOM_DEVICE_FIRST);
            input_resync();
            return;
        }
        // A blocked side ends the probe; otherwise it runs all PROBE_STEPS steps of PROBE_SPEED.
        if (move_blocked != 0) break;
    }
    put_back();
    if (pending_move[0] != 0 || pending_move[1] != 0) {
        // A script moved the player meanwhile: the move applies to the place
        // he is put back to, when a segment holds it (else he stays).
        int32_t nx = x + pending_move[0], ny = y + pending_move[1];
        int32_t reached = locate_segment(nx, ny, segment);
        if (reached >= 0) {
            place_player(nx, ny, reached);
            Storey storey;
            // The sector is found again for the new place from the segment's low ten sector bits
            // at the player's feet. storey is filled even when the clearance fails.
            clearance_ok(static_cast<int32_t>(pc::at<LevelSegment>(g.current_segment_ref)->sector & 0x3FF),
                         g.player_height + g.eye_height, &storey);
            g.current_sector = storey.sector;
        }
    }
    placement_mode = kept_mode;
    force_redraw();
}

void player_controls() {
    GameState& g = game_state();
    SharedIrqRecord& r = irq_record();
    // The devices are read first, so a button's last_key and the stick's walking bits act in this
    // same frame.
    if (!joystick_off) read_joystick();
    read_mouse();

    uint16_t keys = r.key_bits;
    if (keys & TRANSLATION_KEYS) {
        // E.g. walk_speed 40 under a maximum of 80 becomes 50, then 57 and 63, nearing 80.
        walk_speed = std::min(walk_speed, max_walk_speed);
        walk_speed += (max_walk_speed - walk_speed) / 4;
    } else if (keys & TURNING_KEYS) {
        walk_speed = TURNING_WALK_SPEED;
    } else if (coast_speed != 0) {
        // With no key held the last move coasts on, losing half plus one each frame, rounded down:
        // 80, 39, 19, 9, 4, 1, 0. move_player stores each value back as coast_speed.
        coast_speed -= (coast_speed + 2) / 2;
        move_player(coast_speed, coast_angle);
    } else if (motion_remainder[0] < 0 || motion_remainder[0] > 3 || motion_remainder[1] < 0 ||
               motion_remainder[1] > 3) {
        move_player(0, g.player_heading);  // a pending floor push
    }

    // Back and forward can both apply in one frame. Each move_player call sets the coasting, so
    // the last move of the frame is the one that coasts.
    if (keys & KEY_BACK) move_player(walk_speed, g.player_heading + HALF_TURN);
    if (keys & KEY_FORWARD)
        move_player(walk_speed, g.player_heading);
    else if (keys & KEY_FORWARD_2)
        move_player(walk_speed, g.player_heading);

    if (!(keys & TURNING_KEYS)) {
        turn_rate = START_TURN_RATE;
    } else {
        // This frame turns at the rate before the ramp. E.g. turn_rate 364 under a maximum of 1000
        // turns 364 now and becomes 523 for the next frame.
        int32_t rate = std::min(turn_rate, max_turn_rate);
        turn_rate = rate + (max_turn_rate - rate) / 4;
        // A fast key turns by twice the maximum and makes the normal turn keys of this frame use
        // the full maximum.
        if (keys & KEY_FAST_LEFT) {
            turn(-2 * int64_t{max_turn_rate});
            rate = max_turn_rate;
        }
        if (keys & KEY_FAST_RIGHT) {
            turn(2 * int64_t{max_turn_rate});
            rate = max_turn_rate;
        }
        if (keys & KEY_TURN_LEFT) turn(-rate);
        if (keys & KEY_TURN_RIGHT) turn(rate);
    }

    if (keys & KEY_STRAFE_LEFT) move_player(walk_speed, g.player_heading - QUARTER_TURN);
    if (keys & KEY_STRAFE_RIGHT) move_player(walk_speed, g.player_heading + QUARTER_TURN);

    // Hotkeys are handled last, after the frame's movement.
    if (r.last_key != 0) hotkey(r.last_key);
}
