/*
 * Switches between the interior view and the terminal screens that TERMINAL_SCREENS lists for
 * script action 29. Each terminal calls leave_interior_view, runs its screen with that screen's
 * resources loaded, releases them and calls return_to_interior_view. Leaving saves the view's row
 * width and releases the interior resources. Returning reloads them, redraws the whole console and
 * restores the saved row width at the end.
 */
#include "world/screens/terminal_screens.h"

#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/game_state.h"
#include "platform/sound.h"
#include "platform/cd_access.h"
#include "world/interior/actors/health_step.h"
#include "world/screens/space_screens.h"
#include "world/screens/automap_screen.h"
#include "world/screens/pod_screen.h"
#include "world/screens/status_panel.h"
#include "world/screens/teleport_screen.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_mode.h"
#include "world/space/bridge_actions.h"
#include "world/space/space_object.h"
#include "world/interior/level/device_rooms.h"

// Holds view_row_width while a terminal screen draws at SCREEN_WIDTH; redraw_interior_console puts
// it back.
int32_t saved_row_width = SCREEN_WIDTH;

namespace {

constexpr int32_t MUSIC_OFF = -1;

// `first` is called once the resources are in: entering combat places the
// group before the cockpit opens.
void space_terminal(SpaceScreen (*first)()) {
    load_ship_screen_resources();
    store_player_device_slots();
    run_space_screens(first());
    load_player_device_slots();
    release_ship_screen_resources();
    return_to_interior_view();
    cd_play_random_track();
}

}  // namespace

void leave_interior_view() {
    clear_status_message();
    saved_row_width = view_row_width;
    view_row_width = SCREEN_WIDTH;
    // View mode 3 switches to the SVGA mode here and back to the VGA mode in
    // redraw_interior_console, with the palette applied each time.
    if (view_mode == 3) {
        svga_set_mode();
        apply_game_palette();
    }
    release_interior_resources();
    SharedIrqRecord& r = irq_record();
    // busy is held at 0xFF only around pointer_draw_locked, then set back to 0.
    r.busy = 0xFF;
    pointer_draw_locked();
    r.busy = 0;
    input_flush();
}

void return_to_interior_view() {
    clear_status_message();
    page_reset();
    current_screen = SCREEN_INTERIOR;
    load_interior_resources();
    redraw_interior_console();
}

void redraw_interior_console() {
    view_row_width = SCREEN_WIDTH;
    c_unpack_pairs(resource_slots[SLOT_CONSOLE], back_buffer);
    draw_key_icons();
    // The strip's background is saved from the freshly unpacked console before draw_ability_strip
    // draws over it.
    save_strip_background();
    panel_redraw = 1;
    input_flush();
    SharedIrqRecord& r = irq_record();
    // Key bits and the last key are cleared after the input flush, so none left from the terminal
    // screen reaches the view.
    r.key_bits = 0;
    r.last_key = 0;
    draw_hand_panels();
    redraw_health();
    draw_energy_counter();
    draw_ability_strip();
    draw_ability_timer_icons();
    if (view_mode == 3) {
        set_vga_mode();
        apply_game_palette();
        panel_redraw = 1;
    }
    view_row_width = saved_row_width;
    play_music(MUSIC_OFF);
}

void terminal_star_map() {
    cd_stop_audio();
    leave_interior_view();
    space_terminal([] { return SpaceScreen::StarMap; });
}

void terminal_bridge() {
    cd_stop_audio();
    leave_interior_view();
    space_terminal([] { return SpaceScreen::Bridge; });
}

void terminal_combat() {
    leave_interior_view();
    cd_stop_audio();
    space_terminal(enter_space_combat);
}

void terminal_pod_screen() {
    leave_interior_view();
    load_pod_resources();
    reset_group_devices();
    pod_screen();
    SpaceObject* hero = space_object(game_state().player_object);
    // The pod screen leaves the hero's hull at POD_MINIMUM_HULL or more. max_hull is worked out
    // only after the device rooms are applied and the slots stored.
    if (hero && hero->hull < POD_MINIMUM_HULL) hero->hull = POD_MINIMUM_HULL;
    present_back_buffer();
    apply_device_rooms();
    store_player_device_slots();
    if (hero) hero->max_hull = ship_max_hull(*hero);
    release_pod_resources();
    return_to_interior_view();
}

void terminal_teleport() {
    leave_interior_view();
    load_teleport_resources();
    choose_teleport_target();
    release_teleport_resources();
    return_to_interior_view();
}

void terminal_automap() {
    leave_interior_view();
    automap_screen();
    return_to_interior_view();
}

// Indexed by terminal number, 0 to 5; no other index is listed.
void (*const TERMINAL_SCREENS[6])() = {
    terminal_star_map,    // 0: the galaxy, courses and jumps
    terminal_bridge,      // 1: the hero's system from above
    terminal_combat,      // 2: the cockpit in combat space
    terminal_pod_screen,  // 3: the hold, the device slots and the hull
    terminal_teleport,    // 4: boarding a ship or visiting the base
    terminal_automap,     // 5: the plan of the deck
};
