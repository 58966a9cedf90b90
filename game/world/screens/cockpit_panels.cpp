/*
 * Draws the cockpit's panels into the back buffer and turns clicks on them into changes to the
 * hero's ship. The slider rows are drawn from five parallel per-row tables. The hero's energy
 * shares and throttle are read as consecutive bytes from share_weapons onward. The device panel is
 * a small state machine in device_panel_state and device_panel_slot: hover, click and redraw all
 * read and change those two values, and draw_cockpit_device_panel can switch page and redraw
 * itself. The target panels use shown_target. The range diagram keeps a fitted scale across frames
 * in range_scale and range_scale_target.
 */
#include "world/screens/cockpit_panels.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pc/machine.h"
#include "platform/interrupt_record.h"
#include "platform/panel_image.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/ship_panels.h"
#include "world/screens/space_screens.h"
#include "world/space/combat_simulation.h"
#include "world/space/pursuit_courses.h"
#include "world/space/space_object.h"
#include "world/texts.h"

uint8_t device_panel_state = 0;
uint8_t device_panel_slot = DEVICE_SLOT_NONE;
uint8_t drain_power_choice = 0;
int32_t device_flash_timers[18];
uint8_t device_icon_timers[10];
uint32_t range_scale = 0;
uint32_t range_scale_target = 0;

//                                          weapons     hull        devices     throttle    bridge      music effects
const SliderOffset SLIDER_OFFSETS[SLIDER_ROWS] = {{520, 82},  {520, 100}, {520, 118}, {508, 228},
                                                  {344, 443}, {475, 244}, {475, 268}};
// Bar widths in pixels per slider row. The fill is value * length / 255 pixels, and the bar covers
// length + 1 columns so that the marker still fits at full value.
const int32_t SLIDER_LENGTHS[SLIDER_ROWS] = {60, 60, 60, 75, 92, 82, 82};
// The x at which a click on each row gives 0. A click length pixels to the right of it gives 255.
const int32_t SLIDER_CLICK_ORIGINS[SLIDER_ROWS] = {520, 520, 520, 508, 344, 476, 476};
// The colour at the end of each row's fill. Its low nibble also bounds how far the ramp can
// darken, so 0x2F never goes below 0x20.
const uint8_t SLIDER_RAMP_BASES[SLIDER_ROWS] = {0xDF, 0x2F, 0x4F, 0x4F, 0x4F, 0x4F, 0x3F};
const int32_t SLIDER_HEIGHTS[SLIDER_ROWS] = {6, 6, 6, 7, 11, 10, 10};

uint8_t slider_ramp_colour(uint8_t base, int32_t i, int32_t filled) {
    // Odd pixels run half a step ahead of even ones: the two sequences
    // interleave into a smooth ramp.
    int32_t from_end = filled - 1 - i + (i & 1) * 4;
    // Example with filled 20 and base 0x4F: pixel 2 has from_end 15, so 1 step and colour 0x4E.
    // Pixel 3 has from_end 20, so 2 steps and colour 0x4D. Pixels near the end stay at 0x4F.
    int32_t steps = std::min<int32_t>(from_end / 8, base & 0x0F);
    return static_cast<uint8_t>(base - steps);
}

void draw_slider_bar(int row, int32_t value) {
    if (!panels_drawable()) return;
    value = std::clamp<int32_t>(value, 0, 255);
    const int32_t length = SLIDER_LENGTHS[row];
    // Example for row 0 (length 60): value 128 gives 30 filled columns (0..29), the marker at
    // column 30 and columns 31..60 set to 0. Value 0 puts the marker at column 0.
    const int32_t filled = value * length / 255;
    // The span asked for covers every row of the bar, because the copies below write past the
    // first row.
    uint8_t* first = pc::lin(back_buffer + static_cast<uint32_t>(SLIDER_OFFSETS[row].y) * SCREEN_WIDTH +
                                 static_cast<uint32_t>(SLIDER_OFFSETS[row].x),
                             static_cast<uint32_t>(SLIDER_HEIGHTS[row]) * SCREEN_WIDTH);
    for (int32_t i = 0; i <= length; ++i)
        first[i] = i < filled ? slider_ramp_colour(SLIDER_RAMP_BASES[row], i, filled) : i == filled ? SLIDER_MARKER : 0;
    // Only the first row is computed. Each further row is a byte copy of it.
    for (int32_t r = 1; r < SLIDER_HEIGHTS[row]; ++r)
        std::memcpy(first + r * SCREEN_WIDTH, first, static_cast<size_t>(length) + 1);
}

namespace {

constexpr int kDeviceIcons = 8;
// Device panel area. Its icons sit 32 pixels apart from x 168.
constexpr int32_t kPanelX = 160, kPanelY = 408, kPanelW = 272, kPanelH = 52;
constexpr int32_t kStatusX = 160, kStatusY = 434, kStatusW = 272, kStatusH = 26;
constexpr int32_t kLeverX = 464, kLeverTop = 79, kLeverBottom = 128, kLeverRows = 49, kLeverWidth = 16;
// Offsets, relative to the info picture at 352,414, of the eight animated pieces drawn around a
// disabled device.
constexpr PanelPlace kDisabledRing[8] = {{17, 1}, {28, 6}, {33, 17}, {28, 28}, {17, 33}, {6, 28}, {1, 17}, {6, 6}};

// Set by mark_device_panel and cleared whenever the panel is drawn. It lets an open panel be
// redrawn once after its device changes.
bool device_panel_marked = false;

uint8_t* row_at(int32_t x, int32_t y, int32_t w) { return pc::lin(screen_offset(x, y), static_cast<uint32_t>(w)); }

// The panel image routines take an offset into the back buffer, not a pointer.
void image(uint32_t index, int32_t x, int32_t y) { draw_panel_image(index, screen_offset(x, y) - back_buffer); }
void image_opaque(uint32_t index, int32_t x, int32_t y) {
    draw_panel_image_opaque(index, screen_offset(x, y) - back_buffer);
}

void text_at(const char* text, int32_t x, int32_t y, FontIndex font, uint8_t ink) {
    set_font(font);
    text_state.ink = ink;
    c_print_text_at(text, x, y);
}

std::string number(uint32_t value) { return std::to_string(value); }

// Falls back to the hero when the target reference resolves to nothing, so callers that need
// another ship must also check is_real_target.
SpaceObject* shown_target() {
    SpaceObject* hero = hero_ship();
    SpaceObject* target = space_object(game_state().target_object);
    return target != nullptr ? target : hero;
}

bool is_real_target(const SpaceObject* target) { return target != nullptr && target != hero_ship(); }

bool device_usable(const DeviceSlot& d) {
    return (d.level_bits & DEVICE_DISABLED) == 0 && d.timer == 0 && d.charge == DEVICE_CHARGED;
}

std::string level_label(uint8_t level_bits) {
    std::string label = WEAPON_LABEL;
    // The level digit is capped at 9, so level bits of 3 give '3' and anything above 9 shows as
    // '9'.
    label[LEVEL_DIGIT_POSITION] = static_cast<char>('0' + std::min(level_bits & DEVICE_LEVEL_MASK, 9));
    return label;
}

void close_panel_now() {
    // The reset value makes draw_device_status see a change and redraw the status row after the
    // panel closes.
    device_panel_slot = DEVICE_SLOT_RESET;
    close_device_panel();
}

}  // namespace

// Clips each row to the screen, so rectangles that lie partly or wholly outside the screen are
// allowed.
void clear_screen_rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t row = y; row < y + h; ++row) {
        if (row < 0 || row >= static_cast<int32_t>(SCREEN_HEIGHT)) continue;
        int32_t left = std::max(x, 0), right = std::min(x + w, static_cast<int32_t>(SCREEN_WIDTH));
        if (right > left) std::memset(row_at(left, row, right - left), 0, static_cast<size_t>(right - left));
    }
}

int32_t slider_click(int row, int32_t x) {
    // Example for row 0 (origin 520, length 60): x 550 gives 30 * 256 / 60 = 128. x 580 gives 256,
    // which is clamped to 255. Any x left of 520 gives 0.
    int32_t v = (x - SLIDER_CLICK_ORIGINS[row]) * 256 / SLIDER_LENGTHS[row];
    return std::clamp(v, 0, 255);
}

void draw_control_sliders() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || !panels_drawable()) return;
    // Rows 0..3 are the four bytes starting at share_weapons, so the order of those fields in the
    // ship is relied on.
    const uint8_t* values = &hero->share_weapons;
    for (int row = SLIDER_THROTTLE; row >= 0; --row) draw_slider_bar(row, values[row]);

    // The lever: full throttle puts the marker at the bottom.
    clear_screen_rect(kLeverX, kLeverTop, kLeverWidth, kLeverRows);
    // n fill rows grow upward from kLeverBottom. Throttle 0 fills all 49 rows and puts the marker
    // at the top. Throttle 128 gives 127 * 49 / 255 = 24 rows.
    int32_t n = (255 - hero->throttle) * kLeverRows / 255;
    uint8_t base = SLIDER_RAMP_BASES[SLIDER_THROTTLE];
    for (int32_t k = 0; k < n; ++k)
        std::memset(row_at(kLeverX, kLeverBottom - k, kLeverWidth), slider_ramp_colour(base, k, n), kLeverWidth);
    std::memset(row_at(kLeverX, kLeverBottom - n, kLeverWidth), SLIDER_MARKER, kLeverWidth);

    for (int i = 0; i < 3; ++i) {
        clear_screen_rect(584, 82 + 18 * i, 28, 7);
        int32_t percent = share_percent(*hero, i);
        text_at((number(static_cast<uint32_t>(percent)) + "%").c_str(), 584, 82 + 18 * i, FONT_SMALL, 0x8A);
    }
    int32_t speed = ship_cruise_speed(*hero);
    clear_screen_rect(590, 228, 28, 7);
    // The speed shown is (speed >> 3) * 18, so 80 shows as 180. Negative speeds show as 0.
    std::string shown = number(static_cast<uint32_t>(std::max(speed, 0) >> 3) * 18);
    static const int32_t kShiftByDigits[5] = {0, 10, 7, 4, 2};
    // Right-aligns the number: one digit moves 10 pixels right, four digits move 2, and longer
    // strings are not shifted.
    int32_t shift = shown.size() <= 4 ? kShiftByDigits[shown.size()] : 0;
    text_at(shown.c_str(), 590 + shift, 228, FONT_SMALL, 0x29);
}

int32_t share_percent(const SpaceObject& ship, int i) {
    const uint8_t* values = &ship.share_weapons;
    int32_t sum = values[0] + values[1] + values[2];
    // Rounds to nearest. For example, shares 100, 50, 50 (sum 200) give (10000 + 100) / 200 = 50
    // for share 0. The three results need not add up to 100.
    return sum == 0 ? 33 : (values[i] * 100 + sum / 2) / sum;
}

void set_slider_value(int row, int32_t x) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    auto v = static_cast<uint8_t>(slider_click(row, x));
    // The throttle is remembered even when the click leaves the value unchanged.
    if (row == SLIDER_THROTTLE) game_state().remembered_throttle = v;
    uint8_t& value = (&hero->share_weapons)[row];
    // The sliders are redrawn only when the value actually changes.
    if (value == v) return;
    value = v;
    draw_control_sliders();
}

void on_energy_slider0_click(int32_t x, int32_t) { set_slider_value(0, x); }
void on_energy_slider1_click(int32_t x, int32_t) { set_slider_value(1, x); }
void on_energy_slider2_click(int32_t x, int32_t) { set_slider_value(2, x); }

namespace {

// What both throttle controls do after setting the value.
void after_throttle_change(SpaceObject& hero) {
    // A ship with no hull cannot hold a throttle, and a stopped ship leaves evasive mode.
    if (hero.hull == 0) hero.throttle = 0;
    if (hero.throttle == 0) evasive_state = -1;
}

}  // namespace

void on_throttle_click(int32_t x, int32_t) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    // Any manual throttle change cancels approach mode.
    approach_state = -1;
    // With no hull the click position is ignored, but the lever is still redrawn at 0.
    if (hero->hull == 0) {
        hero->throttle = 0;
        draw_control_sliders();
    } else {
        set_slider_value(SLIDER_THROTTLE, x);
    }
    after_throttle_change(*hero);
}

void on_throttle_strip_click(int32_t, int32_t y) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    approach_state = -1;
    // h is the number of lever rows above the bottom that the click sits at (0..49). It is mapped
    // onto the throttle bar's x so that set_slider_value does the rest. Example: y 128 gives h 0
    // and x 508 + 75 = 583, which is full throttle. y 79 gives h 49 and x 508, which is 0.
    int32_t h = std::clamp(kLeverBottom - static_cast<int32_t>(y & 0x7FFF), 0, kLeverRows);
    int32_t length = SLIDER_LENGTHS[SLIDER_THROTTLE];
    set_slider_value(SLIDER_THROTTLE, SLIDER_CLICK_ORIGINS[SLIDER_THROTTLE] + length - length * h / kLeverRows);
    after_throttle_change(*hero);
}

int32_t device_panel_hit_test(int32_t x, int32_t y) {
    x &= 0x7FFF;
    y &= 0x7FFF;
    if (y < 406 || y > 432 || x < 168) return -1;
    // Example: x 250 gives (250 - 168) / 32 = icon 2. x 424 and beyond give 8, which is rejected.
    int32_t icon = (x - 168) / 32;
    return icon < kDeviceIcons ? icon : -1;
}

void clear_device_panel() {
    if (panels_drawable()) clear_screen_rect(kPanelX, kPanelY, kPanelW, kPanelH);
    // With the panel closed, resetting the slot forces the hover status to be redrawn.
    if (device_panel_state == 0) device_panel_slot = DEVICE_SLOT_RESET;
}

void close_device_panel() {
    device_panel_state = 0;
    draw_cockpit_device_panel();
}

void draw_cockpit_device_details(int slot) {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    const DeviceSlot& d = hero->slots[slot];
    set_font(FONT_7X12);
    c_print_text_at((level_label(d.level_bits) + DEVICE_NAMES[slot]).c_str(), 164, 412);
    draw_colour = 0xA8;
    draw_hline(164, 425, 299 - 164);
    draw_colour = 0xA6;
    draw_hline(164, 427, 299 - 164);
    image(40, 162, 433);
    image(41, 162, 444);
    // Each value starts 3 pixels back from where its label and two blanks
    // end, so a gap stays between them.
    c_print_text_at((std::string(WEAR_LABEL) + "  ").c_str(), 175, 432);
    // pen_x is where the label text ended, so the value follows it directly.
    c_print_text_at((number(d.wear) + "%").c_str(), text_state.pen_x - 3, 432);
    c_print_text_at((std::string(CHARGE_LABEL) + "  ").c_str(), 175, 444);
    c_print_text_at((number(d.charge) + "%").c_str(), text_state.pen_x - 3, 444);
}

// Draws whichever page device_panel_state selects. It may close the panel or move to page 1 and
// redraw itself, so state and slot can differ on return.
void draw_cockpit_device_panel() {
    device_panel_marked = false;
    const SpaceObject* hero = hero_ship();
    if (current_screen != SCREEN_COCKPIT || hero == nullptr || !panels_drawable()) return;
    // Panel drawing always uses the full-screen clip, whatever clip the previous drawing left.
    clip_rect = {0, 0, static_cast<int32_t>(SCREEN_WIDTH) - 1, static_cast<int32_t>(SCREEN_HEIGHT) - 1};
    clear_device_panel();
    text_state.ink = 0x28;
    if (device_panel_state == 0) {
        draw_colour = 0x94;
        // Nine separator lines bound the eight 32-pixel icon cells.
        for (int k = 0; k <= kDeviceIcons; ++k) draw_vline(167 + 32 * k, 409, 432 - 409);
        draw_line(167, 433, 423, 433);
        for (int s = kDeviceIcons - 1; s >= 0; --s) {
            const DeviceSlot& d = hero->slots[s];
            if ((d.level_bits & DEVICE_LEVEL_MASK) == 0) continue;
            int32_t x = 172 + 32 * s, y = 408;
            if (d.level_bits & DEVICE_DISABLED) {
                image(18, x + 4, y + 4);
                // An eight-frame animation driven by frame_counter, drawn over the disabled or
                // damaged symbol.
                image(85 + (frame_counter & 7), x, y);
            } else if (d.level_bits & DEVICE_DAMAGE_MASK) {
                image(19, x + 4, y + 4);
                image(85 + (frame_counter & 7), x, y);
            } else {
                image(20 + static_cast<uint32_t>(s), x, y);
            }
            if (d.charge < DEVICE_CHARGED) image(41, x, y + 1);
            // Flash frames count down only when the closed panel is drawn.
            if (device_flash_timers[s] > 0) {
                --device_flash_timers[s];
                image(40, x + 12, y + 14);
            }
        }
        return;
    }
    // An open panel whose slot is DEVICE_SLOT_NONE or DEVICE_SLOT_RESET cannot show a device, so
    // it closes.
    if (device_panel_slot >= 0x80) {
        close_panel_now();
        return;
    }
    int slot = device_panel_slot;
    const DeviceSlot& d = hero->slots[slot];
    if (device_panel_state == 1) {
        draw_cockpit_device_details(slot);
        image(93 + static_cast<uint32_t>(slot), 304, 408);
        if (slot == SLOT_DISGUISE) draw_disguise_type(328, 412);
        // The four drain choices form a 2x2 grid: bit 0 picks the column (27 pixels apart) and bit
        // 1 the row (15 pixels apart). Choice 3 highlights 351,437.
        if (slot == SLOT_DRAIN)
            recolor_rect(
                screen_offset(324 + 27 * (drain_power_choice & 1), 422 + 15 * (drain_power_choice >> 1)) - back_buffer,
                24, 13, 0x20, 0x30);
        if (slot == SLOT_BOOSTER) mark_booster_level(311, 439);
        image(39, 404, 408);
        image(38, 404, 436);
        return;
    }
    draw_cockpit_device_details(slot);
    image(100, 324, 408);
    clear_screen_rect(328, 416, 84, 16);
    bool disabled = (d.level_bits & DEVICE_DISABLED) != 0;
    // Once a device on the not-ready page becomes usable, the page switches itself to the ready
    // page with its buttons.
    if (!disabled && d.timer == 0 && d.charge == DEVICE_CHARGED) {
        device_panel_state = 1;
        draw_cockpit_device_panel();
        return;
    }
    // Here the device is neither disabled nor timed and is only charging, so its icon gets the
    // charging overlay.
    if (!disabled && d.timer == 0) {
        image_opaque(static_cast<uint32_t>(slot), 352, 414);
        image(44, 352, 414);
        return;
    }
    image(67, 352, 414);
    if (disabled) {
        for (int i = 7; i >= 0; --i)
            image_opaque(68 + 2 * ((i + frame_counter + slot) & 7) + 1, 352 + kDisabledRing[i].x,
                         414 + kDisabledRing[i].y);
        image(28, 360, 422);
    } else {
        image(20 + static_cast<uint32_t>(slot), 360, 422);
    }
}

// Page 0 opens the clicked installed device: page 1 if it is usable, otherwise page 2. A click
// anywhere on page 2 closes it.
void on_device_panel_click(int32_t x, int32_t y) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    x &= 0x7FFF;
    y &= 0x7FFF;
    if (device_panel_state == 0) {
        int32_t icon = device_panel_hit_test(x, y);
        if (icon < 0) return;
        const DeviceSlot& d = hero->slots[icon];
        if ((d.level_bits & DEVICE_LEVEL_MASK) == 0) return;
        device_panel_slot = static_cast<uint8_t>(icon);
        device_panel_state = device_usable(d) ? 1 : 2;
        draw_cockpit_device_panel();
        return;
    }
    if (device_panel_state == 2 || device_panel_slot >= 0x80) {
        close_panel_now();
        return;
    }
    // The right-hand buttons: the upper one activates the device. Either button closes the panel.
    if (x > 400) {
        if (y < 433) activate_player_device(device_panel_slot);
        close_panel_now();
        return;
    }
    if (device_panel_slot == SLOT_DISGUISE && y <= 436 && x <= 392) {
        // The disguise arrows: x 376..392 steps forward and x 308..324 steps back. Other x values
        // do nothing.
        int32_t step = x >= 376 ? 1 : (x >= 308 && x <= 324 ? -1 : 0);
        if (step == 0) return;
        hero->apparent_type = next_scanned_type(hero->apparent_type, step);
        draw_cockpit_device_panel();
    } else if (device_panel_slot == SLOT_DRAIN && y >= 420 && y <= 452 && x >= 320 && x < 378) {
        // The quadrant picks the choice. For example, x 360, y 440 gives 2 * 1 + 1 = 3.
        drain_power_choice = static_cast<uint8_t>(2 * (y >= 436) + (x >= 349));
        draw_cockpit_device_panel();
    }
}

void clear_device_status() { clear_screen_rect(kStatusX, kStatusY, kStatusW, kStatusH); }

// While the panel is closed, device_panel_slot holds the icon under the pointer. Text is redrawn
// only when that icon changes, so a steady pointer costs nothing.
void draw_device_status() {
    const SpaceObject* hero = hero_ship();
    if (device_panel_state != 0 || hero == nullptr || !panels_drawable()) return;
    const SharedIrqRecord& r = irq_record();
    int32_t icon = device_panel_hit_test(r.pointer_x, r.pointer_y);
    auto shown = static_cast<uint8_t>(icon < 0 ? DEVICE_SLOT_NONE : icon);
    if (shown == device_panel_slot) return;
    // Leaving a shown icon clears its status and puts back image 43 before anything new is drawn.
    if (device_panel_slot != DEVICE_SLOT_NONE) {
        clear_device_status();
        image(43, 188, 439);
    }
    device_panel_slot = shown;
    if (icon < 0) return;
    clear_device_status();
    const DeviceSlot& d = hero->slots[icon];
    // A slot with level 0 has no device, and only its name and the not-installed text are shown.
    if ((d.level_bits & DEVICE_LEVEL_MASK) == 0) {
        text_at((std::string(DEVICE_NAMES[icon]) + " " + NOT_INSTALLED_TEXT).c_str(), 166, 437, FONT_12X22, 0x27);
        return;
    }
    text_at((level_label(d.level_bits) + DEVICE_NAMES[icon]).c_str(), 168, 435, FONT_7X12, 0x28);
    image_opaque(40, 166, 448);
    c_print_text_at((std::string(WEAR_LABEL) + " " + number(d.wear) + "%").c_str(), 178, 448);
    int32_t x = text_state.pen_x + 12;
    image_opaque(41, x, 448);
    c_print_text_at((std::string(CHARGE_LABEL) + " " + number(d.charge) + "%").c_str(), x + 12 + 12, 448);
}

void mark_device_panel() { device_panel_marked = true; }

void refresh_cockpit_device_panel() {
    // The closed icon row is redrawn every step so that flashes and animations advance. An open
    // page is redrawn only when marked.
    if (device_panel_state == 0 || device_panel_marked) draw_cockpit_device_panel();
}

// Only slots with a running timer are drawn. A slot whose timer was running at the last draw but
// has stopped is cleared once, and device_icon_timers records what was drawn.
void draw_own_device_icons() {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr || !panels_drawable()) return;
    for (int s = 9; s >= 0; --s) {
        int32_t x = 16 + 42 * s, y = 352;
        const DeviceSlot& d = hero->slots[s];
        if (d.timer != 0) draw_device_slot(d, s, x, y);
        else if (device_icon_timers[s] != 0) clear_screen_rect(x, y, 40, 39);
        device_icon_timers[s] = d.timer;
    }
    image(64, 16, 312);
    image(65, 16, 12);
}

void draw_target_device_icons() {
    const SpaceObject* target = shown_target();
    if (!is_real_target(target) || !panels_drawable()) return;
    for (int i = 7; i >= 0; --i)
        if (target->slots[TARGET_ICON_SLOTS[i]].timer != 0) image(TARGET_ICON_SLOTS[i] + 10u, 20 + 16 * i, 12);
}

void draw_target_name() {
    const SpaceObject* target = shown_target();
    if (target == nullptr || !panels_drawable()) return;
    clear_screen_rect(472, 298, 145, 12);
    const char* name = OBJECT_TYPE_NAMES[shown_type(*target) & 15];
    set_font(FONT_7X12);
    text_state.ink = 0x8C;
    int32_t width = text_width(name);
    // Centred in a 144-pixel field. A name wider than the field starts at its left edge.
    c_print_text_at(name, 472 + std::max(0, (144 - width) / 2), 298);
    draw_target_info();
}

void draw_target_info() {
    const SpaceObject* target = shown_target();
    if (target == nullptr || !panels_drawable()) return;
    clear_screen_rect(528, 417, 84, 12);
    clear_screen_rect(528, 435, 84, 25);
    clear_screen_rect(552, 399, 60, 10);
    set_font(FONT_7X12);
    if (target->hull == 0) {
        // A disabled target's text pulses over a 32-frame cycle. Frames 0..15 fade from 0xDF to
        // 0xD0 and frames 16..31 climb back; frame 20, for example, gives 0xD4.
        int32_t c = frame_counter & 31;
        text_state.ink = static_cast<uint8_t>(c < 16 ? 0xD0 + 15 - c : 0xD0 + c - 16);
        c_print_text_at(TARGET_DISABLED_TEXT, 555, 399);
    } else {
        text_state.ink = 0xDB;
        c_print_text_at((number(static_cast<uint32_t>(target->hull)) + "% ").c_str(), 556, 399);
    }
    text_state.ink = 0xDA;
    c_print_text_at(WEAPON_NAMES[target->weapon & 3], 530, 417);
    text_state.ink = 0x2A;
    c_print_text_at((number(distance_from_player(*target)) + DISTANCE_UNIT_TEXT).c_str(), 528, 435);
    int32_t speed = boosted_speed(*target);
    c_print_text_at((number(static_cast<uint32_t>(std::max(speed, 0) >> 3) * 18) + SPEED_UNIT_TEXT).c_str(), 528, 448);
    image_opaque(148, 472, 318);
}

// Between 24 and 119 pixels the scale holds, so the ships move apart or together. Outside that
// band the scale is refitted so the target lands on the band's edge.
uint32_t fit_range_scale(uint32_t target, uint32_t d) {
    uint32_t p;
    if (target != range_scale_target || range_scale == 0) {
        range_scale_target = target;
        range_scale = d;
        // A target at the hero's own place takes the near scale below, so
        // that the scale never becomes 0.
        p = d == 0 ? 0 : 96;
    } else {
        // Example: with scale 1000 and d 1300, p is 124. That refits the scale to 1040 and sets p
        // to 120. With d 200, p is 19, which refits the scale to 800 and sets p to 24.
        p = static_cast<uint32_t>(uint64_t{96} * d / range_scale);
    }
    if (p >= 120) {
        range_scale = std::max<uint32_t>(static_cast<uint32_t>(uint64_t{96} * d / 120), 1);
        p = 120;
    }
    if (p < 24) {
        // The near scale has a floor of 100, which also covers d 0.
        range_scale = std::max<uint32_t>(static_cast<uint32_t>(uint64_t{96} * d / 24), 100);
        p = 24;
    }
    return p;
}

void draw_range_diagram() {
    SpaceObject* hero = hero_ship();
    const SpaceObject* target = shown_target();
    if (hero == nullptr || !panels_drawable()) return;
    if (!is_real_target(target)) {
        image(145, 531, 347);
        return;
    }
    uint32_t p = fit_range_scale(game_state().target_object, distance_from_player(*target));
    // The two ships sit symmetrically, q pixels either side of x 531.
    auto q = static_cast<int32_t>(p / 2);
    image(145, 531 - q, 347);
    image(132 + static_cast<uint32_t>(shown_type(*target) & 15), 531 + q, 347);
    // The circles are clipped to the diagram box, and the previous clip is restored afterwards.
    ClipRect saved = clip_rect;
    clip_rect = {472, 318, 614, 388};
    auto radius = [](const SpaceObject& o) {
        // A weapon range is scaled like a distance: range_scale units become 96 pixels.
        return static_cast<int32_t>(int64_t{WEAPON_RANGE[o.weapon & 3]} * 96 / range_scale);
    };
    draw_colour = WEAPON_RANGE_COLOURS[hero->weapon & 3];
    // The circle centres lie 12 pixels right of the ship images' positions.
    picture_centre_x = 543 - q;
    picture_centre_y = 353;
    draw_circle(radius(*hero));
    draw_colour = WEAPON_RANGE_COLOURS[target->weapon & 3];
    picture_centre_x = 543 + q;
    draw_circle(radius(*target));
    clip_rect = saved;
}
