// The Nova bomb and the Stasis units: with all four parts aboard, the
// bridge's Nova panel chooses one of four power modes and launches the bomb
// inside the innermost orbit of the system. The blast strikes every ship of
// the system picture, the hero's own included; Stasis units shield the
// hero's ship from part of it. The first zeroing of the Didoz Uraz halts the
// Dark Beings, the second wins the campaign.
#pragma once

#include <cstdint>

#include "world/screens/ship_panels.h"

inline constexpr int32_t NOVA_ALL_PARTS = 0xF;
inline constexpr uint8_t NOVA_MENU_OPEN = 0x80;
inline constexpr int32_t MAX_STASIS_UNITS = 6;

// The power mode 1..4 in the low bits, NOVA_MENU_OPEN while the menu is up.
// 1 at program start; neither a new campaign nor a saved game changes it.
extern uint8_t nova_mode;

inline constexpr PanelPlace STASIS_ICON_OFFSETS[MAX_STASIS_UNITS] = {{376, 375}, {368, 365}, {384, 380},
                                                                     {360, 356}, {360, 358}, {356, 352}};
inline constexpr PanelPlace NOVA_PART_OFFSETS[4] = {{492, 364}, {552, 361}, {468, 361}, {512, 358}};
inline constexpr PanelPlace NOVA_JOINT_PLACE = {532, 368};
inline constexpr PanelPlace NOVA_LAMP_PLACE = {552, 388};
inline constexpr PanelPlace NOVA_MENU_PLACE = {468, 348};
inline constexpr PanelPlace NOVA_MODE_BUTTONS[4] = {{484, 357}, {513, 357}, {484, 372}, {513, 372}};
inline constexpr int32_t NOVA_MODE_BUTTON_WIDTH = 26, NOVA_MODE_BUTTON_HEIGHT = 13;
// Images of the ship panels' bank.
inline constexpr uint32_t NOVA_PART_IMAGE = 107;
inline constexpr uint32_t NOVA_JOINT_IMAGE = 111;
inline constexpr uint32_t NOVA_LAMP_OUT_OF_RANGE = 112;
inline constexpr uint32_t NOVA_LAMP_IN_RANGE = 113;
inline constexpr uint32_t NOVA_MENU_IMAGE = 114;
inline constexpr uint32_t STASIS_ICON_IMAGE = 115;

// Whether the hero's ship lies inside the innermost orbit of the current
// system's planet layout.
bool in_nova_range();
// Bridge hot zone 4.
void nova_click(int32_t x, int32_t y);
// One blast over the hero's list. It ends the campaign at once when it
// brings the Didoz Uraz to zero a second time.
void nova_effect();
// After the blast clip (or at once when it cannot be played): the blast, the
// defeat when the hero's hull is 0, then the Stasis clip when units are held.
void nova_blast_ended();
// The blast's damage to the hero's ship with `units` Stasis units.
int32_t stasis_reduced_damage(int32_t damage, int32_t units);
// The device damage that goes with a blast of `damage` hull points.
int32_t nova_device_damage(int32_t damage);

void mark_nova_mode_button();
void unmark_nova_mode_button();
void draw_stasis_icons();
void draw_nova_parts();
void draw_nova_launch_lamp();
