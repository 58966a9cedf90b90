/*
 * Offers the player the ship device behind a device room, either as energy or as a device for the
 * hero's ship. item_found_dialog filters out gauges and rooms whose slot holds nothing worth
 * taking, forces view mode 0, dims the rendered view and draws the dialog over it. run_dialog then
 * runs frame by frame, with read_input merging joystick and keyboard and step_glow fading the two
 * buttons toward item_dialog_choice, until a confirm or cancel. take_found_device applies the
 * choice: converting adds energy, and sending puts the device into the hero's own slot or a hold
 * place. Afterwards the earlier view mode is restored.
 */
#include "world/screens/item_found_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/machine.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/joystick.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/level/device_rooms.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/render/view_mode.h"
#include "world/screens/pod_screen.h"
#include "world/screens/status_panel.h"
#include "world/texts.h"

// Kept between calls, so the next dialog starts on the last choice unless item_found_dialog forces
// convert.
int32_t item_dialog_choice = CHOICE_SEND;

namespace {

// Keyboard scan codes, compared with the interrupt record's last_key.
constexpr uint8_t SC_ESC = 0x01, SC_ENTER = 0x1C, SC_SPACE = 0x39, SC_LEFT = 0x4B, SC_RIGHT = 0x4D, SC_DOWN = 0x50;
constexpr uint16_t FRAME_TICKS = 3;
// Each button's glow counts from 0 up to this many recolour steps.
constexpr int GLOW_LIMIT = 4;
constexpr uint8_t BUTTON_HUE = 0xD0;
constexpr uint8_t DARK_HUE = 0xF0;
// Sending and cancelling play the same sound number.
constexpr int SOUND_CONVERTED = 4, SOUND_SENT = 5, SOUND_CANCELLED = 5;
constexpr int32_t MESSAGE_FRAMES = 100;

// The dialog's pictures in the ship image bank, and where they go.
struct Placed {
    uint32_t image;
    int32_t x, y;
};
constexpr Placed FRAME = {157, 140, 144};
constexpr Placed BUTTONS[2] = {{158, 144, 165}, {159, 408, 165}};  // convert, send
// The slot number is added to this image index, so each slot has its own picture.
constexpr Placed DEVICE_PICTURE = {20, 308, 156};                  // + the slot
constexpr Placed WEAR_MARK = {40, 300, 184};
constexpr int32_t WEAR_X = 312, WEAR_Y = 184, WEAR_GAP = 3;
constexpr int32_t TITLE_X = 248, TITLE_Y = 205, TITLE_WIDTH = 150;
constexpr uint8_t TEXT_INK = 0x29;
constexpr int32_t BUTTON_WIDTH = 88, BUTTON_ROWS = 23;

// Offset of a pixel in the linear screen buffer: row times SCREEN_WIDTH plus column.
constexpr uint32_t at(int32_t x, int32_t y) {
    return static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x);
}

bool on_hero_ship() { return game_state().level_kind == LEVEL_KIND_HERO_SHIP; }
// Sending needs either a free hold place or a hero slot that accepts this slot's device.
bool can_send(int slot) { return find_free_hold_cell() >= 0 || install_found_device(slot); }

void draw_image(const Placed& p, uint32_t add = 0) {
    (void)blit_rle_image(p.image + add, resource_slots[SLOT_SHIP_IMAGES], at(p.x, p.y));
}

// The view as it stands, in the dark hue, under the dialog.
void darken_view() {
    // The interior is rendered fresh into the back buffer. Each byte is then ORed with 0xF0, which
    // keeps its low four bits and moves every pixel into the top sixteen palette entries.
    begin_render();
    render_interior_view();
    const uint32_t bytes = static_cast<uint32_t>(current_view.row_width) * static_cast<uint32_t>(current_view.height);
    uint8_t* pixels = pc::lin(back_buffer, bytes);
    for (uint32_t i = 0; i < bytes; ++i) pixels[i] = static_cast<uint8_t>(pixels[i] | DARK_HUE);
    present_back_buffer();
    // Input pending from before the dialog is dropped, so it cannot answer the dialog.
    input_flush();
}

void draw_dialog(int slot) {
    // A copy: drawing only reads the device.
    const DeviceSlot device = game_state().current_device_slots[slot];
    draw_image(FRAME);
    draw_image(DEVICE_PICTURE, static_cast<uint32_t>(slot));
    draw_image(WEAR_MARK);
    set_font(FONT_7X12);
    text_state.ink = TEXT_INK;
    text_state.background = 0;
    c_print_text_at(":", WEAR_X, WEAR_Y);
    char wear[16];
    // Wear is printed as a percentage, e.g. wear 37 gives "37%".
    std::snprintf(wear, sizeof wear, "%u%%", unsigned{device.wear});
    c_print_text_at(wear, WEAR_X + text_width(":") + WEAR_GAP, WEAR_Y);
    char title[64];
    std::snprintf(title, sizeof title, "%s%s", WEAPON_LABEL, DEVICE_NAMES[slot]);
    // One character of the built title is overwritten with the device's masked level as a digit,
    // so level 3 puts '3' there.
    title[LEVEL_DIGIT_POSITION] = static_cast<char>('0' + (device.level_bits & DEVICE_LEVEL_MASK));
    // Centred in a 150-pixel field: a title 90 pixels wide starts at 248 + 30 = 278.
    c_print_text_at(title, TITLE_X + (TITLE_WIDTH - text_width(title)) / 2, TITLE_Y);
    for (const Placed& b : BUTTONS) draw_image(b);
}

// One input of a frame: the choice asked for, confirm (1), cancel (-1) or nothing (0).
struct DialogInput {
    // -1 means no choice was asked for this frame.
    int32_t choose = -1;
    int answer = 0;
};
DialogInput read_input() {
    DialogInput in;
    JoystickPoll stick = joystick_poll();
    // Joystick first, then keyboard, so a key overrides the stick within the same frame. Pushing
    // down cancels even if button 3 is held.
    if (stick.dx <= -JOYSTICK_PUSH) in.choose = CHOICE_CONVERT;
    if (stick.dx >= JOYSTICK_PUSH) in.choose = CHOICE_SEND;
    if (stick.held & JOYSTICK_BUTTON_3) in.answer = 1;
    if (stick.dy >= JOYSTICK_PUSH) in.answer = -1;
    SharedIrqRecord& r = irq_record();
    uint8_t key = r.last_key;
    // The key is consumed so the next frame does not read it again.
    r.last_key = 0;
    switch (key) {
    case SC_LEFT: in.choose = CHOICE_CONVERT; break;
    case SC_RIGHT: in.choose = CHOICE_SEND; break;
    case SC_SPACE:
    case SC_ENTER: in.answer = 1; break;
    case SC_ESC:
    case SC_DOWN: in.answer = -1; break;
    default: break;
    }
    return in;
}

// Steps both buttons' glow toward the choice; true when a pixel changed.
bool step_glow(int32_t glow[2], int32_t choice) {
    bool changed = false;
    for (int b = 0; b < 2; ++b) {
        // The chosen button brightens by one step per call up to GLOW_LIMIT and the other dims
        // toward 0. Switching from send at {0,4} to convert passes through {1,3}, {2,2}, {3,1} and
        // reaches {4,0} in four frames.
        int32_t delta = b == choice ? (glow[b] < GLOW_LIMIT ? 1 : 0) : (glow[b] > 0 ? -1 : 0);
        if (delta == 0) continue;
        glow[b] += delta;
        recolor_rect_delta(at(BUTTONS[b].x, BUTTONS[b].y), BUTTON_WIDTH, BUTTON_ROWS, BUTTON_HUE, delta);
        changed = true;
    }
    return changed;
}

// The dialog's frames until an answer: true to take the device.
bool run_dialog(int slot) {
    int32_t glow[2] = {0, 0};
    for (;;) {
        // The loop is paced to FRAME_TICKS per iteration, and the screen is only presented when a
        // glow changed.
        pace_frame(FRAME_TICKS);
        if (step_glow(glow, item_dialog_choice)) present_back_buffer();
        DialogInput in = read_input();
        if (in.choose == CHOICE_CONVERT) item_dialog_choice = CHOICE_CONVERT;
        // Convert is always accepted. Send is ignored on the hero's ship or when there is nowhere
        // to put the device.
        if (in.choose == CHOICE_SEND && !on_hero_ship() && can_send(slot)) item_dialog_choice = CHOICE_SEND;
        // The choice is applied before the answer, so a choice and a confirm arriving in the same
        // frame confirm the new choice.
        if (in.answer != 0) return in.answer > 0;
    }
}

}  // namespace

// Returns false when there is no player object. Otherwise it accepts when the hero's slot is empty
// (level 0), or holds level 1 in one of the four named slots.
bool install_found_device(int slot) {
    const SpaceObject* hero = space_object(game_state().player_object);
    if (!hero) return false;
    const uint8_t level = hero->slots[slot].level_bits & DEVICE_LEVEL_MASK;
    const bool fitting_replaced =
        slot == SLOT_HACK_DEFENCE || slot == SLOT_REACTOR || slot == SLOT_WEAPON_0 || slot == SLOT_WEAPON_3;
    return level == 0 || (level == 1 && fitting_replaced);
}

int32_t find_free_hold_cell() {
    const GameState& g = game_state();
    // The search runs from the last place down, so the highest free index wins.
    for (int32_t cell = HOLD_PLACES - 1; cell >= 0; --cell)
        if (g.hold_kinds[cell] == -1) return cell;
    return -1;
}

int32_t converted_energy(DeviceSlot device, uint8_t difficulty) {
    int32_t level = device_level(device.level_bits);
    // When the low seven difficulty bits are zero, a level-2 device gives 2*30+100 = 160; at any
    // other setting it gives 2*25+75 = 125.
    return (difficulty & 0x7F) == 0 ? level * 30 + 100 : level * 25 + 75;
}

bool take_found_device(int slot, int32_t choice) {
    GameState& g = game_state();
    DeviceSlot& current = g.current_device_slots[slot];
    const bool to_slot = install_found_device(slot);
    const int32_t cell = find_free_hold_cell();
    // A send with no target returns before anything is modified.
    if (choice == CHOICE_SEND && !to_slot && cell < 0) return false;

    // These resets happen before the copy, so the taken device also leaves with timer 0 and charge
    // 100.
    current.timer = 0;
    current.charge = 100;
    // The device is kept before its slot is emptied: converting and sending read it.
    const DeviceSlot taken = current;
    // A standard fitting slot keeps level 1 (with the timer and charge just set); any other slot
    // is emptied.
    if (is_standard_fitting_slot(slot)) current.level_bits = 1;
    else current = DeviceSlot{};

    if (choice == CHOICE_CONVERT) {
        // The sum is capped at ENERGY_MAX.
        g.energy = std::min(g.energy + converted_energy(taken, g.difficulty), ENERGY_MAX);
        draw_energy_counter();
        apply_device_rooms();
        play_sound(SOUND_CONVERTED);
        return true;
    }
    // With auto-replace on, the device goes into the hero's slot whenever it fits. With it off, it
    // goes there only when the hold is full. The early return guarantees that the chosen target
    // exists, and installing implies the player object was found.
    const bool install = pod_auto_replace ? to_slot : cell < 0;
    if (install) {
        space_object(g.player_object)->slots[slot] = taken;
    } else {
        g.hold_kinds[cell] = slot;
        g.hold_devices[cell] = taken;
        // The hold copy keeps only the masked level bits.
        g.hold_devices[cell].level_bits &= DEVICE_LEVEL_MASK;
    }
    set_status_message(DEVICE_NAMES[slot], install ? ITEM_DIALOG_TEXTS.installed : ITEM_DIALOG_TEXTS.stored,
                       MESSAGE_FRAMES);
    apply_device_rooms();
    play_sound(SOUND_SENT);
    return true;
}

void item_found_dialog(int32_t room) {
    // room is relative to ROOM_DEVICE_FIRST; anything outside the device range is ignored.
    if (room < 0 || room > ROOM_DEVICE_LAST - ROOM_DEVICE_FIRST) return;
    const uint32_t type = static_cast<uint32_t>(room) + ROOM_DEVICE_FIRST;
    if (device_room_kind(type) == LEVEL_GAUGE) return;
    const int slot = device_room_slot(type);
    const uint8_t level = game_state().current_device_slots[slot].level_bits & DEVICE_LEVEL_MASK;
    // Nothing to take: the slot is empty, or it holds a plain level-1 standard fitting.
    if (level == 0 || (level == 1 && is_standard_fitting_slot(slot))) return;

    // The dialog is drawn in view mode 0. Mode 3 also needs a display mode switch, in both
    // directions, with the palette reapplied each time.
    const int32_t kept_mode = view_mode;
    if (view_mode == 3) {
        svga_set_mode();
        apply_game_palette();
    }
    view_mode = 0;
    apply_view_mode();
    darken_view();
    draw_dialog(slot);
    // When sending is impossible, the dialog opens on convert whatever the last choice was.
    if (on_hero_ship() || !can_send(slot)) item_dialog_choice = CHOICE_CONVERT;

    if (run_dialog(slot)) {
        if (!take_found_device(slot, item_dialog_choice)) play_sound(SOUND_CANCELLED);
    } else {
        play_sound(SOUND_CANCELLED);
    }

    view_mode = kept_mode;
    if (view_mode == 3) {
        set_vga_mode();
        apply_game_palette();
        // Asks for the status panel to be redrawn after the switch back to mode 3.
        panel_redraw = 1;
    }
    apply_view_mode();
}
