// Speed of the interior view: the demo start map's hall drawn at 640x400,
// with the camera still (the last frame's order reused) and turning (the
// flood and the order run every frame).
#include <benchmark/benchmark.h>

#include "render_scene.h"

namespace {

// The argument is the view record: 0 640x400, 1 320x200, 2 320x160.
void BM_InteriorViewStill(benchmark::State& state) {
    RenderScene scene(static_cast<int>(state.range(0)));
    scene.frame(0, true);
    for (auto _ : state) scene.frame(0, false);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InteriorViewStill)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_InteriorViewTurning(benchmark::State& state) {
    RenderScene scene;
    int32_t turn = 1;
    for (auto _ : state) {
        scene.frame(turn, true);
        turn = turn % 600 + 7;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InteriorViewTurning)->Unit(benchmark::kMillisecond);

// A room of its own at 640x400, still: empty (0) and with 30 creatures and 30
// objects in view (1), their sprites queued, clipped and drawn.
void BM_InteriorViewRoom(benchmark::State& state) {
    RenderScene scene(0, state.range(0) ? SceneMap::crowded_room : SceneMap::empty_room);
    scene.frame(0, true);
    for (auto _ : state) scene.frame(0, false);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InteriorViewRoom)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
