// The picture of a star system: a star with four to six planets on flattened
// orbits and the marker of the planetary base. It is computed from the
// system's coordinates whenever it is drawn, so a system always looks the
// same; the computation fills planet_layout, which places ships near the
// planets. Also the two shape drawers the space screens share: the orbit
// ellipse and the circle.
#pragma once

#include <cstdint>

// The star map's tiles, cut from its background picture when the space
// screens are prepared: 0-3 the hero's marker at four depths, 4-7 the Dark
// Beings' marker, 8-23 stars by colour class, 24-39 planets; tile 2 is also
// the base marker. Colour 0 is transparent.
inline constexpr int TILE_SIZE = 16;
inline constexpr int TILE_COUNT = 41;
inline constexpr int TILE_HERO_MARKER = 0;
inline constexpr int TILE_DARK_BEINGS_MARKER = 4;
inline constexpr int TILE_STARS = 8;
inline constexpr int TILE_PLANETS = 24;
inline constexpr int TILE_BASE_MARKER = 2;
extern uint8_t tile_store[TILE_COUNT][TILE_SIZE * TILE_SIZE];

// The centre and radius of the picture, set by the caller: the star map's
// information panel (520, 78) and 96, the bridge (320, 172) and 280. The
// ellipse and the circle are drawn around the same centre.
inline constexpr int32_t BRIDGE_PICTURE_X = 320;
inline constexpr int32_t BRIDGE_PICTURE_Y = 172;
inline constexpr int32_t BRIDGE_PICTURE_RADIUS = 280;
inline constexpr int32_t PANEL_PICTURE_X = 520;
inline constexpr int32_t PANEL_PICTURE_Y = 78;
inline constexpr int32_t PANEL_PICTURE_RADIUS = 96;
extern int32_t picture_centre_x;
extern int32_t picture_centre_y;
extern int32_t picture_radius;

inline constexpr uint8_t ORBIT_COLOUR = 0x69;

// Computes planet_layout for selected_system and draws its picture into the
// back buffer at the current centre and radius (reseeding random8_alt).
void draw_planet_system();
// The same computation for `system` without drawing: the layout and the
// state of random8_alt come out as the drawing leaves them.
void compute_planet_system(int32_t system, int32_t cx, int32_t cy, int32_t radius);
// A 16 x 16 tile with its pixel (7, 7) on (x, y); colour 0 is transparent.
// Not clipped to the clip rectangle (pixels off the back buffer are dropped).
void blit_sprite16(int tile, int32_t x, int32_t y);
// An ellipse of horizontal radius r and vertical radius r / 3 around the
// current centre, in the drawing colour, with clipped lines.
void draw_orbit_ellipse(int32_t r);
// A circle of radius r around the current centre, likewise.
void draw_circle(int32_t r);
