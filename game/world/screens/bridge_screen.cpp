/*
 * Runs the bridge screen. open_bridge_screen resets the clips, then loops once per paced frame:
 * bridge_frame draws and simulates, the page is presented, and at most one key and then one click
 * are handled. The loop returns as soon as a space-screen request is pending. Some state lasts
 * across frames and is shared by the drawing steps. draw_gate_panel clears jump_charging,
 * draw_gate_marker sets it and advances gate_marker_phase, and draw_system_title then moves the
 * jump gauge, so these three must run in that order within a frame.
 */
#include "world/screens/bridge_screen.h"
#include "world/screens/scanner_screen.h"
#include "world/space/boarding.h"

#include <algorithm>
#include <bit>
#include <string>

#include "pc/clib.h"
#include "pc/pump.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/panel_image.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/game_state.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/planet_picture.h"
#include "world/screens/space_screens.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/star_map_screen.h"
#include "world/space/bridge_actions.h"
#include "world/space/enemy_ai.h"
#include "world/space/energy_model.h"
#include "world/space/nova_bomb.h"
#include "world/texts.h"

// Written only by bridge_time_factor_click, so the automatic reset to 1 in auto_time_factor_reset
// leaves the player's last choice here.
int32_t time_factor_choice = 1;
uint8_t jump_charging = 0;
// Each gate's phase picks its marker image, 121 + phase / 2.
uint8_t gate_marker_phase[4] = {};

namespace {

constexpr uint8_t kScanEsc = 0x01, kScanOne = 0x02, kScanFour = 0x05, kScanS = 0x1F, kScanG = 0x22, kScanC = 0x2E,
                  kScanF2 = 0x3C;
constexpr int32_t kMusicBridge = 3;
constexpr uint16_t kWarmUpTicks = 5;
constexpr int kSetPl = 13, kSetDbb = 12;
constexpr int kActionNova = 19, kActionStasis = 20, kActionShock = 21, kActionSun = 22;
// The system view, the clip window, the gauge strip and the factor's marks.
constexpr int32_t kViewX = 16, kViewY = 12, kViewWidth = 608, kViewHeight = 320;
constexpr int32_t kClipX = 144, kClipY = 60, kClipWidth = 320, kClipHeight = 200;
constexpr int32_t kGaugeX = 465, kGaugeY = 443, kGaugeWidth = 139, kGaugeRows = 15;
constexpr uint8_t kGaugeHue = 0x20;
constexpr int32_t kMarkX = 458, kMarkStep = 32, kMarkY = 410, kMarkWidth = 27, kMarkRows = 16;
constexpr uint8_t kMarkHues[2] = {0xD0, 0x20};
constexpr int32_t kMarkBrightness = 5;
constexpr int32_t kFactorZoneLeft = 456;
// The gates' markers: images 121.. by half the phase, 24 x 18 pixels around the gate.
constexpr uint32_t kGateMarkerImage = 121;
constexpr int32_t kGateMarkerDx = 24, kGateMarkerDy = 18;
constexpr uint8_t kGateNameInk = 0x8A, kTitleInk = 0x28;
constexpr int32_t kTitleRow = 14;
constexpr int32_t kMessageRow = 304, kMessageWidth = 432;
constexpr uint8_t kMessageInk = 0x29, kWideMessageInk = 0x3F;
constexpr ClipRect kPlanetClip = {16, 12, 623, 331};
constexpr int32_t kThrottleRow = 4;

// Packs the set into the low byte and the action from bit 8 up; for example, set 13 with action 22
// gives 13 + 22 * 256 = 5645.
constexpr uint32_t clip_key(int set, int action) { return static_cast<uint32_t>(set | action << 8); }

GameState& g() { return game_state(); }

// A linear offset into a screen-wide buffer: row times SCREEN_WIDTH plus column.
uint32_t offset_of(int32_t x, int32_t y) { return static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x); }

// Leaves the shared text_state set to this ink with background 0. x is the centre, and the text is
// shifted left by half its width, rounded toward zero.
void print_centred(const char* text, int32_t x, int32_t y, uint8_t ink) {
    text_state.ink = ink;
    text_state.background = 0;
    c_print_text_at(text, x - text_width(text) / 2, y);
}

// The gates of the hero's system: gate k leads to the k-th existing link.
int32_t gate_count() {
    int32_t n = 0;
    for (int gate = 0; gate < GATE_COUNT; ++gate) n += gate_link(g().hero_system, gate) >= 0;
    return n;
}

void request_clip(int slot) { anim_request(slot, BRIDGE_CLIPS[slot], 0); }

// Makes the slot current and starts it straight away, without a new request; bridge_clip_ended
// uses it to chain one clip after another.
void start_clip(int slot) {
    anim_current_slot = slot;
    anim_start_current();
}

// At rest means zero throttle, full hull and every device slot fully charged.
bool ship_at_rest(const SpaceObject& hero) {
    if (hero.throttle != 0 || hero.hull != hero.max_hull) return false;
    return std::all_of(std::begin(hero.slots), std::end(hero.slots),
                       [](const DeviceSlot& d) { return d.charge == DEVICE_CHARGED; });
}

// These two adapters give the course and scanner entry points the BridgeZoneHandler signature.
void course_zone(int32_t x, int32_t y) { bridge_set_course(x, y); }
void scanner_zone(int32_t x, int32_t y) { scanner_enter_from_bridge(x, y); }

}  // namespace

// Indexed by BridgeClipSlot, so the order here must match that enum.
const uint32_t BRIDGE_CLIPS[4] = {clip_key(kSetPl, kActionSun), clip_key(kSetPl, kActionNova),
                                  clip_key(kSetPl, kActionStasis), clip_key(kSetDbb, kActionShock)};

// clang-format off
const HotZone BRIDGE_HOT_ZONES[BRIDGE_ZONE_COUNT] = {
    {40, 600, 49, 288},    // the system picture: set a course
    {24, 79, 400, 479},    // engage: the cockpit
    {88, 143, 400, 479},   // the star map
    {152, 207, 400, 479},  // the scanner
    {468, 607, 348, 384},  // the Nova panel
    {224, 323, 356, 455},  // the device panel
    {324, 448, 434, 463},  // the throttle
    {452, 616, 440, 460},  // jump
    {456, 615, 408, 427},  // the time factor
};
// Kept in the same order as BRIDGE_HOT_ZONES and the BridgeZone enum, because handle_bridge_click
// indexes this table by zone.
const BridgeZoneHandler BRIDGE_ZONE_HANDLERS[BRIDGE_ZONE_COUNT] = {
    course_zone,      bridge_engage_button,      bridge_star_map_button,
    scanner_zone,     nova_click,                bridge_device_panel_click,
    bridge_throttle_click, bridge_jump_click,    bridge_time_factor_click,
};
// clang-format on
static_assert(std::size(BRIDGE_HOT_ZONES) == std::size(BRIDGE_ZONE_HANDLERS));

void enter_bridge_screen() {
    prepare_group_for_screen();
    request_space_screen(SpaceScreen::Bridge);
}

// Opening

void setup_bridge_screen() {
    prepare_screen();
    current_screen = SCREEN_BRIDGE;
    draw_bridge_backdrop();
    // The generator runs while the screen settles, as the interior's warm-up does.
    SharedIrqRecord& r = irq_record();
    r.countdown = kWarmUpTicks;
    while (r.countdown != 0) {
        pc::rand();
        pc::wait();
    }
}

void draw_bridge_backdrop() {
    c_unpack_pairs(resource_slots[SLOT_BRIDGE_SCREEN], back_buffer);
    // The freshly unpacked backdrop shows no open Nova menu, so the flag is cleared to agree with
    // it.
    nova_mode &= static_cast<uint8_t>(~NOVA_MENU_OPEN);
    draw_stasis_icons();
    draw_nova_parts();
    draw_hull_percent();
    // The backdrop is unpacked untinted, so the strip is brightened by the whole current gauge in
    // one call; after that, step_jump_gauge tints it one step at a time.
    tint_jump_gauge_strip(jump_gauge);
    draw_time_factor();
}

void clear_bridge_view() { clear_screen_rect(kViewX, kViewY, kViewWidth, kViewHeight); }

// Clips

void update_clips() {
    // The slot current before stepping is kept so that a clip ending can be noticed after
    // anim_step.
    int32_t remembered = anim_current_slot;
    // Only while no clip is current and all Nova parts are held: the three weapon clips are
    // requested when in Nova range and cancelled otherwise.
    if (anim_current_slot == -1 && g().nova_parts == NOVA_ALL_PARTS) {
        for (int slot : {CLIP_NOVA, CLIP_STASIS, CLIP_SHOCK}) {
            if (in_nova_range()) request_clip(slot);
            else anim_cancel(slot);
        }
    }
    anim_step();
    if (anim_current_slot >= 0) draw_bridge_clip();
    // A clip has ended, or none is on: what follows it starts.
    if (anim_current_slot == remembered && remembered != -1) return;
    // When nothing was on either (remembered is -1), bridge_clip_ended takes its default case and
    // starts slot 0, the sun; this is how the first frame after opening begins the sun clip.
    if (anim_current_slot == -1) bridge_clip_ended(remembered);
}

void bridge_clip_ended(int32_t slot) {
    switch (slot) {
    case CLIP_SUN:
        // The sun clip loops: its end resets dark_beings_timer and requests it again.
        g().dark_beings_timer = BRIDGE_CLIP_RESTART;
        request_clip(CLIP_SUN);
        break;
    case CLIP_NOVA: nova_blast_ended(); break;
    case CLIP_STASIS: {
        const SpaceObject* hero = hero_ship();
        // The shock clip follows stasis only when nova_mode's low seven bits equal 4 and some
        // object follows the hero in the list.
        if ((nova_mode & 0x7F) == 4 && hero != nullptr && next_in_list(*hero) != nullptr) start_clip(CLIP_SHOCK);
        break;
    }
    default: start_clip(slot + 1); break;
    }
}

void draw_bridge_clip() {
    if (panels_drawable()) anim_copy_frame(kClipX, kClipY, kClipWidth, kClipHeight);
}

// Gates, planets, title and gauge

void draw_gate_panel() {
    jump_charging = 0;
    int32_t n = gate_count();
    // Read once per frame. Marker phases and jump_charging still advance when the panels are not
    // drawn.
    bool drawn = panels_drawable();
    for (int gate = 0; gate < n; ++gate) {
        if (drawn) {
            set_font(FONT_7X12);
            // gate_link gives the linked system's index, which selects its entry in the star
            // table.
            StarName name = star_name(g().star_table[gate_link(g().hero_system, gate)]);
            const PanelPlace& at = GATE_NAME_OFFSETS[gate];
            print_centred(name.text, at.x, at.y - font_height() / 2, kGateNameInk);
        }
        draw_gate_marker(gate);
    }
    if (drawn) {
        draw_bridge_planets();
    } else if (is_star_system(g().hero_system)) {
        // The Nova panel reads the layout of the system the picture shows.
        compute_planet_system(g().hero_system, BRIDGE_PICTURE_X, BRIDGE_PICTURE_Y, BRIDGE_PICTURE_RADIUS);
    }
    draw_system_title(kTitleRow);
}

void draw_gate_marker(int gate) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    // GATE_OFFSETS are linear screen offsets, split here into column and row; for example, 3 *
    // SCREEN_WIDTH + 5 gives x 5, y 3.
    int32_t gx = static_cast<int32_t>(GATE_OFFSETS[gate] % SCREEN_WIDTH);
    int32_t gy = static_cast<int32_t>(GATE_OFFSETS[gate] / SCREEN_WIDTH);
    int64_t rx = gx - BRIDGE_PICTURE_X, ry = gy - BRIDGE_PICTURE_Y;
    const SpaceObject* found = nullptr;
    // The walk starts at the hero, and the first object within reach wins, so the hero is found
    // first whenever it is in reach.
    for (const SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        if (o->map_x == NO_POSITION) continue;
        // Map coordinates carry 8 fraction bits, and y is divided by 3 before the shift; for
        // example, map_x 0x1400 gives 20. The 64-bit squares cannot overflow.
        int64_t dx = (int64_t{o->map_x} >> 8) - rx;
        int64_t dy = (int64_t{o->map_y / 3} >> 8) - ry;
        if (dx * dx + dy * dy < JUMP_GAUGE_REACH) {
            found = o;
            break;
        }
    }
    // Only the hero in reach charges the jump; another ship at the gate only animates the marker.
    if (found == hero) jump_charging = 1;
    uint8_t& p = gate_marker_phase[gate];
    if (found != nullptr) {
        // While an object is in reach, the phase climbs to 21 and then cycles 14..21 (images
        // 128..131). Otherwise it falls to 0 and cycles 7..0 (images 121..124).
        if (p >= 21) p = 13;
        ++p;
    } else {
        if (p == 0) p = 8;
        --p;
    }
    if (panels_drawable())
        draw_panel_image(kGateMarkerImage + p / 2u, offset_of(gx - kGateMarkerDx, gy - kGateMarkerDy));
}

void draw_bridge_planets() {
    if (!is_star_system(g().hero_system)) return;
    int32_t selection = g().selected_system;
    // draw_planet_system draws the selected system, so the hero's system is selected for the draw
    // and the player's selection is restored afterward. The clip rectangle is restored too, but
    // the picture centre and radius keep the bridge's values.
    g().selected_system = g().hero_system;
    ClipRect clip = clip_rect;
    clip_rect = kPlanetClip;
    picture_centre_x = BRIDGE_PICTURE_X;
    picture_centre_y = BRIDGE_PICTURE_Y;
    picture_radius = BRIDGE_PICTURE_RADIUS;
    draw_planet_system();
    clip_rect = clip;
    g().selected_system = selection;
}

void draw_system_title(int32_t row) {
    if (panels_drawable() && is_star_system(g().hero_system)) {
        set_font(FONT_7X12);
        print_centred(star_name(g().star_table[g().hero_system]).text, SCREEN_WIDTH / 2, row, kTitleInk);
    }
    // The gauge steps even when the title is not drawn, and it also steps when the scanner draws
    // the title, so only one of the two should call this per frame.
    step_jump_gauge();
}

void step_jump_gauge() {
    // The gauge moves one step toward JUMP_GAUGE_FULL while charging and toward 0 otherwise. The
    // strip is tinted by the same ±1, so its brightness tracks the gauge.
    if (jump_charging == 1 && jump_gauge < JUMP_GAUGE_FULL) {
        ++jump_gauge;
        tint_jump_gauge_strip(1);
    } else if (jump_charging != 1 && jump_gauge > 0) {
        --jump_gauge;
        tint_jump_gauge_strip(-1);
    }
}

void tint_jump_gauge_strip(int32_t steps) {
    if (steps == 0 || !panels_drawable()) return;
    recolor_rect_delta(offset_of(kGaugeX, kGaugeY), kGaugeWidth, kGaugeRows, kGaugeHue, steps);
}

// Simulation

int32_t bridge_simulation_steps() {
    // A factor from a saved game outside 1..16 would run no step, or too many.
    if (g().time_factor < 1 || g().time_factor > MAX_TIME_FACTOR) g().time_factor = 1;
    return g().time_factor;
}

void run_bridge_simulation() {
    // The step count is read once, before the loop.
    for (int32_t step = 0, steps = bridge_simulation_steps(); step < steps; ++step) {
        update_ship_energy();
        update_enemy_ships();
        apply_passive_devices();
        draw_hull_percent();
        update_intruders();
    }
}

void auto_time_factor_reset() {
    const SpaceObject* hero = hero_ship();
    // The check against 1 avoids erasing and redrawing the mark on every frame while the ship is
    // already at factor 1.
    if (hero != nullptr && g().time_factor != 1 && ship_at_rest(*hero)) set_bridge_time_factor(1);
}

// Time factor

int32_t time_factor_mark(int32_t factor) {
    // The mark is floor(log2(factor)), clamped to 0..4. For example, 1 gives 0, 3 gives 1 (the
    // same mark as 2), 8 gives 3 and 32 gives 4; factors below 1 count as 1.
    return std::clamp(static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(std::max(factor, 1)))) - 1, 0, 4);
}

void tint_time_factor_mark(int32_t delta) {
    if (!panels_drawable()) return;
    // The mark sits at x = 458 + 32 * mark, and both of its hue ranges are shifted by delta.
    int32_t x = kMarkX + kMarkStep * time_factor_mark(g().time_factor);
    for (uint8_t hue : kMarkHues) recolor_rect_delta(offset_of(x, kMarkY), kMarkWidth, kMarkRows, hue, delta);
}

void draw_time_factor() { tint_time_factor_mark(kMarkBrightness); }
void erase_time_factor() { tint_time_factor_mark(-kMarkBrightness); }

void set_bridge_time_factor(int32_t factor) {
    // The erase must come before the factor changes, because the mark's place is computed from the
    // current factor.
    erase_time_factor();
    g().time_factor = factor;
    draw_time_factor();
}

void bridge_time_factor_click(int32_t x, int32_t) {
    // The zone is split into 32-pixel columns from x 456. For example, x 470 gives column 0 and
    // factor 1, x 520 gives (64 >> 5) = 2 and factor 4, and x 600 gives 4 and factor 16.
    int32_t factor = 1 << std::clamp((x - kFactorZoneLeft) >> 5, 0, 4);
    set_bridge_time_factor(factor);
    time_factor_choice = factor;
}

// Throttle

void bridge_throttle_click(int32_t x, int32_t) {
    // While the button is held inside the zone, the slider follows the pointer.
    click_in_rect(BRIDGE_HOT_ZONES[BRIDGE_ZONE_THROTTLE]);
    SpaceObject* hero = hero_ship();
    // When there is no hero or its hull is 0, the drag has still been followed, but the throttle
    // is left unchanged.
    if (hero == nullptr || hero->hull == 0) return;
    auto throttle = static_cast<uint8_t>(slider_click(kThrottleRow, x));
    // The value is remembered even when it is unchanged; cruise speed is recomputed only when the
    // throttle actually moves.
    g().remembered_throttle = throttle;
    if (hero->throttle == throttle) return;
    hero->throttle = throttle;
    ship_cruise_speed(*hero);
}

void draw_throttle_slider() {
    const SpaceObject* hero = hero_ship();
    if (hero != nullptr) draw_slider_bar(kThrottleRow, hero->throttle);
}

void bridge_jump_click(int32_t, int32_t) { hyperjump(); }

// Message line

bool bridge_message_shows() {
    StatusMessage& m = status_message;
    // A shown frame uses two counts. For example, 5 shows for two frames (5→4→3, then 2→1) and
    // then 1→0 hides it; a count of 1 never shows.
    if (m.frames_left > 0 && m.text != nullptr) {
        --m.frames_left;
        if (m.frames_left > 0) {
            --m.frames_left;
            return true;
        }
    }
    // With the message used up, the alert stays on while intruders are aboard.
    if (g().intruder_count <= 0) return false;
    // The alert is given a count of 1, so the next frame uses it up without showing it, falls
    // through and sets it again; the alert therefore shows on every frame while intruders remain.
    set_status_message(INTRUDER_ALERT_TEXTS.aboard, nullptr, 1);
    return true;
}

void draw_bridge_message() {
    if (!bridge_message_shows() || !panels_drawable()) return;
    const StatusMessage& m = status_message;
    std::string line = m.text;
    if (m.second != nullptr) line = line + " " + m.second;
    // Trailing spaces are trimmed. A line of nothing but spaces becomes empty, because npos + 1
    // wraps to 0.
    line.erase(line.find_last_not_of(' ') + 1);
    set_font(FONT_12X22);
    int32_t width = text_width(line.c_str());
    // A line wider than 432 pixels is printed in the other ink.
    print_centred(line.c_str(), SCREEN_WIDTH / 2, kMessageRow, width > kMessageWidth ? kWideMessageInk : kMessageInk);
}

// Keys and clicks

void use_bridge_device(int slot) {
    SpaceObject* hero = hero_ship();
    int32_t level = 0;
    // device_ready reports the slot's level through the pointer, and the device is used only when
    // that level is at least 1.
    if (hero != nullptr && device_ready(*hero, slot, &level) && level >= 1) activate_player_device(slot);
}

void handle_bridge_key(uint8_t scancode) {
    // The scancodes of keys 1..4 are consecutive, so they map to device slots 0..3.
    if (scancode >= kScanOne && scancode <= kScanFour) {
        use_bridge_device(scancode - kScanOne);
        return;
    }
    switch (scancode) {
    case kScanEsc: request_space_screen(SpaceScreen::Leave); break;
    case kScanS: scanner_enter_from_bridge(0, 0); break;
    case kScanG: bridge_star_map_button(0, 0); break;
    case kScanC: bridge_engage_button(0, 0); break;
    case kScanF2:
        // A failed screenshot is only reported on the console; the frame carries on.
        if (!save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
        break;
    default: break;
    }
}

void handle_bridge_click() {
    Click click;
    if (!click_pop(&click)) return;
    int32_t zone = hit_test_hot_zones(BRIDGE_HOT_ZONES, BRIDGE_ZONE_COUNT - 1, click.x, click.y);
    // A negative result means the click hit no zone, and it is dropped.
    if (zone >= 0) BRIDGE_ZONE_HANDLERS[zone](click.x, click.y);
}

// The screen

void bridge_frame() {
    // The view is cleared before the clip and gates draw into it. The gates are tested before this
    // frame's simulation, so charging reflects positions from the previous frame. frame_counter
    // rises once per frame, whatever the time factor.
    clear_bridge_view();
    update_clips();
    draw_gate_panel();
    run_bridge_simulation();
    auto_time_factor_reset();
    ++frame_counter;
    draw_bridge_device_panel();
    bridge_hostile_fire();
    draw_bridge_objects();
    draw_throttle_slider();
    draw_nova_launch_lamp();
    draw_bridge_message();
}

SpaceScreen open_bridge_screen() {
    // Without a hero ship, the screen leaves at once, before any setup.
    if (hero_ship() == nullptr) return SpaceScreen::Leave;
    device_panel_state = 0;
    setup_bridge_screen();
    input_flush();
    play_music(kMusicBridge);
    // All slots are cancelled and none is current. Only requests follow, and the first
    // update_clips then starts the sun through bridge_clip_ended(-1).
    for (int slot = 0; slot < ANIM_SLOTS; ++slot) anim_cancel(slot);
    anim_current_slot = -1;
    request_clip(CLIP_SUN);
    if (g().nova_parts == NOVA_ALL_PARTS)
        for (int slot : {CLIP_NOVA, CLIP_STASIS, CLIP_SHOCK}) request_clip(slot);

    for (;;) {
        pace_frame(BRIDGE_FRAME_TICKS);
        service_music();
        cd_jukebox_check();
        bridge_frame();
        c_present_and_flip();
        uint8_t key = 0;
        // The key is handled before the click, and a request is checked between them, so a key's
        // hand-over wins and the click is left unread.
        if (key_pop(&key)) handle_bridge_key(key);
        if (space_screen_requested()) return take_space_screen_request();
        handle_bridge_click();
        if (space_screen_requested()) return take_space_screen_request();
    }
}
