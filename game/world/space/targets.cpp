/*
 * Keeps the hero's target in the game state as an object reference plus a list position, and both
 * are always set together through set_target. cycle_target steps the position forward through
 * candidates and redraws the name; target_incoming_missile jumps straight to a missile.
 */
#include "world/space/targets.h"

#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/space/space_object.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/ship_panels.h"
#include "world/texts.h"

namespace {

void set_target(const SpaceObject& o, int32_t position) {
    game_state().target_object = object_ref(o);
    game_state().target_list_index = position;
}

}  // namespace

void cycle_target() {
    if (current_screen != CURRENT_SCREEN_COCKPIT) return;
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    SpaceObject* found = nullptr;
    int32_t found_position = -1;
    // At -1 no candidate is searched, so cycling stays on the hero until reset_target_cycle sets
    // 0. Example: candidates at positions 1, 3 and 5 with current 3 give 5; with current 5 they
    // give 1.
    if (g.target_list_index != -1) {
        // The first candidate after the current position wins; failing that,
        // the first one from the start up to the current position.
        int32_t position = 0;
        for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o), ++position) {
            // type < OBJ_SHOT keeps ships, stations and the black ship and leaves out projectiles.
            bool candidate = is_placed(*o) && o->type < OBJ_SHOT && !timer_runs(*o, SLOT_CLOAK);
            if (!candidate) continue;
            if (position > g.target_list_index) {
                found = o;
                found_position = position;
                break;
            }
            if (found == nullptr) {
                found = o;
                found_position = position;
            }
        }
    }
    if (found != nullptr) {
        set_target(*found, found_position);
    } else {
        set_target(*hero, -1);
    }
    draw_target_name();
}

void reset_target_cycle() {
    game_state().target_list_index = 0;
    cycle_target();
}

bool target_incoming_missile() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return false;
    uint32_t hero_ref = object_ref(*hero);
    int32_t position = 0;
    // position counts every object after the hero, as cycle_target does, so cycling continues from
    // the missile.
    for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o), ++position) {
        if (o->type == OBJ_MISSILE && o->target == hero_ref) {
            set_target(*o, position);
            return true;
        }
    }
    return false;
}
