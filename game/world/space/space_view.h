// The 3D view of combat space in the cockpit: a reference grid in the plane
// y = 0 and every placed object of the hero's list as a sprite chosen by its
// heading, joined to the plane by a stalk. The viewer stands above and behind
// the grid and turns the scene about the vertical axis only. While it draws,
// the view turns each drawn object's heading toward its destination and
// leaves the object's screen position for the cockpit's clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "world/space/space_object.h"

struct SpacePoint {
    int32_t x, y, z;
};

// The 44 ends of the grid's 22 chords, then per object of the hero's list
// (the hero 0) its position and its foot on the plane.
inline constexpr int GRID_POINTS = 44;
extern std::vector<SpacePoint> space_points;
extern int32_t space_point_count;

// Where each object of the list was drawn this frame (list order).
struct ScreenPosition {
    int32_t x, y;
    bool drawn;
};
extern std::vector<ScreenPosition> space_screen_positions;

extern SpacePoint space_camera;
extern int32_t space_focal;
extern int32_t space_view_yaw;  // 14-bit angle; only the low 14 bits count
inline constexpr SpacePoint SPACE_CAMERA_START = {0, -65536, -163840};
inline constexpr int32_t SPACE_FOCAL_START = 1280;
inline constexpr int32_t VIEW_CENTRE_X = 230;
inline constexpr int32_t VIEW_OFFSET_Y = -356;
inline constexpr int32_t VIEW_LEFT = 16, VIEW_TOP = 12, VIEW_RIGHT = 447, VIEW_BOTTOM = 343;
inline constexpr int32_t YAW_STEP = 32;

// Every pixel the sprite blitter writes is (pixel AND mask) OR value.
extern uint8_t sprite_and_mask;
extern uint8_t sprite_or_value;

uint8_t object_tint(const SpaceObject& o);
// One frame's turn of the heading (once per drawn frame of the view).
void update_heading(SpaceObject& o, uint32_t frame_counter);
// Whether the view draws the object, and so turns it: placed, and neither a
// cloaked ship other than the hero, a fading shot nor a dying missile.
bool object_turns_in_view(const SpaceObject& o, const SpaceObject& hero);

void build_space_grid();
void grid_to_camera();
void rotate_grid_points();
// Sets the angle and turns one point in the x-z plane; rotate_point turns by
// the angle last set.
SpacePoint rotate_point_by_angle(int32_t angle, int32_t x, int32_t z);
SpacePoint rotate_point(int32_t x, int32_t z);

struct Projected {
    int32_t x, y;
    bool visible;  // false at or behind the camera plane
};
Projected project_point(const SpacePoint& p);

void draw_objects_below_grid();
void draw_reference_grid();
void draw_objects_above_grid();
// The object k of the list, with its points 44 + 2k and 45 + 2k.
void draw_space_object(SpaceObject& o, int k);
// One LifSprite frame (its rows at `rows`, `available` bytes readable) centred
// at (cx, cy), clipped to the clip rectangle.
void blit_rle_sprite(uint32_t rows, uint32_t available, int32_t width, int32_t height, int32_t cx, int32_t cy);

// Held Left/A and Right/D turn the view; F2 writes a screenshot.
void handle_view_keys();
void clear_space_view();
// The view as the cockpit opens it.
void reset_space_view();
