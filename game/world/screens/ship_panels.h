// The hero's devices and weapons on the cockpit and the bridge: the device
// icon with its lights, the cockpit's number keys, the weapon selector with
// its energy bar and fire lamp, the hull readout, and the bridge's device
// panel.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

struct PanelPlace {
    int32_t x, y;
};
// The eight lights around a device icon, from its top-left corner.
inline constexpr PanelPlace DEVICE_RING_OFFSETS[8] = {{17, 1},  {28, 6}, {33, 17}, {28, 28},
                                                      {17, 33}, {6, 28}, {1, 17},  {6, 6}};
inline constexpr PanelPlace BRIDGE_DEVICE_PLACES[4] = {{230, 362}, {278, 362}, {230, 410}, {278, 410}};

// The fire lamp last drawn (0 when the cockpit opens) and the cost of a shot
// of the selected weapon.
extern uint8_t fire_lamp_image;
extern uint8_t current_weapon_cost;
inline constexpr uint8_t FIRE_LAMP_READY = 45;
inline constexpr uint8_t FIRE_LAMP_CROSSING = 46;
inline constexpr uint8_t FIRE_LAMP_LOW = 47;

// True while the panels may be drawn: the screens' back buffer exists (the
// simulation also runs without one, in the battle driver and its tests).
bool panels_drawable();
// Linear address of a point of the back buffer, and its offset from the start.
uint32_t screen_offset(int32_t x, int32_t y);

// One device icon, 40 x 40 with its top-left corner at (x, y).
void draw_device_slot(const DeviceSlot& device, int slot, int32_t x, int32_t y);
// The eight lights of a running device's timer v.
void draw_slot_charge_gauge(int32_t v, int32_t x, int32_t y);
// The light image each of the eight lights shows for v (0 = not drawn).
uint8_t gauge_light_image(int32_t v, int light);

void handle_device_keys();
void activate_player_device(int slot);

void on_weapon_button_0(int32_t x, int32_t y);
void on_weapon_button_1(int32_t x, int32_t y);
void on_weapon_button_2(int32_t x, int32_t y);
void on_weapon_button_3(int32_t x, int32_t y);
void draw_weapon_panel();
void draw_weapon_charge_bar();
void draw_weapon_charge();
// The lamp that follows the last one for energy e (0..42) and the cost.
uint8_t next_fire_lamp(int32_t e, int32_t cost, uint8_t last);

void draw_hull_percent();

void draw_bridge_device_panel();
void bridge_device_panel_click(int32_t x, int32_t y);
void draw_bridge_device_details();
void clear_bridge_device_panel();
void mark_booster_level(int32_t x, int32_t y);
void draw_disguise_type(int32_t x, int32_t y);
// The next apparent type by `step` (+1, -1) that has been scanned; type 0
// always counts as scanned, so the search ends.
int32_t next_scanned_type(int32_t type, int32_t step);
