// The bridge, space screen 2: the current star system from above with every
// ship in it, the gates of its hyperlinks at the four corners, the jump
// gauge, the time factor, the throttle, the device panel, the Nova panel and
// the clip window. Each frame of 4 ticks runs the system's simulation
// time_factor times (up to 16), draws, presents, and takes at most one key
// and one click. It hands over to the cockpit (engage), the star map and the
// scanner; Esc leaves it.
#pragma once

#include <cstdint>

#include "platform/hot_zone.h"
#include "world/screens/ship_panels.h"
#include "world/screens/space_screens.h"

enum BridgeZone : int {
    BRIDGE_ZONE_COURSE,
    BRIDGE_ZONE_ENGAGE,
    BRIDGE_ZONE_STAR_MAP,
    BRIDGE_ZONE_SCANNER,
    BRIDGE_ZONE_NOVA,
    BRIDGE_ZONE_DEVICE_PANEL,
    BRIDGE_ZONE_THROTTLE,
    BRIDGE_ZONE_JUMP,
    BRIDGE_ZONE_TIME_FACTOR,
    BRIDGE_ZONE_COUNT
};
using BridgeZoneHandler = void (*)(int32_t x, int32_t y);
extern const HotZone BRIDGE_HOT_ZONES[BRIDGE_ZONE_COUNT];
extern const BridgeZoneHandler BRIDGE_ZONE_HANDLERS[BRIDGE_ZONE_COUNT];

// Centres of the gates' names; the gates themselves are GATE_OFFSETS.
inline constexpr PanelPlace GATE_NAME_OFFSETS[4] = {{550, 22}, {83, 22}, {83, 308}, {550, 308}};

inline constexpr uint16_t BRIDGE_FRAME_TICKS = 4;
inline constexpr int32_t MAX_TIME_FACTOR = 16;

// Slots of the bridge's clips.
enum BridgeClipSlot : int { CLIP_SUN = 0, CLIP_NOVA = 1, CLIP_STASIS = 2, CLIP_SHOCK = 3 };
// The clip keys by slot: PL SUN, PL NOVA, PL STASIS, DBB SHOCK.
extern const uint32_t BRIDGE_CLIPS[4];

// The bridge's own state, kept in memory between openings (not saved).
extern int32_t time_factor_choice;  // the factor the player chose last
extern uint8_t jump_charging;       // 1 while the hero's ship is at a gate
extern uint8_t gate_marker_phase[4];

// The screen from its start, until Esc or a hand-over.
SpaceScreen open_bridge_screen();
// Takes the group out of combat space and names the bridge in place of the
// calling screen.
void enter_bridge_screen();

// One frame between its pacing and its presenting: the view cleared, the
// clips, the gates, the simulation, the panels, the objects and the message.
void bridge_frame();

void setup_bridge_screen();
void draw_bridge_backdrop();
void clear_bridge_view();
void update_clips();
void draw_bridge_clip();
// The rules that follow the end of the clip that was in `slot` (-1 none).
void bridge_clip_ended(int32_t slot);
void draw_gate_panel();
void draw_gate_marker(int gate);
// The name of the hero's system centred on `row`, then one step of the jump
// gauge; the scanner's title is drawn by it as well, and steps the gauge.
void draw_system_title(int32_t row);
void step_jump_gauge();
void tint_jump_gauge_strip(int32_t steps);
void draw_bridge_planets();
void auto_time_factor_reset();
void draw_bridge_message();
// Takes the message line's frames of one frame: whether a line shows.
bool bridge_message_shows();
// One frame's simulation: time_factor steps of the system.
void run_bridge_simulation();
// The steps of a frame: the time factor, taken as 1 when outside 1..16.
int32_t bridge_simulation_steps();

// The time factor and its mark: setting it moves the mark.
void set_bridge_time_factor(int32_t factor);
void draw_time_factor();
void erase_time_factor();
void tint_time_factor_mark(int32_t delta);
// The factor's mark index (0..4 for 1..16).
int32_t time_factor_mark(int32_t factor);

// Handlers of the hot zones that are the bridge's own.
void bridge_time_factor_click(int32_t x, int32_t y);
void bridge_throttle_click(int32_t x, int32_t y);
void bridge_jump_click(int32_t x, int32_t y);
void draw_throttle_slider();

// The key step of a frame (Esc, S, G, C, F2, 1-4).
void handle_bridge_key(uint8_t scancode);
// Keys 1-4: uses the hero's device in slot 0..3 when it is ready.
void use_bridge_device(int slot);
// The click step of a frame: at most one click through the hot zones.
void handle_bridge_click();
