/*
 * Draws the hero's device and weapon panels on the cockpit and bridge screens and turns keys and
 * clicks into device activations and weapon choices. Device slots are drawn in three looks: a
 * damage ring, a charge gauge while the timer runs, or the plain icon. device_panel_state and
 * device_panel_slot are shared with the cockpit code: 0 shows the slot list, 1 the details of a
 * usable slot, 2 those of an unusable one. Drawing steps return early when back_buffer is 0.
 * fire_lamp_image and current_weapon_cost carry the weapon lamp's state between frames.
 */
#include "world/screens/ship_panels.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pc/machine.h"
#include "platform/interrupt_record.h"
#include "platform/panel_image.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/space_screens.h"
#include "world/space/combat_simulation.h"
#include "world/space/energy_model.h"
#include "world/texts.h"

// The lamp image last drawn, so that draw_weapon_charge_bar redraws the lamp only when
// next_fire_lamp picks another one.
uint8_t fire_lamp_image = 0;
// Set by draw_weapon_panel from the selected weapon; the lamp counts as ready only while energy is
// above it.
uint8_t current_weapon_cost = WEAPON_COST[0];

namespace {

// Set-1 keyboard scancodes: Space, then keys 1 to 8, which handle_device_keys maps to slots 0 to
// 7.
constexpr uint8_t kScanSpace = 0x39;
constexpr uint8_t kScanOne = 0x02;
constexpr uint8_t kScanEight = 0x09;
// The charge bar is two runs of up to 39 columns and 9 rows, starting at x 479 and ending at x 607
// and growing toward the middle.
constexpr int32_t kBarLeft = 479, kBarRight = 607, kBarTop = 198, kBarRows = 9, kBarCap = 39;
constexpr int32_t kFireLampX = 518, kFireLampY = 192;
constexpr int kBridgePanelX = 224, kBridgePanelY = 356, kBridgePanelSide = 100;

// screen_offset adds back_buffer, so subtracting it leaves the offset inside the buffer that the
// panel drawers take.
void image(uint32_t index, int32_t x, int32_t y) { draw_panel_image(index, screen_offset(x, y) - back_buffer); }
void image_opaque(uint32_t index, int32_t x, int32_t y) {
    draw_panel_image_opaque(index, screen_offset(x, y) - back_buffer);
}

// Usable means not disabled, no timer running and fully charged.
bool usable(const DeviceSlot& d) {
    return (d.level_bits & DEVICE_DISABLED) == 0 && d.timer == 0 && d.charge == DEVICE_CHARGED;
}

void recolor_at(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t from, uint8_t to) {
    recolor_rect(screen_offset(x, y) - back_buffer, w, h, from, to);
}

}  // namespace

bool panels_drawable() { return back_buffer != 0; }

// Row-major address: x 10, y 2 gives back_buffer + 2 * SCREEN_WIDTH + 10.
uint32_t screen_offset(int32_t x, int32_t y) {
    return back_buffer + static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x);
}

// Light i comes on at v >= 8i. Each further full 8 adds 8, 4, 2, 1… and halves the weight of the
// remainder, capped at 15. The image is 68 + (15 - level), and 0 means dark. For v 20: light 0
// gets 8 + 4 + (4 >> 2) = 13, image 70; light 1 gets 8 + (4 >> 1) = 10, image 73; light 2 gets 4,
// image 79; light 3 stays dark.
uint8_t gauge_light_image(int32_t v, int light) {
    if (v < 8 * light) return 0;
    int32_t r = v - 8 * light, level = 0, a = 8, s = 0;
    while (r >= 8) {
        level += a;
        a /= 2;
        ++s;
        r -= 8;
    }
    level = std::min(level + (r >> s), 15);
    return static_cast<uint8_t>(68 + (15 - level));
}

// Lights that return 0 are skipped, so the ring fills up as v grows.
void draw_slot_charge_gauge(int32_t v, int32_t x, int32_t y) {
    for (int i = 7; i >= 0; --i)
        if (uint8_t light = gauge_light_image(v, i))
            image(light, x + DEVICE_RING_OFFSETS[i].x, y + DEVICE_RING_OFFSETS[i].y);
}

// Damaged or disabled slots get a ring of 8 images turned by frame_counter and offset by the slot
// number, so neighbouring slots spin out of step. A short timer shows the gauge and a long one
// only background 67. Image 44 marks a slot that is not disabled and idle but not yet fully
// charged.
void draw_device_slot(const DeviceSlot& d, int slot, int32_t x, int32_t y) {
    bool disabled = (d.level_bits & DEVICE_DISABLED) != 0;
    if (disabled || (d.level_bits & DEVICE_DAMAGE_MASK) != 0) {
        image_opaque(66, x, y);
        int phase = (slot + frame_counter) & 7;
        for (int i = 0; i < 8; ++i)
            image(69 + 2 * ((i + phase) & 7), x + DEVICE_RING_OFFSETS[i].x, y + DEVICE_RING_OFFSETS[i].y);
        image(disabled ? 28 : 29, x + 8, y + 8);
    } else if (d.timer != 0) {
        image_opaque(d.timer < LONG_TIMER ? 66 : 67, x, y);
        if (d.timer < LONG_TIMER) draw_slot_charge_gauge(d.timer, x, y);
        image(20 + static_cast<uint32_t>(slot), x + 8, y + 8);
    } else {
        image(static_cast<uint32_t>(slot), x, y);
    }
    if (!disabled && d.timer == 0 && d.charge < DEVICE_CHARGED) image(44, x, y);
}

// activate_device runs first, so the timers set below replace whatever it left in those slots.
// Drain power is a quarter of hull times (choice + 1), shifted left 8: hull 100 with choice 1
// gives 12800.
void activate_player_device(int slot) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    int32_t level = slot_level(*hero, slot);
    activate_device(*hero, slot, level);
    DeviceSlot& d = hero->slots[slot];
    switch (slot) {
    case SLOT_BOOSTER: d.timer = 72; break;
    case SLOT_SHIELD: d.timer = 90; break;
    case SLOT_DISGUISE: d.timer = 255; break;
    default: break;
    }
    if (slot == SLOT_DRAIN) {
        hero->power = ((hero->hull >> 2) * (drain_power_choice + 1)) << 8;
        hero->drain_fraction = 0;
        d.timer = 72;
        play_sound(1);
    } else {
        play_sound(0);
    }
}

// The key is read from the shared interrupt record and cleared only when this handler uses it;
// other keys stay for later handlers.
void handle_device_keys() {
    SharedIrqRecord& r = irq_record();
    uint8_t key = r.last_key;
    if (key == kScanSpace) {
        r.last_key = 0;
        close_device_panel();
        return;
    }
    if (key < kScanOne || key > kScanEight) return;
    r.last_key = 0;
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    int slot = key - kScanOne;
    const DeviceSlot& d = hero->slots[slot];
    // Slots with no fitted level ignore their key.
    if ((d.level_bits & DEVICE_LEVEL_MASK) == 0) return;
    bool shown = device_panel_state != 0 && device_panel_slot == slot;
    // A usable device fires at once, and an open panel on it is redrawn as unusable. An unusable
    // device opens its panel instead; if that panel is already shown, nothing happens.
    if (usable(d)) {
        activate_player_device(slot);
        if (shown) {
            device_panel_state = 2;
            draw_cockpit_device_panel();
        }
    } else if (!shown) {
        device_panel_slot = static_cast<uint8_t>(slot);
        device_panel_state = 2;
        draw_cockpit_device_panel();
    }
}

namespace {

// Unfitted weapons cannot be chosen. The target name is redrawn only when the hero's own ship is
// the target.
void select_weapon(int w) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || (hero->slots[SLOT_WEAPON_0 + w].level_bits & DEVICE_LEVEL_MASK) == 0) return;
    hero->weapon = w;
    if (game_state().target_object == game_state().player_object) draw_target_name();
    draw_weapon_panel();
}

}  // namespace

// The four button handlers ignore the click position.
void on_weapon_button_0(int32_t, int32_t) { select_weapon(0); }
void on_weapon_button_1(int32_t, int32_t) { select_weapon(1); }
void on_weapon_button_2(int32_t, int32_t) { select_weapon(2); }
void on_weapon_button_3(int32_t, int32_t) { select_weapon(3); }

// The cost and the player clip are updated on the cockpit even when there is no back buffer to
// draw into.
void draw_weapon_panel() {
    SpaceObject* hero = hero_ship();
    if (current_screen != SCREEN_COCKPIT || hero == nullptr) return;
    int selected = hero->weapon & 3;
    current_weapon_cost = static_cast<uint8_t>(WEAPON_COST[selected]);
    anim_restart_player_clip();
    if (!panels_drawable()) return;
    // The clip is widened to the whole screen before drawing the panel.
    clip_rect = {0, 0, static_cast<int32_t>(SCREEN_WIDTH) - 1, static_cast<int32_t>(SCREEN_HEIGHT) - 1};
    clear_screen_rect(472, 142, 144, 40);
    // Every button gets a frame (0x3C selected, 0x35 otherwise), but only fitted weapons get an
    // icon; buttons sit 36 px apart.
    for (int w = 3; w >= 0; --w) {
        if ((hero->slots[SLOT_WEAPON_0 + w].level_bits & DEVICE_LEVEL_MASK) != 0)
            image_opaque(34 + static_cast<uint32_t>(w), 480 + 36 * w, 158);
        draw_colour = w == selected ? 0x3C : 0x35;
        draw_rect(474 + 36 * w, 155, 32, 29);
    }
    std::string label = WEAPON_LABEL;
    // The level digit is capped at 9. The label is centred in the 144 px area, or starts at its
    // left edge when wider.
    label[LEVEL_DIGIT_POSITION] =
        static_cast<char>('0' + std::min(hero->slots[SLOT_WEAPON_0 + selected].level_bits & DEVICE_LEVEL_MASK, 9));
    label += WEAPON_NAMES[selected];
    set_font(FONT_7X12);
    text_state.ink = 0x29;
    c_print_text_at(label.c_str(), 472 + std::max(0, (144 - text_width(label.c_str())) / 2), 142);
    draw_weapon_charge_bar();
}

// The crossing image lasts one call. From low, energy rising above the cost gives crossing, and
// the next call gives ready; falling from ready passes through crossing to low. Full energy is
// always ready.
uint8_t next_fire_lamp(int32_t e, int32_t cost, uint8_t last) {
    if (e == WEAPON_ENERGY_FULL) return FIRE_LAMP_READY;
    if (e > cost) return last == FIRE_LAMP_LOW ? FIRE_LAMP_CROSSING : FIRE_LAMP_READY;
    return last == FIRE_LAMP_READY ? FIRE_LAMP_CROSSING : FIRE_LAMP_LOW;
}

void draw_weapon_charge_bar() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || !panels_drawable()) return;
    // Negative energy counts as 0.
    int32_t e = hero->weapon_energy < 0 ? 0 : hero->weapon_energy;
    if (e > 0) {
        // For e 10, columns 479–488 and 598–607 are recoloured; at 0 both whole runs go back to
        // the empty colour.
        int32_t run = std::min(e, kBarCap);
        recolor_at(kBarLeft, kBarTop, run, kBarRows, 0x40, 0xD0);
        recolor_at(kBarRight + 1 - run, kBarTop, run, kBarRows, 0x40, 0xD0);
    } else {
        recolor_at(kBarLeft, kBarTop, kBarCap, kBarRows, 0xD0, 0x40);
        recolor_at(kBarRight + 1 - kBarCap, kBarTop, kBarCap, kBarRows, 0xD0, 0x40);
    }
    uint8_t lamp = next_fire_lamp(e, current_weapon_cost, fire_lamp_image);
    if (lamp == fire_lamp_image) return;
    fire_lamp_image = lamp;
    image_opaque(lamp, kFireLampX, kFireLampY);
}

void draw_weapon_charge() {
    if (current_screen == SCREEN_COCKPIT) draw_weapon_charge_bar();
}

// Only the bridge and the cockpit show the hull; other screens return without drawing.
void draw_hull_percent() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || !panels_drawable()) return;
    int32_t x, y;
    if (current_screen == SCREEN_BRIDGE) {
        x = 144;
        y = 362;
    } else if (current_screen == SCREEN_COCKPIT) {
        x = 564;
        y = 27;
    } else {
        return;
    }
    clear_screen_rect(x, y, 48, 19);
    // A hull of 0 also zeroes the throttle as the value is drawn.
    if (hero->hull == 0) hero->throttle = 0;
    std::string value = std::to_string(std::clamp(hero->hull, 0, 999));
    // Indexed by digit count (1 to 3 after the clamp), this shifts short numbers right: hull 75
    // draws "75%" at x + 6.
    static const int32_t kShiftByDigits[4] = {0, 13, 6, 0};
    set_font(FONT_12X22);
    text_state.ink = 0x5D;
    c_print_text_at((value + "%").c_str(), x + kShiftByDigits[value.size()], y);
}

void clear_bridge_device_panel() {
    clear_screen_rect(kBridgePanelX, kBridgePanelY, kBridgePanelSide, kBridgePanelSide);
}

// Steps through the 16 types with wrap-around (step -1 from 0 checks 15 first) and stops at the
// first scanned one; after a full round without a hit the type is returned unchanged.
int32_t next_scanned_type(int32_t type, int32_t step) {
    const GameState& g = game_state();
    int32_t t = type & 15;
    // One round at most: a damaged saved game may flag no type at all.
    for (int i = 0; i < 16; ++i) {
        t = (t + step) & 15;
        if (g.scanned_types[t] != 0) return t;
    }
    return type & 15;
}

// Levels are 16 px apart and capped at 5: level 3 recolours the 13×14 cell at x + 32.
void mark_booster_level(int32_t x, int32_t y) {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    int32_t level = hero->slots[SLOT_BOOSTER].level_bits & DEVICE_LEVEL_MASK;
    if (level == 0) return;
    recolor_at(x + 16 * (std::min(level, 5) - 1), y, 13, 14, 0x20, 0x50);
}

// The name is centred in an 86 px span starting 19 px left of the picture.
void draw_disguise_type(int32_t x, int32_t y) {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    int32_t t = hero->apparent_type & 15;
    image(48 + static_cast<uint32_t>(t), x, y);
    set_font(FONT_SMALL);
    text_state.ink = 0xDB;
    c_print_text_at(OBJECT_TYPE_NAMES[t], x - 19 + (86 - text_width(OBJECT_TYPE_NAMES[t])) / 2, y + 33);
}

void draw_bridge_device_details() {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr || device_panel_slot >= DEVICE_SLOT_COUNT) return;
    int slot = device_panel_slot;
    const DeviceSlot& d = hero->slots[slot];
    const char* name = DEVICE_NAMES[slot];
    // The name is centred in 100 px from x 219, and the level digit follows 4 px after the pen.
    int32_t x = 219 + (100 - text_width(name)) / 2;
    c_print_text_at(name, x, 360);
    char digit[2] = {static_cast<char>('0' + std::min(d.level_bits & DEVICE_LEVEL_MASK, 9)), 0};
    c_print_text_at(digit, text_state.pen_x + 4, 360);
    image(93 + static_cast<uint32_t>(slot), 228, 376);
    image(40, 226, 431);
    image(41, 226, 444);
    c_print_text_at((":" + std::to_string(d.wear) + "%").c_str(), 237, 431);
    c_print_text_at((":" + std::to_string(d.charge) + "%").c_str(), 237, 444);
}

void draw_bridge_device_panel() {
    const SpaceObject* hero = hero_ship();
    if (current_screen != SCREEN_BRIDGE || hero == nullptr || !panels_drawable()) return;
    clear_bridge_device_panel();
    set_font(FONT_7X12);
    text_state.ink = 0x28;
    // A slot number out of range drops the panel back to the list.
    if (device_panel_state != 0 && device_panel_slot >= DEVICE_SLOT_COUNT) device_panel_state = 0;
    if (device_panel_state == 0) {
        for (int s = 3; s >= 0; --s)
            if ((hero->slots[s].level_bits & DEVICE_LEVEL_MASK) != 0)
                draw_device_slot(hero->slots[s], s, BRIDGE_DEVICE_PLACES[s].x, BRIDGE_DEVICE_PLACES[s].y);
        return;
    }
    const DeviceSlot& d = hero->slots[device_panel_slot];
    // The state is worked out afresh on each draw, so a device that becomes usable switches the
    // panel to its buttons.
    device_panel_state = usable(d) ? 1 : 2;
    draw_bridge_device_details();
    if (device_panel_state == 1) {
        if (device_panel_slot == SLOT_DISGUISE) draw_disguise_type(252, 380);
        if (device_panel_slot == SLOT_BOOSTER) mark_booster_level(235, 407);
        image_opaque(38, 272, 431);
        image_opaque(39, 296, 431);
    } else {
        clear_screen_rect(232, 380, 84, 44);
        image_opaque(38, 284, 431);
        draw_device_slot(d, device_panel_slot, 254, 382);
    }
}

// Only the low 15 bits of each coordinate are used.
void bridge_device_panel_click(int32_t x, int32_t y) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    x &= 0x7FFF;
    y &= 0x7FFF;
    if (device_panel_state == 0) {
        // The list's quadrants give slots 0–3: right half adds 1, lower half adds 2, so (280, 410)
        // picks slot 3.
        int slot = (x >= 274 ? 1 : 0) + (y >= 405 ? 2 : 0);
        if ((hero->slots[slot].level_bits & DEVICE_LEVEL_MASK) == 0) return;
        device_panel_slot = static_cast<uint8_t>(slot);
        device_panel_state = 1;
        return;
    }
    // In the unusable view any click goes back to the list.
    if (device_panel_state == 2 || device_panel_slot >= DEVICE_SLOT_COUNT) {
        device_panel_state = 0;
        return;
    }
    // Above y 428 only the disguise picker's strip responds: its left part steps back and its
    // right part steps forward through the scanned types.
    if (y < 428) {
        if (device_panel_slot != SLOT_DISGUISE || y < 376 || y > 404) return;
        if (x <= 248) hero->apparent_type = next_scanned_type(hero->apparent_type, -1);
        if (x >= 300) hero->apparent_type = next_scanned_type(hero->apparent_type, 1);
        return;
    }
    // Button 38 (x 269–295) closes the panel, and anything right of it activates the device; only
    // booster and shield timers are set here.
    if (x < 269) return;
    if (x <= 295) {
        device_panel_state = 0;
        return;
    }
    int slot = device_panel_slot;
    activate_device(*hero, slot, slot_level(*hero, slot));
    if (slot == SLOT_BOOSTER) hero->slots[slot].timer = 72;
    if (slot == SLOT_SHIELD) hero->slots[slot].timer = 90;
    play_sound(0);
    device_panel_state = 0;
}
