// The automap: a plan of the current level with its walls, the player as an
// arrow, every monster record as a dot and, on ships, the fitted devices as a
// row of icons with lines to their gauges. It zooms, pans and recentres by a
// click, and redraws as fast as the page flips allow.
#pragma once

#include <cstdint>

// The view on the plan: its centre, the scale (numerator over denominator,
// the zoom) and the level's bounds (points 4 and up).
struct AutomapView {
    int32_t centre_x = 0, centre_y = 0;
    int32_t denominator = 200;
    int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};
extern AutomapView automap;
inline constexpr int32_t AUTOMAP_NUMERATOR = 1000;
inline constexpr int32_t AUTOMAP_ZOOM_MIN = 200, AUTOMAP_ZOOM_MAX = 16384, AUTOMAP_ZOOM_STEP = 80;
inline constexpr int32_t AUTOMAP_PAN_STEP = 40;

// By faction ((level kind AND 15) / 4): the background and the title's ink.
struct AutomapColours {
    uint8_t background, title;
};
extern const AutomapColours AUTOMAP_COLOURS[4];
// By level kind AND 15: the entry of the frame bank.
extern const uint8_t AUTOMAP_FRAMES[16];

// At every level load: the bounds and a zoom that shows the whole plan. A
// plan without extent gets bounds at the start and the closest zoom.
void automap_compute_bounds();
void automap_screen();

struct ScreenPoint {
    int32_t x, y;
};
ScreenPoint automap_project(int32_t x, int32_t y);
ScreenPoint automap_unproject(int32_t sx, int32_t sy);

// One pass's controls: false when they ask to leave.
bool automap_read_controls();
void automap_draw();
// A click's unprojected point inside the bounds becomes the centre.
void automap_click(int32_t sx, int32_t sy);
