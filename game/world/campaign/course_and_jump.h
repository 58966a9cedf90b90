// Travel between star systems: the four gates of a system (one per existing
// hyperlink), the course over the hyperlinks found by a breadth-first search,
// the jump gauge, and the hyperjump that takes the hero and his group into
// the linked system, arriving at the gate that leads back.
#pragma once

#include <cstdint>

#include "world/campaign/star_system.h"

inline constexpr int GATE_COUNT = 4;
// The gates' places in the in-system view, as y x 640 + x.
inline constexpr uint32_t GATE_OFFSETS[GATE_COUNT] = {66 * 640 + 552, 66 * 640 + 80, 280 * 640 + 80, 280 * 640 + 552};
inline constexpr uint8_t JUMP_GAUGE_FULL = 6;
inline constexpr int64_t JUMP_GAUGE_REACH = 676;  // squared: within 26 pixels of the view
inline constexpr uint8_t COURSE_FLAG = 0x80;
// The star map's hyperlink filter: none, all links, or only the course.
inline constexpr uint8_t SHOW_NO_LINKS = 0;
inline constexpr uint8_t SHOW_COURSE_LINKS = 1;
inline constexpr uint8_t SHOW_ALL_LINKS = 0xFF;
inline constexpr int32_t HYPERJUMP_SOUND = 11;
// The jump button of the star map, recoloured as the gauge moves.
inline constexpr uint32_t JUMP_BUTTON_OFFSET = 447 * 640 + 449;
inline constexpr int32_t JUMP_BUTTON_WIDTH = 143;
inline constexpr int32_t JUMP_BUTTON_ROWS = 15;
inline constexpr uint8_t JUMP_BUTTON_HUE = 0x20;

// The gate the hero's ship heads for (-1 none), and the jump gauge 0..6.
extern int32_t selected_link;
extern uint8_t jump_gauge;
extern uint8_t course_only;

struct MapPoint {
    int32_t x;
    int32_t y;
};
// The in-system map position of gate 0..3.
MapPoint gate_position(int32_t gate);
// The system behind gate k of system s, or -1.
int32_t gate_link(int32_t s, int32_t gate);
// The gate of s's link to t (0 when s has none) and its position.
int32_t arrival_gate(int32_t s, int32_t t, MapPoint* position = nullptr);

void plot_course();
// The star map's course button: a course from the hero's system to the
// selected one, with the hero's ship sent to the gate of its first hop.
void course_button();
// A click in the course panel: the neighbour whose icon lies within 8 pixels.
void pick_gate_icon(int32_t x, int32_t y);
// Once per star-map frame: the gauge fills near the selected gate, empties away from it.
void light_jump_button();
void hyperjump();
void refresh_group_on_jump();
void reset_group_devices();

// The course panel's points for 0..4 neighbours: the hero's system first.
extern const MapPoint COURSE_PANEL_POINTS[5][5];
