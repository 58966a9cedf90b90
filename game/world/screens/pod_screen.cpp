/*
 * Runs the pod screen, where devices move between the hold places and the ship's device slots, or
 * are scrapped or converted to energy, and where the hull is repaired. pod_screen draws
 * everything, then loops until Space or Esc, hit-testing each click against POD_HOT_ZONES and
 * calling the POD_HANDLERS entry at the same index. The handlers share three pieces of state:
 * pod_selection (the zone index of the selected hold place or slot, or -1), pod_selected_kind (the
 * kind of a selected hold device, or -1), and pod_button_actions (what the three buttons do for
 * that selection). They change the game state and then redraw the whole screen or just the parts
 * affected. The two options toggled here persist, and pod_auto_replace also steers where the
 * item-found dialog sends devices.
 */
#include "world/screens/pod_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/ilbm_pictures.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "platform/cd_access.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/resource_sets.h"
#include "world/texts.h"

// Both options are 0 or 1; auto-replace starts on and skipping confirmation starts off.
int32_t pod_auto_replace = 1;
int32_t pod_skip_confirm = 0;
// A zone index into POD_HOT_ZONES, not a place or slot number; -1 when nothing is selected.
int32_t pod_selection = -1;
// Set only while a hold device is highlighted; draw_pod_screen with presenting resets it to -1.
int32_t pod_selected_kind = -1;
// Indexed by button, i.e. zone minus POD_BUTTON_FIRST; POD_NONE buttons are not drawn and do
// nothing.
int32_t pod_button_actions[3] = {POD_NONE, POD_NONE, POD_NONE};

namespace {

// A 35 by 25 box: slot_zone(16, 259) covers x 16..51 and y 259..284.
constexpr HotZone slot_zone(uint16_t x, uint16_t y) { return {x, uint16_t(x + 35), y, uint16_t(y + 25)}; }
constexpr uint16_t HOLD_X[4][2] = {{360, 425}, {424, 489}, {492, 557}, {560, 625}};
// Four places per row, 96 pixels apart: place 5 is column 1 and row 1, giving x 424..489 and y
// 108..203.
constexpr HotZone hold_zone(int place) {
    return {HOLD_X[place % 4][0], HOLD_X[place % 4][1], uint16_t(12 + 96 * (place / 4)),
            uint16_t(107 + 96 * (place / 4))};
}

}  // namespace

// The entry order is the zone numbering that POD_HANDLERS and the POD_* zone constants follow, so
// all three must change together.
const HotZone POD_HOT_ZONES[POD_ZONE_COUNT] = {
    hold_zone(0),         hold_zone(1),         hold_zone(2),         hold_zone(3),   // hold row 0
    hold_zone(4),         hold_zone(5),         hold_zone(6),         hold_zone(7),   // hold row 1
    hold_zone(8),         hold_zone(9),         hold_zone(10),        hold_zone(11),  // hold row 2
    {366, 442, 431, 451}, {450, 534, 431, 451}, {542, 618, 431, 451},                 // buttons 0-2
    slot_zone(16, 259),                                                               // 0 cloak
    slot_zone(308, 331),                                                              // 1 shield
    slot_zone(16, 223),                                                               // 2 decloaker
    slot_zone(16, 331),                                                               // 3 booster
    slot_zone(308, 295),                                                              // 4 drain
    slot_zone(308, 259),                                                              // 5 deflector
    slot_zone(308, 223),                                                              // 6 anti-missile
    slot_zone(16, 295),                                                               // 7 disguise
    slot_zone(128, 327),                                                              // 8 disabler
    slot_zone(200, 327),                                                              // 9 damager
    slot_zone(164, 327),                                                              // 10 hull
    slot_zone(144, 119),                                                              // 11 scanner
    slot_zone(180, 119),                                                              // 12 hack defence
    slot_zone(164, 391),                                                              // 13 reactor
    slot_zone(164, 239),                                                              // 14 weapon 0
    slot_zone(164, 299),                                                              // 15 weapon 1
    slot_zone(164, 211),                                                              // 16 weapon 2
    slot_zone(164, 271),                                                              // 17 weapon 3
    {365, 490, 454, 465},                                                             // auto-replace option
    {493, 618, 454, 465},                                                             // skip-confirmation option
    {135, 223, 434, 467},                                                             // hull repair
};
const HotZone POD_CONFIRM_ZONES[2] = {{382, 439, 373, 405}, {531, 597, 373, 405}};

namespace {

constexpr uint8_t SC_ESC = 0x01, SC_SPACE = 0x39, SC_F2 = 0x3C;
// Pictures of the pod bank: by kind, the options, the buttons by action, the two boxes.
constexpr uint32_t OPTION_ON = 18, OPTION_OFF = 19, BUTTON_IMAGES = 20, INFO_BOX = 25, CONFIRM_BOX = 26;
// Pictures of the ship image bank: the small icons by kind, the level marks by first byte.
constexpr uint32_t SMALL_ICONS = 20, LEVEL_MARKS = 148;
constexpr int32_t OPTION_X[2] = {452, 584}, OPTION_Y = 456;
constexpr int32_t HOLD_PICTURE_X = 369, HOLD_PICTURE_Y = 18, HOLD_NAME_X = 360, HOLD_NAME_Y = 98, HOLD_PITCH_X = 66,
                  HOLD_PITCH_Y = 96;
constexpr int32_t SLOT_BOX_WIDTH = 35, SLOT_BOX_HEIGHT = 25;
constexpr uint8_t NAME_INK = 0xBA, HIGHLIGHT_INK = 0x5C, FRAME_COLOUR = 0x8B, SELECTED_FRAME_COLOUR = 0x3B;
constexpr uint8_t ENERGY_INK = 0x2A, CONFIRM_INK = 0x28;
constexpr uint8_t WORD_INK = 0x59, LABEL_INK = 0x5A, NAME_IN_BOX_INK = 0x5C, DESCRIPTION_INK = 0xBB, VALUE_INK = 0x8D;
constexpr int32_t ENERGY_X = 81, HULL_X = 297, FIELD_Y = 449, ENERGY_FIELD = 36, HULL_FIELD = 32, FIELD_ROWS = 10;
constexpr int32_t CONFIRM_BOX_X = 376, CONFIRM_BOX_Y = 344, CONFIRM_LINE_X = 382, CONFIRM_LINE_WIDTH = 216,
                  CONFIRM_LINE_Y = 356;

bool is_hold(int32_t zone) { return zone >= POD_HOLD_FIRST && zone < POD_HOLD_FIRST + HOLD_PLACES; }
bool is_slot(int32_t zone) { return zone >= POD_SLOT_FIRST && zone < POD_SLOT_FIRST + DEVICE_SLOT_COUNT; }
// A kind outside 0..17 (saved data) is an empty place.
int32_t hold_kind(int32_t place) {
    const int32_t kind = game_state().hold_kinds[place];
    return kind >= 0 && kind < DEVICE_SLOT_COUNT ? kind : -1;
}
DeviceSlot& slot(int32_t n) { return game_state().current_device_slots[n]; }
// True for a standard fitting slot holding nothing or only its level-1 default, which cannot be
// scrapped or taken out.
bool standard_fitting(int32_t n) { return is_standard_fitting_slot(n) && slot(n).level_bits <= 1; }
// Same difficulty test as converted_energy: low seven bits zero.
bool easier() { return (game_state().difficulty & 0x7F) == 0; }

constexpr uint32_t at(int32_t x, int32_t y) {
    return static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x);
}
void pod_image(uint32_t image, int32_t x, int32_t y) {
    (void)c_draw_bank_image(image, resource_slots[SLOT_DEVICE_ICONS], at(x, y));
}
void ship_image(uint32_t image, int32_t x, int32_t y) {
    (void)c_draw_bank_image_transparent(image, resource_slots[SLOT_SHIP_IMAGES], at(x, y));
}
void print(const char* text, int32_t x, int32_t y, uint8_t ink) {
    text_state.ink = ink;
    text_state.background = 0;
    c_print_text_at(text, x, y);
}
void print_centred(const char* text, int32_t left, int32_t width, int32_t y, uint8_t ink) {
    print(text, left + (width - text_width(text)) / 2, y, ink);
}
void present() { c_present_and_flip(); }

// Searches upward from place 0, whereas find_free_hold_cell picks the highest free place.
int32_t first_empty_place() {
    for (int32_t place = 0; place < HOLD_PLACES; ++place)
        if (hold_kind(place) == -1) return place;
    return -1;
}
void empty_place(int32_t place) {
    game_state().hold_kinds[place] = -1;
    game_state().hold_devices[place] = DeviceSlot{};
}
// What a slot keeps when its device goes.
void clear_slot(int32_t n) { slot(n) = is_standard_fitting_slot(n) ? DeviceSlot{1, 0, 100, 0} : DeviceSlot{}; }
void clear_buttons() { std::fill(std::begin(pod_button_actions), std::end(pod_button_actions), POD_NONE); }

void draw_hold_name(int32_t place, uint8_t ink) {
    const int32_t kind = hold_kind(place);
    if (kind < 0) return;
    set_font(FONT_SMALL);
    print_centred(DEVICE_NAMES[kind], HOLD_NAME_X + HOLD_PITCH_X * (place % 4), HOLD_PITCH_X,
                  HOLD_NAME_Y + HOLD_PITCH_Y * (place / 4), ink);
}
void draw_slot_frame(int32_t n, uint32_t colour) {
    const HotZone& z = POD_HOT_ZONES[POD_SLOT_FIRST + n];
    draw_colour = colour;
    draw_rect(z.x_min, z.y_min, SLOT_BOX_WIDTH, SLOT_BOX_HEIGHT);
}
void draw_option(int option, int32_t on) { pod_image(on ? OPTION_ON : OPTION_OFF, OPTION_X[option], OPTION_Y); }

// The highlight of the current selection goes.
void unmark_selection() {
    // The hold name is re-inked only while a hold device is highlighted; a selected slot gets its
    // normal frame colour back.
    if (is_hold(pod_selection) && pod_selected_kind != -1) {
        draw_hold_name(pod_selection, NAME_INK);
        pod_selected_kind = -1;
    }
    if (is_slot(pod_selection)) draw_slot_frame(pod_selection - POD_SLOT_FIRST, FRAME_COLOUR);
}

void redraw(bool present_it) { draw_pod_screen(present_it); }

// Scrapping or converting the selected device, once confirmed.
void carry_out(PodAction action) {
    GameState& g = game_state();
    clear_buttons();
    int32_t level = 0;
    if (is_hold(pod_selection)) {
        level = g.hold_devices[pod_selection].level_bits & DEVICE_LEVEL_MASK;
        g.hold_kinds[pod_selection] = -1;
    } else if (is_slot(pod_selection)) {
        const int32_t n = pod_selection - POD_SLOT_FIRST;
        level = slot(n).level_bits & DEVICE_LEVEL_MASK;
        clear_slot(n);
    }
    // The screen is redrawn before the selection is dropped, so the cleared buttons and slot
    // appear at once.
    redraw(true);
    pod_selection = -1;
    if (action == POD_CONVERT) {
        g.energy = std::min(g.energy + (easier() ? 30 * level + 100 : 25 * level + 75), ENERGY_MAX);
        draw_pod_energy();
        present();
    }
}

// The selected device's bytes and kind.
const DeviceSlot* selected_device(int32_t* kind) {
    // Returns null when the selection is an empty place or nothing at all, and kind is then left
    // unchanged.
    if (is_hold(pod_selection) && hold_kind(pod_selection) != -1) {
        *kind = hold_kind(pod_selection);
        return &game_state().hold_devices[pod_selection];
    }
    if (is_slot(pod_selection)) {
        *kind = pod_selection - POD_SLOT_FIRST;
        return &slot(*kind);
    }
    return nullptr;
}

// The confirmation box: true when confirmed. Esc cancels as the cancel field does.
bool confirmed(PodAction action) {
    int32_t kind = 0;
    const DeviceSlot* device = selected_device(&kind);
    if (!device) return false;
    pod_image(CONFIRM_BOX, CONFIRM_BOX_X, CONFIRM_BOX_Y);
    char line[96];
    std::snprintf(line, sizeof line, "%s %s %u %s", action == POD_SCRAP ? POD_TEXTS.scrap : POD_TEXTS.convert,
                  POD_TEXTS.joining, unsigned{device->level_bits}, DEVICE_NAMES[kind]);
    set_font(FONT_7X12);
    print_centred(line, CONFIRM_LINE_X, CONFIRM_LINE_WIDTH, CONFIRM_LINE_Y, CONFIRM_INK);
    draw_pod_energy();
    present();
    SharedIrqRecord& r = irq_record();
    // A key pressed before the box opened must not cancel it.
    r.last_key = 0;
    for (;; pc::wait()) {
        cd_jukebox_check();
        if (r.last_key == SC_ESC) {
            r.last_key = 0;
            return false;
        }
        Click click;
        if (!click_pop(&click)) continue;
        const int32_t zone = hit_test_hot_zones(POD_CONFIRM_ZONES, 1, click.x, click.y);
        if (zone == POD_CANCEL) return false;
        if (zone == POD_CONFIRM) return true;
    }
}

void on_hold(int32_t z) {
    GameState& g = game_state();
    // Clicking the highlighted hold device again drops its buttons; redraw(true) resets
    // pod_selected_kind, while pod_selection keeps the place.
    if (z == pod_selection && pod_selected_kind != -1) {
        clear_buttons();
        redraw(true);
        return;
    }
    // An empty place either becomes the selection (only a place target for a later move) or, with
    // a hold device highlighted, receives that device.
    if (hold_kind(z) == -1) {
        if (pod_selected_kind == -1) {
            // With a slot selected its buttons stay: the place changes nothing.
            if (!is_slot(pod_selection)) pod_selection = z;
            return;
        }
        const int32_t s = pod_selection;
        // The device moves and its old place is emptied. redraw(false) does not present and leaves
        // pod_selected_kind set, so the moved device stays highlighted at its new place.
        g.hold_kinds[z] = g.hold_kinds[s];
        g.hold_devices[z] = g.hold_devices[s];
        empty_place(s);
        redraw(false);
        draw_hold_name(z, HIGHLIGHT_INK);
        draw_pod_info(z, true);
        pod_selection = z;
        return;
    }
    unmark_selection();
    const int32_t k = hold_kind(z);
    pod_selected_kind = k;
    const uint8_t fitted = slot(k).level_bits;
    // The ship slot of this kind counts as free when it holds nothing, or, for a standard fitting,
    // only its level-1 default. That chooses install over exchange.
    const bool free = is_standard_fitting_slot(k) ? fitted < 2 : fitted == 0;
    pod_button_actions[0] = POD_SCRAP;
    pod_button_actions[1] = free ? POD_INSTALL : POD_EXCHANGE;
    pod_button_actions[2] = POD_CONVERT;
    draw_hold_name(z, HIGHLIGHT_INK);
    draw_pod_info(z, true);
    pod_selection = z;
}

void on_button(int32_t z) {
    GameState& g = game_state();
    const auto action = static_cast<PodAction>(pod_button_actions[z - POD_BUTTON_FIRST]);
    switch (action) {
    case POD_SCRAP:
    case POD_CONVERT:
        // Converting at full energy does nothing, not even ask.
        if (action == POD_CONVERT && g.energy >= ENERGY_MAX) return;
        if (!pod_skip_confirm && !confirmed(action)) {
            // After a cancel, the info box is drawn again over the confirmation box.
            if (is_hold(pod_selection)) draw_pod_info(pod_selection, true);
            if (is_slot(pod_selection)) draw_pod_info(pod_selection - POD_SLOT_FIRST, false);
            return;
        }
        carry_out(action);
        return;
    case POD_INSTALL: {
        if (!is_hold(pod_selection) || hold_kind(pod_selection) == -1) return;
        // Install overwrites whatever the slot holds; the button is offered as install only when
        // the slot was found free.
        slot(hold_kind(pod_selection)) = g.hold_devices[pod_selection];
        empty_place(pod_selection);
        clear_buttons();
        redraw(true);
        return;
    }
    case POD_TAKE_OUT: {
        // The free place is looked up first; without a selected slot or a free place nothing
        // happens.
        const int32_t place = first_empty_place();
        if (!is_slot(pod_selection) || place < 0) return;
        const int32_t n = pod_selection - POD_SLOT_FIRST;
        g.hold_kinds[place] = n;
        g.hold_devices[place] = slot(n);
        clear_slot(n);
        clear_buttons();
        redraw(true);
        return;
    }
    case POD_EXCHANGE: {
        if (!is_hold(pod_selection) || hold_kind(pod_selection) == -1) return;
        const int32_t k = hold_kind(pod_selection);
        // The slot and the place trade devices. The selection stays on the place, which now holds
        // the former slot device of the same kind.
        std::swap(slot(k), g.hold_devices[pod_selection]);
        redraw(false);
        pod_selected_kind = k;
        draw_hold_name(pod_selection, HIGHLIGHT_INK);
        draw_pod_info(pod_selection, true);
        return;
    }
    case POD_NONE: return;
    }
}

void on_slot(int32_t z) {
    // Clicking the selected slot again deselects everything.
    if (z == pod_selection) {
        clear_buttons();
        redraw(true);
        pod_selection = -1;
        return;
    }
    unmark_selection();
    const int32_t n = z - POD_SLOT_FIRST;
    // An empty slot only clears the previous highlight; the selection and buttons stay as they
    // were.
    if (slot(n).level_bits == 0) return;
    draw_slot_frame(n, SELECTED_FRAME_COLOUR);
    if (standard_fitting(n)) {
        clear_buttons();
    } else {
        pod_button_actions[0] = POD_SCRAP;
        // Take out is offered only while a hold place is free.
        pod_button_actions[1] = first_empty_place() >= 0 ? POD_TAKE_OUT : POD_NONE;
        pod_button_actions[2] = POD_CONVERT;
    }
    draw_pod_info(n, false);
    pod_selection = z;
}

void on_option(int32_t z) {
    // The zone picks the option, and zone minus POD_AUTO_REPLACE is its picture position.
    int32_t& option = z == POD_AUTO_REPLACE ? pod_auto_replace : pod_skip_confirm;
    option = option ? 0 : 1;
    draw_option(z - POD_AUTO_REPLACE, option);
    present();
}

void on_repair(int32_t) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (!hero || hero->hull >= POD_REPAIR_LIMIT) return;
    // The repair is the least of the step, the gap to the limit and the energy, and never below 0.
    // With only 3 energy and a larger step and gap, 3 hull points are bought for 3 energy.
    const int32_t r = std::max(0, std::min({POD_REPAIR_STEP, POD_REPAIR_LIMIT - hero->hull, g.energy}));
    g.energy -= r;
    hero->hull += r;
    draw_pod_energy();
    present();
}

using PodHandler = void (*)(int32_t zone);
// One handler per zone in POD_HOT_ZONES order; the static_assert below checks only the count, not
// the order.
const PodHandler POD_HANDLERS[] = {
    on_hold, on_hold, on_hold, on_hold,   on_hold,   on_hold,   on_hold,   on_hold,   on_hold,
    on_hold, on_hold, on_hold, on_button, on_button, on_button, on_slot,   on_slot,   on_slot,
    on_slot, on_slot, on_slot, on_slot,   on_slot,   on_slot,   on_slot,   on_slot,   on_slot,
    on_slot, on_slot, on_slot, on_slot,   on_slot,   on_slot,   on_option, on_option, on_repair,
};
static_assert(std::size(POD_HANDLERS) == std::size(POD_HOT_ZONES));

}  // namespace

// Fills FIELD_ROWS rows of the field with colour 0 so a shorter number leaves no old digits
// behind.
void clear_pod_field(int32_t x, int32_t y, int32_t width) {
    for (int32_t row = 0; row < FIELD_ROWS; ++row)
        std::memset(pc::lin(back_buffer + at(x, y + row), uint32_t(width)), 0, size_t(width));
}

void draw_pod_energy() {
    clear_pod_field(ENERGY_X, FIELD_Y, ENERGY_FIELD);
    clear_pod_field(HULL_X, FIELD_Y, HULL_FIELD);
    set_font(FONT_7X12);
    char number[16];
    std::snprintf(number, sizeof number, "%d", game_state().energy);
    print(number, ENERGY_X, FIELD_Y, ENERGY_INK);
    // Without a ship of the hero's there is no hull to show.
    if (const SpaceObject* hero = hero_ship()) {
        std::snprintf(number, sizeof number, "%d%%", hero->hull);
        print(number, HULL_X, FIELD_Y, ENERGY_INK);
    }
}

void draw_pod_buttons() {
    for (int32_t b = 0; b < 3; ++b) {
        if (pod_button_actions[b] == POD_NONE) continue;
        const HotZone& z = POD_HOT_ZONES[POD_BUTTON_FIRST + b];
        // Button pictures are indexed by action and drawn 2 pixels left of the zone.
        pod_image(BUTTON_IMAGES + static_cast<uint32_t>(pod_button_actions[b]), z.x_min - 2, z.y_min);
    }
}

void draw_pod_screen(bool present_it) {
    const GameState& g = game_state();
    // The clip rectangle covers the whole screen, and the background is unpacked fresh, so
    // everything drawn earlier is replaced.
    clip_rect = {0, 0, static_cast<int32_t>(SCREEN_WIDTH) - 1, static_cast<int32_t>(SCREEN_HEIGHT) - 1};
    reset_text_state();
    (void)c_unpack_pairs(resource_slots[SLOT_POD_SCREEN], back_buffer);
    draw_option(0, pod_auto_replace);
    draw_option(1, pod_skip_confirm);
    for (int32_t place = 0; place < HOLD_PLACES; ++place) {
        const int32_t kind = hold_kind(place);
        if (kind < 0) continue;
        pod_image(static_cast<uint32_t>(kind), HOLD_PICTURE_X + HOLD_PITCH_X * (place % 4),
                  HOLD_PICTURE_Y + HOLD_PITCH_Y * (place / 4));
        draw_hold_name(place, NAME_INK);
    }
    for (int32_t n = 0; n < DEVICE_SLOT_COUNT; ++n) {
        // A slot's first byte is both the empty test (0) and the offset of its level mark.
        const uint8_t first = g.current_device_slots[n].level_bits;
        if (first == 0) continue;
        const HotZone& z = POD_HOT_ZONES[POD_SLOT_FIRST + n];
        draw_colour = FRAME_COLOUR;
        c_draw_framed_box(z.x_min, z.y_min, SLOT_BOX_WIDTH, SLOT_BOX_HEIGHT);
        ship_image(SMALL_ICONS + static_cast<uint32_t>(n), z.x_min + 2, z.y_min + 1);
        // A mark the bank lacks draws nothing.
        ship_image(LEVEL_MARKS + first, z.x_min + 26, z.y_min + 2);
    }
    draw_pod_buttons();
    draw_pod_energy();
    if (present_it) {
        present();
        pod_selected_kind = -1;
    }
}

// index is a hold place when from_hold is set, otherwise a slot number, which is also the kind.
// Nothing is drawn for an empty place.
void draw_pod_info(int32_t index, bool from_hold) {
    const int32_t kind = from_hold ? hold_kind(index) : index;
    if (kind < 0) return;
    const DeviceSlot device = from_hold ? game_state().hold_devices[index] : slot(index);
    c_set_text_box(360, 312, 623, 452);
    pod_image(INFO_BOX, 364, 312);
    set_font(FONT_12X22);
    print(from_hold ? POD_TEXTS.hold : POD_TEXTS.on_board, 408, 316, WORD_INK);
    text_state.ink = LABEL_INK;
    print_text_at_pen(" - ");
    text_state.ink = NAME_IN_BOX_INK;
    print_text_at_pen(DEVICE_NAMES[kind]);
    ship_image(SMALL_ICONS + static_cast<uint32_t>(kind), 372, 316);
    pod_image(static_cast<uint32_t>(kind), 372, 350);

    c_set_text_box(432, 352, 611, 448);
    set_font(FONT_7X12);
    print(DEVICE_DESCRIPTIONS[kind], 432, 344, DESCRIPTION_INK);
    const char* labels[3] = {POD_TEXTS.level, POD_TEXTS.wear, POD_TEXTS.charge};
    // A level-1 standard fitting shows the not-applicable text instead of a wear figure.
    const bool fitting = device.level_bits == 1 && is_standard_fitting_slot(kind);
    const unsigned values[3] = {device.level_bits, device.wear, device.charge};
    for (int i = 0; i < 3; ++i) {
        const int32_t y = 387 + 13 * i;
        print(labels[i], 432, y, LABEL_INK);
        print(":", 484, y, LABEL_INK);
        char value[16];
        if (i == 1 && fitting) std::snprintf(value, sizeof value, "%s", POD_TEXTS.not_applicable);
        else std::snprintf(value, sizeof value, "%5u", values[i]);
        // Values are right-aligned so that they end at x 520.
        print(value, 520 - text_width(value), y, VALUE_INK);
    }
    reset_text_state();
    draw_pod_buttons();
    present();
}

// A zone outside the table, such as a click that hit nothing, is ignored.
void pod_click(int32_t zone) {
    if (zone >= 0 && zone < POD_ZONE_COUNT) POD_HANDLERS[zone](zone);
}

void pod_screen() {
    SharedIrqRecord& r = irq_record();
    // Setup order: buttons and highlight are cleared before the first draw, and the key and
    // selection after it.
    pointer_draw();
    r.busy = 0;
    clear_buttons();
    pod_selected_kind = -1;
    draw_pod_screen(true);
    r.last_key = 0;
    pod_selection = -1;
    for (;; pc::wait()) {
        // Space or Esc ends the screen without clearing last_key, so the caller still sees the
        // key.
        if (r.last_key == SC_SPACE || r.last_key == SC_ESC) return;
        cd_jukebox_check();
        if (r.last_key == SC_F2) {
            r.last_key = 0;
            // The screen has no status line: a screenshot that cannot be written is said on the console.
            if (!save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
        }
        Click click;
        if (!click_pop(&click)) continue;
        // One queued click is handled per wait.
        pod_click(hit_test_hot_zones(POD_HOT_ZONES, POD_ZONE_COUNT - 1, click.x, click.y));
    }
}
