/*
 * Runs the automap screen. It loads the automap set, unpacks the frame picture into the back
 * buffer, centres the map on the player and loops. Each pass draws the map, presents it and then
 * handles one click or the keys and joystick. automap holds the shared view: the level's bounds,
 * the centre and the zoom denominator, which automap_project and automap_unproject use to convert
 * between level and screen coordinates. Every zoom or pan goes through change_view, which undoes
 * any change that would leave the bounds off screen.
 */
#include "world/screens/automap_screen.h"

#include <algorithm>
#include <limits>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/ilbm_pictures.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/joystick.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "platform/cd_access.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/level/device_rooms.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/render_level.h"
#include "world/texts.h"

AutomapView automap;

// Indexed by level_kind() >> 2, so the kinds 0..15 share four colour pairs.
const AutomapColours AUTOMAP_COLOURS[4] = {
    {0x42, 0x4E},  // empire ships
    {0x22, 0x28},  // Vargs
    {0x62, 0x6C},  // pirates
    {0x32, 0x37},  // the Didoz Uraz, the hero's ship, planet bases
};
// The frame picture of each level kind: kinds 0-3 take entry 0, 4-7 entry 1, and 8-15 entry 2.
const uint8_t AUTOMAP_FRAMES[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};

namespace {

constexpr uint8_t SC_ESC = 0x01, SC_MINUS = 0x0C, SC_EQUALS = 0x0D, SC_SPACE = 0x39, SC_F2 = 0x3C, SC_F5 = 0x3F,
                  SC_PAD_MINUS = 0x4A, SC_PAD_PLUS = 0x4E;
// The points below this index are left out of the bounds.
constexpr int32_t FIRST_PLAN_POINT = 4;
constexpr int32_t SCREEN_CENTRE_X = 320, SCREEN_CENTRE_Y = 200;
constexpr ClipRect MAP_CLIP = {32, 0, 607, 479};
// The bounds must stay this far on screen after a zoom or a pan.
constexpr int32_t KEEP_LEFT = 600, KEEP_RIGHT = 40, KEEP_TOP = 480, KEEP_BOTTOM = 0;
constexpr int32_t ICON_ROW_Y = 455, ICON_PITCH = 24, ICON_HALF = 12;
constexpr uint32_t DEVICE_ICONS = 20;
constexpr uint32_t LINK_COLOUR = 19, WALL_COLOUR = 255, PLAYER_COLOUR = 63, MONSTER_COLOUR = 47, DEAD_COLOUR = 220;
constexpr int32_t ARROW_LENGTH = 16, ARROW_STEP = 0x1555;
constexpr int32_t DEAD_STATE = 4;
constexpr int32_t TITLE_Y = 5;
constexpr int32_t OBJECT_TYPE_DIDOZ_URAZ = 12;

// Projections saturate instead of wrapping when a far point meets a close zoom.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t level_kind() { return game_state().level_kind & 15; }

// The heights a wall between two segments shows: both storeys' ceiling and floor.
struct Heights {
    int16_t ceiling, floor, upper_ceiling, upper_floor;
    bool operator==(const Heights&) const = default;
};
// The upper heights stay 0 for a single storey, so two single-storey segments compare on ceiling
// and floor alone.
Heights heights_of(const render_level::Segment& s) {
    const LevelSector& sector = render_level::sector(s.sector);
    Heights h{sector.ceiling_height, sector.floor_height, 0, 0};
    if (render_level::two_storey(s)) {
        const LevelSector& upper = render_level::sector(render_level::linked_of(s.sector));
        h.upper_ceiling = upper.ceiling_height;
        h.upper_floor = upper.floor_height;
    }
    return h;
}

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const ScreenPoint a = automap_project(x0, y0), b = automap_project(x1, y1);
    draw_line(a.x, a.y, b.x, b.y);
}

// Screen y runs against level y, so (min_x, max_y) is the bounds' top-left on screen and (max_x,
// min_y) their bottom-right. The test asks that the two boxes overlap.
bool bounds_on_screen() {
    const ScreenPoint a = automap_project(automap.min_x, automap.max_y);
    const ScreenPoint b = automap_project(automap.max_x, automap.min_y);
    return a.x < KEEP_LEFT && a.y < KEEP_TOP && b.x >= KEEP_RIGHT && b.y >= KEEP_BOTTOM;
}

// No device row on bases or on levels of kind 12.
bool shows_devices() { return game_state().level_kind != LEVEL_KIND_BASE && level_kind() != OBJECT_TYPE_DIDOZ_URAZ; }
// A device the row shows: anything but a level-1 standard fitting.
bool shown_device(int slot) {
    // Zero level bits mean the slot holds nothing.
    const uint8_t first = game_state().current_device_slots[slot].level_bits;
    return first != 0 && !(first == 1 && is_standard_fitting_slot(slot));
}

void draw_device_row() {
    if (!shows_devices()) return;
    int32_t count = 0;
    for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) count += shown_device(slot);
    if (count == 0) return;
    int32_t icon_centre[DEVICE_SLOT_COUNT] = {};
    // Centres the row: five icons start at 320 - 60 = 260, with centres at 272, 296 and so on.
    int32_t left = SCREEN_CENTRE_X - ICON_PITCH * count / 2;
    for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) {
        if (!shown_device(slot)) continue;
        (void)blit_rle_image_opaque(DEVICE_ICONS + static_cast<uint32_t>(slot), resource_slots[SLOT_SHIP_IMAGES],
                                    static_cast<uint32_t>(ICON_ROW_Y) * SCREEN_WIDTH + static_cast<uint32_t>(left));
        icon_centre[slot] = left + ICON_HALF;
        left += ICON_PITCH;
    }
    draw_colour = LINK_COLOUR;
    // Keeps the link lines from crossing the icon row.
    clip_rect.y_max = ICON_ROW_Y;
    const LevelPoint* points = render_level::points();
    for (uint32_t i = 0; i < level_header.sector_count; ++i) {
        const uint32_t record = level_sector(i);
        const LevelSector& sector = *pc::at<LevelSector>(record);
        if (!is_device_room(sector.room_type) || device_room_kind(sector.room_type) != LEVEL_GAUGE) continue;
        const int slot = device_room_slot(sector.room_type);
        if (!shown_device(slot)) continue;
        int64_t sum_x = 0, sum_y = 0, n = 0;
        // The side list is a run of 16-bit side numbers ended by 0xFFFF; the gauge's place is the
        // mean of each side's first point.
        for (uint32_t at = record + sector.side_list;; at += 2) {
            const uint16_t side = render_level::word_at(pc::lin(at, 2));
            if (side == 0xFFFF) break;
            const LevelPoint& p = points[render_level::side(side).point_a];
            sum_x += p.x;
            sum_y += p.y;
            ++n;
        }
        if (n == 0) continue;  // a gauge without sides has no place to link
        const ScreenPoint c = automap_project(static_cast<int32_t>(sum_x / n), static_cast<int32_t>(sum_y / n));
        draw_line(c.x, c.y, icon_centre[slot], ICON_ROW_Y);
    }
    clip_rect.y_max = MAP_CLIP.y_max;
}

void draw_walls() {
    draw_colour = WALL_COLOUR;
    const LevelPoint* points = render_level::points();
    for (uint32_t i = 0; i < level_header.segment_count; ++i) {
        const render_level::Segment s = render_level::segment(i);
        const Heights mine = heights_of(s);
        for (uint32_t e = 0; e < s.edges; ++e) {
            const uint16_t n = s.neighbour[e];
            // An edge without a neighbour is always drawn. From this segment, an edge whose
            // neighbour has a lower index is skipped, and one with a higher index is drawn only
            // when the heights differ.
            if (render_level::has_neighbour(n) && (n < i || heights_of(render_level::segment(n)) == mine)) continue;
            const LevelPoint &a = points[s.corner[e]], &b = points[s.corner[e + 1]];
            line(a.x, a.y, b.x, b.y);
        }
    }
}

void draw_player() {
    const GameState& g = game_state();
    const ScreenPoint p = automap_project(g.player_x, g.player_y);
    ScreenPoint tip[3];
    for (int k = 0; k < 3; ++k) {
        // The three points lie ARROW_LENGTH ahead at the heading and at one and two ARROW_STEPs
        // round it, with the sine along x and the cosine along y.
        const SinCos sc = sin_cos_of((g.player_heading + k * ARROW_STEP) & ANGLE_MASK);
        tip[k] = automap_project(g.player_x + static_cast<int32_t>(int64_t{ARROW_LENGTH} * sc.sine >> 30),
                                 g.player_y + static_cast<int32_t>(int64_t{ARROW_LENGTH} * sc.cosine >> 30));
    }
    const ScreenPoint t = tip[0], r = tip[1], l = tip[2];
    draw_colour = PLAYER_COLOUR;
    // Four lines close the arrow: position, left point, tip, right point, back to the position.
    draw_line(p.x, p.y, l.x, l.y);
    draw_line(l.x, l.y, t.x, t.y);
    draw_line(t.x, t.y, r.x, r.y);
    draw_line(r.x, r.y, p.x, p.y);
    // An X of five pixels marks the position itself.
    for (auto [dx, dy] : {std::pair{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) put_pixel(p.x + dx, p.y + dy);
}

void draw_monsters() {
    for (uint32_t i = 0; i < level_header.monster_count; ++i) {
        const Monster& m = *pc::at<Monster>(level_monster(i));
        // An x of MONSTER_FREE marks an unused monster entry.
        if (m.x == MONSTER_FREE) continue;
        const ScreenPoint p = automap_project(m.x, m.y);
        draw_colour = m.state == DEAD_STATE ? DEAD_COLOUR : MONSTER_COLOUR;
        for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) put_pixel(p.x + dx, p.y + dy);
    }
}

void draw_title() {
    const char* title = OBJECT_TYPE_NAMES[level_kind()];
    set_font(FONT_12X22);
    text_state.ink = AUTOMAP_COLOURS[level_kind() >> 2].title;
    text_state.background = 0;
    // Centred across the whole screen, not the map clip.
    c_print_text_at(title, (static_cast<int32_t>(SCREEN_WIDTH) - text_width(title)) / 2, TITLE_Y);
}

void draw_frame_picture() {
    uint32_t bank = 0, size = 0, entry = 0, entry_size = 0;
    // The picture is unpacked only when both the block and its bank entry are found; otherwise the
    // back buffer is left as it is.
    if (handle_block(resource_slots[SLOT_AUTOMAP_FRAMES], &bank, &size) &&
        offset_bank_entry(bank, size, AUTOMAP_FRAMES[level_kind()], &entry, &entry_size))
        (void)unpack_pairs(entry, entry_size, back_buffer, BACK_BUFFER_SIZE);
}

// The zoom or pan of a pass stands only while the level stays on screen.
void change_view(int32_t zoom, int32_t dx, int32_t dy) {
    if (zoom == 0 && dx == 0 && dy == 0) return;
    // The whole view is kept, so a rejected change restores zoom and centre together.
    const AutomapView kept = automap;
    // The projection divides by the denominator, so a negative zoom shrinks it and enlarges the
    // map, down to AUTOMAP_ZOOM_MIN.
    if (zoom < 0) automap.denominator = std::max(automap.denominator - AUTOMAP_ZOOM_STEP, AUTOMAP_ZOOM_MIN);
    if (zoom > 0) automap.denominator = std::min(automap.denominator + AUTOMAP_ZOOM_STEP, AUTOMAP_ZOOM_MAX);
    automap.centre_x += dx;
    automap.centre_y += dy;
    if (!bounds_on_screen()) automap = kept;
}

}  // namespace

void automap_compute_bounds() {
    const uint32_t count = level_header.point_count;
    const LevelPoint* points = render_level::points();
    AutomapView& v = automap;
    v.min_x = v.min_y = std::numeric_limits<int32_t>::max();
    v.max_x = v.max_y = std::numeric_limits<int32_t>::min();
    for (uint32_t i = FIRST_PLAN_POINT; i < count; ++i) {
        v.min_x = std::min<int32_t>(v.min_x, points[i].x);
        v.max_x = std::max<int32_t>(v.max_x, points[i].x);
        v.min_y = std::min<int32_t>(v.min_y, points[i].y);
        v.max_y = std::max<int32_t>(v.max_y, points[i].y);
    }
    // The larger of the two spans sets the scale; with no plan points it is 0.
    const int32_t extent = count > FIRST_PLAN_POINT ? std::max(v.max_x - v.min_x, v.max_y - v.min_y) : 0;
    if (extent == 0) {
        // Nothing to scale by: the bounds hold the start, at the closest zoom.
        const LevelStart& start = *pc::at<LevelStart>(level_header.start_record);
        v.min_x = v.max_x = start.x;
        v.min_y = v.max_y = start.y;
        v.denominator = AUTOMAP_ZOOM_MIN;
        return;
    }
    // E.g. an extent of 1000 gives 2000, so that span projects to AUTOMAP_NUMERATOR / 2 pixels.
    v.denominator = 2 * extent;
}

ScreenPoint automap_project(int32_t x, int32_t y) {
    const int64_t d = automap.denominator;
    // Level y is negated, so larger y appears higher on screen.
    return {clamp32(SCREEN_CENTRE_X + (int64_t{x} - automap.centre_x) * AUTOMAP_NUMERATOR / d),
            clamp32(SCREEN_CENTRE_Y + (int64_t{automap.centre_y} - y) * AUTOMAP_NUMERATOR / d)};
}

ScreenPoint automap_unproject(int32_t sx, int32_t sy) {
    const int64_t d = automap.denominator;
    // Inverts automap_project up to the integer division's truncation.
    return {clamp32(automap.centre_x + (int64_t{sx} - SCREEN_CENTRE_X) * d / AUTOMAP_NUMERATOR),
            clamp32(automap.centre_y + (SCREEN_CENTRE_Y - int64_t{sy}) * d / AUTOMAP_NUMERATOR)};
}

void automap_click(int32_t sx, int32_t sy) {
    const ScreenPoint p = automap_unproject(sx, sy);
    // Clicks outside the level's bounds are ignored.
    if (p.x < automap.min_x || p.x > automap.max_x || p.y < automap.min_y || p.y > automap.max_y) return;
    automap.centre_x = p.x;
    automap.centre_y = p.y;
}

bool automap_read_controls() {
    SharedIrqRecord& r = irq_record();
    uint16_t bits = r.key_bits;
    int32_t zoom = 0;
    const JoystickPoll stick = joystick_poll();
    // Buttons 3 and 4 leave the screen at once.
    if (stick.held & (JOYSTICK_BUTTON_3 | JOYSTICK_BUTTON_4)) return false;
    if (stick.held & JOYSTICK_BUTTON_1) zoom = -1;
    if (stick.held & JOYSTICK_BUTTON_2) zoom = 1;
    // A push past JOYSTICK_PUSH on either axis replaces the key bits with direction bits from the
    // stick.
    if (std::abs(stick.dx) >= JOYSTICK_PUSH || std::abs(stick.dy) >= JOYSTICK_PUSH) {
        bits = 0;
        if (stick.dy <= -JOYSTICK_PUSH) bits |= KEY_BACK;
        if (stick.dy >= JOYSTICK_PUSH) bits |= KEY_FORWARD;
        if (stick.dx >= JOYSTICK_PUSH) bits |= KEY_TURN_LEFT;
        if (stick.dx <= -JOYSTICK_PUSH) bits |= KEY_TURN_RIGHT;
    }
    // A key pending while a movement key is held acts again on every pass.
    const uint8_t key = r.last_key;
    const bool held = bits != 0;
    // Esc, Space, F5 and F2 act only when no direction is held.
    if (!held) {
        r.last_key = 0;
        if (key == SC_ESC || key == SC_SPACE || key == SC_F5) return false;
        // The screen has no status line: a screenshot that cannot be written is said on the console.
        if (key == SC_F2 && !save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
    }
    // The zoom keys override the joystick buttons' zoom.
    if (key == SC_EQUALS || key == SC_PAD_PLUS) zoom = -1;
    if (key == SC_MINUS || key == SC_PAD_MINUS) zoom = 1;
    const int32_t dy = ((bits & KEY_FORWARD) ? AUTOMAP_PAN_STEP : 0) - ((bits & KEY_BACK) ? AUTOMAP_PAN_STEP : 0);
    const int32_t dx =
        ((bits & KEY_TURN_RIGHT) ? AUTOMAP_PAN_STEP : 0) - ((bits & KEY_TURN_LEFT) ? AUTOMAP_PAN_STEP : 0);
    // Zoom and pan are tried apart, so a pan that would leave the bounds off screen does not undo
    // the zoom.
    change_view(zoom, 0, 0);
    change_view(0, dx, dy);
    return true;
}

void automap_draw() {
    clip_rect = MAP_CLIP;
    // Fills the clip rectangle row by row before anything else is drawn. Later items draw over
    // earlier ones, so the title lies on top.
    draw_colour = AUTOMAP_COLOURS[level_kind() >> 2].background;
    for (int32_t y = MAP_CLIP.y_min; y <= MAP_CLIP.y_max; ++y)
        draw_hline(MAP_CLIP.x_min, y, MAP_CLIP.x_max - MAP_CLIP.x_min + 1);
    draw_device_row();
    draw_walls();
    draw_player();
    draw_monsters();
    draw_title();
}

void automap_screen() {
    SharedIrqRecord& r = irq_record();
    // Its two files belong to the view's set, which is released meanwhile:
    // held for the run, so that nothing in it (a screenshot) purges them.
    load_resource_set(AUTOMAP_SET);
    wait_joystick_release();
    draw_frame_picture();
    input_flush();
    automap.centre_x = game_state().player_x;
    automap.centre_y = game_state().player_y;
    c_set_text_box(MAP_CLIP.x_min, MAP_CLIP.y_min, MAP_CLIP.x_max, MAP_CLIP.y_max);
    clip_rect = MAP_CLIP;
    for (;;) {
        while (r.countdown != 0) pc::wait();
        cd_jukebox_check();
        automap_draw();
        c_present_and_flip();
        // The next pass waits for the flip, which comes with a tick.
        do pc::wait();
        while (r.flip_request != 0 && r.busy == 0 && tick_running());
        Click click;
        if (click_pop(&click)) {
            // A click re-centres the map and skips the controls for that pass.
            automap_click(click.x, click.y & 0x7FFF);
            continue;
        }
        // A false return from the controls ends the loop.
        if (!automap_read_controls()) break;
    }
    // On leaving, the view is redrawn and the joystick and input are settled before the set is
    // released.
    force_view_redraw();
    wait_joystick_release();
    input_flush();
    release_resource_set(AUTOMAP_SET);
}
