// The cockpit, space screen 3: the 3D view of the fight with the panels
// around it. Each frame of 3 ticks runs the combat simulation once, draws,
// presents, and takes at most one click and one key. It goes to the bridge
// (P or its button), to the scanner (S or its button), and Esc leaves it.
#pragma once

#include <cstdint>

#include "platform/hot_zone.h"
#include "world/screens/space_screens.h"

enum CockpitZone : int {
    ZONE_WEAPON_0,
    ZONE_WEAPON_1,
    ZONE_WEAPON_2,
    ZONE_WEAPON_3,
    ZONE_SHARE_WEAPONS,
    ZONE_SHARE_HULL,
    ZONE_SHARE_DEVICES,
    ZONE_THROTTLE,
    ZONE_THROTTLE_LEVER,
    ZONE_BRIDGE,
    ZONE_SCANNER,
    ZONE_APPROACH,
    ZONE_EVASIVE,
    ZONE_SPACE_VIEW,
    ZONE_DEVICE_PANEL,
    ZONE_FIRE,
    ZONE_AUTOFIRE_ON,
    ZONE_AUTOFIRE_OFF,
    COCKPIT_ZONE_COUNT
};

using ZoneHandler = void (*)(int32_t x, int32_t y);
extern const HotZone COCKPIT_HOT_ZONES[COCKPIT_ZONE_COUNT];
extern const ZoneHandler COCKPIT_ZONE_HANDLERS[COCKPIT_ZONE_COUNT];

// The cockpit's controls (not saved).
extern uint8_t autofire_toggle;  // 1 on, 0 off
extern int32_t autofire_on_lamp;
extern int32_t autofire_off_lamp;  // 0..9
inline constexpr uint16_t COCKPIT_FRAME_TICKS = 3;

// The screen: entered from the terminal, the bridge's engage and the
// scanner's exit; returns the screen that follows.
SpaceScreen flight_screen_loop();
// The screen as the cockpit opens it after `previous`: the view reset, the
// background, lamps, hull, weapons and sliders drawn, the device panel
// closed, the entry target chosen and named.
void open_cockpit(uint8_t previous);
// One frame after its wait: music, clip, view, simulation, panels, at most
// one click and one key, presented. False when a click or key named the next
// screen (the request is left for the loop to take).
bool cockpit_frame();
// The target the cockpit opens with; `previous` is the screen that was up.
void choose_entry_target(uint8_t previous);

void update_target_and_autofire();
void fire_player_weapon(int32_t x, int32_t y);
// The comm clip's window at a random place of the view (two rand draws),
// without a border.
uint32_t comm_clip_window(uint32_t width, uint32_t height);
void autofire_on(int32_t x, int32_t y);
void autofire_off(int32_t x, int32_t y);
void toggle_approach_target(int32_t x, int32_t y);
void toggle_evasive(int32_t x, int32_t y);
void on_space_view_click(int32_t x, int32_t y);
void animate_cockpit_lamps();
void draw_cockpit_message();
// The key step of the frame: Esc, S and P; false when the cockpit leaves.
void handle_cockpit_key(uint8_t scancode);
