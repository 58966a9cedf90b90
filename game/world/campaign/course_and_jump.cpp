/*
 * Handles travel between star systems from the star map and the in-system view. Gate indices count
 * only a system's valid links, in slot order. plot_course runs a breadth-first search out from the
 * target that stores in each system its next hop towards the target, then flags the hops on the
 * hero's path. The shared state is the globals selected_link, jump_gauge and course_only, plus the
 * game state's course fields and hero_system. hyperjump needs a full gauge; it refreshes the
 * group, moves the hero to the gate that leads back, resets devices, and replots the course from
 * the new system.
 */
#include "world/campaign/course_and_jump.h"

#include <algorithm>
#include <cstdlib>

#include "platform/primitives.h"
#include "platform/sound.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/game_state.h"
#include "world/campaign/new_campaign.h"
#include "world/screens/bridge_screen.h"
#include "world/interior/level/resource_sets.h"

int32_t selected_link = 0;
uint8_t jump_gauge = 0;
uint8_t course_only = SHOW_NO_LINKS;

const MapPoint COURSE_PANEL_POINTS[5][5] = {
    {{516, 348}},
    {{464, 388}, {580, 312}},
    {{512, 380}, {576, 316}, {460, 328}},
    {{516, 348}, {580, 320}, {460, 312}, {496, 388}},
    {{516, 348}, {580, 296}, {460, 304}, {460, 392}, {572, 376}},
};

namespace {

constexpr int32_t kPickReach = 8;
constexpr int kShipSlotsFirstShipInterior = 18;  // actor-store slots of ships' decks
// Hull points that each ship of the hero's group gets back on every jump.
constexpr int32_t kWreckRepair = 25;

// Clamped to the table's size, so the loops and checks that use it never index past the star
// table.
uint32_t table_count() { return std::min<uint32_t>(game_state().star_count, MAX_STAR_SYSTEMS); }

// A link slot of 255 names no system; neither does one past the table.
bool is_link(uint8_t link) { return link != NO_LINK && link < table_count(); }

// Relies on every ship type being numbered at or below the hero's ship.
bool is_ship(const SpaceObject& o) { return o.type <= OBJ_HERO_SHIP; }

// Keeps only the level bits, marks the device charged and zeroes its timer.
void clear_device_state(DeviceSlot& slot) {
    slot.level_bits &= DEVICE_LEVEL_MASK;
    slot.charge = DEVICE_CHARGED;
    slot.timer = 0;
}

// Only sets the ship's destination; the movement itself happens elsewhere.
void send_hero_to_gate(int32_t gate) {
    MapPoint p = gate_position(gate);
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    hero->map_dest_x = p.x;
    hero->map_dest_y = p.y;
}

// The gate of the hero system's next hop, when the hero's system is on the course.
bool course_gate(int32_t s, int32_t* gate) {
    const StarSystem& star = game_state().star_table[s];
    if (!(star.course_flag & COURSE_FLAG) || !is_link(star.course_next_hop)) return false;
    *gate = arrival_gate(s, star.course_next_hop);
    return true;
}

}  // namespace

// The offset splits into a view pixel and becomes fixed point centred on the view, with x scaled
// by 256 and y by 3 x 256. Gate 0 gives x 552, y 66, so the result is (232 x 256, -106 x 768) =
// (59392, -81408). The mask keeps any index inside the table.
MapPoint gate_position(int32_t gate) {
    const uint32_t offset = GATE_OFFSETS[gate & 3];
    const int32_t x = static_cast<int32_t>(offset % 640), y = static_cast<int32_t>(offset / 640);
    return {(x - 320) * 256, (y - 172) * 3 * 256};
}

// Only valid links count as gates: with links {NO_LINK, 7, 3, NO_LINK}, gate 0 is 7, gate 1 is 3,
// and gate 2 gives -1.
int32_t gate_link(int32_t s, int32_t gate) {
    if (!is_star_system(s)) return -1;
    int32_t k = 0;
    for (uint8_t link : game_state().star_table[s].links) {
        if (!is_link(link)) continue;
        if (k++ == gate) return link;
    }
    return -1;
}

// Counts valid links the same way gate_link does, so the returned gate leads to t; when s has no
// link to t, the result is 0.
int32_t arrival_gate(int32_t s, int32_t t, MapPoint* position) {
    int32_t gate = 0;
    if (is_star_system(s)) {
        int32_t k = 0;
        for (uint8_t link : game_state().star_table[s].links) {
            if (!is_link(link)) continue;
            if (link == t) {
                gate = k;
                break;
            }
            ++k;
        }
    }
    if (position) *position = gate_position(gate);
    return gate;
}

// The target is recorded and the map shows all links even when the target is the hero's own system
// or invalid; only a path that is found switches the map to the course alone.
void plot_course() {
    GameState& g = game_state();
    const int32_t target = g.selected_system;
    g.course_target = target;
    course_only = SHOW_ALL_LINKS;
    if (target == g.hero_system || !is_star_system(target)) return;
    const uint32_t count = table_count();
    for (uint32_t s = 0; s < count; ++s) {
        g.star_table[s].course_next_hop = NO_LINK;
        g.star_table[s].course_flag &= static_cast<uint8_t>(~COURSE_FLAG);
    }
    // Each system joins a level only while its next hop is none, so each
    // joins once (the target at most twice) and the lists stay within 256.
    int32_t levels[2][MAX_STAR_SYSTEMS + 2];
    int current = 0, size = 1;
    levels[0][0] = target;
    bool found = false;
    // Levels alternate between the two buffers. The first system of a level to reach an unvisited
    // neighbour becomes that neighbour's next hop, and the search stops as soon as it reaches the
    // hero's system.
    while (size > 0 && !found) {
        int next_size = 0;
        int32_t* next = levels[current ^ 1];
        for (int i = 0; i < size && !found; ++i) {
            const int32_t a = levels[current][i];
            for (int slot = 3; slot >= 0 && !found; --slot) {
                const uint8_t b = g.star_table[a].links[slot];
                if (!is_link(b) || g.star_table[b].course_next_hop != NO_LINK) continue;
                g.star_table[b].course_next_hop = static_cast<uint8_t>(a);
                next[next_size++] = b;
                if (b == g.hero_system) found = true;
            }
        }
        current ^= 1;
        size = next_size;
    }
    // When there is no path, the hops written so far remain but nothing is flagged.
    if (!found) return;
    int32_t s = g.hero_system;
    // Follows the next hops from the hero's system to the target, flagging each system; the step
    // bound stops the walk if the hops never lead to the target.
    for (uint32_t steps = 0; s != target && is_star_system(s) && steps < count; ++steps) {
        g.star_table[s].course_flag |= COURSE_FLAG;
        s = g.star_table[s].course_next_hop;
    }
    // The search may have given the target a hop through a neighbour, so it is reset here.
    g.star_table[target].course_flag |= COURSE_FLAG;
    g.star_table[target].course_next_hop = NO_LINK;
    course_only = SHOW_COURSE_LINKS;
}

void course_button() {
    GameState& g = game_state();
    if (g.selected_system == g.hero_system || !is_star_system(g.hero_system)) return;
    plot_course();
    int32_t gate;
    // If the hero's system is not on a course, the ship's destination and the selected gate stay
    // as they were.
    if (!course_gate(g.hero_system, &gate)) return;
    selected_link = gate;
    send_hero_to_gate(gate);
}

void pick_gate_icon(int32_t x, int32_t y) {
    GameState& g = game_state();
    if (!is_star_system(g.hero_system)) return;
    int32_t neighbours = 0;
    for (uint8_t link : g.star_table[g.hero_system].links) neighbours += is_link(link);
    for (int32_t k = 0; k < neighbours; ++k) {
        // Index 0 of each row is the hero's system, so neighbour k uses point k + 1. With 2
        // neighbours, a click at (578, 318) lies within reach of (576, 316) and picks k = 0. The
        // first match wins.
        const MapPoint p = COURSE_PANEL_POINTS[neighbours][k + 1];
        if (std::abs(x - p.x) > kPickReach || std::abs(y - p.y) > kPickReach) continue;
        selected_link = k;
        g.selected_system = gate_link(g.hero_system, k);
        send_hero_to_gate(k);
        return;
    }
}

void light_jump_button() {
    const SpaceObject* hero = hero_ship();
    if (selected_link == -1 || hero == nullptr) return;
    const MapPoint gate = gate_position(selected_link);
    // Reverses gate_position's scaling to get a distance in view pixels, whose square is compared
    // with the reach.
    const int64_t dx = (int64_t{gate.x} - hero->map_x) / 256;
    const int64_t dy = (int64_t{gate.y} - hero->map_y) / 256 / 3;
    const int64_t d2 = dx * dx + dy * dy;
    int32_t change = 0;
    // The gauge moves one step per call, so filling from 0 to 6 takes six calls, and the button's
    // colour shifts by the same step.
    if (d2 < JUMP_GAUGE_REACH && jump_gauge < JUMP_GAUGE_FULL) change = 1;
    if (d2 >= JUMP_GAUGE_REACH && jump_gauge > 0) change = -1;
    if (change == 0) return;
    jump_gauge = static_cast<uint8_t>(jump_gauge + change);
    recolor_rect_delta(JUMP_BUTTON_OFFSET, JUMP_BUTTON_WIDTH, JUMP_BUTTON_ROWS, JUMP_BUTTON_HUE, change);
}

void hyperjump() {
    GameState& g = game_state();
    if (jump_gauge != JUMP_GAUGE_FULL) return;
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    // On the bridge, the gate comes from the quadrant the ship is in, matching GATE_OFFSETS: upper
    // right 0, upper left 1, lower left 2, lower right 3.
    if (current_screen == SCREEN_BRIDGE) {
        if (hero->map_y < 0) selected_link = hero->map_x >= 0 ? 0 : 1;
        else selected_link = hero->map_x >= 0 ? 3 : 2;
    }
    const int32_t old_system = g.hero_system;
    const int32_t destination = gate_link(old_system, selected_link);
    // A gate with no link cancels the jump and leaves the gauge full.
    if (destination < 0) return;
    g.difficulty |= 0x80;
    refresh_group_on_jump();
    StarSystem& old_star = g.star_table[old_system];
    // Leaving along the course takes the old system off it.
    if ((old_star.course_flag & COURSE_FLAG) && old_star.course_next_hop == destination)
        old_star.course_flag &= static_cast<uint8_t>(~COURSE_FLAG);
    // The ships of the old system stay in the pool as its stored list.
    if (old_star.ships != SHIPS_DESTROYED) old_star.ships = ships_stored_list(hero->next);
    g.hero_system = destination;
    MapPoint arrival;
    const int32_t back = arrival_gate(destination, old_system, &arrival);
    hero->map_x = arrival.x;
    hero->map_y = arrival.y;
    int32_t gate;
    // The gate of the next hop when the new system is on the course; otherwise the gate back to
    // the old system.
    selected_link = course_gate(destination, &gate) ? gate : back;
    send_hero_to_gate(selected_link);
    reset_group_devices();
    // plot_course reads selected_system, so the course target stands in for it while the course is
    // replotted, and the player's selection is then restored.
    if (is_star_system(g.course_target) && g.course_target != destination) {
        const int32_t selection = g.selected_system;
        g.selected_system = g.course_target;
        plot_course();
        g.selected_system = selection;
    }
    populate_star_system();
    g.time_factor = time_factor_choice;
    // A hero with a group present forces the time factor to 1.
    if (hero->next != -1) g.time_factor = time_factor_choice = 1;
    g.teleport_target = 0;
    g.dark_beings_timer = 0;
    play_sound(HYPERJUMP_SOUND);
    enter_bridge_screen();
}

void refresh_group_on_jump() {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    // The disguise slot is saved before the group is refreshed and restored afterwards with only
    // its level bits.
    const DeviceSlot disguise = hero->slots[SLOT_DISGUISE];
    release_object_refs(g.player_object);
    int steps = 0;
    // The walk starts after the hero and stops after MAX_SPACE_OBJECTS steps even if the list
    // loops.
    for (SpaceObject* o = next_in_list(*hero); o != nullptr && steps < MAX_SPACE_OBJECTS;
         o = next_in_list(*o), ++steps) {
        if (!is_ship(*o) || o->type == OBJ_BLACK_SHIP) continue;
        // A wreck gets a new seed, and every ship regains up to 25 hull points, capped at its
        // maximum: hull 0 with maximum 20 becomes 20.
        if (o->hull == 0) o->seed = random8();
        o->hull = std::min(o->hull + kWreckRepair, o->max_hull);
        release_object_refs(object_ref(*o));
        if (is_station(o->type)) o->speed = o->throttle = 0;
    }
    for (int slot = kShipSlotsFirstShipInterior; slot < MONSDATA_SLOT_COUNT; ++slot) g.monsdata_slot_ids[slot] = -1;
    hero->slots[SLOT_DISGUISE] = disguise;
    hero->slots[SLOT_DISGUISE].level_bits &= DEVICE_LEVEL_MASK;
}

void reset_group_devices() {
    GameState& g = game_state();
    for (int panel = 0; panel < 2; ++panel) {
        g.remote_panel_victim[panel] = 0;
        g.remote_panels[panel] = 0;
    }
    SpaceObject* hero = hero_ship();
    int steps = 0;
    // Unlike refresh_group_on_jump, this walk includes the hero's own ship.
    for (SpaceObject* o = hero; o != nullptr && steps < MAX_SPACE_OBJECTS; o = next_in_list(*o), ++steps) {
        if (!is_ship(*o)) continue;
        o->disable_victim = o->damage_victim = 0;
        for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) {
            const uint8_t timer = o->slots[slot].timer;
            clear_device_state(o->slots[slot]);
            // The disguise keeps its timer, while every other slot has its timer zeroed.
            if (slot == SLOT_DISGUISE) o->slots[slot].timer = timer;
        }
    }
    for (DeviceSlot& slot : g.current_device_slots) clear_device_state(slot);
    g.all_hostile = 0;
    // The remote panels, device slots and hostility are cleared even when there is no hero ship.
    if (hero == nullptr) return;
    ship_max_hull(*hero);
    if (hero->hull != 0) ship_cruise_speed(*hero);
}
