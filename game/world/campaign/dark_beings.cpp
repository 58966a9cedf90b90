#include "world/campaign/dark_beings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/text.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "world/campaign/new_campaign.h"
#include "platform/anim_streams.h"
#include "world/screens/bridge_screen.h"
#include "world/screens/star_map_screen.h"
#include "world/interior/level/resource_sets.h"
#include "world/texts.h"

namespace {

// The status message keeps the name it shows.
char destroyed_name[16];

void show_destroyed(const StarSystem& s) {
    std::memcpy(destroyed_name, s.name, 15);
    destroyed_name[15] = '\0';
    for (int i = 14; i >= 0 && (destroyed_name[i] == ' ' || destroyed_name[i] == '\0'); --i) destroyed_name[i] = '\0';
    set_status_message(DARK_BEINGS_TEXTS[DESTROYED_SYSTEM], destroyed_name, DESTROYED_MESSAGE_FRAMES);
}

void free_hero_group() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    free_ship_list(hero->next);
    hero->next = -1;
}

// On the bridge the clip window may show the Nova bomb's blast, whose end
// sets the blast off, or the Stasis and shock clips that follow it. The
// destruction clip would cut them short and the bomb would be spent without
// its effect: the end of a stay waits for the next call after them.
bool bridge_shows_a_bomb_clip() {
    return current_screen == SCREEN_BRIDGE && anim_current_slot >= CLIP_NOVA && anim_current_slot <= CLIP_SHOCK;
}

// The end of a stay at R: the clip starts, the system and its ships go.
// True when the star map shows R and the call ends here.
bool destroy_system(int32_t r) {
    GameState& g = game_state();
    anim_current_slot = DESTRUCTION_CLIP_SLOT;
    anim_start_current();
    // The wait ends with the clip. A clip that cannot start (no disc) would
    // leave the advance waiting for good: it goes on as after the clip.
    if (anim_current_slot == DESTRUCTION_CLIP_SLOT) g.dark_beings_timer = DARK_BEINGS_CLIP_WAIT;
    else g.dark_beings_timer = current_screen == SCREEN_BRIDGE ? BRIDGE_CLIP_RESTART : STAR_MAP_CLIP_RESTART;
    StarSystem& s = g.star_table[r];
    show_destroyed(s);
    if (r == g.hero_system) {
        free_hero_group();
    } else {
        free_ship_list(ships_first_object(s.ships));
    }
    s.ships = SHIPS_DESTROYED;
    if (current_screen == SCREEN_STAR_MAP && r == g.selected_system) {
        draw_system_info();
        g.ravaged_system = -1;
        draw_starmap_status_line();
        return true;
    }
    return false;
}

void arrive(int32_t route_index, int32_t t) {
    GameState& g = game_state();
    g.ravaged_system = t;
    g.dark_beings_route[route_index] = DARK_BEINGS_ROUTE_VISITED;
    if (current_screen == SCREEN_STAR_MAP) {
        draw_dark_beings_remaining();
        draw_starmap_status_line();
    }
    g.dark_beings_timer = DARK_BEINGS_STAY;
    StarSystem& s = g.star_table[t];
    if (t == g.hero_system) {
        free_hero_group();
        SpaceObject* uraz = campaign_alloc();
        if (uraz == nullptr) {
            s.ships = SHIPS_NO_LIST;
            return;
        }
        hero_ship()->next = uraz->index;
        uraz->type = OBJ_BLACK_SHIP;
        s.ships = ships_stored_list(uraz->index);
        init_ship_of_type(*uraz);
        return;
    }
    const uint32_t before = s.ships;
    s.ships = SHIPS_DARK_BEINGS;
    free_ship_list(ships_first_object(before));
}

}  // namespace

int32_t dark_beings_axis_step(int32_t q) { return (q + (q > 0) - (q < 0)) / 2; }

int32_t dark_beings_next_route_index() {
    const GameState& g = game_state();
    // A route from a saved game without its end stops after its last entry.
    for (int i = 0; i < DARK_BEINGS_ROUTE_LENGTH; ++i) {
        const int32_t entry = g.dark_beings_route[i];
        if (entry == DARK_BEINGS_ROUTE_END) return -1;
        if (is_star_system(entry)) return i;
    }
    return -1;
}

bool dark_beings_wait_for_clip() { return game_state().dark_beings_timer > DARK_BEINGS_STAY; }

void dark_beings_tick() {
    GameState& g = game_state();
    if (g.dark_beings_halted == 1) return;
    if (current_screen != SCREEN_STAR_MAP && g.ravaged_system == g.hero_system) return;
    if (--g.dark_beings_timer >= 0) return;
    g.dark_beings_timer = DARK_BEINGS_STEP_RELOAD;
    if (is_star_system(g.ravaged_system)) {
        if (bridge_shows_a_bomb_clip()) {
            g.dark_beings_timer = 0;
            return;
        }
        if (destroy_system(g.ravaged_system)) return;
    }
    g.ravaged_system = -1;
    const int32_t route_index = dark_beings_next_route_index();
    if (route_index < 0) {
        // The campaign is lost once they have destroyed the last system of
        // the route that this galaxy has. A galaxy with none of the route's
        // systems (one made in the editor) gives them nothing to destroy:
        // they stay where they are.
        if (std::find(std::begin(g.dark_beings_route), std::end(g.dark_beings_route), DARK_BEINGS_ROUTE_VISITED) !=
            std::end(g.dark_beings_route))
            game_lost();
        return;
    }
    const int32_t t = g.dark_beings_route[route_index];
    const StarSystem& target = g.star_table[t];
    const int64_t diff[3] = {int64_t{target.x} - g.dark_beings_pos[0], int64_t{target.y} - g.dark_beings_pos[1],
                             int64_t{target.z} - g.dark_beings_pos[2]};
    const int64_t d = std::max({std::llabs(diff[0]), std::llabs(diff[1]), std::llabs(diff[2])});
    if (d != 0) {
        for (int axis = 0; axis < 3; ++axis)
            g.dark_beings_pos[axis] += dark_beings_axis_step(static_cast<int32_t>(2 * diff[axis] / d));
        return;
    }
    if (current_screen == SCREEN_BRIDGE && t == g.hero_system) return;
    arrive(route_index, t);
}
