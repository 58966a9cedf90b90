/*
 * Runs the scanner screen. scanner_screen draws the whole screen, then loops one frame at a time:
 * it steps panel A's contest and both panels' timers, redraws the inspected object's device rows,
 * icons and attack animation, advances the comm clip, presents the frame, and handles one key and
 * one click. The inspected object is named by its position in the list that starts with the hero's
 * ship at position 0. Choosing another one cancels the clips and sets restart_pending, which
 * breaks the frame loop so the next pass redraws everything.
 */
#include "world/screens/scanner_screen.h"
#include "world/screens/bridge_screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "pc/clib.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "platform/ilbm_pictures.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/panel_image.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"
#include "world/screens/space_screens.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/scanner_drawing.h"
#include "world/screens/scanner_panels.h"
#include "world/screens/ship_panels.h"
#include "world/screens/star_map_screen.h"
#include "world/texts.h"

// Decides where exit goes and which exit picture place_exit_button shows.
uint8_t scanner_origin = SCANNER_FROM_COCKPIT;
// The previous random column of TYPE_COMM_CLIPS, so the same clip is not picked twice in a row.
int32_t last_comm_clip_choice = 0;
// Per slot of the inspected object: -1 for an empty slot, otherwise how far the scan reaches past
// the device's level (0 or more).
int8_t scan_visibility[DEVICE_SLOT_COUNT];
uint8_t scanner_budget = 0;
uint8_t disguise_penalty = 0;

// clang-format off
const uint8_t TYPE_COMM_CLIPS[16][4] = {
    {14, 0, 4, 7},   {14, 0, 1, 6},   {14, 0, 1, 4},   {14, 0, 1, 14},
    {14, 3, 5, 6},   {14, 2, 3, 4},   {14, 2, 3, 7},   {14, 2, 3, 14},
    {14, 15, 2, 1},  {14, 2, 1, 3},   {14, 2, 1, 3},   {14, 2, 1, 0},
    {14, 14, 14, 14}, {14, 15, 6, 7}, {14, 15, 6, 7}, {14, 15, 6, 7},
};
// clang-format on

const ScannerRowPlace SCANNER_ROW_PLACES[DEVICE_SLOT_COUNT] = {
    {36, 40},  {36, 72},  {36, 104},  {36, 136},  {36, 168},  {36, 200},  {36, 232},  {36, 264},  {36, 296},
    {36, 328}, {460, 72}, {460, 104}, {460, 136}, {460, 168}, {460, 232}, {460, 264}, {460, 296}, {460, 328},
};

namespace {

// PC set-1 scancodes for Esc, F2, left arrow and right arrow.
constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanF2 = 0x3C;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;

constexpr int32_t kMinimapX = 320, kMinimapY = 289, kMinimapRadius = 110;
constexpr ClipRect kMinimapClip = {204, 228, 436, 363};
// A minimap click picks a dot at most 3 pixels away on each axis.
constexpr int32_t kPickReach = 3;
constexpr int32_t kDotSize = 2;  // the line primitives draw length + 1 pixels
// The background holds the bridge's exit picture at x 212, y 236. It is 56 by 60 pixels and is
// copied over the cockpit's exit picture at x 24, y 400.
constexpr int32_t kBridgeExitX = 212, kBridgeExitY = 236, kExitW = 56, kExitH = 60;
constexpr int32_t kExitX = 24, kExitY = 400;
constexpr int32_t kPictureX = 200, kPictureY = 24;
// A clip that fits within 240 by 135 lies inside the target picture's area, so redrawing the
// picture covers it when it ends. A larger clip needs the whole screen redrawn.
constexpr uint32_t kClipMaxWidth = 240, kClipMaxHeight = 135;
constexpr int32_t kNameX = 204, kNameY = 182, kNameW = 232, kNameH = 22;
constexpr int32_t kTitleY = 230;
constexpr int32_t kTextW = 116, kTextH = 24;
constexpr uint8_t kHeroDot = 0x5F, kOtherDot = 0x3F, kInspectedRing = 0xFC;
constexpr uint8_t kInk = 0x28, kHullInk = 0x5B, kNameInk = 0x28;
constexpr uint8_t kAttackedRows = 85;

bool restart_pending = false;

using namespace scanner_drawing;

bool is_projectile(const SpaceObject& o) { return o.type >= OBJ_SHOT; }

SpaceObject* inspected() { return space_object(game_state().scanned_object); }

void wait_for_frame() { wait_space_frame(SCANNER_FRAME_TICKS); }

// Opening step 4: the object at the position, or the hero's own ship.
void choose_inspected_object() {
    GameState& g = game_state();
    SpaceObject* o = scanner_object_at(g.target_list_index);
    if (o == nullptr || is_projectile(*o)) {
        g.target_list_index = 0;
        o = hero_ship();
    }
    g.scanned_object = object_ref(*o);
    if (o->type != OBJ_HERO_SHIP && (o->type & 3) != STATION_CLASS) g.scanned_types[o->type & 15] = 1;
}

// Opening step 5: the exit button's picture of the bridge lies beside the
// background's minimap; it covers the cockpit's when opened from the bridge.
void place_exit_button() {
    if (scanner_origin == SCANNER_FROM_BRIDGE)
        for (int32_t row = 0; row < kExitH; ++row)
            std::memmove(pc::lin(screen_offset(kExitX, kExitY + row), kExitW),
                         pc::lin(screen_offset(kBridgeExitX, kBridgeExitY + row), kExitW), kExitW);
    // This area is always cleared, because the minimap is drawn over it. The copy above has to
    // come before the clear.
    clear_screen_rect(kBridgeExitX, kBridgeExitY, kExitW, kExitH);
}

void draw_minimap() {
    GameState& g = game_state();
    clip_rect = kMinimapClip;
    int32_t selection = g.selected_system;
    // draw_planet_system draws the selected system, so the hero's system is put in its place for
    // the call and the player's selection is restored afterwards. The system is drawn only when
    // its index is within the star count.
    g.selected_system = g.hero_system;
    picture_centre_x = kMinimapX;
    picture_centre_y = kMinimapY;
    picture_radius = kMinimapRadius;
    if (g.hero_system >= 0 && static_cast<uint32_t>(g.hero_system) < g.star_count) draw_planet_system();
    g.selected_system = selection;
    const SpaceObject* hero = hero_ship();
    for (const SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        // Projectiles are never shown, and cloaked objects are shown only if they are the hero.
        if (is_projectile(*o) || (o != hero && timer_runs(*o, SLOT_CLOAK))) continue;
        int32_t x = 0, y = 0;
        if (!minimap_dot(*o, &x, &y)) continue;
        draw_colour = o == hero ? kHeroDot : kOtherDot;
        for (int32_t row = 0; row < kDotSize; ++row) draw_hline(x, y + row, kDotSize - 1);
        if (object_ref(*o) == g.scanned_object) {
            picture_centre_x = x;
            picture_centre_y = y;
            draw_colour = kInspectedRing;
            // The ring is drawn around the inspected object's 2 by 2 dot, using picture_centre as
            // its centre.
            draw_orbit_ellipse(12);
        }
    }
    clip_rect = {0, 0, static_cast<int32_t>(SCREEN_WIDTH) - 1, static_cast<int32_t>(SCREEN_HEIGHT) - 1};
}

// Frame step 4: the clip's next frame; a clip that ends redraws what it
// covered.
void step_clip() {
    // Whether a clip was playing, and its size, are read before anim_step, which may end it. When
    // it reports true for a clip that was playing, the saved size decides between redrawing the
    // picture and a full restart.
    bool playing = anim_current_slot >= 0;
    uint32_t width = anim_state.width, height = anim_state.height;
    if (!anim_step() || !playing) return;
    if (width > kClipMaxWidth || height > kClipMaxHeight) restart_pending = true;
    else scanner_draw_target_picture();
}

void handle_click() {
    Click click;
    if (!click_pop(&click)) return;
    int32_t zone = hit_test_hot_zones(SCANNER_HOT_ZONES, SCANNER_ZONE_COUNT - 1, click.x, click.y);
    if (zone >= 0) SCANNER_ZONE_HANDLERS[zone](click.x, click.y);
}

void pick_left(int32_t x, int32_t y) { scanner_pick_device_left(x, y); }
void pick_upper_right(int32_t x, int32_t y) { scanner_pick_device_upper_right(x, y); }
void pick_lower_right(int32_t x, int32_t y) { scanner_pick_device_lower_right(x, y); }

// The second line of a device's row: what the scanner reads beyond the fitting.
void draw_device_details(const DeviceSlot& d, int slot, int32_t visibility, int32_t x, int32_t y) {
    int32_t level = level_nibble(d);
    std::string label = with_digit(WEAPON_LABEL, LEVEL_DIGIT_POSITION, level);
    if (visibility == 0) {
        text_at(FITTED_LABEL, x, y, kInk);
        return;
    }
    if (slot < SLOT_HULL) {
        if (visibility < 3) {
            text_at(label, x, y, kInk);
            return;
        }
        if (visibility == 3) {
            text_at(label, x, y, kInk);
        } else {
            text_at(with_digit(SHORT_LEVEL_LABEL, SHORT_LEVEL_DIGIT_POSITION, level), x, y, kInk);
            scanner_draw_percent_line(40, d.wear, x + 31, y);
        }
        scanner_draw_percent_line(41, d.charge, x + 71, y);
        return;
    }
    text_at(label, x, y, kInk);
    bool wear_shown = visibility >= 4 && (slot == SLOT_WEAPON_1 || slot == SLOT_WEAPON_2 || level != 1);
    if (wear_shown) scanner_draw_percent_line(40, d.wear, x + text_width(label.c_str()) + 14, y);
}

}  // namespace

// clang-format off
const HotZone SCANNER_HOT_ZONES[SCANNER_ZONE_COUNT] = {
    {208, 259, 340, 359},  // previous object
    {381, 431, 340, 359},  // next object
    {560, 615, 400, 459},  // the hero's own ship
    {204, 432, 244, 336},  // minimap
    {100, 304, 404, 456},  // panel A, the disabler
    {336, 540, 404, 456},  // panel B, the damager
    {32, 180, 36, 355},    // slots 0-9
    {460, 603, 68, 195},   // slots 10-13
    {460, 603, 228, 355},  // slots 14-17
    {200, 439, 24, 159},   // comm clip
    {24, 79, 400, 459},    // exit
};
// Handler k serves hot zone k, so the two tables must stay in the same order. The static_assert
// below checks only that their lengths match.
const ScannerZoneHandler SCANNER_ZONE_HANDLERS[SCANNER_ZONE_COUNT] = {
    scanner_prev_object,          scanner_next_object,          scanner_inspect_own_ship,
    scanner_pick_on_minimap,      scanner_click_disabler_panel, scanner_click_damager_panel,
    pick_left,                    pick_upper_right,             pick_lower_right,
    scanner_play_comm_clip,       scanner_exit,
};
// clang-format on
static_assert(std::size(SCANNER_HOT_ZONES) == std::size(SCANNER_ZONE_HANDLERS));

void scanner_enter_from_cockpit(int32_t, int32_t) {
    scanner_origin = SCANNER_FROM_COCKPIT;
    request_space_screen(SpaceScreen::Scanner);
}

void scanner_enter_from_bridge(int32_t, int32_t) {
    scanner_origin = SCANNER_FROM_BRIDGE;
    request_space_screen(SpaceScreen::Scanner);
}

// Any comm clip is cancelled before leaving. The bridge is entered directly, while the cockpit
// goes through a space-screen request.
void scanner_exit(int32_t, int32_t) {
    anim_current_slot = -1;
    anim_cancel(SCANNER_CLIP_SLOT);
    if (scanner_origin == SCANNER_FROM_BRIDGE) enter_bridge_screen();
    else request_space_screen(SpaceScreen::Cockpit);
}

// The ref's index in the list, with the hero at 0. A ref that is not in the list gives 0, the
// hero.
int32_t scanner_position_of(uint32_t ref) {
    int32_t position = 0;
    for (const SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o), ++position)
        if (object_ref(*o) == ref) return position;
    return 0;
}

SpaceObject* scanner_object_at(int32_t position) {
    if (position < 0) return nullptr;
    SpaceObject* o = hero_ship();
    // Null when the position lies past the end of the list.
    for (int32_t k = 0; o != nullptr && k < position; ++k) o = next_in_list(*o);
    return o;
}

int32_t count_listed_objects() {
    int32_t n = 0;
    for (const SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) ++n;
    // At least 1, even with an empty list, so the walks in scanner_next_object and
    // scanner_prev_object always have a range to wrap in.
    return std::max(n, 1);
}

// The background is unpacked first and the rest is drawn over it. The inspected object is chosen
// before the panels and the picture, which read scanned_object.
void scanner_draw_screen() {
    current_screen = SCREEN_SCANNER;
    play_music(SCANNER_MUSIC);
    c_unpack_pairs(resource_slots[SLOT_SCANNER_SCREEN], back_buffer);
    choose_inspected_object();
    place_exit_button();
    draw_minimap();
    draw_system_title(kTitleY);
    scanner_draw_disabler_panel();
    scanner_draw_damager_panel();
    scanner_draw_target_picture();
}

SpaceScreen scanner_screen() {
    GameState& g = game_state();
    // Without the hero's ship the screen leaves at once. Otherwise the list position is taken from
    // the current target.
    if (hero_ship() == nullptr) return SpaceScreen::Leave;
    anim_current_slot = -1;
    anim_cancel(SCANNER_CLIP_SLOT);
    g.target_list_index = scanner_position_of(g.target_object);
    restart_pending = false;
    for (;;) {
        scanner_draw_screen();
        input_flush();
        for (;;) {
            wait_for_frame();
            service_music();
            cd_jukebox_check();
            // Idle panels are redrawn every frame so their wear and charge stay current, but panel
            // A is skipped while a contest result is up and panel B while its delay runs.
            if (g.remote_panels[PANEL_DISABLER] == PANEL_ATTACKING) scanner_contest_step();
            scanner_panel_timers();
            scanner_draw_device_list();
            scanner_draw_device_icons();
            scanner_animate_attacked_rows();
            step_clip();
            if (g.remote_panels[PANEL_DISABLER] == PANEL_IDLE && result_display_timer == 0)
                scanner_draw_disabler_panel();
            if (g.remote_panels[PANEL_DAMAGER] == PANEL_IDLE && damager_delay == 0) scanner_draw_damager_panel();
            c_present_and_flip();
            uint8_t key = 0;
            if (key_pop(&key)) handle_scanner_key(key);
            // No click is handled once a screen change or a restart is pending, so a click never
            // acts on a screen that is about to be replaced.
            if (!space_screen_requested() && !restart_pending) handle_click();
            if (space_screen_requested()) return take_space_screen_request();
            if (take_scanner_restart()) break;
        }
    }
}

void handle_scanner_key(uint8_t scancode) {
    switch (scancode) {
    case kScanEsc: scanner_exit(); break;
    case kScanLeft: scanner_prev_object(); break;
    case kScanRight: scanner_next_object(); break;
    case kScanF2:
        if (!save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
        break;
    default: break;
    }
}

bool scanner_restart_requested() { return restart_pending; }

bool take_scanner_restart() {
    bool pending = restart_pending;
    restart_pending = false;
    return pending;
}

// Picking the position already shown does nothing. Otherwise every animation slot is cancelled and
// the restart makes the next frame redraw the whole screen for the new object.
void scanner_select_object(int32_t position) {
    GameState& g = game_state();
    if (position == g.target_list_index) return;
    g.target_list_index = position;
    for (int slot = 0; slot < ANIM_SLOTS; ++slot) anim_cancel(slot);
    restart_pending = true;
}

void scanner_next_object(int32_t, int32_t) {
    int32_t n = count_listed_objects();
    if (n == 1) {
        scanner_select_object(0);
        return;
    }
    // Position 0 (the hero) always stops the walk, so it ends.
    for (int32_t i = game_state().target_list_index;;) {
        i = i + 1 > n - 1 ? 0 : i + 1;
        const SpaceObject* o = scanner_object_at(i);
        if (i == 0 || o == nullptr) return scanner_select_object(0);
        if (!is_projectile(*o) && !timer_runs(*o, SLOT_CLOAK)) return scanner_select_object(i);
    }
}

void scanner_prev_object(int32_t, int32_t) {
    int32_t n = count_listed_objects();
    if (n == 1) {
        scanner_select_object(0);
        return;
    }
    // It wraps downwards, so from the hero at 0 with 4 objects the walk tries position 3 first.
    for (int32_t i = game_state().target_list_index;;) {
        i = i - 1 < 0 ? n - 1 : i - 1;
        const SpaceObject* o = scanner_object_at(i);
        if (i == 0 || o == nullptr) return scanner_select_object(0);
        if (!is_projectile(*o) && !timer_runs(*o, SLOT_CLOAK)) return scanner_select_object(i);
    }
}

void scanner_inspect_own_ship(int32_t, int32_t) { scanner_select_object(0); }

// Map coordinates are scaled to minimap pixels, with y squashed three times more than x. A map_x
// of 71680 gives (71680 * 110 / 280) >> 8 = 110, a dot at the radius's edge at x 430. The same
// map_y lands only 36 pixels below the centre. Objects without a position get no dot.
bool minimap_dot(const SpaceObject& o, int32_t* x, int32_t* y) {
    if (o.map_x == NO_POSITION || o.map_y == NO_POSITION) return false;
    // 64-bit products: map coordinates times 110 overflow 32 bits far out.
    *x = static_cast<int32_t>((int64_t{o.map_x} * kMinimapRadius / 280) >> 8) + kMinimapX;
    *y = static_cast<int32_t>((int64_t{o.map_y} * kMinimapRadius / 840) >> 8) + kMinimapY;
    return true;
}

void scanner_pick_on_minimap(int32_t x, int32_t y) {
    const GameState& g = game_state();
    const SpaceObject* hero = hero_ship();
    int32_t position = 0;
    // position counts every list entry, skipped ones included, so it matches scanner_object_at.
    // The first dot in reach wins, except that a cloaked object or the one already inspected is
    // passed over, which lets a click reach another dot under it.
    for (const SpaceObject* o = hero; o != nullptr; o = next_in_list(*o), ++position) {
        int32_t dx = 0, dy = 0;
        if (is_projectile(*o) || !minimap_dot(*o, &dx, &dy)) continue;
        if (std::abs(dx - x) > kPickReach || std::abs(dy - y) > kPickReach) continue;
        if (o == hero || (!timer_runs(*o, SLOT_CLOAK) && object_ref(*o) != g.scanned_object)) {
            scanner_select_object(position);
            return;
        }
    }
}

void scanner_play_comm_clip(int32_t, int32_t) {
    if (anim_current_slot != -1) return;
    anim_current_slot = SCANNER_CLIP_SLOT;
    anim_start_current();
    // If anim_start_current changed the slot back, there is no clip to show.
    if (anim_current_slot != SCANNER_CLIP_SLOT) return;  // no clip to show
    // The clip is centred on x 320, y 91, but kept at y 13 or below and x 1 or to the right. A 240
    // by 135 clip lands exactly on the picture's corner (200, 24) and is shown without a border.
    int32_t y = std::max(91 - static_cast<int32_t>(anim_state.height) / 2, 13);
    int32_t x = std::max(320 - static_cast<int32_t>(anim_state.width) / 2, 1);
    anim_state.window = static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x);
    if (x == kPictureX && y == kPictureY) anim_state.window |= ANIM_WINDOW_NO_BORDER;
}

void scanner_clear_picture_area() { clear_screen_rect(kNameX, kNameY, kNameW, kNameH); }

void scanner_draw_target_picture() {
    GameState& g = game_state();
    const SpaceObject* o = inspected();
    if (o == nullptr) return;
    scanner_clear_picture_area();
    // The hero's ship shows its own type, while other objects show whatever shown_type gives for
    // them.
    int32_t type = o->type == OBJ_HERO_SHIP ? o->type : shown_type(*o);
    g.scanner_display_type = type & 15;
    const char* name = OBJECT_TYPE_NAMES[g.scanner_display_type];
    set_font(FONT_12X22);
    text_at(name, kNameX + (kNameW - text_width(name)) / 2, kNameY, kNameInk);
    blit_rle_image_opaque(static_cast<uint32_t>(g.scanner_display_type), resource_slots[SLOT_SHIP_PICTURES],
                          static_cast<uint32_t>(kPictureY) * SCREEN_WIDTH + kPictureX);
    anim_cancel(SCANNER_CLIP_SLOT);
    anim_current_slot = -1;
    // One of the type's four clip actions is picked at random, but never the previous pick. If it
    // repeats, the next column is taken, e.g. 3 after 3 becomes 0.
    int32_t r = pc::rand() & 3;
    if (r == last_comm_clip_choice) r = (r + 1) & 3;
    last_comm_clip_choice = r;
    uint8_t action = TYPE_COMM_CLIPS[g.scanner_display_type][r];
    anim_request(SCANNER_CLIP_SLOT, anim_clip_key(g.scanner_display_type, action), g.scanned_object);
}

void compute_scan_visibility(const SpaceObject& hero, const SpaceObject& target) {
    int32_t budget = 100, penalty = 0;
    if (&target != &hero) {
        // Viewing another ship, the budget is half again the scanner's level, so level 7 gives 21
        // >> 1 = 10. On the hero's own ship the budget is 100 and every row reads in full.
        budget = (3 * level_nibble(hero.slots[SLOT_SCANNER])) >> 1;
        // The disguise hides about half its working level; a damaged one
        // hides less, never more than an intact one.
        if (timer_runs(target, SLOT_DISGUISE)) penalty = (slot_level(target, SLOT_DISGUISE) + 1) >> 1;
    }
    scanner_budget = static_cast<uint8_t>(budget);
    disguise_penalty = static_cast<uint8_t>(penalty);
    for (int i = DEVICE_SLOT_COUNT - 1; i >= 0; --i) {
        const DeviceSlot& d = target.slots[i];
        if (level_nibble(d) == 0) {
            scan_visibility[i] = -1;
            continue;
        }
        // For example, a budget of 10 with a penalty of 2 against a level-5 device gives 3: the
        // level label plus the charge.
        scan_visibility[i] = static_cast<int8_t>(std::max(budget - penalty - level_nibble(d), 0));
    }
}

void scanner_draw_device_list() {
    const SpaceObject* hero = hero_ship();
    SpaceObject* o = inspected();
    if (hero == nullptr || o == nullptr) return;
    compute_scan_visibility(*hero, *o);
    set_font(FONT_7X12);
    for (int i = DEVICE_SLOT_COUNT - 1; i >= 0; --i) {
        if (scan_visibility[i] < 0) continue;
        int32_t x = SCANNER_ROW_PLACES[i].x + 32, y = SCANNER_ROW_PLACES[i].y;
        clear_screen_rect(x, y, kTextW, kTextH);
        text_at(DEVICE_NAMES[i], x, y, kInk);
        // The hull row also shows the hull's value as a percentage, at the fixed place x 550, y
        // 72.
        if (i == SLOT_HULL) text_at(std::to_string(o->hull) + "%", 550, 72, kHullInk);
        draw_device_details(o->slots[i], i, scan_visibility[i], x, y + 14);
    }
}

void scanner_draw_device_icons() {
    const SpaceObject* o = inspected();
    if (o == nullptr) return;
    for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
        if (scan_visibility[i] < 0) continue;
        const DeviceSlot& d = o->slots[i];
        int32_t x = SCANNER_ROW_PLACES[i].x, y = SCANNER_ROW_PLACES[i].y;
        auto slot_image = static_cast<uint32_t>(i);
        // A disabled device shows picture 18. A damaged device shows picture 19, or its active
        // picture 10 + slot while its timer runs. A running charged device shows its active
        // picture. Each of these gets frame 84 over it, and any other device is drawn plain.
        if (d.level_bits & DEVICE_DISABLED) {
            image(18, x + 4, y + 4);
            image(84, x, y);
        } else if (d.level_bits & DEVICE_DAMAGE_MASK) {
            image(d.timer == 0 ? 19 : 10 + slot_image, x + 4, y + 4);
            image(84, x, y);
        } else if (i < SLOT_HULL && d.timer != 0) {
            image(10 + slot_image, x + 4, y + 4);
            image(84, x, y);
        } else {
            image_opaque(20 + slot_image, x, y);
        }
    }
}

void scanner_animate_attacked_rows() {
    const SpaceObject* o = inspected();
    // The counter steps every frame, even with no inspected object.
    ++frame_counter;
    if (o == nullptr) return;
    for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
        if ((o->slots[i].level_bits & (DEVICE_DAMAGE_MASK | DEVICE_DISABLED)) == 0) continue;
        // Each attacked row cycles through 8 pictures starting at 85. Adjacent rows are two steps
        // apart in the cycle, so the animation ripples down the list.
        image(kAttackedRows + ((2 * static_cast<uint32_t>(i) + frame_counter) & 7), SCANNER_ROW_PLACES[i].x,
              SCANNER_ROW_PLACES[i].y);
    }
}
