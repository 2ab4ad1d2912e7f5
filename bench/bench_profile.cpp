// Saving the profile: one SaveProFile after a won level, on each back-end, on the real disk.
// Besides the mean, each run reports the median and the worst single save (median_us,
// worst_us): a save is a flush to the device, and its worst case is what a player feels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/ProcessState.h"
#include "platform/storage/AppData.h"
#include "profile/ProFile.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

void BM_SaveProfile(benchmark::State& state, int backend) {
    const test::TempDir dir;
    ProcessState::ResetAll();
    AppData::SetFolder(dir.path());
    ProFile::SelectBackend(backend);
    ProFile::Initialise();  // the first start stores the defaults

    std::vector<double> us;
    us.reserve(4096);
    for (auto _ : state) {
        // What the results panel changes when a level is won.
        structPlayerData& p = ProFile::str_PlayerData;
        p.iCoins += 37;
        p.iTopScores += 1;
        p.i_TotalLevelCount += 1;
        p.i_CurentLevel = (p.i_CurentLevel + 1) % 8;
        ProFile::SaveCurentPlayer();
        const auto start = std::chrono::steady_clock::now();
        ProFile::SaveProFile();
        const auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["worst_us"] = us.back();
    }
    ProcessState::ResetAll();
}

BENCHMARK_CAPTURE(BM_SaveProfile, kv, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveProfile, binary, 0)->Unit(benchmark::kMicrosecond);

}  // namespace
