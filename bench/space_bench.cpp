// One step of the combat simulation with the hero, 40 ships and 200
// projectiles in flight.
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

}  // namespace

BENCHMARK_MAIN();
