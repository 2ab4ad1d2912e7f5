// A level's frame and its proximity queries against the size of the horde.
//
//   BM_LevelFrame/<horde>  one whole frame (physics, scripts, navigation, animation, sound) of
//                          a long level: 100 defenders, 200 obstacles, 60 walls of three
//                          kinds, 10 grave pits raising zombies, the horde running
//   BM_Nearby/<horde>      the proximity queries of 0.1 s of play: every member asks for a
//                          defender in range, every defender for a member, positions read anew
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Types.h"
#include "defenders/GunTurret_AI.h"
#include "horde/Npc_AI.h"
#include "horde/Waypoint.h"
#include "level/LevelHandler.h"
#include "platform/content/Library.h"
#include "platform/storage/AppData.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "support/TempDir.h"

namespace {

using namespace horde;

constexpr int kDefenders = 100;
constexpr int kObstacles = 200;
constexpr int kWalls = 60;       // plank walls, collapsing fences and sliding barricades
constexpr int kGenerators = 10;  // grave pits, each raising up to nine zombies
constexpr float kLength = 1100;

// The horde of `n`, spread over the nine kinds as a grown profile would hold it.
void HordeOf(int n) {
    ProFile::iQuestState = {};
    for (int k = 0; k < 9; ++k)
        ProFile::iQuestState[k] = n / 9 + (k < n % 9 ? 1 : 0);
}

Object* Place(Scene& scene, const ContentLibrary& lib, const std::string& prefab, Vec3 at) {
    ContentErrors errors;
    TemplateRef t = lib.Template(prefab, errors);
    return t ? scene.Instantiate(*t, at, Identity()) : nullptr;
}

void BM_LevelFrame(benchmark::State& state) {
    const int horde = static_cast<int>(state.range(0));
    ProcessState::ResetAll();
    const test::TempDir folder;
    AppData::SetFolder(folder.path());
    RegisterAllTypes();
    ContentLibrary lib(std::filesystem::path(HORDE_SOURCE_DIR) / "content");
    ProFile::Initialise();
    HordeOf(horde);

    Scene scene;
    Place(scene, lib, "RunWide", {0, 0, 0});
    // Ground from far behind the start line (a big horde stands in long rows) to the end.
    Object& land = scene.CreateObject("Land");
    land.SetTag("Land");
    const float back = 1.1f * (horde / 9 + 2) + 10;
    land.transform().SetPosition({0, -0.5f, (kLength - back) / 2});
    land.transform().localScale = {14, 1, kLength + back};
    Place(scene, lib, "main_target", {0, 0, kLength});
    const char* guns[] = {"gun_fixed", "gun_burst"};
    for (int i = 0; i < kDefenders; ++i)
        Place(scene, lib, guns[i % 2], {i % 2 ? 5.0f : -5.0f, 0, 20.0f + 10 * i});
    const char* obstacles[] = {"crate", "barrel", "fence", "cactus", "body_pile"};
    for (int i = 0; i < kObstacles; ++i)
        Place(scene, lib, obstacles[i % 5], {-3.0f + 1.5f * (i % 5), 0, 15.0f + 5 * i});
    const char* walls[] = {"wall_planks", "fence_collapsing", "wall_sliding"};
    for (int i = 0; i < kWalls; ++i)
        Place(scene, lib, walls[i % 3], {0, 0, 12.0f + 17 * i});
    // The path the raised zombies walk, as the levels hold it.
    Object& world = scene.CreateObject("World");
    Object& path = scene.CreateObject("RisenPath", &world);
    path.AddComponent<Waypoint_Union>();
    for (int i = 0; i < 2; ++i) {
        Object& node = scene.CreateObject("Node" + std::to_string(i), &path);
        node.transform().SetPosition({-4, 0, 30.0f + 500 * i});
        node.AddComponent<Waypoint_Node>();
    }
    for (int i = 0; i < kGenerators; ++i)
        Place(scene, lib, "grave_pit", {0, 0, 6.0f + 100 * i});
    ContentErrors errors;
    Object& handler = scene.CreateObject("LevelHandler");
    LevelHandler& level = handler.AddComponent<LevelHandler>();
    for (const char* kind :
         {"zombie_drinker", "zombie_medic", "zombie_soldier", "zombie_chicken", "zombie_mask",
          "zombie_fat", "zombie_monster", "zombie_gunner", "zombie_tank"})
        level.m_NpcPrefabsList.push_back(lib.Template(kind, errors));
    if (!errors.empty()) {
        state.SkipWithError(errors.front().ToString().c_str());
        return;
    }

    const float dt = 1 / 60.0f;
    scene.Frame(dt);  // spawns the horde
    level.en_LevelHandlerState = LEVEL_START;
    for (int i = 0; i < 120; ++i)  // two seconds: the horde is running and spread out
        scene.Frame(dt);
    for (auto _ : state)
        scene.Frame(dt);
    state.counters["members"] = static_cast<double>(level.i_NpcNum);
    state.counters["alive"] = static_cast<double>(GameParameter::instace.get()->iLeftEnemy);
    int raised = 0;  // characters the grave pits raised, not members of the horde
    for (const Npc_AI* npc : scene.FindObjectsOfType<Npc_AI>())
        raised += !npc->bSpawnedByLevel;
    state.counters["raised"] = raised;
}
// 2,000 to 4,000 show how the cost grows once the horde outgrows the caches.
BENCHMARK(BM_LevelFrame)
    ->Arg(5)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(4000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

// Members and defenders made in code (behaviours only, nothing else runs): the horde spread
// over the first 300 m of the corridor, a defender every 10 m on alternate sides.
void BM_Nearby(benchmark::State& state) {
    const int horde = static_cast<int>(state.range(0));
    ProcessState::ResetAll();
    Random::InitState(3);
    Scene scene;
    std::vector<Vec3> defenders;
    for (int i = 0; i < kDefenders; ++i) {
        Object& o = scene.CreateObject("Turret");
        o.SetTag("Player");
        const Vec3 at{i % 2 ? 5.0f : -5.0f, 0, 20.0f + 10 * i};
        o.transform().SetPosition(at);
        o.AddComponent<GunTurret_AI>().SetEnabled(false);
        defenders.push_back(at);
    }
    LevelHandler& level = scene.CreateObject("LevelHandler").AddComponent<LevelHandler>();
    scene.Frame(1 / 60.0f);  // lists the defenders
    std::vector<Object*> members;
    for (int i = 0; i < horde; ++i) {
        Object& o = scene.CreateObject("Member");
        o.transform().SetPosition({Random::Range(-6.0f, 6.0f), 0, Random::Range(0.0f, 300.0f)});
        Npc_AI& ai = o.AddComponent<Npc_AI>();
        ai.SetEnabled(false);
        ai.bDead = Random::Range(0, 10) == 0;  // a few already fallen
        level.m_NpcList.emplace_back(&o);
        members.push_back(&o);
    }
    level.en_LevelHandlerState = LEVEL_PLAY;
    int64_t found = 0;
    for (auto _ : state) {
        // Each iteration is a new frame: the queries read the positions once more.
        ++Time::frameCount;
        for (Object* m : members)
            found += level.GetEnemyNearby(m->transform().position(), 20) >= 0;
        for (const Vec3& d : defenders)
            found += level.GetPlayerNearby(d, 18) >= 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * (horde + kDefenders));
}
BENCHMARK(BM_Nearby)->Arg(5)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
