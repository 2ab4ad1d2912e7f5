// A running horde on its own: members built from the drinker template run down an open
// corridor (navigation, animation, sounds and their state machines), no defenders, no
// obstacles. What the horde's own scripts cost per frame, against its size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "horde/Horde.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/content/Library.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderContent.h"
#include "platform/storage/AppData.h"
#include "profile/GameParameter.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

void BM_HordeRun(benchmark::State& state) {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterHordeTypes();
    const test::TempDir data;
    AppData::SetFolder(data.path());
    ContentLibrary lib(std::filesystem::path(HORDE_SOURCE_DIR) / "content");
    ContentErrors errors;
    TemplateRef member = lib.Template("zombie_drinker", errors);
    if (!member) {
        state.SkipWithError(errors.empty() ? "no template" : errors.front().ToString().c_str());
        return;
    }

    const int n = static_cast<int>(state.range(0));
    {
        Scene scene;
        scene.CreateObject("GameParameter").AddComponent<GameParameter>().fAdjustment_Damage = 1;
        auto& ground = scene.CreateObject("Ground").AddComponent<NavMeshArea>();
        const float width = 20 + n / 25.0f;
        ground.center = {0, -0.5f, 900};
        ground.size = {width, 1, 2000};
        scene.CreateObject("Goal").SetTag("MainTarget");
        scene.Find("Goal")->transform().SetPosition({0, 0, 1800});
        // The level's grid: nine columns 1.1 apart, rows going back.
        std::vector<Npc_AI*> horde;
        for (int i = 0; i < n; ++i) {
            Object* o = scene.Instantiate(*member, {1.1f * (i % 9 - 4), 0, -1.1f * (i / 9)},
                                          FromEuler({0, static_cast<float>(i * 37 % 360), 0}));
            horde.push_back(o->GetComponent<Npc_AI>());
        }
        scene.Frame(1 / 60.0f);
        for (Npc_AI* ai : horde)
            ai->GoToTarget(NPC_AI_HUNT_RUN);
        for (int i = 0; i < 60; ++i)  // up to speed, spread out
            scene.Frame(1 / 60.0f);
        if (horde.front()->transform().position().z < 2) {
            state.SkipWithError("the horde does not run");
        } else {
            for (auto _ : state)
                scene.Frame(1 / 60.0f);
        }
    }
    ProcessState::ResetAll();
}
BENCHMARK(BM_HordeRun)
    ->ArgName("members")
    ->Arg(5)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
