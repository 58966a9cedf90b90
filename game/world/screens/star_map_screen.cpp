/*
 * Runs the star map: each frame projects every star through the map's yaw, pitch, distance and
 * lift into star_projections, then draws the hyperlinks, the hero's and the Dark Beings' markers,
 * the selection's label and the star points over a background animation clip. Fixed panels (system
 * info, course, status line, remaining count) are redrawn only when something changes them. Clicks
 * go through STARMAP_HOT_ZONES to the matching handler in STARMAP_HANDLERS, and held keys turn the
 * view. The editor runs instead while the galaxy has no stars, and the search shared with it picks
 * the best name match as each key is typed.
 */
#include "world/screens/star_map_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/planet_picture.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "world/screens/bridge_screen.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cockpit_screen.h"
#include "world/screens/space_screens.h"
#include "world/screens/star_map_editor.h"
#include "world/screens/text_field.h"
#include "world/texts.h"

// Recomputed for every star at the start of each frame's drawing, and read afterwards by clicks,
// link lines and labels, so those see the view as last drawn.
StarProjection star_projections[MAX_STAR_SYSTEMS];
// Set by draw_starmap_status_line even when the system is outside the table. A click on the status
// line plots a course to it only when it is valid.
int32_t status_system = -1;

namespace {

constexpr uint8_t kEscape = 0x01;
constexpr uint8_t kF2 = 0x3C;
constexpr int32_t kStarMapMusic = 2;
constexpr uint16_t kFrameTicks = 2;
constexpr int32_t kTileSize = 16;
constexpr int32_t kClipWaitAfterDestruction = 5;

constexpr ScreenBox kMapView = {16, 29, 399, 343};
constexpr ScreenBox kInfoPanel = {416, 12, 623, 255};
constexpr ScreenBox kCoursePanel = {416, 288, 623, 440};
constexpr ScreenBox kCourseLines = {416, 290, 623, 420};
constexpr ScreenBox kStatusLine = {36, 435, 259, 455};
constexpr ScreenBox kFindArea = {36, 435, 259, 457};
constexpr ScreenBox kRemainingCaption = {44, 13, 371, 24};
// The hero's and the Dark Beings' markers are drawn strictly inside these.
constexpr ScreenBox kMarkerBounds = {9, 21, 406, 349};

GameState& g() { return game_state(); }

bool valid_system(int32_t s) { return s >= 0 && uint32_t(s) < game_state().star_count; }

void use_clip(const ScreenBox& b) { clip_rect = {b.left, b.top, b.right, b.bottom}; }

// Centred in `width` pixels from `left`.
void print_centred(const char* text, int32_t left, int32_t width, int32_t y, uint8_t ink) {
    print_in_colour(text, left + (width - text_width(text)) / 2, y, ink);
}

// The tile's top-left 15 x 15 pixels centred on the point, clipped to the map.
void draw_marker(int32_t tile, int32_t x, int32_t y) {
    uint8_t* screen = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t col = 0; col < 15; ++col) {
            uint8_t p = tile_store[tile][row * kTileSize + col];
            int32_t sx = x - 7 + col, sy = y - 7 + row;
            if (p && sx >= kMapView.left && sx <= kMapView.right && sy >= kMapView.top && sy <= kMapView.bottom)
                screen[sy * int32_t(SCREEN_WIDTH) + sx] = p;
        }
}

// A point at depth 1 between a visible and a hidden end of a hyperlink.
bool cut_at_depth_one(const StarProjection& v, const StarProjection& h, int32_t& sx, int32_t& sy) {
    __int128 span = __int128(v.depth) - h.depth;  // above 0: h.depth < 1 <= v.depth
    __int128 x = v.x - (__int128(v.x) - h.x) * (v.depth - 1) / span;
    __int128 y = v.y - (__int128(v.y) - h.y) * (v.depth - 1) / span;
    __int128 px = x * g().map_focal + MAP_CENTRE_X;
    __int128 py = -(y + g().map_lift) * g().map_focal + MAP_CENTRE_Y;
    if (px <= INT32_MIN || px >= NOT_ON_SCREEN || py <= INT32_MIN || py >= NOT_ON_SCREEN) return false;
    sx = int32_t(px);
    sy = int32_t(py);
    return true;
}

bool on_screen(const StarProjection& p) { return p.screen_x != NOT_ON_SCREEN; }

uint8_t link_colour(int32_t a, int32_t b) {
    const StarSystem& sa = g().star_table[a];
    const StarSystem& sb = g().star_table[b];
    // Links between stars of different races share one colour, and links within one race take that
    // race's colour. Links touching the hero's system are offset by 2.
    uint8_t colour = star_race(sa) != star_race(sb) ? 0xF5 : LINK_COLOURS[star_race(sa)];
    if (a == g().hero_system || b == g().hero_system) colour += 2;
    return uint8_t(colour + 1);
}

void draw_link(int32_t a, int32_t b) {
    const StarProjection& pa = star_projections[a];
    const StarProjection& pb = star_projections[b];
    draw_colour = link_colour(a, b);
    bool a_behind = pa.depth < 1, b_behind = pb.depth < 1;
    // A link with both ends behind the viewer is not drawn. A link with both ends in front is
    // drawn only when both ends projected onto the screen. A link with one end behind is cut where
    // it crosses depth 1.
    if (a_behind && b_behind) return;
    if (!a_behind && !b_behind) {
        if (on_screen(pa) && on_screen(pb)) draw_line(pa.screen_x, pa.screen_y, pb.screen_x, pb.screen_y);
        return;
    }
    const StarProjection& visible = a_behind ? pb : pa;
    const StarProjection& hidden = a_behind ? pa : pb;
    // At depth exactly 1 the cut point is the visible star itself, so there is no line to draw.
    if (visible.depth == 1 || !on_screen(visible)) return;
    int32_t x, y;
    if (cut_at_depth_one(visible, hidden, x, y)) draw_line(x, y, visible.screen_x, visible.screen_y);
}

// Bands of 100 units of rotated depth. z2 = 25 gives tile 2, z2 of 225 or more gives tile 0, and
// z2 of -75 or less gives tile 3.
int32_t marker_tile(int64_t z2) { return int32_t(std::clamp<int64_t>((225 - z2) / 100, 0, 3)); }

bool inside_marker_bounds(const StarProjection& p) {
    return on_screen(p) && p.screen_x > kMarkerBounds.left && p.screen_x < kMarkerBounds.right &&
           p.screen_y > kMarkerBounds.top && p.screen_y < kMarkerBounds.bottom;
}

int32_t link_count(const StarSystem& s) {
    return int32_t(std::count_if(std::begin(s.links), std::end(s.links), [](uint8_t l) { return l != NO_LINK; }));
}

// The system the n-th existing link of `s` leads to, or -1.
int32_t nth_link(const StarSystem& s, int32_t n) {
    for (uint8_t l : s.links)
        if (l != NO_LINK && n-- == 0) return l;
    return -1;
}

// Copies the tiles out of the background as soon as it is unpacked: the first 24 in a row at y =
// 48 from x = 16, and the rest at y = 64. This must happen before any drawing covers that area.
void cut_tiles() {
    const uint8_t* screen = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    for (int32_t t = 0; t < TILE_COUNT; ++t) {
        int32_t x = 16 + kTileSize * (t < 24 ? t : t - 24), y = t < 24 ? 48 : 64;
        for (int32_t row = 0; row < kTileSize; ++row)
            std::memcpy(&tile_store[t][row * kTileSize], screen + (y + row) * int32_t(SCREEN_WIDTH) + x, kTileSize);
    }
}

// Handlers of the hot zones.

void pick_star_at(uint16_t x, uint16_t y) {
    y &= 0x7FFF;
    g().selected_system = -1;
    for (uint32_t s = 0; s < g().star_count; ++s) {
        const StarProjection& p = star_projections[s];
        // The first star by index within 3 pixels in both directions is picked. A click that hits
        // no star clears the selection.
        if (on_screen(p) && std::abs(int64_t(p.screen_x) - x) <= 3 && std::abs(int64_t(p.screen_y) - y) <= 3) {
            g().selected_system = int32_t(s);
            return;
        }
    }
}

void gate_icon_click(uint16_t x, uint16_t y) { pick_gate_icon(x, uint16_t(y & 0x7FFF)); }
void jump_click(uint16_t, uint16_t) { hyperjump(); }
void find_click(uint16_t, uint16_t) { find_star_by_name(); }
// Inverts every bit, so 0 and 0xFF swap. draw_hyperlink_lines reads 0 as no lines, bit 7 as every
// line, and any other value as course links only.
void toggle_course_only(uint16_t, uint16_t) { course_only = uint8_t(~course_only); }
void bridge_click(uint16_t, uint16_t) { enter_bridge_screen(); }
void course_click(uint16_t, uint16_t) { course_button(); }

void turn(int32_t& angle, int32_t by) { angle = (angle + by) & ANGLE_MASK; }
// A step that is undone when it leaves the limits.
void step_within(int32_t& value, int32_t by, int32_t min, int32_t max) {
    value += by;
    if (value > max || value < min) value -= by;
}

void map_pitch_minus_button(uint16_t, uint16_t) { turn(g().map_pitch, -48); }
void map_pitch_plus_button(uint16_t, uint16_t) { turn(g().map_pitch, 48); }
void map_yaw_plus_button(uint16_t, uint16_t) { turn(g().map_yaw, 48); }
void map_yaw_minus_button(uint16_t, uint16_t) { turn(g().map_yaw, -48); }
void map_lift_plus_button(uint16_t, uint16_t) { step_within(g().map_lift, 3, -MAP_LIFT_LIMIT, MAP_LIFT_LIMIT); }
void map_lift_minus_button(uint16_t, uint16_t) { step_within(g().map_lift, -3, -MAP_LIFT_LIMIT, MAP_LIFT_LIMIT); }
void map_zoom_in_button(uint16_t, uint16_t) { step_within(g().map_distance, -10, MAP_DISTANCE_MIN, MAP_DISTANCE_MAX); }
void map_zoom_out_button(uint16_t, uint16_t) { step_within(g().map_distance, 10, MAP_DISTANCE_MIN, MAP_DISTANCE_MAX); }

void course_to_status_system(uint16_t, uint16_t) {
    // A Stasis system beyond a small galaxy names no record to head for.
    if (!valid_system(status_system)) return;
    g().selected_system = status_system;
    course_button();
}

// Relies on the view-button zones being numbered in one run from pitch minus to zoom out.
bool is_view_button(int32_t zone) { return zone >= MAP_ZONE_PITCH_MINUS && zone <= MAP_ZONE_ZOOM_OUT; }

void clear_map_view() { fill_screen_box(kMapView, 0); }

// The search's after-key callback: each key re-selects the best match and redraws the map at once,
// without the animation clip.
void redraw_map_after_key() {
    best_name_match();
    clear_map_view();
    project_stars();
    draw_hyperlink_lines();
    draw_map_markers();
    draw_system_info();
    draw_selected_label();
    draw_star_points();
}

// Step 2 and 3 of the frame's input; false when the screen is left.
bool starmap_input() {
    SharedIrqRecord& r = irq_record();
    // Keys are drained first, so Esc leaves even when a click is queued.
    for (uint8_t key; key_pop(&key);) {
        if (key == kEscape) return false;
        if (key == kF2 && !save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
    }
    Click click;
    if (click_pop(&click)) {
        int32_t zone = hit_test_hot_zones(STARMAP_HOT_ZONES, STARMAP_ZONE_COUNT - 1, click.x, click.y);
        if (zone >= 0) {
            // A view button that is still held re-queues its click, so the view keeps turning
            // until the button is released.
            if (is_view_button(zone) && r.buttons != 0) click_push(click.x, click.y);
            STARMAP_HANDLERS[zone](click.x, click.y);
            draw_system_info();
            draw_course_panel();
        }
        return true;
    }
    // Held keys turn the view only on frames without a click.
    if (r.last_key == kEscape) return false;
    starmap_held_keys(r.key_bits);
    return true;
}

}  // namespace

// Entries follow the order of MapZone, and STARMAP_HANDLERS must follow it too. is_view_button
// depends on the view buttons staying together.
const HotZone STARMAP_HOT_ZONES[STARMAP_ZONE_COUNT] = {
    {16, 399, 28, 343},    // map: pick a star
    {420, 619, 288, 400},  // course panel: a neighbour's gate
    {416, 639, 442, 465},  // jump
    {152, 207, 364, 421},  // find by name
    {24, 79, 364, 421},    // hyperlink filter
    {88, 143, 364, 421},   // bridge
    {216, 271, 364, 421},  // plot a course to the selection
    {320, 347, 364, 395},  // pitch -
    {320, 347, 424, 456},  // pitch +
    {292, 319, 396, 423},  // yaw +
    {348, 376, 396, 423},  // yaw -
    {357, 386, 361, 389},  // lift +
    {357, 386, 430, 458},  // lift -
    {281, 310, 361, 389},  // zoom in
    {281, 310, 430, 458},  // zoom out
    {24, 268, 432, 464},   // status line: a course to the system it names
};
const StarMapHandler STARMAP_HANDLERS[STARMAP_ZONE_COUNT] = {
    pick_star_at,          gate_icon_click,     jump_click,           find_click,
    toggle_course_only,    bridge_click,        course_click,         map_pitch_minus_button,
    map_pitch_plus_button, map_yaw_plus_button, map_yaw_minus_button, map_lift_plus_button,
    map_lift_minus_button, map_zoom_in_button,  map_zoom_out_button,  course_to_status_system,
};
static_assert(std::size(STARMAP_HOT_ZONES) == std::size(STARMAP_HANDLERS));

// Bounds are inclusive, and nothing is clipped, so the box must lie inside the screen.
void fill_screen_box(const ScreenBox& b, uint8_t colour) {
    uint8_t* screen = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    for (int32_t y = b.top; y <= b.bottom; ++y)
        std::memset(screen + y * int32_t(SCREEN_WIDTH) + b.left, colour, size_t(b.right - b.left + 1));
}

void print_in_colour(const char* text, int32_t x, int32_t y, uint8_t ink, uint8_t background) {
    text_state.ink = ink;
    text_state.background = background;
    c_print_text_at(text, x, y);
    // Background is reset to 0 afterwards, so later text printed without a background stays
    // unaffected.
    text_state.background = 0;
}

StarName star_name(const StarSystem& s) {
    StarName n{};
    std::memcpy(n.text, s.name, 15);
    int32_t end = 15;
    while (end > 0 && (n.text[end - 1] == ' ' || n.text[end - 1] == 0)) --end;
    n.text[end] = 0;
    return n;
}

void prepare_screen() {
    while (game_state().star_count == 0) star_editor_screen();
    current_screen = SCREEN_STAR_MAP;
    c_set_text_box(0, 0, 639, 479);
    c_unpack_pairs(resource_slots[SLOT_STAR_MAP_SCREEN], back_buffer);
    cut_tiles();
}

// Turns by yaw about the vertical axis, then by pitch. The sines and cosines carry 30 fraction
// bits, hence the shifts. The depth is z2 plus map_distance, and perspective divides by it.
StarProjection project_star(int64_t x, int64_t y, int64_t z) {
    SinCos yaw = sin_cos_of(g().map_yaw), pitch = sin_cos_of(g().map_pitch);
    int64_t x1 = (x * yaw.cosine - z * yaw.sine) >> 30;
    int64_t z1 = (z * yaw.cosine + x * yaw.sine) >> 30;
    int64_t y1 = (y * pitch.cosine - z1 * pitch.sine) >> 30;
    int64_t z2 = (z1 * pitch.cosine + y * pitch.sine) >> 30;
    StarProjection p{x1, y1, z2 + g().map_distance, NOT_ON_SCREEN, NOT_ON_SCREEN, 0};
    // Shades by rotated depth in eight steps of 57, inverted so that nearer stars get the higher
    // shade. For example, z2 = 0 gives q = 3 and colour 4 + 8 = 12.
    int64_t q = std::clamp<int64_t>((z2 + 225) / 57, 0, 7);
    p.colour = int32_t((q ^ 7) + 8);
    // Points at depth below 1 keep NOT_ON_SCREEN, which on_screen and draw_link test for.
    if (p.depth < 1) return p;
    __int128 sx = __int128(x1) * g().map_focal / p.depth + MAP_CENTRE_X;
    __int128 sy = -(__int128(y1) + g().map_lift) * g().map_focal / p.depth + MAP_CENTRE_Y;
    if (sx <= INT32_MIN || sx >= NOT_ON_SCREEN || sy <= INT32_MIN || sy >= NOT_ON_SCREEN) return p;
    p.screen_x = int32_t(sx);
    p.screen_y = int32_t(sy);
    return p;
}

void project_stars() {
    for (uint32_t s = 0; s < g().star_count; ++s) {
        const StarSystem& star = g().star_table[s];
        StarProjection& p = star_projections[s];
        p = project_star(star.x, star.y, star.z);
        // The star's colour class is added on top of the depth shade.
        p.colour = uint8_t(p.colour + star.colour_class);
    }
}

void draw_hyperlink_lines() {
    if (course_only == 0 || g().star_count < 2) return;
    use_clip(kMapView);
    for (uint32_t a = 1; a < g().star_count; ++a) {
        const StarSystem& sa = g().star_table[a];
        for (uint8_t b : sa.links) {
            if (b >= a) continue;  // drawn once, from the higher index; 255: no link
            // Unless bit 7 is set, only links whose two ends both have bit 7 of course_flag set
            // are drawn.
            if (!(course_only & 0x80) && !((sa.course_flag & 0x80) && (g().star_table[b].course_flag & 0x80))) continue;
            draw_link(int32_t(a), b);
        }
    }
}

void draw_map_markers() {
    if (valid_system(g().hero_system)) {
        const StarSystem& hero = g().star_table[g().hero_system];
        StarProjection p = project_star(hero.x, hero.y, hero.z);
        // depth minus map_distance gives back z2 for marker_tile. The hero's tiles are 0 to 3, and
        // the Dark Beings' tiles 4 to 7.
        if (inside_marker_bounds(p)) draw_marker(marker_tile(p.depth - g().map_distance), p.screen_x, p.screen_y);
    }
    const int32_t* pos = g().dark_beings_pos;
    StarProjection p = project_star(pos[0], pos[1], pos[2]);
    if (inside_marker_bounds(p)) draw_marker(4 + marker_tile(p.depth - g().map_distance), p.screen_x, p.screen_y);
}

void draw_selected_label() {
    int32_t s = g().selected_system;
    if (!valid_system(s)) return;
    const StarProjection& p = star_projections[s];
    if (!on_screen(p) || p.screen_x < kMapView.left || p.screen_x > kMapView.right || p.screen_y < kMapView.top ||
        p.screen_y > kMapView.bottom)
        return;
    set_font(FONT_SMALL);
    StarName name = star_name(g().star_table[s]);
    int32_t width = text_width(name.text);
    // The label is centred on the star, then pushed inside the map view, with the left edge
    // winning. For example, a 40-pixel name over x = 20 starts at 0, which becomes 16.
    int32_t x = std::max(std::min(p.screen_x - width / 2, kMapView.right + 1 - width), kMapView.left);
    int32_t y = std::clamp(p.screen_y - 3 - font_height(), kMapView.top, 336);
    print_in_colour(name.text, x, y, 0x6A);
}

void draw_star_points() {
    // Points are drawn last, over the lines, markers and label.
    use_clip(kMapView);
    for (uint32_t s = 0; s < g().star_count; ++s) {
        const StarProjection& p = star_projections[s];
        if (!on_screen(p)) continue;
        draw_colour = uint32_t(p.colour);
        put_pixel(p.screen_x, p.screen_y);
    }
}

void update_starmap_clip() {
    int32_t current = anim_current_slot;
    anim_step();
    if (anim_current_slot >= 0) anim_copy_frame(48, 60, 320, 200);
    // Nothing happens while no clip was running or while the same clip goes on. When the running
    // clip changes, the ravaged system is cleared, the status line updates, and the destruction
    // clip is queued again with the Dark Beings' wait set.
    if (current < 0 || anim_current_slot == current) return;
    g().ravaged_system = -1;
    draw_starmap_status_line();
    g().dark_beings_timer = kClipWaitAfterDestruction;
    anim_request(0, DESTRUCTION_CLIP, 0);
}

void open_starmap_clips() {
    anim_cancel_all();
    anim_request(0, DESTRUCTION_CLIP, 0);
    // The clip that held the advance was cancelled on leaving (and its wait
    // counted down on the bridge since): start again.
    if (dark_beings_wait_for_clip()) g().dark_beings_timer = kClipWaitAfterDestruction;
}

// The first line gives the race and the planet count, or the destroyed text. The second line is
// chosen in order: a base, ships present at run time, Dark Beings, then the file entries, where
// certain entry values switch it to the station text. The third line gives the link count.
SystemInfoLines system_info_lines(const StarSystem& s, const PlanetLayout& layout) {
    const SystemInfoTexts& t = SYSTEM_INFO_TEXTS;
    SystemInfoLines info;
    std::string* lines = info.line;
    if (s.ships == SHIPS_DESTROYED) lines[0] = t.destroyed;
    else
        lines[0] = std::string(RACE_NAMES[star_race(s)]) + ", " + NUMBER_WORDS[std::clamp(layout.count, 0, 7)] + " " +
                   t.planets;
    if (s.base_planet >= 0) {
        lines[1] = std::string(t.base) + " " + t.planet_names[std::clamp(layout.base_index, 0, 6)];
    } else if (s.ships & SHIPS_RUN_TIME) {
        lines[1] = ships_first_object(s.ships) < 0 ? t.no_ships_known : t.ships_present;
    } else if (s.ships == SHIPS_DARK_BEINGS) {
        lines[1] = t.dark_beings_ship;
    } else if (ships_file_count(s.ships) == 0) {
        lines[1] = t.no_ships_known;
    } else {
        lines[1] = t.ships_present;
        for (int i = 0; i < ships_file_count(s.ships); ++i) {
            uint8_t entry = ships_file_entry(s.ships, i);
            if (entry < 12 && (entry & 3) == 3) lines[1] = t.station;
        }
    }
    int32_t links = link_count(s);
    lines[2] = std::string(NUMBER_WORDS[links]) + " " + (links == 1 ? t.link_singular : t.link_plural);
    return info;
}

void draw_system_info() {
    if (current_screen != SCREEN_STAR_MAP) return;
    fill_screen_box(kInfoPanel, 0);
    // Shows the selection, or the hero's system when nothing is selected.
    int32_t shown = g().selected_system >= 0 ? g().selected_system : g().hero_system;
    if (!valid_system(shown)) return;
    const StarSystem& s = g().star_table[shown];
    set_font(FONT_7X12);
    int32_t panel_width = kInfoPanel.right - kInfoPanel.left + 1;
    print_centred(star_name(s).text, kInfoPanel.left, panel_width, 17, 0x2A);

    int32_t selection = g().selected_system;
    // The picture is drawn with selected_system set to the shown system and the real selection
    // restored afterwards, so the hero's system can be drawn without selecting it.
    g().selected_system = shown;
    use_clip(kInfoPanel);
    picture_centre_x = PANEL_PICTURE_X;
    picture_centre_y = PANEL_PICTURE_Y;
    picture_radius = PANEL_PICTURE_RADIUS;
    draw_planet_system();
    g().selected_system = selection;

    // The text is built after the planet picture, from the layout game_state holds at that point.
    SystemInfoLines info = system_info_lines(s, g().planet_layout);
    c_set_text_box(424, 0, 618, 479);
    for (int i = 0; i < 3; ++i) print_in_colour(info.line[i].c_str(), 428, 126 + 18 * i, 0x8A);
    c_set_text_box(0, 0, 639, 479);
}

void draw_course_panel() {
    fill_screen_box(kCoursePanel, 0);
    if (!valid_system(g().hero_system)) return;
    const StarSystem& hero = g().star_table[g().hero_system];
    int32_t n = link_count(hero);
    int32_t panel_width = kCoursePanel.right - kCoursePanel.left + 1;
    // A gate chosen with selected_link puts that neighbour's name under the caption.
    int32_t target = selected_link >= 0 ? nth_link(hero, selected_link) : -1;
    if (valid_system(target)) {
        set_font(FONT_SMALL);
        print_centred(STAR_MAP_TEXTS.course_caption, kCoursePanel.left, panel_width, 417, 0x2A);
        print_centred(star_name(g().star_table[target]).text, kCoursePanel.left, panel_width, 429, 0x8B);
    }
    // Layouts are chosen by the hero's link count. Point 0 is the hero's system, and points 1 to n
    // are its links in slot order.
    const MapPoint* points = COURSE_PANEL_POINTS[n];
    use_clip(kCourseLines);
    draw_colour = 0x2A;
    for (int32_t k = 1; k <= n; ++k) draw_line(points[0].x, points[0].y, points[k].x, points[k].y);
    set_font(FONT_SMALL);
    for (int32_t k = 0; k <= n; ++k) {
        int32_t system = k == 0 ? g().hero_system : nth_link(hero, k - 1);
        if (!valid_system(system)) continue;
        const StarSystem& s = g().star_table[system];
        blit_sprite16(8 + s.colour_class / 16, points[k].x, points[k].y);
        StarName name = star_name(s);
        print_in_colour(name.text, points[k].x + 1 - text_width(name.text) / 2, points[k].y + 10, k == 0 ? 0xDB : 0xD9);
    }
}

StatusLineChoice starmap_status() {
    const StarMapTexts& t = STAR_MAP_TEXTS;
    const char* text;
    int32_t system;
    // The order is Stasis units (0 to 5, one fixed system each), then halted, then ravaging, and
    // otherwise the first non-negative route entry before the -2 end marker. HOME_SYSTEM is used
    // when the route has none.
    if (g().stasis_units >= 0 && g().stasis_units < 6) {
        text = t.stasis;
        system = STASIS_BASE_SYSTEMS[g().stasis_units];
    } else if (g().dark_beings_halted == 1) {
        text = t.halted;
        system = g().ravaged_system;
    } else if (g().ravaged_system >= 0) {
        text = t.ravaging;
        system = g().ravaged_system;
    } else {
        text = t.approaching;
        system = HOME_SYSTEM;
        for (int32_t entry : g().dark_beings_route) {
            if (entry == -2) break;
            if (entry >= 0) {
                system = entry;
                break;
            }
        }
    }
    return {text, system};
}

void draw_starmap_status_line() {
    if (current_screen != SCREEN_STAR_MAP) return;
    fill_screen_box(kStatusLine, 0);
    auto [text, system] = starmap_status();
    status_system = system;
    int32_t width = kStatusLine.right - kStatusLine.left + 1;
    set_font(FONT_SMALL);
    print_centred(text, kStatusLine.left, width, 435, 0x29);
    if (valid_system(system)) print_centred(star_name(g().star_table[system]).text, kStatusLine.left, width, 446, 0x8B);
}

int32_t dark_beings_remaining() {
    int32_t n = 0;
    // Counts the non-negative route entries before the -2 end marker. Other negative entries are
    // skipped.
    for (int32_t entry : g().dark_beings_route) {
        if (entry == -2) break;
        if (entry >= 0) ++n;
    }
    return n;
}

void draw_dark_beings_remaining() {
    if (current_screen != SCREEN_STAR_MAP) return;
    fill_screen_box(kRemainingCaption, 0);
    int32_t n = dark_beings_remaining();
    set_font(FONT_7X12);
    const StarMapTexts& t = STAR_MAP_TEXTS;
    int32_t width = kRemainingCaption.right - kRemainingCaption.left + 1;
    if (n == 0) {
        print_centred(t.all_destroyed, kRemainingCaption.left, width, 13, 0x3F);
        return;
    }
    char number[16];
    *format_decimal(uint32_t(n), number) = 0;
    std::string caption = std::string(t.remaining_caption) + " ";
    std::string word = std::string(" ") + (n == 1 ? t.remaining_singular : t.remaining_plural);
    // The three parts are centred together, and the number is printed in its own colour between
    // them.
    int32_t x = kRemainingCaption.left +
                (width - text_width(caption.c_str()) - text_width(number) - text_width(word.c_str())) / 2;
    print_in_colour(caption.c_str(), x, 13, 0x2A);
    x += text_width(caption.c_str());
    print_in_colour(number, x, 13, 0x8B);
    x += text_width(number);
    print_in_colour(word.c_str(), x, 13, 0x2A);
}

void starmap_held_keys(uint16_t key_bits) {
    // Bit 8 - pair of key_bits holds each key pair. Held keys step less than the buttons (32
    // against 48), and the distance is clamped rather than undone.
    auto held = [key_bits](int pair) { return (key_bits >> (8 - pair)) & 1; };
    if (held(1)) turn(g().map_pitch, -32);
    if (held(0)) turn(g().map_pitch, 32);
    if (held(5)) turn(g().map_yaw, -32);
    if (held(6)) turn(g().map_yaw, 32);
    if (held(7)) g().map_distance = std::min(g().map_distance + 10, MAP_DISTANCE_MAX);
    if (held(8)) g().map_distance = std::max(g().map_distance - 10, MAP_DISTANCE_MIN);
}

// Folds letters to lower case with | 0x20. A character in the same place scores 15 - p, and one
// that matches a neighbouring typed character scores about three quarters of that. For example, at
// p = 0 the scores are 15 and 7 + 3 = 10. A star needs more than 1 point, and on a tie the earlier
// star wins.
void best_name_match() {
    auto length = [](const char* name) {
        int32_t n = 15;
        while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == 0)) --n;
        return n;
    };
    const char* typed = text_field_buffer;
    int32_t typed_length = length(typed);
    int32_t best = -1, best_score = 1;
    for (uint32_t s = 0; s < g().star_count; ++s) {
        const char* name = g().star_table[s].name;
        int32_t n = std::min(typed_length, length(name)), score = 0;
        for (int32_t p = 0; p < n; ++p) {
            char c = char(name[p] | 0x20);
            if (c == char(typed[p] | 0x20)) score += 15 - p;
            else if ((p > 0 && c == char(typed[p - 1] | 0x20)) || c == char(typed[p + 1] | 0x20))
                score += (15 - p) / 2 + (15 - p) / 4;
        }
        if (score > best_score) {
            best_score = score;
            best = int32_t(s);
        }
    }
    // Without a match the hero's system, when the table holds it (the editor's
    // galaxy may not).
    g().selected_system = best >= 0 ? best : valid_system(g().hero_system) ? g().hero_system : -1;
}

void edit_star_search(int32_t x, int32_t y, void (*after_key)()) {
    int32_t before = g().selected_system;
    std::memset(text_field_buffer, ' ', 15);
    // Each key may change the selection through after_key. A cancel restores the selection from
    // before the edit, and an accept keeps the last match.
    if (text_field_edit(x, y, 15, after_key) == TEXT_FIELD_CANCEL) g().selected_system = before;
    // Blanking the buffer before and after keeps one search's letters out of the next.
    std::memset(text_field_buffer, ' ', 15);
}

void find_star_by_name() {
    // Clears the status line's area for the prompt, and the status line is drawn again once the
    // search ends.
    fill_screen_box(kFindArea, 0);
    set_font(FONT_12X22);
    print_in_colour(STAR_MAP_TEXTS.find_caption, 37, 435, 0x4F);
    edit_star_search(37 + text_width(STAR_MAP_TEXTS.find_caption) + 4, 435, redraw_map_after_key);
    input_flush();
    draw_starmap_status_line();
}

// The clip frame goes down after the clear and before the stars, so the map draws over it.
void draw_starmap_frame() {
    clear_map_view();
    update_starmap_clip();
    project_stars();
    draw_hyperlink_lines();
    draw_map_markers();
    draw_selected_label();
    draw_star_points();
}

SpaceScreen open_starmap_screen() {
    play_music(kStarMapMusic);
    prepare_screen();
    draw_system_info();
    draw_course_panel();
    draw_starmap_status_line();
    draw_dark_beings_remaining();
    open_starmap_clips();
    // The jump gauge starts empty each time the map opens.
    jump_gauge = 0;
    input_flush();
    for (;;) {
        pace_frame(kFrameTicks);
        service_music();
        cd_jukebox_check();
        dark_beings_tick();
        draw_starmap_frame();
        // No status message here: it would cover the remaining-count caption,
        // and it waits for the next screen that shows it.
        light_jump_button();
        c_present_and_flip();
        if (!starmap_input()) return SpaceScreen::Leave;
        // Requests made by handlers during the frame are carried out only once the frame has been
        // shown and its input handled.
        if (space_screen_requested()) return take_space_screen_request();
    }
}
