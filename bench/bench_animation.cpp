// Frame cost of sampling a horde's animations: characters of six parts, each running a loop
// and, every second, cross-fading to an attack and back, so about a third are mid-blend.
#include <benchmark/benchmark.h>

#include "platform/animation/Animation.h"
#include "platform/core/Core.h"
#include "platform/core/WorkerPool.h"

using namespace horde;

namespace {

AnimationClipRef RunClip() {
    auto c = std::make_shared<AnimationClip>();
    c->name = "run";
    c->length = 0.6f;
    c->AddPositionCurve("Body", {{0, {0, 1, 0}},
                                 {0.15f, {0, 1.1f, 0}},
                                 {0.3f, {0, 1, 0}},
                                 {0.45f, {0, 1.1f, 0}},
                                 {0.6f, {0, 1, 0}}});
    c->AddRotationCurve("Body/Head", {{0, {0, -5, 0}}, {0.3f, {0, 5, 0}}, {0.6f, {0, -5, 0}}});
    for (const char* limb : {"Body/ArmL", "Body/LegR"})
        c->AddRotationCurve(limb, {{0, {40, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.6f, {40, 0, 0}}});
    for (const char* limb : {"Body/ArmR", "Body/LegL"})
        c->AddRotationCurve(limb, {{0, {-40, 0, 0}}, {0.3f, {40, 0, 0}}, {0.6f, {-40, 0, 0}}});
    return c;
}

AnimationClipRef AttackClip() {
    auto c = std::make_shared<AnimationClip>();
    c->name = "attack";
    c->length = 0.5f;
    c->wrapMode = WrapMode::Once;
    c->AddRotationCurve("Body", {{0, {0, 0, 0}}, {0.2f, {20, 0, 0}}, {0.5f, {0, 0, 0}}});
    c->AddRotationCurve(
        "Body/ArmL",
        {{0, {0, 0, 0}}, {0.2f, {-120, 0, 0}}, {0.35f, {30, 0, 0}}, {0.5f, {0, 0, 0}}});
    c->AddRotationCurve(
        "Body/ArmR",
        {{0, {0, 0, 0}}, {0.2f, {-120, 0, 0}}, {0.35f, {30, 0, 0}}, {0.5f, {0, 0, 0}}});
    return c;
}

// On one thread (threads 1), or on the machine's (threads 0, with the system's threshold).
void SampleHorde(benchmark::State& state, int threads) {
    ProcessState::ResetAll();
    Scene scene;
    const AnimationClipRef run = RunClip(), attack = AttackClip();
    const int n = static_cast<int>(state.range(0));
    std::vector<Animation*> horde;
    for (int i = 0; i < n; ++i) {
        Object& root = scene.CreateObject("Zombie");
        root.transform().localPosition = {float(i % 40), 0, float(i / 40)};
        Object& body = scene.CreateObject("Body", &root);
        for (const char* part : {"Head", "ArmL", "ArmR", "LegL", "LegR"})
            scene.CreateObject(part, &body);
        auto& a = root.AddComponent<Animation>();
        a.AddClip(run);
        a.AddClip(attack);
        a.Play("run");
        a.State("run")->time = 0.01f * float(i % 60);  // out of step, as a real horde
        horde.push_back(&a);
    }
    auto& system = scene.GetSystem<AnimationSystem>();
    system.threads = threads;
    scene.Frame(1 / 60.0f);  // binds every clip that plays
    int frame = 0;
    for (auto _ : state) {
        // What the state machines do: a sixtieth of the horde changes clip each frame.
        for (int i = frame % 60; i < n; i += 60) {
            Animation& a = *horde[static_cast<size_t>(i)];
            if (a.IsPlaying("attack"))
                a.CrossFade("run", 0.2f);
            else
                a.CrossFade("attack", 0.2f);
        }
        system.Update(1 / 60.0f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["threads"] = threads == 1 ? 1 : WorkerPool::Shared().threads();
}

void BM_Animation(benchmark::State& state) {
    SampleHorde(state, 1);
}
BENCHMARK(BM_Animation)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_AnimationThreaded(benchmark::State& state) {
    SampleHorde(state, 0);
}
BENCHMARK(BM_AnimationThreaded)->Arg(1000)->Arg(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
