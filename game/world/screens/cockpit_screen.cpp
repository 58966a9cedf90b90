/*
 * Runs the cockpit screen of space flight. flight_screen_loop cancels every clip, and open_cockpit
 * draws the background and panels and picks a target. The loop then waits for each frame and calls
 * cockpit_frame until a space-screen request is made, and returns that request. Each frame runs
 * the simulation and the drawing in a fixed order, handles one queued click through the parallel
 * hot-zone and handler tables, and then handles one key. The target in game_state, approach_state,
 * evasive_state, the autofire toggle and the lamp levels are shared between these handlers and the
 * per-frame updates.
 */
#include "world/screens/cockpit_screen.h"

#include <algorithm>
#include <string>

#include "pc/clib.h"
#include "pc/pump.h"
#include "platform/fixed_point_maths.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/lif_sprite.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/screens/space_screens.h"
#include "platform/anim_streams.h"
#include "world/texts.h"
#include "world/space/boarding.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/bridge_screen.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/scanner_screen.h"
#include "world/screens/ship_panels.h"
#include "world/screens/star_map_screen.h"
#include "world/space/bridge_actions.h"
#include "world/space/combat_simulation.h"
#include "world/space/enemy_ai.h"
#include "world/space/energy_model.h"
#include "world/space/space_view.h"

// The choice of the two autofire buttons. It is copied into game_state's autofire_armed each time
// the player fires.
uint8_t autofire_toggle = 1;
int32_t autofire_on_lamp = 0;
int32_t autofire_off_lamp = 0;

namespace {

constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanS = 0x1F;
constexpr uint8_t kScanP = 0x19;
constexpr int32_t kLampOnStep = 6;
constexpr int32_t kAutofireLampOn = 9;
// Screen rows of the view where a click away from objects is mapped to a point on the space plane.
constexpr int32_t kPlaneBandTop = 60, kPlaneBandBottom = 302;
constexpr int32_t kMessageX = 16, kMessageY = 322, kMessageWidth = 432;

void scanner_zone(int32_t x, int32_t y) { scanner_enter_from_cockpit(x, y); }
void bridge_zone(int32_t, int32_t) { enter_bridge_screen(); }

void set_target(const SpaceObject& o, int32_t position) {
    game_state().target_object = object_ref(o);
    game_state().target_list_index = position;
}

void set_no_target(const SpaceObject& hero) { set_target(hero, -1); }

// The size of the sprite the view shows for a type, for picking by clicks.
bool type_sprite_size(int32_t type, uint32_t* width, uint32_t* height) {
    uint32_t bank = 0, size = 0, at = 0, available = 0;
    LifSprite sprite;
    if (!handle_block(resource_slots[SLOT_SHIP_SPRITES], &bank, &size) ||
        !offset_bank_entry(bank, size, static_cast<uint32_t>(type), &at, &available) ||
        !lif_sprite_open(at, available, &sprite))
        return false;
    *width = sprite.width;
    *height = sprite.height;
    return true;
}

// One step of a lamp toward its goal, recolouring the pixels that show it.
// Returns the step taken (+1, -1 or 0).
int32_t step_lamp(int32_t& lamp, int32_t goal) {
    if (lamp == goal) return 0;
    int32_t step = lamp < goal ? 1 : -1;
    lamp += step;
    return step;
}

// Converts a screen x,y into the back-buffer offset that recolor_rect_delta takes.
void recolour(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t hue, int32_t delta) {
    recolor_rect_delta(static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x), w, h, hue, delta);
}

void mode_lamp(int32_t& lamp, bool on, int32_t button_y, int32_t field_y) {
    int32_t before = lamp;
    int32_t step = step_lamp(lamp, on ? kLampOnStep : 0);
    if (step == 0) return;
    recolour(473, button_y, 141, 15, 0xD0, step);
    // The field is recoloured only during the first four steps in each direction: lamp 1..4 going
    // up, before 4..1 going down. Turning a lamp on and off again therefore returns both areas to
    // their starting colours.
    if ((step > 0 ? lamp : before) <= 4) recolour(502, field_y, 83, 15, 0x20, step);
}

void wait_for_frame() {
    wait_space_frame(COCKPIT_FRAME_TICKS);
    // frame_counter drives the blinking and animations in the panels.
    ++frame_counter;
}

void draw_space_view() {
    build_space_grid();
    grid_to_camera();
    // Objects are split around the grid so that the grid is drawn between those below and those
    // above it.
    draw_objects_below_grid();
    draw_reference_grid();
    draw_objects_above_grid();
}

// Dragging: while the button stays down on a slider, its zone gets the
// pointer's position as a click every frame.
void queue_slider_drags() {
    for (int zone = ZONE_SHARE_WEAPONS; zone <= ZONE_THROTTLE_LEVER; ++zone) click_in_rect(COCKPIT_HOT_ZONES[zone]);
}

void handle_click() {
    Click click;
    if (!click_pop(&click)) return;
    // Only one queued click is handled per frame. A click outside every zone is dropped.
    int32_t zone = hit_test_hot_zones(COCKPIT_HOT_ZONES, COCKPIT_ZONE_COUNT - 1, click.x, click.y);
    if (zone >= 0) COCKPIT_ZONE_HANDLERS[zone](click.x, click.y);
}

}  // namespace

// clang-format off
const HotZone COCKPIT_HOT_ZONES[COCKPIT_ZONE_COUNT] = {
    {474, 506, 155, 184},  // weapon 0
    {510, 542, 155, 184},  // weapon 1
    {546, 578, 155, 184},  // weapon 2
    {582, 614, 155, 184},  // weapon 3
    {485, 640, 79, 91},    // weapons share
    {485, 640, 97, 109},   // hull share
    {485, 640, 115, 127},  // devices share
    {456, 640, 224, 239},  // throttle slider
    {460, 484, 64, 136},   // throttle lever
    {24, 79, 404, 463},    // to the bridge
    {88, 143, 404, 463},   // to the scanner
    {464, 624, 244, 265},  // approach
    {464, 624, 268, 290},  // evasive
    {16, 447, 12, 340},    // the space view
    {168, 431, 406, 460},  // device panel
    {516, 571, 187, 216},  // fire
    {474, 515, 191, 216},  // auto-fire on
    {572, 615, 191, 216},  // auto-fire off
};
// Indexed in step with COCKPIT_HOT_ZONES, and the static_assert keeps their sizes equal.
const ZoneHandler COCKPIT_ZONE_HANDLERS[COCKPIT_ZONE_COUNT] = {
    on_weapon_button_0,      on_weapon_button_1,      on_weapon_button_2,
    on_weapon_button_3,      on_energy_slider0_click, on_energy_slider1_click,
    on_energy_slider2_click, on_throttle_click,       on_throttle_strip_click,
    bridge_zone,             scanner_zone,            toggle_approach_target,
    toggle_evasive,          on_space_view_click,     on_device_panel_click,
    fire_player_weapon,      autofire_on,             autofire_off,
};
// clang-format on
static_assert(std::size(COCKPIT_HOT_ZONES) == std::size(COCKPIT_ZONE_HANDLERS));

// On return from the scanner, the scanned object, or else the old target, is preferred if it is
// placed. Otherwise the first placed object with a type below OBJ_SHOT is chosen. If there is
// none, the hero itself is the target with list index -1. Positions count objects after the hero
// in list order.
void choose_entry_target(uint8_t previous) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    SpaceObject* candidate = nullptr;
    bool from_scanner = previous == SCREEN_SCANNER && g.scanned_object != g.player_object;
    if (from_scanner) {
        SpaceObject* scanned = space_object(g.scanned_object);
        SpaceObject* old = space_object(g.target_object);
        if (scanned != nullptr && is_placed(*scanned)) candidate = scanned;
        else if (old != nullptr && is_placed(*old)) candidate = old;
    }
    int32_t position = 0;
    SpaceObject* first_ship = nullptr;
    int32_t first_position = -1;
    for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o), ++position) {
        // A candidate that is not found in the list falls through to the first-ship choice.
        if (candidate != nullptr && o == candidate) {
            set_target(*o, position);
            return;
        }
        if (first_ship == nullptr && o->type < OBJ_SHOT && is_placed(*o)) {
            first_ship = o;
            first_position = position;
        }
    }
    if (first_ship != nullptr) set_target(*first_ship, first_position);
    else set_no_target(*hero);
}

void update_target_and_autofire() {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    // List index -1 means no target, so no replacement is searched for until one is chosen.
    if (hero == nullptr || g.target_list_index == -1) return;
    // A running cloak disarms autofire.
    if (timer_runs(*hero, SLOT_CLOAK)) g.autofire_armed = 0;
    SpaceObject* target = space_object(g.target_object);
    if (target == nullptr || target->hull == 0) {
        SpaceObject* found = nullptr;
        int32_t position = 0;
        for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o), ++position) {
            // A replacement must be placed, alive, not cloaked and of a type no higher than
            // OBJ_BLACK_SHIP.
            if (is_placed(*o) && o->type <= OBJ_BLACK_SHIP && o->hull > 0 && !timer_runs(*o, SLOT_CLOAK)) {
                found = o;
                break;
            }
        }
        if (found == nullptr) {
            g.autofire_armed = 0;
            evasive_state = -1;
            return;
        }
        set_target(*found, position);
        draw_target_name();
    }
    // While armed, autofire tries to fire on every second frame. fire_player_weapon itself checks
    // whether the weapon is ready.
    if (g.autofire_armed != 0 && (frame_counter & 1) == 0) fire_player_weapon(0, 0);
}

uint32_t comm_clip_window(uint32_t width, uint32_t height) {
    // A clip larger than the view keeps to its corner.
    const int32_t room_x = std::max(0, 431 - static_cast<int32_t>(width));
    const int32_t room_y = std::max(0, 331 - static_cast<int32_t>(height));
    const int32_t x = 17 + static_cast<int32_t>((2 * int64_t{pc::rand()} * room_x) >> 16);
    const int32_t y = 13 + static_cast<int32_t>((2 * int64_t{pc::rand()} * room_y) >> 16);
    // The window is a back-buffer offset with ANIM_WINDOW_NO_BORDER set in it.
    return (static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x)) | ANIM_WINDOW_NO_BORDER;
}

void fire_player_weapon(int32_t, int32_t) {
    GameState& g = game_state();
    // Arming happens on every press, even when the weapon cannot fire.
    g.autofire_armed = autofire_toggle;
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || fire_lamp_image != FIRE_LAMP_READY) return;
    // The hero's comm clip starts only when no clip is playing. Its window is placed only if the
    // clip really took that slot.
    if (anim_current_slot == -1) {
        g.all_hostile = 0xFF;
        anim_current_slot = CLIP_SLOT_HERO_COMM;
        anim_start_current();
        if (anim_current_slot == CLIP_SLOT_HERO_COMM)
            anim_state.window = comm_clip_window(anim_state.width, anim_state.height);
    }
    hero->weapon_energy = static_cast<int8_t>(hero->weapon_energy - current_weapon_cost);
    draw_weapon_charge_bar();
    DeviceSlot& cloak = hero->slots[SLOT_CLOAK];
    // Firing while cloaked shortens the cloak by twice the weapon cost, but never below 1.
    if (cloak.timer != 0) cloak.timer = static_cast<uint8_t>(std::max(1, cloak.timer - 2 * current_weapon_cost));
    launch_projectile(*hero, g.target_object);
    anim_restart_player_clip();
    play_sound(2 + (hero->weapon & 3));
}

void autofire_on(int32_t, int32_t) { autofire_toggle = 1; }
void autofire_off(int32_t, int32_t) { autofire_toggle = 0; }

void toggle_approach_target(int32_t, int32_t) {
    // The state flips between +1 (on) and -1 (off).
    approach_state = -approach_state;
    if (approach_state != 1) return;
    evasive_state = -1;
    SpaceObject* hero = hero_ship();
    SpaceObject* target = space_object(game_state().target_object);
    if (hero != nullptr && target != nullptr && target != hero)
        approach_distance = static_cast<int32_t>(std::max<uint32_t>(distance_from_player(*target), 500));
    else approach_distance = 0;
}

void toggle_evasive(int32_t, int32_t) {
    evasive_state = -evasive_state;
    // Only switching evasive off continues here. An active approach then becomes a pursuit course.
    if (evasive_state != -1) return;
    if (approach_state == 1) course_mode = COURSE_PURSUE;
    approach_state = -1;
}

// A click on an object targets it, or pursues it if it is already the target. A click on empty
// space in the plane band sets a manual course to that point. In both cases a stopped ship is
// given a remembered throttle.
void on_space_view_click(int32_t x, int32_t y) {
    approach_state = -1;
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    x &= 0x7FFF;
    y &= 0x7FFF;
    bool steered = false;
    bool hit = false;
    int k = 0;
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o), ++k) {
        if (o->type == OBJ_SHOT || o->type == OBJ_FADING_SHOT_A || o->type == OBJ_FADING_SHOT_B) continue;
        // k indexes space_screen_positions in list order from the hero. Skipped shots still
        // advance k.
        if (static_cast<size_t>(k) >= space_screen_positions.size()) break;
        const ScreenPosition& at = space_screen_positions[static_cast<size_t>(k)];
        uint32_t w = 0, h = 0;
        if (!at.drawn || !type_sprite_size(shown_type(*o), &w, &h)) continue;
        // The hit box is the sprite's size centred on its screen position.
        if (2 * std::abs(int64_t{at.x} - x) >= w || 2 * std::abs(int64_t{at.y} - y) >= h) continue;
        if (o == hero) continue;
        hit = true;
        if (g.target_object == object_ref(*o)) {
            course_mode = COURSE_PURSUE;
            steered = true;
        } else {
            // k counts the hero as 0, while target list positions start after the hero, so one is
            // subtracted.
            set_target(*o, k - 1);
            draw_target_name();
        }
        break;
    }
    if (!hit && y >= kPlaneBandTop && y <= kPlaneBandBottom) {
        // Inverts the view's projection for a point on the plane: the screen row gives the depth,
        // and the depth with x gives the sideways offset.
        int64_t depth = int64_t{-SPACE_CAMERA_START.y} * SPACE_FOCAL_START / (y + 356);
        int64_t px = depth * (x - VIEW_CENTRE_X) / SPACE_FOCAL_START;
        int64_t pz = depth + SPACE_CAMERA_START.z;
        // The point is turned back by the view's yaw into the unrotated space frame.
        if ((space_view_yaw & ANGLE_MASK) != 0) {
            SpacePoint turned =
                rotate_point_by_angle(-space_view_yaw & ANGLE_MASK, static_cast<int32_t>(px), static_cast<int32_t>(pz));
            px = turned.x;
            pz = turned.z;
        }
        hero->dest_x = static_cast<int32_t>(px);
        hero->dest_y = 0;
        hero->dest_z = static_cast<int32_t>(pz);
        course_mode = COURSE_MANUAL;
        steered = true;
    }
    if (!steered) return;
    if (hero->hull == 0) {
        hero->throttle = 0;
        ship_cruise_speed(*hero);
        draw_control_sliders();
    } else if (hero->throttle == 0 && g.remembered_throttle == 0) {
        g.remembered_throttle = 0x80;
    }
}

void animate_cockpit_lamps() {
    mode_lamp(approach_lamp, approach_state == 1, 249, 252);
    mode_lamp(evasive_lamp, evasive_state == 1, 272, 272);
    int32_t step = step_lamp(autofire_on_lamp, autofire_toggle != 0 ? kAutofireLampOn : 0);
    if (step != 0) recolour(488, 210, 15, 5, 0x30, step);
    step = step_lamp(autofire_off_lamp, autofire_toggle == 0 ? kAutofireLampOn : 0);
    if (step != 0) recolour(581, 210, 23, 5, 0x30, step);
}

void draw_cockpit_message() {
    StatusMessage& m = status_message;
    if (m.frames_left <= 0 || m.text == nullptr) {
        // With no message left, an intruder alert is shown for one frame while intruders are
        // aboard.
        if (game_state().intruder_count <= 0) return;
        set_status_message(INTRUDER_ALERT_TEXTS.aboard, nullptr, 1);
    }
    --m.frames_left;
    // After the first frame the count drops by two per frame. For example, 10 goes to 9, then 7,
    // 5, 3 and 1, and then 0.
    if (m.frames_left != 0 && (m.frames_left & 1) == 0) --m.frames_left;
    std::string line = m.text;
    if (m.second != nullptr) line = line + " " + m.second;
    set_font(FONT_12X22);
    text_state.ink = 0x29;
    int32_t width = text_width(line.c_str());
    // A line wider than the message area is not drawn at all.
    if (width > kMessageWidth) return;
    c_print_text_at(line.c_str(), kMessageX + (kMessageWidth - width) / 2, kMessageY);
}

void handle_cockpit_key(uint8_t scancode) {
    switch (scancode) {
    case kScanEsc:
        prepare_group_for_screen();
        request_space_screen(SpaceScreen::Leave);
        break;
    case kScanS: scanner_enter_from_cockpit(0, 0); break;
    case kScanP: enter_bridge_screen(); break;
    default: break;
    }
}

// Returns false when a click's handler requested another screen, before anything is presented.
// Otherwise it returns false only if the key handled at the end made a request.
bool cockpit_frame() {
    service_music();
    anim_step();
    draw_space_view();
    draw_target_device_icons();
    handle_device_keys();
    apply_passive_devices();
    update_enemy_ships();
    update_space_objects();
    enemy_weapon_ai();
    draw_target_info();
    draw_range_diagram();
    draw_own_device_icons();
    update_ship_energy();
    draw_device_status();
    animate_cockpit_lamps();
    draw_hull_percent();
    update_target_and_autofire();
    queue_slider_drags();
    handle_click();
    if (space_screen_requested()) return false;
    update_intruders();
    draw_cockpit_message();
    c_present_and_flip();
    handle_view_keys();
    clear_space_view();
    uint8_t key = 0;
    if (key_pop(&key)) handle_cockpit_key(key);
    return !space_screen_requested();
}

SpaceScreen flight_screen_loop() {
    // Without the hero's ship there is nothing to fly.
    if (hero_ship() == nullptr) return SpaceScreen::Leave;
    uint8_t previous = current_screen;
    prepare_screen();
    // Every clip is cancelled and no slot is current, so firing can start the comm clip.
    for (int slot = 0; slot < ANIM_SLOTS; ++slot) anim_cancel(slot);
    anim_current_slot = -1;
    open_cockpit(previous);
    input_flush();

    for (;;) {
        wait_for_frame();
        if (!cockpit_frame()) return take_space_screen_request();
    }
}

void open_cockpit(uint8_t previous) {
    reset_space_view();
    c_unpack_pairs(resource_slots[SLOT_COCKPIT_SCREEN], back_buffer);
    approach_lamp = evasive_lamp = 0;
    autofire_on_lamp = autofire_off_lamp = 0;
    fire_lamp_image = 0;
    // The screen must be set before the panels are drawn, because draw_cockpit_device_panel draws
    // nothing on any other screen.
    current_screen = SCREEN_COCKPIT;
    draw_hull_percent();
    draw_weapon_panel();
    draw_control_sliders();
    // The reset slot makes the closed panel's status row redraw on the first frame.
    device_panel_slot = DEVICE_SLOT_RESET;
    close_device_panel();
    choose_entry_target(previous);
    draw_target_name();
}
