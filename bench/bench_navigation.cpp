// Navigation costs: building a level's navmesh, and one crowd update of a horde running down a
// corridor (our crowd, with the library's DetourCrowd on the same mesh for comparison).
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/WorkerPool.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/Navigation.h"

using namespace horde;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWidth = 20;      // corridor, x in [-10, 10]
constexpr float kLength = 2000;   // z in [-10, kLength]
constexpr float kSpacing = 1.2f;  // grid formation of the horde at the start
constexpr int kPerRow = 15;
constexpr float kRewindAt = 1400;  // the front is moved back by kRewindBy before it gets here
constexpr float kRewindBy = 1000;

void Corridor(Scene& scene, float length) {
    Object& road = scene.CreateObject("Road");
    road.SetTag("Land");
    road.transform().localPosition = {0, -0.5f, (length - 10) / 2};
    road.transform().localScale = {kWidth, 1, length + 10};
}

Vec3 FormationSlot(int i) {
    return {-0.5f * kSpacing * (kPerRow - 1) + kSpacing * float(i % kPerRow), 0,
            kSpacing * float(i / kPerRow)};
}

// Zombies of radius 0.5 at run speed, acceleration 100, standing in formation.
std::vector<NavMeshAgent*> SpawnHorde(Scene& scene, int n) {
    std::vector<NavMeshAgent*> horde;
    for (int i = 0; i < n; ++i) {
        Object& z = scene.CreateObject("Zombie");
        z.SetTag("Enemy");
        z.transform().localPosition = FormationSlot(i);
        auto& a = z.AddComponent<NavMeshAgent>();
        a.speed = 10;
        a.acceleration = 100;
        a.radius = 0.5f;
        a.angularSpeed = 360;
        horde.push_back(&a);
    }
    return horde;
}

// A running horde, all heading for the far end of the corridor.
// On `threads` threads (1: this one alone, 0: every core), from the crowd's own threshold on;
// BM_CrowdThreaded/N/T runs on T threads.
void RunningHorde(benchmark::State& state, int threads) {
    ProcessState::ResetAll();
    Scene scene;
    Corridor(scene, kLength);
    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    CrowdSettings settings = nav.crowdSettings();
    settings.threads = threads;
    nav.SetCrowdSettings(settings);
    const int n = static_cast<int>(state.range(0));
    const std::vector<NavMeshAgent*> horde = SpawnHorde(scene, n);
    const Vec3 goal{0, 0, kLength - 5};
    for (NavMeshAgent* a : horde)
        a->SetDestination(goal);
    for (int i = 0; i < 60; ++i)
        nav.Update(kDt);  // up to speed and spread out

    int sinceCheck = 0;
    for (auto _ : state) {
        nav.Update(kDt);
        if (++sinceCheck < 256)
            continue;
        sinceCheck = 0;
        float front = 0;
        for (NavMeshAgent* a : horde)
            front = std::max(front, a->transform().position().z);
        if (front < kRewindAt)
            continue;
        // Move the whole running horde back down the corridor, out of the timing.
        state.PauseTiming();
        for (NavMeshAgent* a : horde)
            a->transform().Translate({0, 0, -kRewindBy});
        nav.Update(kDt);
        state.ResumeTiming();
    }
    float slowest = 1e9f;
    for (NavMeshAgent* a : horde)
        slowest = std::min(slowest, glm::length(a->velocity()));
    state.counters["agents"] = n;
    state.counters["slowest_m_per_s"] = slowest;
    state.counters["threads"] = threads > 0 ? threads : WorkerPool::Shared().threads();
}

void BM_Crowd(benchmark::State& state) {
    RunningHorde(state, 1);
}
BENCHMARK(BM_Crowd)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CrowdThreaded(benchmark::State& state) {
    RunningHorde(state, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_CrowdThreaded)
    ->ArgsProduct({{1000, 5000}, {0, 4}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same horde with its two front rows stopped (beating down an obstacle) for five seconds
// of play: the rest runs into them, flows around them and piles up behind.
void BM_CrowdPileUp(benchmark::State& state) {
    ProcessState::ResetAll();
    Scene scene;
    Corridor(scene, kLength);
    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    const int n = static_cast<int>(state.range(0));
    const std::vector<NavMeshAgent*> horde = SpawnHorde(scene, n);
    for (NavMeshAgent* a : horde)
        a->SetDestination({0, 0, kLength - 5});
    for (int i = 0; i < 30; ++i)
        nav.Update(kDt);
    for (int i = std::max(0, n - 2 * kPerRow); i < n; ++i)
        horde[i]->SetStopped(true);
    for (auto _ : state)
        nav.Update(kDt);
    state.counters["agents"] = n;
}
BENCHMARK(BM_CrowdPileUp)->Arg(1000)->Arg(5000)->Iterations(300)->Unit(benchmark::kMillisecond);

// Every agent of a horde given a new destination in one frame (the level's start, a target
// that every zombie turns to): planning and the corridors, without moving.
void BM_CrowdSetDestination(benchmark::State& state) {
    ProcessState::ResetAll();
    Scene scene;
    Corridor(scene, kLength);
    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    const int n = static_cast<int>(state.range(0));
    const std::vector<NavMeshAgent*> horde = SpawnHorde(scene, n);
    nav.EnsureNavMesh();
    float side = 1;
    for (auto _ : state) {
        side = -side;
        for (NavMeshAgent* a : horde)
            benchmark::DoNotOptimize(a->SetDestination({3 * side, 0, 900}));
    }
    state.counters["agents"] = n;
}
BENCHMARK(BM_CrowdSetDestination)->Arg(5000)->Unit(benchmark::kMillisecond);

// The library's own crowd on the same navmesh and formation, with separation and turn
// anticipation only (its cheapest useful setting): what our crowd is measured against.
void BM_DetourCrowd(benchmark::State& state) {
    ProcessState::ResetAll();
    Scene scene;
    Corridor(scene, kLength);
    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    const NavMesh* mesh = nav.EnsureNavMesh();
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(n, 0.5f, &mesh->detour());
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 100;
    params.maxSpeed = 10;
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
    Vec3 goal{0, 0, kLength - 5}, onMesh;
    const PolyRef goalRef = mesh->FindNearest(goal, Vec3(2, 4, 2), &onMesh);
    for (int i = 0; i < n; ++i) {
        const Vec3 p = FormationSlot(i);
        const int id = crowd->addAgent(&p.x, &params);
        crowd->requestMoveTarget(id, goalRef, &onMesh.x);
    }
    for (int i = 0; i < 60; ++i)
        crowd->update(kDt, nullptr);
    int sinceCheck = 0;
    for (auto _ : state) {
        crowd->update(kDt, nullptr);
        if (++sinceCheck < 256)
            continue;
        sinceCheck = 0;
        float front = 0;
        for (int i = 0; i < n; ++i)
            front = std::max(front, crowd->getAgent(i)->npos[2]);
        if (front < kRewindAt)
            continue;
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            const Vec3 p{ag->npos[0], ag->npos[1], ag->npos[2] - kRewindBy};
            crowd->removeAgent(i);
            const int id = crowd->addAgent(&p.x, &params);
            crowd->requestMoveTarget(id, goalRef, &onMesh.x);
        }
        crowd->update(kDt, nullptr);
        state.ResumeTiming();
    }
    state.counters["agents"] = n;
}
BENCHMARK(BM_DetourCrowd)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Building the navmesh of a level-sized corridor (20 m x 300 m of ground) at scene load.
void BM_NavMeshBuild(benchmark::State& state) {
    ProcessState::ResetAll();
    Scene scene;
    Corridor(scene, static_cast<float>(state.range(0)));
    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.Rebuild());
    state.counters["polygons"] = nav.navMesh() ? nav.navMesh()->polygonCount() : 0;
}
BENCHMARK(BM_NavMeshBuild)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
