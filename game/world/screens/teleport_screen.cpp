/*
 * Runs the teleport screen. It picks up to five destinations from the objects that follow the
 * hero's ship in its list and draws them as boxes across the top, with the chosen destination on
 * the left and the hero's ship on the right. Keys, the joystick or clicks move the selection until
 * Esc, Space or Enter. prepare_teleport_boxes must run first: it marks the objects beyond the box
 * limit with TELEPORT_EXCLUDED and fixes teleport_candidates, which every later step reads. Each
 * redraw clamps teleport_selection, writes teleport_target for a ship and records the
 * destination's status in teleport_status; leave_teleport_screen clears the marks and turns that
 * status into the final teleport_target.
 */
#include "world/screens/teleport_screen.h"

#include <cstring>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/ilbm_pictures.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/joystick.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/star_map_screen.h"

const IconPosition DEVICE_ICON_POSITIONS[18] = {{44, 336},  {96, 336},  {148, 336}, {200, 336}, {252, 336}, {44, 368},
                                                {96, 368},  {148, 368}, {200, 368}, {252, 368}, {56, 304},  {116, 304},
                                                {180, 304}, {236, 304}, {52, 400},  {112, 400}, {176, 400}, {232, 400}};

// Set by draw_status on every side drawn; the target side is drawn after the hero's, so it ends up
// holding the destination's status.
TeleportStatus teleport_status = TELEPORT_TOO_FAR;

namespace {

constexpr uint8_t SC_ESC = 0x01, SC_ENTER = 0x1C, SC_SPACE = 0x39, SC_F2 = 0x3C, SC_LEFT = 0x4B, SC_RIGHT = 0x4D;
// The boxes across the top, their pictures and frames.
constexpr int32_t BOX_PITCH = 122, BOX_PICTURE_X = 16, BOX_PICTURE_Y = 12, BOX_FRAME_X = 15, BOX_FRAME_Y = 11;
constexpr int32_t BOX_FRAME_WIDTH = 121, BOX_FRAME_HEIGHT = 69;
constexpr int32_t BOX_CLICK_TOP = 12, BOX_CLICK_BOTTOM = 79;
constexpr uint32_t FRAME_COLOUR = 38, SELECTED_FRAME_COLOUR = 60;
constexpr ClipRect BOX_CLIP = {0, 0, 639, 439};
// A side: the picture, the title above it, the status line below.
constexpr int32_t PICTURE_X = 44, PICTURE_Y = 144;
constexpr int32_t TITLE_LEFT = 28, TITLE_WIDTH = 272, TITLE_Y = 105;
constexpr int32_t STATUS_LEFT = 36, STATUS_WIDTH = 256, STATUS_BOX_Y = 432, STATUS_BOX_ROWS = 18, STATUS_Y = 437;
constexpr int32_t LEVEL_MARK_DX = 24, LEVEL_MARK_DY = 1;
constexpr uint32_t DEVICE_ICON = 20, SLOT_MARK = 168;
constexpr uint8_t HERO_TITLE_INK = 0x28, TARGET_TITLE_INK = 0x8B, BASE_TITLE_INK = 0x2B;
constexpr uint8_t STATUS_INKS[TELEPORT_STATUS_COUNT] = {0xDA, 0x3A, 0x29, 0x3A, 0x29};
constexpr int32_t BASE_MAPS_REACHED = BASE_MAP_COUNT - 1;  // base maps 1..48; 0 is the hero's ship

// Per-run state, reset by prepare_teleport_boxes. limit is the number of boxes ships may fill, one
// fewer when the base takes the last box. base_x and base_y are the base planet's position in the
// bridge picture's pixels.
struct Screen {
    int32_t limit = TELEPORT_BOXES;
    bool base = false;
    int32_t base_x = 0, base_y = 0, base_tile = 0;
} screen;

// Offset of pixel (x, y) in a screen-wide buffer; (16, 12) gives 12 * SCREEN_WIDTH + 16.
constexpr uint32_t at(int32_t x, int32_t y) {
    return static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x);
}
void draw_image(int slot, uint32_t image, int32_t x, int32_t y) {
    (void)blit_rle_image(image, resource_slots[slot], at(x, y));
}

// The objects after the hero in his list; a list that loops ends after the
// array's size.
template <class Visit>
void for_each_after_hero(Visit visit) {
    // With no hero ship nothing is visited. The count n stops a circular list after
    // MAX_SPACE_OBJECTS visits, so a loop can repeat objects but never runs forever.
    const SpaceObject* hero = hero_ship();
    SpaceObject* o = hero ? next_in_list(*hero) : nullptr;
    for (int n = 0; o != nullptr && n < MAX_SPACE_OBJECTS; ++n, o = next_in_list(*o)) visit(*o);
}
bool excluded(const SpaceObject& o) { return (o.type & TELEPORT_EXCLUDED) != 0; }

// The n-th object not excluded, counting from 0 in list order, which is also the box order of
// draw_teleport_panel. n is counted down only on such objects, so null means fewer than n + 1
// remain.
SpaceObject* offered_ship(int32_t n) {
    SpaceObject* found = nullptr;
    for_each_after_hero([&](SpaceObject& o) {
        if (!found && !excluded(o) && n-- == 0) found = &o;
    });
    return found;
}

// Differences are taken in 64 bits and squared in 128, so even coordinates 2^32 apart (a square
// near 2^64, summed twice) cannot overflow.
unsigned __int128 squared_map_distance(const SpaceObject& a, const SpaceObject& b) {
    const __int128 dx = int64_t{a.map_x} - b.map_x, dy = int64_t{a.map_y} - b.map_y;
    return static_cast<unsigned __int128>(dx * dx + dy * dy);
}

// Boxes 0 to candidates - 1 hold ships, and box candidates is accepted only when there is a base.
// With 3 candidates and a base, boxes 0 to 3 pass and 4 does not; the -1 of a missed click never
// passes.
bool accepted(int32_t box) {
    const int32_t candidates = game_state().teleport_candidates;
    return box >= 0 && (box < candidates || (box == candidates && screen.base));
}

// A ship within BOARDING_DISTANCE can be boarded only once its hull is down to 0.
TeleportStatus ship_status(const SpaceObject& ship) {
    if (object_map_distance(ship) > BOARDING_DISTANCE) return TELEPORT_TOO_FAR;
    return ship.hull != 0 ? TELEPORT_NOT_DISABLED : TELEPORT_CAN_BOARD;
}

TeleportStatus base_status() {
    const SpaceObject* hero = hero_ship();
    if (!hero) return TELEPORT_TOO_FAR;
    // Scales the hero's map position into the same pixels as base_x and base_y: map_x 2560 gives
    // 2560 / 256 + 320 = 330.
    const int64_t x = int64_t{hero->map_x} / 256 + 320, y = int64_t{hero->map_y} / 768 + 172;
    const int64_t dx = x - screen.base_x, dy = y - screen.base_y;
    if (dx * dx + dy * dy > VISITING_DISTANCE_SQUARED) return TELEPORT_TOO_FAR;
    // Within 64 pixels, the base can be visited only when no other object follows the hero in his
    // list.
    return next_in_list(*hero) ? TELEPORT_NOT_ALONE : TELEPORT_CAN_VISIT;
}

// Zeroes `rows` rows of `width` bytes from (x, y) in the back buffer.
void clear_rect(int32_t x, int32_t y, int32_t width, int32_t rows) {
    for (int32_t r = 0; r < rows; ++r)
        std::memset(pc::lin(back_buffer + at(x, y + r), uint32_t(width)), 0, size_t(width));
}

// Centres the text in the side's STATUS_WIDTH strip, in its status's ink, and records the status.
void draw_status(TeleportStatus status, int32_t offset) {
    set_font(FONT_7X12);
    text_state.ink = STATUS_INKS[status];
    text_state.background = 0;
    const char* text = TELEPORT_STATUS_TEXTS[status];
    c_print_text_at(text, STATUS_LEFT + offset + (STATUS_WIDTH - text_width(text)) / 2, STATUS_Y);
    teleport_status = status;
}

// The selection as it can stand: the destination shown (null: the base).
const SpaceObject* resolve_selection() {
    GameState& g = game_state();
    int32_t& selection = g.teleport_selection;
    const int32_t candidates = g.teleport_candidates;
    // A selection past the ships goes to the base box when there is one, and otherwise to the last
    // ship. With no candidates that gives -1, which falls through to the hero's ship below.
    if (selection >= candidates) {
        if (screen.base) {
            selection = candidates;
            g.teleport_target = 0;
            return nullptr;
        }
        selection = candidates - 1;
    }
    if (selection >= 0) {
        // teleport_target becomes the ship's reference only here; leave_teleport_screen keeps it
        // only when that ship can be boarded.
        if (SpaceObject* ship = offered_ship(selection)) {
            g.teleport_target = static_cast<int32_t>(object_ref(*ship));
            return ship;
        }
    }
    // Nothing offered or nothing chosen: the hero's own ship on both sides.
    g.teleport_target = 0;
    return hero_ship();
}

}  // namespace

bool teleport_base_present() {
    const GameState& g = game_state();
    // A hero system outside the star table means no base.
    if (g.hero_system < 0 || static_cast<uint32_t>(g.hero_system) >= g.star_count) return false;
    const int16_t base = g.star_table[g.hero_system].base_planet;
    return base >= 1 && base <= BASE_MAPS_REACHED;
}

int32_t teleport_box_at(int32_t x, int32_t y) {
    // Outside rows 12 to 79 the result is -1. Inside, x 16 to 137 gives box 0 and 138 gives box 1;
    // a box past the last one is left for accepted() to turn down.
    if (y < BOX_CLICK_TOP || y > BOX_CLICK_BOTTOM) return -1;
    // Truncating: the strip left of the first box selects it too.
    return (x - BOX_PICTURE_X) / BOX_PITCH;
}

void prepare_teleport_boxes() {
    GameState& g = game_state();
    // Clears the previous run's base, position, tile and limit before they are worked out again.
    screen = Screen{};
    screen.base = teleport_base_present();
    // The galaxy may give a system any base value; one that names no base map
    // is not offered, and the console says why.
    if (!screen.base && g.hero_system >= 0 && static_cast<uint32_t>(g.hero_system) < g.star_count) {
        const StarSystem& s = g.star_table[g.hero_system];
        if (s.base_planet != -1)
            pc::printf("Star system %s: base %d is none of the base maps 1 to 48; it cannot be visited.\n",
                       star_name(s).text, s.base_planet);
    }
    if (screen.base) {
        // The planet layout of the hero's system gives the base's place and tile; a base_index
        // outside 0..6 leaves the position at 0, 0.
        compute_planet_system(g.hero_system, BRIDGE_PICTURE_X, BRIDGE_PICTURE_Y, BRIDGE_PICTURE_RADIUS);
        const PlanetLayout& layout = g.planet_layout;
        if (layout.base_index >= 0 && layout.base_index < 7) {
            screen.base_x = layout.position[layout.base_index][0];
            screen.base_y = layout.position[layout.base_index][1];
        }
        screen.base_tile = layout.base_tile;
        // The base takes the last box, so only four ships can be offered.
        screen.limit = TELEPORT_BOXES - 1;
    }
    int32_t count = 0;
    // Every object after the hero is first cleared of the exclusion bit and counted.
    for_each_after_hero([&](SpaceObject& o) {
        o.type &= ~TELEPORT_EXCLUDED;
        ++count;
    });
    const SpaceObject* hero = hero_ship();
    // Each pass excludes the remaining object farthest from the hero until at most `limit` are
    // left; with 7 objects and a base, three passes leave 4.
    for (; count > screen.limit; --count) {
        SpaceObject* farthest = nullptr;
        unsigned __int128 largest = 0;
        for_each_after_hero([&](SpaceObject& o) {
            if (excluded(o)) return;
            unsigned __int128 d = squared_map_distance(o, *hero);
            // With >=, a tie goes to the later object in the list, and the first object seen is
            // taken even at distance 0.
            if (!farthest || d >= largest) {
                farthest = &o;
                largest = d;
            }
        });
        farthest->type |= TELEPORT_EXCLUDED;
    }
    // The number of ship boxes; the base box, if any, follows at this index.
    g.teleport_candidates = count;
}

void draw_panel_title(const char* title, int32_t offset, uint8_t ink) {
    set_font(FONT_12X22);
    text_state.ink = ink;
    text_state.background = 0;
    c_print_text_at(title, TITLE_LEFT + offset + (TITLE_WIDTH - text_width(title)) / 2, TITLE_Y);
}

void draw_teleport_status(int32_t offset, const SpaceObject* ship) {
    if (!ship) {
        draw_image(SLOT_PLANET_PICTURES, static_cast<uint32_t>(screen.base_tile), PICTURE_X + offset, PICTURE_Y);
        draw_panel_title(OBJECT_TYPE_NAMES[LEVEL_KIND_BASE], offset, BASE_TITLE_INK);
        draw_status(base_status(), offset);
        return;
    }
    // The low four bits of the type choose both the ship picture and its name.
    const int32_t type = ship->type & 15;
    draw_image(SLOT_SHIP_PICTURES, static_cast<uint32_t>(type), PICTURE_X + offset, PICTURE_Y);
    draw_panel_title(OBJECT_TYPE_NAMES[type], offset, offset == HERO_SIDE ? HERO_TITLE_INK : TARGET_TITLE_INK);
    // Only slots with a level under DEVICE_LEVEL_MASK get their device icon, plus that slot's mark
    // image placed 24 right and 1 down.
    for (uint32_t slot = 0; slot < 18; ++slot) {
        if ((ship->slots[slot].level_bits & DEVICE_LEVEL_MASK) == 0) continue;
        const IconPosition p = DEVICE_ICON_POSITIONS[slot];
        draw_image(SLOT_SHIP_IMAGES, DEVICE_ICON + slot, p.x + offset, p.y);
        draw_image(SLOT_SHIP_IMAGES, SLOT_MARK + slot, p.x + offset + LEVEL_MARK_DX, p.y + LEVEL_MARK_DY);
    }
    // The status box is blanked before a ship's status is printed over it.
    clear_rect(STATUS_LEFT + offset, STATUS_BOX_Y, STATUS_WIDTH, STATUS_BOX_ROWS);
    draw_status(ship_status(*ship), offset);
}

void draw_teleport_panel() {
    const GameState& g = game_state();
    (void)c_unpack_pairs(resource_slots[SLOT_TELEPORT_SCREEN], back_buffer);
    // Resolved before the boxes, so teleport_selection is already clamped when the frames pick
    // their colour.
    const SpaceObject* destination = resolve_selection();
    int32_t box = 0;
    // Ship boxes go left to right in list order and skip excluded objects, matching the numbering
    // of offered_ship.
    for_each_after_hero([&](const SpaceObject& o) {
        if (excluded(o)) return;
        draw_image(SLOT_HALF_SHIP_PICTURES, static_cast<uint32_t>(o.type), BOX_PICTURE_X + BOX_PITCH * box,
                   BOX_PICTURE_Y);
        ++box;
    });
    if (screen.base)
        draw_image(SLOT_HALF_PLANET_PICTURES, static_cast<uint32_t>(screen.base_tile & 15),
                   BOX_PICTURE_X + BOX_PITCH * g.teleport_candidates, BOX_PICTURE_Y);
    clip_rect = BOX_CLIP;
    // All five frames are drawn, filled or not. Only the one equal to teleport_selection gets the
    // selected colour, and none does when the selection is -1.
    for (int32_t i = TELEPORT_BOXES - 1; i >= 0; --i) {
        draw_colour = i == g.teleport_selection ? SELECTED_FRAME_COLOUR : FRAME_COLOUR;
        draw_rect(BOX_FRAME_X + BOX_PITCH * i, BOX_FRAME_Y, BOX_FRAME_WIDTH, BOX_FRAME_HEIGHT);
    }
    // The hero's side is drawn first so that teleport_status ends with the destination's status;
    // with no destination and no base, the status is set to too far directly.
    if (const SpaceObject* hero = hero_ship()) draw_teleport_status(HERO_SIDE, hero);
    if (destination || screen.base) draw_teleport_status(TARGET_SIDE, destination);
    else teleport_status = TELEPORT_TOO_FAR;
}

void leave_teleport_screen() {
    GameState& g = game_state();
    present_back_buffer();
    // Every object after the hero loses the exclusion bit, whatever is chosen.
    for_each_after_hero([](SpaceObject& o) { o.type &= ~TELEPORT_EXCLUDED; });
    // A boardable ship keeps the reference resolve_selection wrote. A visitable base is given as
    // the negated base planet number, and anything else clears the target. Esc, Space and Enter
    // all end here, so the key that left does not change the result.
    if (teleport_status == TELEPORT_CAN_BOARD) return;
    g.teleport_target = teleport_status == TELEPORT_CAN_VISIT ? -g.star_table[g.hero_system].base_planet : 0;
}

void choose_teleport_target() {
    wait_joystick_release();
    prepare_teleport_boxes();
    SharedIrqRecord& r = irq_record();
    GameState& g = game_state();
    for (;;) {
        draw_teleport_panel();
        c_present_and_flip();
        // The inner loop polls once per pc::wait() and breaks out to redraw only when the
        // selection changes. box starts at the selection, so no input means no redraw.
        for (int32_t box = g.teleport_selection;; pc::wait()) {
            const JoystickPoll stick = joystick_poll();
            // The key is taken from the interrupt record and cleared there; a joystick button or
            // push overrides it.
            uint8_t key = r.last_key;
            r.last_key = 0;
            if (stick.held & JOYSTICK_BUTTON_3) key = SC_ESC;
            else if (stick.dx <= -JOYSTICK_PUSH) key = SC_LEFT;
            else if (stick.dx >= JOYSTICK_PUSH) key = SC_RIGHT;
            if (key == SC_ESC || key == SC_SPACE || key == SC_ENTER) {
                leave_teleport_screen();
                return;
            }
            // The screen has no status line: a screenshot that cannot be written is said on the console.
            if (key == SC_F2 && !save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
            if (key == SC_LEFT) box = g.teleport_selection - 1;
            if (key == SC_RIGHT) box = g.teleport_selection + 1;
            Click click;
            // A click counts only when no key came in this poll; bit 15 of its y is masked off
            // before the box is worked out.
            if (key == 0 && click_pop(&click)) box = teleport_box_at(click.x, click.y & 0x7FFF);
            // An unchanged or refused box is reset to the selection for the next poll.
            if (box != g.teleport_selection && accepted(box)) {
                g.teleport_selection = box;
                break;
            }
            box = g.teleport_selection;
        }
    }
}
