// A running horde on its own: members built from the drinker template run down an open
// corridor (navigation, animation, sounds and their state machines), no defenders, no
// obstacles. What the horde's own scripts cost per frame, against its size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "app/Types.h"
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
    // Every type: the members' clips call components of other modules (the gunner's flash).
    RegisterAllTypes();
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
        // Ground under the whole grid, from behind its last row to past the goal; wider for a
        // bigger horde, up to 60 m, which keeps the navmesh of 5,000 within the builder's grid.
        const float width = std::min(20 + n / 25.0f, 60.0f);
        const float back = std::max(100.0f, 1.1f * (n / 9 + 1) + 10);
        ground.center = {0, -0.5f, (1900 - back) / 2};
        ground.size = {width, 1, 1900 + back};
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
