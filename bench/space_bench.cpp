// One step of the combat simulation with the hero, 40 ships and 200
// projectiles in flight; and the cockpit's whole step with the passive
// devices, the enemy AI, the enemies' fire and the energy of every ship, with
// 40 and with 400 ships.
#include <benchmark/benchmark.h>

#include "space_scene.h"

namespace {

void BM_CombatStep(benchmark::State& state) {
    SpaceScene scene;
    state.counters["objects"] = SpaceScene::objects();
    for (auto _ : state) {
        state.PauseTiming();
        scene.restore();
        state.ResumeTiming();
        update_space_objects();
    }
}
BENCHMARK(BM_CombatStep);

// The argument is the number of ships.
void BM_CockpitStep(benchmark::State& state) {
    SpaceScene scene(static_cast<int>(state.range(0)));
    state.counters["objects"] = SpaceScene::objects();
    for (auto _ : state) {
        state.PauseTiming();
        scene.restore();
        state.ResumeTiming();
        SpaceScene::cockpit_step();
    }
}
BENCHMARK(BM_CockpitStep)->Arg(40)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
