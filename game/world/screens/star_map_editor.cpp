/*
 * Runs the galaxy editor on the back buffer: a top view (x against z) and a side view (x against
 * y), a row of side panels, and two pairs of hot-zone and handler tables, one for normal editing
 * and one for link mode. star_editor_screen redraws everything after each click. star_editor_click
 * picks the table for link_mode and calls the handler of the zone that was hit. Handlers change
 * game_state's star_table and selected_system directly, and star_editor holds the cursor, colour,
 * link mode and message between clicks. The views map galaxy units one to one onto pixels around
 * fixed centres.
 */
#include "world/screens/star_map_editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "pc/clib.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/galaxy_file.h"
#include "world/campaign/game_state.h"
#include "world/campaign/new_campaign.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/star_map_screen.h"
#include "world/screens/text_field.h"
#include "world/texts.h"

// Lives for the whole program, so the links_hidden choice and the colour stay set when the editor
// is opened again.
StarEditorState star_editor;

namespace {

// The find field's callback redraws while the text field is still drawing, so it must leave that
// panel alone.
enum EditorFindField { EDITOR_CLEAR_FIND_FIELD, EDITOR_KEEP_FIND_FIELD };
void draw_star_editor(EditorFindField find_field);

constexpr uint8_t kEscape = 0x01;
constexpr uint8_t kF2 = 0x3C;
constexpr uint8_t kPanel = 0x14;
// The ship entries are 4-bit nibbles from bit 4 up, and the count sits in the low three bits.
// Seven entries fill bits 4 to 31.
constexpr int32_t kMaxShips = 7;

// The views' insides (their borders belong to the background).
constexpr ScreenBox kTopView = {1, 1, 318, 318};
constexpr ScreenBox kSideView = {321, 81, 638, 238};
constexpr ScreenBox kPanels[] = {
    {0, 336, 159, 447},    // ship list
    {328, 56, 583, 77},    // name
    {330, 274, 521, 361},  // link list
    {244, 322, 267, 333},  // star count
    {234, 455, 425, 476},  // find field
    {509, 384, 528, 395},  // strength
    {390, 392, 405, 455},  // race marks
};
constexpr size_t kFindPanelIndex = 4;
constexpr ScreenBox kFindPanel = kPanels[kFindPanelIndex];

GameState& g() { return game_state(); }

// selected_system is -1 when nothing is selected, and an index past star_count also counts as no
// selection.
bool selection_valid() { return g().selected_system >= 0 && uint32_t(g().selected_system) < g().star_count; }
StarSystem& selected() { return g().star_table[g().selected_system]; }

// The back buffer is row-major, SCREEN_WIDTH bytes per row, with no clipping.
uint8_t* pixel(int32_t x, int32_t y) { return pc::lin(back_buffer + uint32_t(y) * SCREEN_WIDTH + uint32_t(x)); }

void copy_picture16(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y) {
    // Copies a 16 x 16 block between two places in the back buffer. It is used to put a button
    // picture from a spare area of the background onto the screen.
    for (int32_t row = 0; row < 16; ++row) std::memmove(pixel(to_x, to_y + row), pixel(from_x, from_y + row), 16);
}

// Galaxy coordinates of a view's pixel, and back.
struct ViewPoint {
    int32_t a, b;  // top view: x, z; side view: x, y
};
// Both views are centred on pixel row 160, and their galaxy axes point up, hence 160 minus. For
// example, a star at x = 10, z = 20 shows at (170, 140) in the top view.
ViewPoint top_point(const StarSystem& s) { return {s.x + 160, 160 - s.z}; }
ViewPoint side_point(const StarSystem& s) { return {s.x + 480, 160 - s.y}; }

// The first star within 2 units of (a, b) in the view's two coordinates,
// leaving out `except`; -1 when none.
int32_t star_near(bool top, int32_t a, int32_t b, int32_t except = -1) {
    for (uint32_t i = 0; i < g().star_count; ++i) {
        const StarSystem& s = g().star_table[i];
        int64_t sa = s.x, sb = top ? s.z : s.y;
        if (int32_t(i) != except && std::abs(sa - a) <= 2 && std::abs(sb - b) <= 2) return int32_t(i);
    }
    return -1;
}

// The galaxy coordinates under a view's pixel.
ViewPoint galaxy_at(bool top, int32_t px, int32_t py) {
    // The inverse of top_point and side_point. For example, top-view pixel (170, 140) gives x =
    // 10, z = 20.
    return top ? ViewPoint{px - 160, 160 - py} : ViewPoint{px - 480, 160 - py};
}

void cursor_to_selection() {
    if (!selection_valid()) return;
    star_editor.cursor = {selected().x, selected().y, selected().z};
}

// Shared by the two views: what the pointer does while a button is held.
void view_drag(bool top, uint16_t click_y) {
    SharedIrqRecord& r = irq_record();
    if (r.buttons == 0) return;
    int32_t px = r.pointer_x, py = r.pointer_y;
    bool inside =
        top ? (px >= 1 && px <= 318 && py >= 2 && py <= 318) : (px >= 321 && px <= 638 && py >= 81 && py <= 238);
    if (!inside) return;
    // The pushed click keeps the right-button bit of the first click, so the drag stays a right
    // drag even if the bit is not reported again.
    click_push(uint16_t(px), uint16_t(py | (click_y & 0x8000)));
    ViewPoint p = galaxy_at(top, px, py);
    EditorCursor& c = star_editor.cursor;
    if ((click_y & 0x8000) && selection_valid()) {
        int32_t other = star_near(top, p.a, p.b, g().selected_system);
        if (other >= 0) {
            // When the dragged star reaches another star, the selection passes to that star and
            // the dragged star stays where it was.
            g().selected_system = other;
        } else {
            selected().x = p.a;
            (top ? selected().z : selected().y) = p.b;
        }
        cursor_to_selection();
        return;
    }
    // Only the view's two axes change. The third cursor coordinate keeps its value from the other
    // view.
    c.x = p.a;
    (top ? c.z : c.y) = p.b;
    // A left click in empty space clears the selection (star_near returns -1).
    g().selected_system = star_near(top, p.a, p.b);
    cursor_to_selection();
}

void top_view_click(uint16_t, uint16_t y) { view_drag(true, y); }
void side_view_click(uint16_t, uint16_t y) { view_drag(false, y); }

void colour_bar_click(uint16_t x, uint16_t y) {
    // Each 20-pixel cell from x = 320 is one colour class, stored times 16. For example, x = 365
    // gives (45 / 20) * 16 = 32. A right click also recolours the selected star.
    star_editor.colour_class = uint8_t(((x - 320) / 20) * 16);
    if ((y & 0x8000) && selection_valid()) selected().colour_class = star_editor.colour_class;
}

void add_star_click(uint16_t, uint16_t) {
    // A star is only added when nothing is selected and the table has room. Clicking empty space
    // first clears the selection.
    if (g().selected_system >= 0 || g().star_count >= uint32_t(MAX_STAR_SYSTEMS)) return;
    StarSystem s{};
    s.x = star_editor.cursor.x;
    s.y = star_editor.cursor.y;
    s.z = star_editor.cursor.z;
    s.colour_class = star_editor.colour_class;
    // Padding the 15 name bytes with spaces first means a default name shorter than 15 needs no
    // terminator. star_name trims the padding again.
    std::memset(s.name, ' ', 15);
    std::memcpy(s.name, STAR_EDITOR_TEXTS.default_name,
                std::min<size_t>(15, std::strlen(STAR_EDITOR_TEXTS.default_name)));
    s.ships = 0;
    std::fill(std::begin(s.links), std::end(s.links), NO_LINK);
    s.race = 3;
    s.base_planet = -1;
    s.enemy_strength = 0;
    s.course_next_hop = NO_LINK;
    g().star_table[g().star_count] = s;
    // The new star becomes the selection, so a second add_star click does nothing until the
    // selection is cleared.
    g().selected_system = int32_t(g().star_count++);
}

// The selection is cleared before the removal, since its index no longer names the same star
// afterwards.
void delete_star_click(uint16_t, uint16_t) {
    if (!selection_valid()) return;
    uint32_t d = uint32_t(g().selected_system);
    g().selected_system = -1;
    // The count drops first, so the memmove moves exactly the stars after d. For example, with 5
    // stars and d = 2 the count becomes 4 and entries 3 and 4 move down.
    g().star_count -= 1;
    std::memmove(&g().star_table[d], &g().star_table[d + 1], sizeof(StarSystem) * (g().star_count - d));
    for (uint32_t i = 0; i < g().star_count; ++i)
        for (uint8_t& l : g().star_table[i].links) {
            // Links to the deleted star are dropped, and links above it are lowered by one to
            // follow the shift. Deleting 2 turns a link to 4 into 3 and a link to 2 into NO_LINK.
            // The NO_LINK test keeps the empty marker unchanged.
            if (l == d) l = NO_LINK;
            else if (l > d && l != NO_LINK) l = uint8_t(l - 1);
        }
}

void link_mode_on_click(uint16_t, uint16_t) {
    if (selection_valid()) star_editor.link_mode = true;
}

void link_mode_off() {
    star_editor.link_mode = false;
    cursor_to_selection();
}

void link_mode_off_click(uint16_t, uint16_t) { link_mode_off(); }

// Searches from slot 3 downward and returns the highest empty slot, or -1 when all four are used.
int free_slot(const StarSystem& s) {
    for (int slot = 3; slot >= 0; --slot)
        if (s.links[slot] == NO_LINK) return slot;
    return -1;
}

// Clicking the selected star itself ends link mode. A link that already exists, or a full slot set
// on the star clicked, leaves everything as it was. A full set on the selected star ends link
// mode. Otherwise both stars get the link, so links stay two-way.
void link_click(bool top, uint16_t x, uint16_t y) {
    ViewPoint p = galaxy_at(top, x, y & 0x7FFF);
    int32_t other = star_near(top, p.a, p.b);
    if (other < 0 || !selection_valid()) return;
    int32_t a = g().selected_system;
    if (other == a) return link_mode_off();
    StarSystem& sa = selected();
    StarSystem& sp = g().star_table[other];
    if (std::find(std::begin(sa.links), std::end(sa.links), other) != std::end(sa.links)) return;
    int slot_a = free_slot(sa);
    if (slot_a < 0) return link_mode_off();
    int slot_p = free_slot(sp);
    if (slot_p < 0) return;
    sa.links[slot_a] = uint8_t(other);
    sp.links[slot_p] = uint8_t(a);
}

void link_top_click(uint16_t x, uint16_t y) { link_click(true, x, y); }
void link_side_click(uint16_t x, uint16_t y) { link_click(false, x, y); }

void remove_link_click(uint16_t, uint16_t y) {
    if (!selection_valid()) return;
    // Rows are 22 pixels high from y = 274, and they count the non-empty slots from slot 3 down,
    // the order draw_link_names lists them. For example, y = 300 gives row 1, the second link
    // shown. The reverse link on the other star is removed too.
    int32_t row = ((y & 0x7FFF) - 274) / 22;
    StarSystem& s = selected();
    for (int slot = 3; slot >= 0; --slot) {
        uint8_t other = s.links[slot];
        if (other == NO_LINK || row-- != 0) continue;
        s.links[slot] = NO_LINK;
        if (other < g().star_count)
            for (uint8_t& l : g().star_table[other].links)
                if (l == g().selected_system) l = NO_LINK;
        return;
    }
}

void add_ship_click(uint16_t x, uint16_t y) {
    if (!selection_valid()) return;
    StarSystem& s = selected();
    int count = ships_file_count(s.ships);
    if (count >= kMaxShips) return;
    // The add-ship zone is a 4 x 4 grid of 16-pixel cells from (252, 384). For example, a click at
    // (270, 405) gives column 1 and row 1, so type 1 + 4 = 5.
    uint32_t type = uint32_t((x - 252) / 16 + 4 * (((y & 0x7FFF) - 384) / 16));
    if (type == SHIPS_ENTRY_BASE) {
        int32_t planet = pick_hex_value();
        input_flush();
        bool had_base = s.base_planet != -1;
        s.base_planet = int16_t(planet);
        // When the star already had a base, only its planet changes and no second base entry is
        // added.
        if (had_base) return;
    }
    // Clears the count bits and the nibble at position count, stores the type there and writes
    // count + 1. With count 2, the type lands in bits 12 to 15 and the count becomes 3.
    s.ships = (s.ships & ~(7u | 15u << (4 + 4 * count))) | type << (4 + 4 * count) | uint32_t(count + 1);
}

void remove_ship_click(uint16_t, uint16_t y) {
    if (!selection_valid()) return;
    StarSystem& s = selected();
    // Rows are 16 pixels from y = 334. A click below the last entry does nothing.
    int row = ((y & 0x7FFF) - 334) / 16, count = ships_file_count(s.ships);
    if (row >= count) return;
    // Removing the base entry also clears the star's base planet.
    if (ships_file_entry(s.ships, row) == SHIPS_ENTRY_BASE) s.base_planet = -1;
    uint32_t entries = s.ships >> 4;
    uint32_t below = entries & ((1u << (4 * row)) - 1);
    // Cuts out the nibble at `row` and moves the higher entries down one place. With entries a, b,
    // c and row 1, the result is a, c. The row + 1 < 8 test avoids shifting a 32-bit value by 32,
    // which C++ leaves undefined.
    uint32_t above = row + 1 < 8 ? entries >> (4 * (row + 1)) : 0;
    entries = below | above << (4 * row);
    s.ships = (entries << 4) | uint32_t(count - 1);
}

void rename_click(uint16_t, uint16_t) {
    if (!selection_valid()) return;
    set_font(FONT_12X22);
    // The field starts from the current name, and only an accepted edit writes it back. A cancel
    // keeps the old name.
    std::memcpy(text_field_buffer, selected().name, TEXT_FIELD_SIZE);
    if (text_field_edit(328, 56, 15, text_field_no_callback) == TEXT_FIELD_ACCEPT)
        std::memcpy(selected().name, text_field_buffer, TEXT_FIELD_SIZE);
    input_flush();
}

void show_links_click(uint16_t, uint16_t) {
    star_editor.links_hidden = !star_editor.links_hidden;
    // The button picture comes from one of two spare 16 x 16 blocks of the background.
    copy_picture16(star_editor.links_hidden ? 624 : 608, 464, 616, 28);
}

// Redraws everything but the find field itself, which the text field has
// just drawn with the typed name (as the star map's search leaves its field).
void find_callback() {
    best_name_match();
    cursor_to_selection();
    draw_star_editor(EDITOR_KEEP_FIND_FIELD);
}

// While the user types, edit_star_search calls find_callback after each key, so the selection
// follows the best match. Afterwards the cursor moves to the result and the field is blanked to
// the panel colour.
void find_click(uint16_t, uint16_t) {
    set_font(FONT_12X22);
    edit_star_search(kFindPanel.left, kFindPanel.top, find_callback);
    cursor_to_selection();
    fill_screen_box(kFindPanel, kPanel);
    input_flush();
}

void race_click(uint16_t, uint16_t y) {
    // Race marks are 16-pixel rows from y = 395. For example, y = 411 gives race 1.
    if (selection_valid()) selected().race = uint8_t(((y & 0x7FFF) - 395) / 16);
}

void strength_click(uint16_t, uint16_t) {
    // Only the low four bits of the picked value are kept, so the strength stays in the range 0 to
    // 15.
    if (selection_valid()) selected().enemy_strength = uint8_t(pick_hex_value() & 15);
}

void draw_links() {
    // Link mode shows the links even when they are hidden, and fewer than two stars can hold no
    // link.
    if ((!star_editor.link_mode && star_editor.links_hidden) || g().star_count < 2) return;
    // Each link is stored at both ends, so it is drawn from both stars. Links to an index at or
    // past star_count are skipped. The clip is set again before each line because the two views
    // clip differently.
    auto draw_star_links = [](uint32_t i) {
        const StarSystem& s = g().star_table[i];
        for (uint8_t l : s.links) {
            if (l >= g().star_count) continue;
            const StarSystem& o = g().star_table[l];
            clip_rect = {kTopView.left, kTopView.top, kTopView.right, kTopView.bottom};
            draw_line(top_point(s).a, top_point(s).b, top_point(o).a, top_point(o).b);
            clip_rect = {kSideView.left, kSideView.top, kSideView.right, kSideView.bottom};
            draw_line(side_point(s).a, side_point(s).b, side_point(o).a, side_point(o).b);
        }
    };
    draw_colour = 0x52;
    for (uint32_t i = 0; i < g().star_count; ++i) draw_star_links(i);
    if (!selection_valid()) return;
    // The selected star's links are drawn a second time, last and in their own colour, so they
    // stand out above the rest.
    draw_colour = 0x54;
    draw_star_links(uint32_t(g().selected_system));
}

void draw_cursor() {
    // The crosshair is hidden in link mode, where clicks pick stars rather than move the cursor.
    if (star_editor.link_mode) return;
    const EditorCursor& c = star_editor.cursor;
    draw_colour = 0xF5;
    clip_rect = {kTopView.left, kTopView.top, kTopView.right, kTopView.bottom};
    draw_vline(c.x + 160, 1, 317);
    draw_hline(1, 160 - c.z, 317);
    clip_rect = {kSideView.left, kSideView.top, kSideView.right, kSideView.bottom};
    draw_hline(321, 160 - c.y, 317);
    draw_vline(c.x + 480, 81, 157);
}

void draw_stars() {
    for (uint32_t i = 0; i < g().star_count; ++i) {
        const StarSystem& s = g().star_table[i];
        clip_rect = {kTopView.left, kTopView.top, kTopView.right, kTopView.bottom};
        // Each view shades a star by the axis that view does not show: the top view by y, the side
        // view by z.
        draw_colour = uint8_t(s.colour_class + 8 + (s.y + 80) / 20);
        put_pixel(top_point(s).a, top_point(s).b);
        clip_rect = {kSideView.left, kSideView.top, kSideView.right, kSideView.bottom};
        draw_colour = uint8_t(s.colour_class + 8 + (160 - s.z) / 40);
        put_pixel(side_point(s).a, side_point(s).b);
    }
}

void draw_ship_list() {
    if (!selection_valid()) return;
    const StarSystem& s = selected();
    set_font(FONT_7X12);
    for (int i = 0; i < ships_file_count(s.ships); ++i) {
        uint8_t entry = ships_file_entry(s.ships, i);
        int32_t y = 336 + 16 * i;
        print_in_colour(entry == SHIPS_ENTRY_BASE ? STAR_EDITOR_TEXTS.base_entry : OBJECT_TYPE_NAMES[entry], 0, y,
                        0xDB);
        if (entry != SHIPS_ENTRY_BASE) continue;
        char number[16];
        *format_decimal(uint32_t(uint16_t(s.base_planet)), number) = 0;
        print_in_colour("(", 120, y, 0xDB);
        int32_t x = 120 + text_width("(");
        print_in_colour(number, x, y, 0x3D);
        print_in_colour(")", x + text_width(number), y, 0xDB);
    }
}

void draw_name() {
    if (!selection_valid()) return;
    set_font(FONT_12X22);
    char number[16];
    *format_decimal(uint32_t(g().selected_system), number) = 0;
    // The star's index is shown after its name.
    std::string text = std::string(star_name(selected()).text) + " (" + number + ")";
    print_in_colour(text.c_str(), 328, 56, 0x2C, kPanel);
}

void draw_link_names() {
    if (!selection_valid()) return;
    set_font(FONT_12X22);
    int32_t row = 0;
    for (int slot = 3; slot >= 0; --slot) {
        uint8_t l = selected().links[slot];
        if (l >= g().star_count) continue;
        print_in_colour(star_name(g().star_table[l]).text, 330, 274 + 22 * row++, 0x2C);
    }
}

void draw_star_count() {
    set_font(FONT_7X12);
    char number[16];
    *format_decimal(g().star_count, number) = 0;
    print_in_colour(number, 244, 322, 0x2B, kPanel);
}

void draw_strength_and_race() {
    if (!selection_valid()) return;
    set_font(FONT_7X12);
    char number[16];
    *format_decimal(selected().enemy_strength, number) = 0;
    print_in_colour(number, 509, 384, 0x3D);
    copy_picture16(608, 464, 390, 392 + star_race(selected()) * 16);
}

void draw_message() {
    // message is cleared by star_editor_click on every click that hits a zone, so it lasts only
    // until the next action.
    if (!star_editor.message) return;
    set_font(FONT_7X12);
    print_in_colour(star_editor.message, kFindPanel.left, kFindPanel.top + 4, 0x2C);
}

}  // namespace

// Entries follow the order of EditorZone, and EDITOR_HANDLERS must list the handlers in that same
// order. The static_assert checks only that the two counts match.
const HotZone EDITOR_HOT_ZONES[EDITOR_ZONE_COUNT] = {
    {1, 318, 1, 318},      // top view: move the cursor, select, drag
    {321, 638, 81, 238},   // side view: the same
    {320, 639, 0, 23},     // colour bar
    {324, 375, 28, 43},    // add a star
    {384, 435, 28, 43},    // delete the star
    {446, 495, 28, 43},    // link mode on
    {252, 315, 384, 447},  // add a ship (4 x 4 types)
    {0, 200, 334, 445},    // remove a ship
    {320, 490, 50, 76},    // rename
    {572, 639, 24, 43},    // show or hide the links
    {321, 519, 274, 357},  // remove a link
    {572, 639, 416, 459},  // save
    {196, 320, 454, 479},  // find by name
    {322, 392, 395, 458},  // race
    {424, 527, 380, 395},  // enemy strength
};
const EditorHandler EDITOR_HANDLERS[EDITOR_ZONE_COUNT] = {
    top_view_click,     side_view_click,   colour_bar_click,  add_star_click, delete_star_click,
    link_mode_on_click, add_ship_click,    remove_ship_click, rename_click,   show_links_click,
    remove_link_click,  editor_save_click, find_click,        race_click,     strength_click,
};
static_assert(std::size(EDITOR_HOT_ZONES) == std::size(EDITOR_HANDLERS));

// These apply instead of the main tables while link_mode is set, following the order of
// LinkModeZone.
const HotZone LINK_MODE_HOT_ZONES[LINK_MODE_ZONE_COUNT] = {
    {1, 318, 1, 318},      // top view: link to the star clicked
    {321, 638, 81, 238},   // side view: the same
    {446, 495, 28, 43},    // link mode off
    {321, 519, 274, 335},  // remove a link
    {57, 639, 416, 459},   // save
};
const EditorHandler LINK_MODE_HANDLERS[LINK_MODE_ZONE_COUNT] = {
    link_top_click, link_side_click, link_mode_off_click, remove_link_click, editor_save_click,
};
static_assert(std::size(LINK_MODE_HOT_ZONES) == std::size(LINK_MODE_HANDLERS));

void editor_save_click(uint16_t, uint16_t) {
    // An empty galaxy is never saved. The size passed is the bytes of the used part of the table.
    if (g().star_count == 0) return;
    star_editor.message = save_stars_file(g().star_count * uint32_t(sizeof(StarSystem)))
                              ? STAR_EDITOR_TEXTS.saved
                              : STAR_EDITOR_TEXTS.save_failed;
}

// Draws a 16 x 16 grid of 20-pixel cells over the top view, labelled with the two hex digits of
// row and column, and presents it. It then waits for a click inside the grid. The next full redraw
// restores the top view.
int32_t pick_hex_value() {
    fill_screen_box({0, 0, 319, 319}, 0);
    clip_rect = {0, 0, 639, 479};
    draw_colour = 0x2C;
    for (int32_t k = 0; k <= 16; ++k) {
        // The last line would fall at 320, one past the grid, so it is drawn at 319 instead.
        int32_t at = std::min(20 * k, 319);
        draw_hline(0, at, 319);
        draw_vline(at, 0, 319);
    }
    set_font(FONT_SMALL);
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t c = 0; c < 16; ++c) {
            const char digits[] = "0123456789ABCDEF";
            char text[3] = {digits[r], digits[c], 0};
            print_in_colour(text, 20 * c + (22 - text_width(text)) / 2, 20 * r + 7, 0x3D);
        }
    c_present_and_flip();
    SharedIrqRecord& r = irq_record();
    while (r.flip_request != 0 && r.busy == 0 && r.tick_guard == 0 && tick_running()) pc::wait();
    Click click{};
    for (;;) {
        while (!click_pop(&click)) pc::wait();
        uint16_t y = click.y & 0x7FFF;
        // Clicks outside the grid are ignored, so the picker only closes with a value.
        if (click.x < 320 && y < 320) {
            draw_colour = 0x3A;
            draw_hline(0, 0, 319);
            draw_hline(0, 319, 319);
            // The row gives the high digit and the column the low digit. For example, a click at
            // (45, 130) gives row 6 and column 2, so 6 * 16 + 2 = 98.
            return (y / 20) * 16 + click.x / 20;
        }
    }
}

namespace {

// Fills the views and panels first, then draws links and the cursor before the stars so the stars'
// points sit on top. The clip is reset before the panels, since the view drawing leaves it set to
// the side view.
void draw_star_editor(EditorFindField find_field) {
    clip_rect = {0, 0, 639, 479};
    fill_screen_box(kTopView, 0);
    fill_screen_box(kSideView, 0);
    for (size_t i = 0; i < std::size(kPanels); ++i)
        if (find_field == EDITOR_CLEAR_FIND_FIELD || i != kFindPanelIndex) fill_screen_box(kPanels[i], kPanel);
    draw_links();
    draw_cursor();
    draw_stars();
    clip_rect = {0, 0, 639, 479};
    draw_ship_list();
    draw_name();
    draw_link_names();
    draw_star_count();
    draw_strength_and_race();
    draw_message();
}

}  // namespace

void redraw_star_editor() {
    draw_star_editor(EDITOR_CLEAR_FIND_FIELD);
    c_present_and_flip();
}

void star_editor_click(uint16_t x, uint16_t y) {
    bool link = star_editor.link_mode;
    const HotZone* zones = link ? LINK_MODE_HOT_ZONES : EDITOR_HOT_ZONES;
    // hit_test_hot_zones takes the last valid index, not the count.
    int32_t last = (link ? int32_t(LINK_MODE_ZONE_COUNT) : int32_t(EDITOR_ZONE_COUNT)) - 1;
    int32_t zone = hit_test_hot_zones(zones, last, x, y);
    if (zone < 0) return;
    star_editor.message = nullptr;
    (link ? LINK_MODE_HANDLERS : EDITOR_HANDLERS)[zone](x, y);
}

// Starts with no selection and the cursor at the origin, unpacks the editor background and reloads
// the star table. link_mode_off then ends any link mode left from an earlier session.
void star_editor_screen() {
    c_set_text_box(0, 0, 639, 479);
    star_editor.cursor = {};
    star_editor.message = nullptr;
    g().selected_system = -1;
    c_unpack_pairs(resource_slots[SLOT_EDITOR_SCREEN], back_buffer);
    restore_star_table();
    link_mode_off();
    for (;;) {
        redraw_star_editor();
        // Keys are handled on every wait, but a redraw happens only after a click, so handlers
        // that draw their own modal screens, such as pick_hex_value, are repainted here.
        for (bool acted = false; !acted;) {
            pc::wait();
            for (uint8_t key; key_pop(&key);) {
                if (key == kEscape) {
                    // Esc starts a campaign in the galaxy as it stands and returns without saving
                    // it.
                    new_campaign();
                    input_flush();
                    return;
                }
                if (key == kF2 && !save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
            }
            Click click;
            if (click_pop(&click)) {
                star_editor_click(click.x, click.y);
                acted = true;
            }
        }
    }
}
