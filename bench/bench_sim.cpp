// `horde sim` for one level: from the splash, through the menu scene, the help and the main
// menu, to the first level's results, by the next bot's taps, with the default horde on a fresh
// profile. The counter is the simulated time over the wall time of the run (the figure the
// sim's speed line prints).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Paths.h"
#include "app/Sim.h"
#include "support/TempDir.h"

namespace {

void BM_SimLevel(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        horde::test::TempDir dir;
        horde::SimOptions o;
        o.content = horde::DefaultContentDir();
        o.dataDir = dir.path();
        o.levels = 1;
        const auto start = std::chrono::steady_clock::now();
        const horde::SimResult r = horde::RunSim(o);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r.exitCode) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        simulated += r.simulatedSeconds;
    }
    state.counters["speed_x"] = simulated / std::max(wall, 1e-9);
}
BENCHMARK(BM_SimLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
