// The bridge's operations on the hero's group: the ships of the system
// picture, the hostile beams that strike the hero while the bridge is up, a
// course set by a click, the buttons that leave the bridge for the cockpit or
// the star map; moving the group into combat space and out of it, placing a
// ship there and taking a destroyed object out of play, which the combat
// simulation and the enemy AI use.
#pragma once

#include "world/screens/space_screens.h"
#include "world/space/space_object.h"

// A map position's point on the bridge's picture (squashed vertically by 3).
struct BridgePoint {
    int32_t x, y;
};
BridgePoint bridge_screen_point(int32_t map_x, int32_t map_y);
inline constexpr int32_t HOSTILE_FIRE_REACH = 40;  // map distance
inline constexpr int8_t BEAM_ENERGY = 42;

// Once per bridge frame: the icons, rings and the hero's destination.
void draw_bridge_objects();
// Once per bridge frame: every hostile ship in reach of the hero fires a beam
// (or boards) when its weapon energy is full.
void bridge_hostile_fire();
// The damage of a beam of `attacker` before the hero's shield (0: it has no
// weapon).
int32_t beam_damage(const SpaceObject& attacker);
// A beam's damage after a shield of effective level L.
int32_t shielded_damage(int32_t damage, int32_t level);
// Bridge hot zone 0: the hero heads for the clicked point.
void bridge_set_course(int32_t x, int32_t y);
// The gate whose quadrant holds the map point (upper right 0, upper left 1,
// lower left 2, lower right 3), and whether the point lies close enough to
// that gate to head for it.
int32_t quadrant_gate(int32_t map_x, int32_t map_y);
bool near_gate(int32_t gate, int32_t map_x, int32_t map_y);
// Bridge hot zone 1 and key C; hot zone 2 and key G.
void bridge_engage_button(int32_t x, int32_t y);
void bridge_star_map_button(int32_t x, int32_t y);

// Removes the object from the hero's list and frees it; returns the object
// that preceded it, so that a walk of the list can go on from there (null
// when nothing was removed: the hero's ship, or an object not in the list).
SpaceObject* destroy_object(SpaceObject& object);
// Puts an object at a random place in combat space, farther out the farther
// it is on the map (distance 0..63); a station at the centre.
void place_in_combat(SpaceObject& object, int32_t map_distance);
// The same, only while the cockpit is up.
void place_in_combat_if_cockpit(SpaceObject& object, int32_t map_distance);
// Places the hero's group in combat space (every object within 64 map units
// of the hero) and names the cockpit, which runs in the caller's place.
[[nodiscard]] SpaceScreen enter_space_combat();
// Takes the group out of combat space: projectiles freed, nothing placed,
// cruising throttles; the cockpit calls it when it ends.
void prepare_group_for_screen();
