// A fight in combat space held at one moment: the hero, 40 ships (or as many
// as asked) and the projectiles they have just launched, as many as the pool
// holds, restored before every measured step so that each step does the same
// work.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle_driver.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/startup.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/space/combat_simulation.h"
#include "world/space/enemy_ai.h"
#include "world/space/energy_model.h"

struct SpaceScene {
    std::filesystem::path root;
    std::vector<uint8_t> snapshot;
    std::unique_ptr<BattleDriver> driver;

    explicit SpaceScene(int ships = 40) {
        root = std::filesystem::temp_directory_path() / ("drune-space-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        pc::Config config;
        config.root = root;
        pc::boot(config, std::make_unique<pc::HeadlessHost>());
        auto sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        driver = std::make_unique<BattleDriver>(random_battle_scene(5, ships));
        // Five launches from every ship, their weapons taking turns.
        SpaceObject* hero = hero_ship();
        for (int round = 0; round < 5; ++round)
            for (SpaceObject* o = next_in_list(*hero); o != nullptr && o->type < OBJ_SHOT; o = next_in_list(*o)) {
                o->weapon = (o->weapon + 1) & 3;
                launch_projectile(*o, object_ref(*hero));
            }
        const uint8_t* block = reinterpret_cast<const uint8_t*>(&game_state());
        snapshot.assign(block, block + sizeof(GameState));
    }
    ~SpaceScene() {
        driver.reset();
        pc::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void restore() { std::memcpy(&game_state(), snapshot.data(), snapshot.size()); }
    // What the cockpit runs once a frame.
    static void cockpit_step() {
        apply_passive_devices();
        update_enemy_ships();
        update_space_objects();
        enemy_weapon_ai();
        update_ship_energy();
    }
    static int objects() {
        int n = 0;
        for (SpaceObject* o = hero_ship(); o != nullptr; o = next_in_list(*o)) ++n;
        return n;
    }
};
