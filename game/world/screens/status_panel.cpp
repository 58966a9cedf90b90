/*
 * Draws the status panel below the interior view into the back buffer: the two hand panels, the
 * energy counter, the ability strip with its info line, the timer icons and the key icons. In the
 * reduced form, that panel is halved into a 320-wide strip. While drawing, each panel routine
 * holds a FullWidth guard so rows are stepped at SCREEN_WIDTH, and each marks the panel changed by
 * setting panel_redraw. The strip reads the state's ability list and strip_index, wrapping around
 * in both directions. save_strip_background must run before the strip is drawn, because each
 * draw_ability_strip pastes back the cap pixels that save_strip_background stored.
 */
#include "world/screens/status_panel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"
#include "platform/image_banks.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/interior/actors/hand_weapons.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/actors/health_step.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_mode.h"

// Per key, a base added to the low nibble of each icon pixel whose high nibble is 9: pixel 0x95 of
// key 0 becomes 0x05 + 0x37 = 0x3C.
const uint8_t KEY_ICON_COLOURS[8] = {0x37, 0x27, 0x47, 0x57, 0x67, 0x77, 0xF7, 0xB7};

namespace {

constexpr uint8_t COST_INK = 0x29;
constexpr uint8_t GAIN_INK = 0x39;
constexpr uint8_t NAME_INK = 0x2D;
constexpr uint8_t INFO_GAIN_INK = 0x3D;
constexpr uint8_t LOWRES_HEALTH_INK = 0x28;

// Cap 0 is BOX_STRIP_LEFT_CAP and cap 1 the box after it; both are sized by the left cap's width
// and height.
constexpr const PanelBox& cap_box(int cap) { return STATUS_PANEL_BOXES[BOX_STRIP_LEFT_CAP + cap]; }
constexpr int32_t CAP_WIDTH = STATUS_PANEL_BOXES[BOX_STRIP_LEFT_CAP].width;
constexpr int32_t CAP_HEIGHT = STATUS_PANEL_BOXES[BOX_STRIP_LEFT_CAP].height;
// Until save_strip_background fills these zero-initialised buffers, the caps are pasted back as
// colour 0.
uint8_t strip_caps[2][CAP_WIDTH * CAP_HEIGHT];

// Blit calls take an offset, so callers subtract back_buffer from this address.
uint32_t at(int32_t x, int32_t y) { return back_buffer + static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x); }

// The panel lies below the view: whatever the view mode, it is drawn at the
// full screen's row width.
struct FullWidth {
    // The mode's width is kept and put back when the guard leaves scope, even on an early return.
    int32_t kept = view_row_width;
    FullWidth() { view_row_width = SCREEN_WIDTH; }
    ~FullWidth() { view_row_width = kept; }
};

void icon(uint32_t image, int32_t x, int32_t y) { blit_rle_image(image, resource_slots[SLOT_ABILITY_ICONS], at(x, y) - back_buffer); }

// The name of an id, and the one the reduced strip shows (two names are too
// long for it and take shorter entries).
const char* name_of(int id) { return id >= 0 && id < 16 ? ABILITY_NAMES[id] : ""; }
// Ids 0 and 5 take the names of 11 and 15; name_of gives an empty text for ids outside 0..15.
const char* short_name_of(int id) { return name_of(id == 0 ? 11 : id == 5 ? 15 : id); }

// The current entry of the strip, or -1 when the hero owns nothing.
int strip_entry(int32_t offset) {
    const GameState& g = game_state();
    // The clamp keeps a bad count from indexing past the list.
    int32_t count = std::clamp<int32_t>(g.ability_count, 0, ABILITY_LIST_SIZE);
    if (count == 0) return -1;
    // The double modulo wraps negative offsets: count 5, strip_index 0 and offset -2 give -2 % 5 =
    // -2, then (-2 + 5) % 5 = 3.
    int32_t i = ((g.strip_index + offset) % count + count) % count;
    return g.ability_list[i];
}

// Copies the centre area at two thirds of its size: every third row and
// column is dropped.
void copy_two_thirds(const PanelBox& box) {
    const PanelBox& centre = STATUS_PANEL_BOXES[BOX_STRIP_CENTRE];
    // Rows 2, 5, 8 and so on are skipped and dy counts only the kept rows, so a 48-row centre
    // yields 32 rows; columns are thinned the same way.
    for (int32_t row = 0, dy = 0; row < centre.height; ++row) {
        if (row % 3 == 2) continue;
        uint8_t* to = pc::lin(at(box.x, box.y + dy), uint32_t(box.width));
        const uint8_t* from = pc::lin(at(centre.x, centre.y + row), uint32_t(centre.width));
        for (int32_t column = 0, dx = 0; column < centre.width; ++column)
            if (column % 3 != 2) to[dx++] = from[column];
        ++dy;
    }
}

void print_at(const char* text, int32_t x, int32_t y) { c_print_text_at(text, x, y); }

void clear_box(const PanelBox& box) { clear_panel_box(box.x, box.y, box.width, box.height); }

}  // namespace

void clear_panel_box(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Fills with colour 0, row by row.
    for (int32_t row = 0; row < height; ++row) std::memset(pc::lin(at(x, y + row), uint32_t(width)), 0, uint32_t(width));
}

void draw_hand_panel(int hand) {
    FullWidth full;
    int ids[4];
    // One id gets the large icon; more get small icons in a 2 by 2 grid at 24-pixel steps: q = 3
    // lands at (+24, +24).
    int n = hand_value_ids(game_state().hand_abilities[hand], ids);
    clear_box(hand_box(hand));
    int32_t cost = 0;
    if (n == 1) {
        icon(uint32_t(ids[0]), hand_box(hand).x, hand_box(hand).y);
    } else {
        for (int q = 0; q < n; ++q)
            icon(SMALL_ICON + uint32_t(ids[q]), hand_box(hand).x + (q & 1) * 24, hand_box(hand).y + (q >> 1) * 24);
    }
    // The costs are summed, so a negative total means the hand gives more than it takes.
    for (int q = 0; q < n; ++q) cost += ability_cost(ids[q]);
    clear_box(cost_box(hand));
    if (cost != 0) {
        // A gain is printed as the amount it gives, in its own colour.
        uint32_t shown = static_cast<uint32_t>(std::abs(cost));
        set_font(FONT_12X22);
        text_state.ink = cost < 0 ? GAIN_INK : COST_INK;
        // Short numbers are shifted right to line up: 5 moves 13 pixels, 42 moves 6 and 150 none.
        int32_t x = cost_box(hand).x + (shown < 100 ? 6 : 0) + (shown < 10 ? 7 : 0);
        print_number(shown, at(x, cost_box(hand).y));
    }
    clear_box(name_box(hand));
    if (n > 0) {
        set_font(FONT_7X12);
        text_state.ink = NAME_INK;
        print_at(name_of(ids[0]), name_box(hand).x, name_box(hand).y);
    }
    panel_redraw = 1;
}

void draw_hand_panels() {
    draw_hand_panel(HAND_LEFT);
    // Both hands are drawn by draw_hand_panel, the right one by way of draw_right_hand_panel.
    draw_right_hand_panel();
}

void draw_right_hand_panel() { draw_hand_panel(HAND_RIGHT); }

void draw_energy_counter() {
    FullWidth full;
    GameState& g = game_state();
    clear_box(STATUS_PANEL_BOXES[BOX_ENERGY]);
    // The cap is written back into the game state, not only into the display; a negative energy is
    // printed as 0.
    g.energy = std::min(g.energy, ENERGY_MAX);
    int32_t e = g.energy;
    set_font(FONT_12X22);
    text_state.ink = COST_INK;
    // Padding for right alignment: 5 moves 21 pixels, 57 moves 15, 250 moves 9 and 1000 or more
    // none.
    int32_t x = STATUS_PANEL_BOXES[BOX_ENERGY].x + (e < 1000 ? 9 : 0) + (e < 100 ? 6 : 0) + (e < 10 ? 6 : 0);
    print_number(static_cast<uint32_t>(std::max(e, 0)), at(x, STATUS_PANEL_BOXES[BOX_ENERGY].y));
    panel_redraw = 1;
}

void save_strip_background() {
    for (int cap = 0; cap < 2; ++cap)
        for (int32_t row = 0; row < CAP_HEIGHT; ++row)
            std::memcpy(strip_caps[cap] + row * CAP_WIDTH, pc::lin(at(cap_box(cap).x, cap_box(cap).y + row), CAP_WIDTH),
                        CAP_WIDTH);
}

void draw_ability_strip() {
    FullWidth full;
    const PanelBox& centre = STATUS_PANEL_BOXES[BOX_STRIP_CENTRE];
    // Each side uses the centre box as scratch: the neighbour at distance 1 is drawn full size
    // there and copied at two thirds into its before box, then the one at distance 2 goes small
    // into the outer box.
    for (int side = 0; side < 2; ++side) {
        int32_t sign = side == 0 ? -1 : 1;
        const PanelBox& outer = STATUS_PANEL_BOXES[BOX_STRIP_FIRST + side];
        clear_box(centre);
        int id = strip_entry(sign);
        if (id >= 0 && id < ABILITY_COUNT) icon(uint32_t(id), centre.x, centre.y);
        copy_two_thirds(STATUS_PANEL_BOXES[BOX_STRIP_BEFORE + side]);
        clear_box(outer);
        id = strip_entry(2 * sign);
        if (id >= 0 && id < ABILITY_COUNT) icon(SMALL_ICON + uint32_t(id), outer.x, outer.y);
    }
    // The centre takes the current entry only after both sides have finished using it as scratch.
    clear_box(centre);
    int id = strip_entry(0);
    if (id >= 0 && id < ABILITY_COUNT) icon(uint32_t(id), centre.x, centre.y);
    // With nothing owned, id is -1 and the info box is only cleared.
    draw_ability_info(id);
    // The saved caps are pasted last, replacing whatever the drawing left over them.
    for (int cap = 0; cap < 2; ++cap)
        for (int32_t row = 0; row < CAP_HEIGHT; ++row)
            std::memcpy(pc::lin(at(cap_box(cap).x, cap_box(cap).y + row), CAP_WIDTH), strip_caps[cap] + row * CAP_WIDTH,
                        CAP_WIDTH);
    panel_redraw = 1;
}

void draw_ability_info(int id) {
    FullWidth full;
    clear_box(STATUS_PANEL_BOXES[BOX_INFO]);
    if (id < 0 || id >= ABILITY_COUNT) return;
    set_font(FONT_7X12);
    text_state.ink = NAME_INK;
    // Each print returns the address after its text, so the name, the colon and the amount follow
    // on one line; only a negative cost switches ink for the amount.
    uint32_t end = c_print_text_at(name_of(id), STATUS_PANEL_BOXES[BOX_INFO].x, STATUS_PANEL_BOXES[BOX_INFO].y);
    end = print_text(": ", end);
    int32_t cost = ability_cost(id);
    if (cost < 0) text_state.ink = INFO_GAIN_INK;
    print_number(static_cast<uint32_t>(std::abs(cost)), end);
    panel_redraw = 1;
}

void draw_timer_icon(int t, int32_t time_left) {
    // The image steps by 4 for every 256 frames left: timer 1 with 300 frames gives 299 >> 8 = 1,
    // so TIMER_ICON + 1 + 4.
    uint32_t image = time_left <= 0 ? TIMER_OFF_ICON : TIMER_ICON + uint32_t(t) + 4 * uint32_t((time_left - 1) >> 8);
    blit_rle_image_opaque(image, resource_slots[SLOT_ABILITY_ICONS], at(timer_box(t).x, timer_box(t).y) - back_buffer);
    panel_redraw = 1;
}

void draw_ability_timer_icons() {
    const GameState& g = game_state();
    // Only running timers are drawn, and their time is capped at TIMED_ABILITY_FRAMES before the
    // image is chosen.
    for (int t = 0; t < TIMER_COUNT; ++t)
        if (g.ability_timers[t] > 0) draw_timer_icon(t, std::min(g.ability_timers[t], TIMED_ABILITY_FRAMES));
}

void draw_key_icons() {
    const GameState& g = game_state();
    for (int k = 0; k < 8; ++k) {
        if (!g.key_flags[k]) continue;
        // Keys 0 to 3 go in the left box and 4 to 7 in the right, 10 pixels apart, recolouring
        // pixels already on screen.
        const PanelBox& keys = STATUS_PANEL_BOXES[k < 4 ? BOX_LEFT_KEYS : BOX_RIGHT_KEYS];
        int32_t x = keys.x;
        int32_t y = keys.y + 10 * (k & 3);
        for (int32_t row = 0; row < KEY_ICON_HEIGHT; ++row) {
            uint8_t* p = pc::lin(at(x, y + row), KEY_ICON_WIDTH);
            for (int32_t i = 0; i < KEY_ICON_WIDTH; ++i)
                if ((p[i] >> 4) == 9) p[i] = static_cast<uint8_t>((p[i] & 0x0F) + KEY_ICON_COLOURS[k]);
        }
    }
    panel_redraw = 1;
}

void draw_lowres_status() {
    constexpr uint32_t kTop = 160, kWidth = 320;
    // The halved panel goes into rows 160 to 199 of a 320-wide screen at the buffer's start. Each
    // of its rows takes every second panel row and odd column: row 3, pixel 10 comes from panel
    // row 6, column 21.
    uint8_t* strip = pc::lin(back_buffer + kTop * kWidth, kWidth * 40);
    for (uint32_t row = 0; row < 40; ++row) {
        const uint8_t* from = pc::lin(back_buffer + PANEL_OFFSET + 2 * row * SCREEN_WIDTH, SCREEN_WIDTH);
        for (uint32_t x = 0; x < kWidth; ++x) strip[row * kWidth + x] = from[2 * x + 1];
    }
    // The halved boxes of the numbers and texts.
    auto clear = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        for (int32_t row = y; row < y + h; ++row) std::memset(strip + (row - int32_t(kTop)) * int32_t(kWidth) + x, 0, size_t(w));
    };
    clear(224, 208 - 40, 18, 10);
    clear(218, 184, 27, 10);
    clear(18, 190, 42, 6);
    clear(259, 190, 42, 6);
    clear(120, 190, 74, 6);
    const GameState& g = game_state();
    char number[16];
    set_font(FONT_7X12);
    text_state.ink = LOWRES_HEALTH_INK;
    format_decimal(static_cast<uint32_t>(std::max(g.health, 0)), number);
    // Health is right-aligned to the width of "100", energy below to that of "9999".
    c_print_text_at(number, 222 + text_width("100") - text_width(number), 168);
    set_font(FONT_SMALL);
    text_state.ink = COST_INK;
    format_decimal(static_cast<uint32_t>(std::clamp(g.energy, 0, ENERGY_MAX)), number);
    c_print_text_at(number, 217 + text_width("9999") - text_width(number), 186);
    text_state.ink = NAME_INK;
    // Each hand with at least one id shows its first name in short form, at x 18 or 259.
    for (int hand = 0; hand < 2; ++hand) {
        int ids[4];
        if (hand_value_ids(g.hand_abilities[hand], ids) > 0)
            c_print_text_at(short_name_of(ids[0]), hand == 0 ? 18 : 259, 190);
    }
    int id = strip_entry(0);
    if (id >= 0 && id < ABILITY_COUNT) {
        uint32_t end = c_print_text_at(short_name_of(id), 120, 190);
        end = print_text(": ", end);
        print_number(static_cast<uint32_t>(std::abs(ability_cost(id))), end);
    }
}
