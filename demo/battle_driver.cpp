/*
 * Builds a seeded fight and runs it against the global game state and object pool.
 * random_battle_scene draws every ship from one mt19937. The constructor resets generators and
 * counters, creates the hero and then each enemy through create_ship, and links the enemies after
 * the hero. step runs one cockpit frame followed by hero_turn, run repeats step, and outcome walks
 * the hero's list to count what is left.
 */
#include "battle_driver.h"

#include <random>
#include <stdexcept>

#include "pc/clib.h"
#include "platform/primitives.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "platform/anim_streams.h"
#include "world/interior/level/resource_sets.h"
#include "world/space/combat_simulation.h"
#include "world/space/energy_model.h"
#include "world/space/enemy_ai.h"
#include "world/space/space_object.h"
#include "world/space/space_view.h"
#include "world/space/targets.h"

namespace {

constexpr uint8_t kHalfShares = 128;
constexpr uint8_t kHeroShieldTimer = 90;  // as the hero's device panel starts it

// Throws once the pool is empty, so a scene can hold no more objects than the pool; the
// destination starts at the position, and the hull is filled last, after type and levels are
// written.
SpaceObject& create_ship(const ShipSetup& setup) {
    SpaceObject* o = spaceobj_alloc();
    if (o == nullptr) throw std::runtime_error("battle scene larger than the object pool");
    o->type = setup.type;
    o->apparent_type = setup.type;
    for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) {
        o->slots[slot].level_bits = static_cast<uint8_t>(setup.levels[slot] & DEVICE_LEVEL_MASK);
        o->slots[slot].charge = DEVICE_CHARGED;
    }
    o->pos_x = setup.x;
    o->pos_y = setup.y;
    o->pos_z = setup.z;
    o->dest_x = setup.x;
    o->dest_y = setup.y;
    o->dest_z = setup.z;
    o->weapon = setup.weapon & 3;
    o->share_weapons = o->share_hull = o->share_devices = kHalfShares;
    o->throttle = is_station(setup.type) ? 0 : setup.throttle;
    o->steering_mode = o->index & 3;
    o->hull = ship_max_hull(*o);
    return *o;
}


}  // namespace

// Everything comes from one mt19937 drawn in a fixed order, so equal seeds give equal scenes;
// below(n) yields 0 to n - 1.
BattleScene random_battle_scene(uint32_t seed, int ships) {
    std::mt19937 rng(seed);
    auto below = [&](uint32_t n) { return static_cast<int32_t>(rng() % n); };
    auto random_ship = [&](int32_t type) {
        ShipSetup s{};
        s.type = type;
        for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) s.levels[slot] = static_cast<uint8_t>(below(9));
        // These four slots are redrawn as 1 to 8, so no ship lacks them.
        for (int slot : {SLOT_HULL, SLOT_REACTOR, SLOT_WEAPON_0, SLOT_WEAPON_3})
            s.levels[slot] = static_cast<uint8_t>(1 + below(8));
        s.x = below(60000) - 30000;
        s.y = below(16384) - 8192;
        s.z = below(60000) - 30000;
        s.weapon = below(4);
        s.throttle = static_cast<uint8_t>(64 + below(128));
        return s;
    };
    BattleScene scene;
    scene.hero = random_ship(OBJ_HERO_SHIP);
    scene.hero.levels[SLOT_HULL] = 8;
    scene.hero.x = scene.hero.z = 0;
    scene.hero.y = -8000;
    for (int i = 0; i < ships; ++i)
        scene.enemies.push_back(random_ship(i == 12 ? OBJ_BLACK_SHIP : below(OBJ_BLACK_SHIP)));
    return scene;
}

BattleDriver::BattleDriver(const BattleScene& scene) {
    // Every fight starts from the same state of the generators and the
    // simulation's counters, so a scene always ends the same way.
    GameState& g = game_state();
    random_state[0] = 0xFF;
    pc::srand(1);
    simulation_step = 0;
    device_damage_cursor = 0;
    g.all_hostile = 0;
    g.reactivation_progress = 0;
    g.object_free_head = -1;
    g.object_high_water = 0;
    // The hero comes first and becomes player_object, the target every enemy gets; enemies are
    // appended to the hero's list, which step and outcome walk.
    SpaceObject& hero = create_ship(scene.hero);
    g.player_object = object_ref(hero);
    g.remembered_throttle = hero.throttle;
    ship_cruise_speed(hero);
    hero.weapon_energy = WEAPON_ENERGY_FULL;
    for (const ShipSetup& setup : scene.enemies) {
        SpaceObject& o = create_ship(setup);
        o.target = g.player_object;
        ship_cruise_speed(o);
        append_to_hero_list(o);
    }
    current_screen = CURRENT_SCREEN_COCKPIT;
    anim_current_slot = -1;
    for (AnimRequest& r : anim_requests) r = {};
    approach_state = -1;
    evasive_state = -1;
    course_mode = COURSE_PURSUE;
    throttle_request = 0;
    reset_target_cycle();
}

// The hero's side of the fight as its pilot would fly it: a live target,
// the shield up when it is ready, and fire by range when the weapon is charged.
void BattleDriver::hero_turn() {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    SpaceObject* target = space_object(g.target_object);
    // A new target is chosen when there is none, when it is the hero or when its hull is 0: the
    // first list entry that is placed, of a type up to OBJ_BLACK_SHIP, with hull left and no cloak
    // timer running; position counts from 0.
    if (target == nullptr || target == hero || target->hull == 0) {
        target = nullptr;
        int32_t position = 0;
        for (SpaceObject* o = next_in_list(*hero); o != nullptr && target == nullptr; o = next_in_list(*o), ++position) {
            if (is_placed(*o) && o->type <= OBJ_BLACK_SHIP && o->hull > 0 && !timer_runs(*o, SLOT_CLOAK)) {
                target = o;
                g.target_object = object_ref(*o);
                g.target_list_index = position;
            }
        }
    }
    // A disabled hero or no target ends the turn without shield or fire.
    if (hero->hull == 0 || target == nullptr) return;
    int32_t level = 0;
    if (device_ready(*hero, SLOT_SHIELD, &level)) {
        hero->slots[SLOT_SHIELD].timer = kHeroShieldTimer;
        hero->slots[SLOT_SHIELD].charge = 0;
    }
    uint32_t d = distance_between(*hero, *target);
    choose_weapon_by_range(*hero, d);
    int32_t w = hero->weapon & 3;
    // No shot unless the energy covers the chosen weapon's cost and the target is in its range:
    // with energy 20 and cost 8 the hero fires and keeps 12.
    if (hero->weapon_energy < WEAPON_COST[w] || d > static_cast<uint32_t>(WEAPON_RANGE[w])) return;
    hero->weapon_energy = static_cast<int8_t>(hero->weapon_energy - WEAPON_COST[w]);
    g.all_hostile = 0xFF;
    // shots_ counts only launches that return an object.
    if (launch_projectile(*hero, g.target_object) != nullptr) ++shots_;
}

bool BattleDriver::step() {
    SpaceObject* hero = hero_ship();
    // A lost fight or no hero ends at once, without counting a step.
    if (lost_ || hero == nullptr) return false;
    try {
        // The cockpit's frame: the view turns the headings of what it draws,
        // then the passive devices, the enemies, the combat step, the
        // enemies' fire and the energy.
        for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o))
            if (object_turns_in_view(*o, *hero)) update_heading(*o, static_cast<uint32_t>(steps_));
        apply_passive_devices();
        update_enemy_ships();
        update_space_objects();
        enemy_weapon_ai();
        update_ship_energy();
        hero_turn();
    } catch (const FlowJump& jump) {
        // Only GameLost is caught; any other jump goes on to the caller.
        if (jump.entry != FlowEntry::GameLost) throw;
        lost_ = true;
    }
    ++steps_;
    // A disabled hero fights on aboard its ship, not out here.
    BattleOutcome now = outcome();
    // Going on needs an enemy with hull left: 5 enemies left with 5 disabled end the fight.
    return !lost_ && now.hero_hull > 0 && now.enemies_left > now.enemies_disabled;
}

BattleOutcome BattleDriver::run(int32_t steps) {
    // The body is empty: step does the work, and its false ends the loop early.
    for (int32_t i = 0; i < steps && step(); ++i) {
    }
    return outcome();
}

BattleOutcome BattleDriver::outcome() const {
    BattleOutcome out;
    out.steps = steps_;
    out.hero_lost = lost_;
    out.shots_fired = shots_;
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return out;
    out.hero_hull = hero->hull;
    for (SpaceObject* o = next_in_list(*hero); o != nullptr; o = next_in_list(*o)) {
        // Entries of type OBJ_SHOT or above count as projectiles, the rest as enemies, disabled
        // when their hull is 0.
        if (o->type >= OBJ_SHOT) {
            ++out.projectiles;
        } else {
            ++out.enemies_left;
            if (o->hull == 0) ++out.enemies_disabled;
        }
    }
    return out;
}

std::string describe(const BattleOutcome& o) {
    std::string s = "steps " + std::to_string(o.steps) + ": ";
    if (o.hero_lost)
        s += "the hero's ship was lost";
    else if (o.hero_hull == 0)
        s += "the hero's ship is disabled";
    else
        s += "the hero's ship holds, hull " + std::to_string(o.hero_hull);
    s += "; enemies left " + std::to_string(o.enemies_left) + " (" + std::to_string(o.enemies_disabled) +
         " disabled); shots fired " + std::to_string(o.shots_fired) + ", in flight " + std::to_string(o.projectiles);
    return s;
}
