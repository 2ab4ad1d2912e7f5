// Render data at horde scale: keeping the draw lists current and simulating particles must
// cost a small part of a frame.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace horde;

namespace {

// Every renderer of a horde switched off and on again (flashes blink, parts hide and show).
void BM_RendererToggle(benchmark::State& state) {
    Scene scene;
    auto shared = std::make_shared<Material>("Skin");
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < state.range(0); ++i) {
        auto& r = scene.CreateObject("part").AddComponent<MeshRenderer>();
        r.sharedMaterial = shared;
        renderers.push_back(&r);
    }
    for (auto _ : state) {
        for (MeshRenderer* r : renderers)
            r->SetEnabled(false);
        for (MeshRenderer* r : renderers)
            r->SetEnabled(true);
        benchmark::DoNotOptimize(scene.GetSystem<RenderWorld>().renderers().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RendererToggle)->Arg(30000)->Unit(benchmark::kMillisecond);

// One frame of particles: emitters at their steady state (emission balancing deaths).
void BM_ParticleFrame(benchmark::State& state) {
    Scene scene;
    const int emitters = static_cast<int>(state.range(0));
    for (int i = 0; i < emitters; ++i) {
        auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>();
        ps.rateOverTime = 250;
        ps.startLifetime = 2;
        ps.gravityModifier = 1;
    }
    auto& world = scene.GetSystem<RenderWorld>();
    for (int i = 0; i < 180; ++i)
        world.Update(1 / 60.0f);
    int64_t particles = 0;
    for (ParticleSystem* p : world.particleSystems())
        particles += p->particleCount();
    for (auto _ : state)
        world.Update(1 / 60.0f);
    state.counters["particles"] = static_cast<double>(particles);
    state.SetItemsProcessed(state.iterations() * particles);
}
BENCHMARK(BM_ParticleFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
