// Gunners' shots in flight and landing.
//
//   BM_Projectiles/<n>  one frame with n shots in the air over a corridor: each flies its arc
//                       from a muzzle (in the first 120 m, where the arc is steep enough for
//                       every shot) to a target 8 to 30 m ahead and half a metre lower, lands,
//                       bursts into its impact effect (and pushes what is near) and is replaced at
//                       once by a new shot, so n stay in flight; physics, the shots' scripts and
//                       the effects
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Types.h"
#include "defenders/Npc_EnemyBullet.h"
#include "platform/content/Library.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace {

using namespace horde;

void BM_Projectiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ProcessState::ResetAll();
    Random::InitState(11);
    RegisterAllTypes();
    ContentLibrary lib(std::filesystem::path(HORDE_SOURCE_DIR) / "content");
    ContentErrors errors;
    TemplateRef shotTemplate = lib.Template("gunner_shot", errors);
    if (!shotTemplate) {
        state.SkipWithError("no gunner_shot template");
        return;
    }
    Scene scene;
    Object& land = scene.CreateObject("Land");
    land.SetTag("Land");
    land.transform().SetPosition({0, -0.5f, 150});
    land.AddComponent<BoxCollider>().size = {14, 1, 400};

    // Muzzles and targets along the corridor, one pair per shot kept in the air.
    std::vector<Object*> tips, targets;
    for (int i = 0; i < n; ++i) {
        Object& tip = scene.CreateObject("Tip");
        tip.transform().SetPosition(
            {Random::Range(-5.0f, 5.0f), Random::Range(0.8f, 1.2f), Random::Range(0.0f, 120.0f)});
        Object& target = scene.CreateObject("Target");
        target.transform().SetPosition(
            tip.transform().position() +
            Vec3(Random::Range(-3.0f, 3.0f), -0.5f, Random::Range(8.0f, 30.0f)));
        tips.push_back(&tip);
        targets.push_back(&target);
    }
    std::vector<Ref<Object>> shots(static_cast<size_t>(n));
    int fired = 0, refused = 0;
    const auto refill = [&] {
        for (size_t i = 0; i < shots.size(); ++i) {
            if (shots[i].get())
                continue;
            Object* shot =
                scene.Instantiate(*shotTemplate, tips[i]->transform().position(), Identity());
            if (!shot)
                continue;
            Npc_EnemyBullet* b = shot->GetComponent<Npc_EnemyBullet>();
            b->t_GunTip = Ref<Transform>(&tips[i]->transform());
            b->t_GunTarget = Ref<Transform>(&targets[i]->transform());
            shots[i] = Ref<Object>(shot);
            ++fired;
        }
    };
    const auto countRefused = [&] {
        for (const Ref<Object>& s : shots)
            if (const Object* o = s.get())
                if (const Npc_EnemyBullet* b = o->GetComponent<Npc_EnemyBullet>())
                    refused += o->destroyRequested() && !b->launched();
    };
    const float dt = 1 / 60.0f;
    refill();
    for (int i = 0; i < 120; ++i) {  // two seconds: shots in every phase of their flight
        scene.Frame(dt);
        refill();
    }
    fired = 0;
    for (auto _ : state) {
        scene.Frame(dt);
        refill();
    }
    countRefused();
    state.counters["landed_per_frame"] =
        static_cast<double>(fired) / static_cast<double>(state.iterations());
    state.counters["in_flight"] = static_cast<double>(n - refused);
}
BENCHMARK(BM_Projectiles)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
