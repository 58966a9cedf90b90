// The scanner, space screen 4: one object of the hero's list at a time, with
// its picture and name, a comm clip of its crew, its device slots as far as
// the hero's scanner reads them, and the system's minimap. Opened from the
// cockpit and the bridge, it goes back to the screen it came from. The
// combat simulation stands still while it is up; the remote panels (the
// disabler and the damager) are in scanner_panels.
#pragma once

#include <cstdint>

#include "platform/hot_zone.h"
#include "world/screens/space_screens.h"
#include "world/space/space_object.h"

enum ScannerZone : int {
    SCANNER_ZONE_PREVIOUS,
    SCANNER_ZONE_NEXT,
    SCANNER_ZONE_OWN_SHIP,
    SCANNER_ZONE_MINIMAP,
    SCANNER_ZONE_DISABLER,
    SCANNER_ZONE_DAMAGER,
    SCANNER_ZONE_DEVICES_LEFT,
    SCANNER_ZONE_DEVICES_UPPER_RIGHT,
    SCANNER_ZONE_DEVICES_LOWER_RIGHT,
    SCANNER_ZONE_COMM_CLIP,
    SCANNER_ZONE_EXIT,
    SCANNER_ZONE_COUNT
};

using ScannerZoneHandler = void (*)(int32_t x, int32_t y);
extern const HotZone SCANNER_HOT_ZONES[SCANNER_ZONE_COUNT];
extern const ScannerZoneHandler SCANNER_ZONE_HANDLERS[SCANNER_ZONE_COUNT];

inline constexpr uint16_t SCANNER_FRAME_TICKS = 3;
inline constexpr int SCANNER_CLIP_SLOT = 7;
inline constexpr int SCANNER_MUSIC = 4;

// Where the scanner was opened from.
enum ScannerOrigin : uint8_t { SCANNER_FROM_COCKPIT = 0, SCANNER_FROM_BRIDGE = 1 };
extern uint8_t scanner_origin;

// The comm clips of a type's crew (animation actions; the set is the type).
extern const uint8_t TYPE_COMM_CLIPS[16][4];
extern int32_t last_comm_clip_choice;

// What the last device list showed: per slot -1 for an empty slot, else how
// many details the scanner reads beyond the fitting (0 only the fitting).
extern int8_t scan_visibility[DEVICE_SLOT_COUNT];
extern uint8_t scanner_budget;
extern uint8_t disguise_penalty;

struct ScannerRowPlace {
    int32_t x, y;
};
// The top-left corner of each slot's row: slots 0-9 down the left, 10-13
// and 14-17 in two blocks on the right.
extern const ScannerRowPlace SCANNER_ROW_PLACES[DEVICE_SLOT_COUNT];

// The ways in (hot zone handlers of the cockpit and the bridge, keys S) and
// out (zone 10, Esc), all through the space screens' dispatcher.
void scanner_enter_from_cockpit(int32_t x, int32_t y);
void scanner_enter_from_bridge(int32_t x, int32_t y);
void scanner_exit(int32_t x = 0, int32_t y = 0);
// The screen's loop.
SpaceScreen scanner_screen();
// The screen drawn afresh for the object at target_list_index (the hero's
// own ship when there is none there): background, minimap, title, panels,
// the picture.
void scanner_draw_screen();

// The scanner's positions count the hero's ship as 0 and every object after
// it, projectiles included (the cockpit counts from the first one after the
// hero). The position of an object, or 0 when it is not in the list.
int32_t scanner_position_of(uint32_t ref);
// The object at a position, or null after the end of the list.
SpaceObject* scanner_object_at(int32_t position);
// The objects in the hero's list, at least 1.
int32_t count_listed_objects();

void scanner_next_object(int32_t x = 0, int32_t y = 0);
void scanner_prev_object(int32_t x = 0, int32_t y = 0);
// Another position restarts the screen with that object; the same does nothing.
void scanner_select_object(int32_t position);
void scanner_inspect_own_ship(int32_t x = 0, int32_t y = 0);
void scanner_pick_on_minimap(int32_t x, int32_t y);
void scanner_play_comm_clip(int32_t x = 0, int32_t y = 0);
// True once a handler asked for the screen to be drawn afresh (another
// object); taking it clears it.
[[nodiscard]] bool scanner_restart_requested();
[[nodiscard]] bool take_scanner_restart();

// Where an object's dot lies on the minimap; false when it has no map position.
bool minimap_dot(const SpaceObject& o, int32_t* x, int32_t* y);
// The inspected object's budget, penalty and slot visibilities.
void compute_scan_visibility(const SpaceObject& hero, const SpaceObject& target);

void scanner_draw_target_picture();
void scanner_draw_device_list();
void scanner_draw_device_icons();
void scanner_animate_attacked_rows();
void scanner_clear_picture_area();
// The frame's key step: Esc, Left, Right, F2.
void handle_scanner_key(uint8_t scancode);
