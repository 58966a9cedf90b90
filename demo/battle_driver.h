// A headless fight in combat space for tests, the benchmark and the
// drune_battle program: a scene from a table (the hero, the enemies, the
// levels of their devices), run step by step as the cockpit runs it: the
// headings turned as the space view does, the passive devices, the enemy
// AI, the combat step and the energy. The hero is flown like a pilot would:
// a live target, its shield, fire by range. Needs a booted PC with the sine
// table loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ShipSetup {
    int32_t type;
    std::array<uint8_t, 18> levels;  // by slot, 0 = empty
    int32_t x, y, z;                 // in combat space
    int32_t weapon;
    uint8_t throttle;
};

struct BattleScene {
    ShipSetup hero;
    std::vector<ShipSetup> enemies;
};

struct BattleOutcome {
    int32_t steps = 0;
    bool hero_lost = false;
    int32_t enemies_left = 0;      // ships and stations still in the list
    int32_t enemies_disabled = 0;  // of those, with hull 0
    int32_t hero_hull = 0;
    int32_t shots_fired = 0;
    int32_t projectiles = 0;  // in flight at the end
};

// A seeded scene: `ships` enemies of every kind with random device levels
// and every weapon fitted somewhere.
BattleScene random_battle_scene(uint32_t seed, int ships);

class BattleDriver {
public:
    // Empties the object pool and sets the scene up as the hero's list.
    explicit BattleDriver(const BattleScene& scene);
    // One step; false once the fight is over: the hero's ship lost or
    // disabled, or no enemy that can fight left.
    bool step();
    // Steps until the fight is over or `steps` have run.
    BattleOutcome run(int32_t steps);
    BattleOutcome outcome() const;
private:
    void hero_turn();
    int32_t steps_ = 0;
    int32_t shots_ = 0;
    bool lost_ = false;
};

std::string describe(const BattleOutcome& o);
