// The star map (current screen 1): the galaxy as a rotatable cloud of stars
// with their hyperlinks, the hero's and the Dark Beings' markers, the panel
// of the selected system, the course panel, the status line and the count of
// systems the Dark Beings still have to destroy.
#pragma once

#include <cstdint>
#include <string>

#include "platform/hot_zone.h"
#include "world/campaign/course_and_jump.h"
#include "world/screens/space_screens.h"
#include "world/campaign/game_state.h"

// One star as the current view sees it. The rotated values are kept in 64
// bits: a galaxy read from a file may place stars anywhere in the 32-bit range.
struct StarProjection {
    int64_t x;         // rotated
    int64_t y;         // rotated
    int64_t depth;     // rotated z plus map_distance
    int32_t screen_x;  // NOT_ON_SCREEN behind the camera or beyond the screen's range
    int32_t screen_y;
    int32_t colour;
};
inline constexpr int32_t NOT_ON_SCREEN = 0x7FFFFFFF;
extern StarProjection star_projections[MAX_STAR_SYSTEMS];

// The system the status line names (its click plots a course there).
extern int32_t status_system;

inline constexpr uint8_t LINK_COLOURS[4] = {0x44, 0x33, 0x23, 0x53};

inline constexpr int32_t MAP_DISTANCE_MIN = -100;
inline constexpr int32_t MAP_DISTANCE_MAX = 600;
inline constexpr int32_t MAP_LIFT_LIMIT = 100;
inline constexpr int32_t MAP_CENTRE_X = 208;
inline constexpr int32_t MAP_CENTRE_Y = 187;
// The destruction clip of the map area: set 13, action 22.
inline constexpr uint32_t DESTRUCTION_CLIP = 22u << 8 | 13u;

enum StarMapZone {
    MAP_ZONE_MAP,
    MAP_ZONE_GATE_ICONS,
    MAP_ZONE_JUMP,
    MAP_ZONE_FIND,
    MAP_ZONE_COURSE_FILTER,
    MAP_ZONE_BRIDGE,
    MAP_ZONE_COURSE,
    MAP_ZONE_PITCH_MINUS,
    MAP_ZONE_PITCH_PLUS,
    MAP_ZONE_YAW_PLUS,
    MAP_ZONE_YAW_MINUS,
    MAP_ZONE_LIFT_PLUS,
    MAP_ZONE_LIFT_MINUS,
    MAP_ZONE_ZOOM_IN,
    MAP_ZONE_ZOOM_OUT,
    MAP_ZONE_STATUS_COURSE,
    STARMAP_ZONE_COUNT
};
extern const HotZone STARMAP_HOT_ZONES[STARMAP_ZONE_COUNT];
using StarMapHandler = void (*)(uint16_t x, uint16_t y);
extern const StarMapHandler STARMAP_HANDLERS[STARMAP_ZONE_COUNT];

// Drawing helpers shared with the editor: a rectangle of the back buffer
// (bounds inclusive) filled with a colour, and a text in a colour (0: no
// background) at a place, with the current font.
struct ScreenBox {
    int32_t left, top, right, bottom;
};
void fill_screen_box(const ScreenBox& b, uint8_t colour);
void print_in_colour(const char* text, int32_t x, int32_t y, uint8_t ink, uint8_t background = 0);

// The shared start of the space screens: the editor first while the galaxy
// is empty, then the star map's background and the tiles cut out of it.
void prepare_screen();
// Runs the star map until Esc (Leave) or until a handler names another space
// screen, which it returns.
SpaceScreen open_starmap_screen();

// The map area of one frame: cleared, the clip, then the steps below in order.
void draw_starmap_frame();
// One frame's drawing steps, in the order of the frame.
StarProjection project_star(int64_t x, int64_t y, int64_t z);
void project_stars();
void draw_hyperlink_lines();
void draw_map_markers();
void draw_selected_label();
void draw_star_points();
void update_starmap_clip();
// The opening's clips: every slot cancelled and none current, then slot 0
// asked for the destruction clip. A clip that another screen left playing
// (the bridge's sun) would otherwise show in the map area, and its end would
// pass for the destruction clip's and cut the Dark Beings' stay short.
void open_starmap_clips();

// What the panels say.
struct SystemInfoLines {
    std::string line[3];
};
SystemInfoLines system_info_lines(const StarSystem& s, const PlanetLayout& layout);
struct StatusLineChoice {
    const char* text;
    int32_t system;
};
StatusLineChoice starmap_status();
// Route entries after the visited ones up to the end mark.
int32_t dark_beings_remaining();

// Panels (each but the course panel only while the star map is up).
void draw_system_info();
void draw_course_panel();
void draw_starmap_status_line();
void draw_dark_beings_remaining();

// Held keys of one frame without a click (key pairs of the interrupt record).
void starmap_held_keys(uint16_t key_bits);

void find_star_by_name();
// Selects the system whose name best matches text_field_buffer.
void best_name_match();
// The search by name of the map and the editor: an empty text field at
// (x, y); `after_key` selects the best match and redraws around the field,
// leaving it in sight. Esc on the empty field restores the selection.
void edit_star_search(int32_t x, int32_t y, void (*after_key)());
// A star's name as the displays show it: at most 15 characters, no trailing blanks.
struct StarName {
    char text[16];
};
StarName star_name(const StarSystem& s);
// The race as the displays take it: anything above 3 counts as mixed.
inline uint8_t star_race(const StarSystem& s) { return s.race > 3 ? 3 : s.race; }
