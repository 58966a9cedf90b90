// The teleport screen of the hero's ship: up to five boxes with the ships
// nearest the hero in his system and, when the system has a base, the base.
// Leaving it sets teleport_target, which the ship's teleport pad reads.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"
#include "world/texts.h"

// Boxes across the top: five, the last one the base's when there is a base.
inline constexpr int32_t TELEPORT_BOXES = 5;
// Objects are left out of the boxes by this bit of their type while the screen runs.
inline constexpr int32_t TELEPORT_EXCLUDED = 0x80;
// Where the icon of each device slot goes on a side (the side's offset is added to x).
struct IconPosition {
    int32_t x, y;
};
extern const IconPosition DEVICE_ICON_POSITIONS[18];
// The two sides: the destination on the left, the hero's ship on the right.
inline constexpr int32_t TARGET_SIDE = 0;
inline constexpr int32_t HERO_SIDE = 312;
// A ship can be boarded within this map distance; the base visited within
// this many screen pixels of its planet.
inline constexpr uint32_t BOARDING_DISTANCE = 90;
inline constexpr int64_t VISITING_DISTANCE_SQUARED = 64 * 64;

void choose_teleport_target();

// The screen's steps, for tests: the set-up of its boxes, one redraw, the
// way out, and the box a click selects.
void prepare_teleport_boxes();
void draw_teleport_panel();
// One side: a ship, or the base when `ship` is null.
void draw_teleport_status(int32_t offset, const SpaceObject* ship);
void draw_panel_title(const char* title, int32_t offset, uint8_t ink);
void leave_teleport_screen();
int32_t teleport_box_at(int32_t x, int32_t y);
// Whether the hero's system has a base the pads can reach (base maps 1..48).
bool teleport_base_present();
// The status text the last redraw showed for the destination.
extern TeleportStatus teleport_status;
