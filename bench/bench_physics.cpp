// Physics step cost with a horde: kinematic capsules running through box triggers.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace {

using namespace horde;

// Counts the messages, so the delivery is part of the measured cost.
class Counter : public Component {
  public:
    int* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerExit(Collider&) override { ++*count; }
};

// `agents` capsules on a 40 m wide corridor, each running forward at its own speed and
// wrapping around at the end; 200 box triggers (walls, crates, turret volumes) along it. One
// iteration moves every capsule and runs one physics step. The capsules carry kinematic
// bodies, or (agentDriven) no body and the driven-externally flag a navigation agent sets.
void RunTriggers(benchmark::State& state, bool agentDriven) {
    ProcessState::ResetAll();
    const int agents = static_cast<int>(state.range(0));
    constexpr float kLength = 400, kWidth = 40;
    Scene scene;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    int messages = 0;
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        Object& o = scene.CreateObject("Trigger");
        o.transform().SetPosition(
            {Random::Range(-kWidth / 2, kWidth / 2), 1, Random::Range(0.0f, kLength)});
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {Random::Range(1.0f, 4.0f), 2, Random::Range(1.0f, 4.0f)};
        box.isTrigger = true;
        o.AddComponent<Counter>().count = &messages;
    }
    std::vector<Transform*> movers;
    std::vector<float> speeds;
    for (int i = 0; i < agents; ++i) {
        Object& o = scene.CreateObject("Zombie");
        o.transform().SetPosition(
            {Random::Range(-kWidth / 2, kWidth / 2), 0, Random::Range(0.0f, kLength)});
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        if (agentDriven)
            capsule.SetDrivenExternally(true);
        else
            o.AddComponent<Rigidbody>().isKinematic = true;
        o.AddComponent<Counter>().count = &messages;
        movers.push_back(&o.transform());
        speeds.push_back(Random::Range(2.0f, 5.0f));
    }
    world.FixedStep(Time::fixedDeltaTime);  // builds the world outside the measured loop
    for (auto _ : state) {
        for (size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->localPosition;
            p.z += speeds[i] * Time::fixedDeltaTime;
            if (p.z > kLength)
                p.z -= kLength;
            movers[i]->localPosition = p;
        }
        world.FixedStep(Time::fixedDeltaTime);
    }
    state.counters["pairs"] = world.stats().triggerPairs;
    state.counters["messages/step"] =
        benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kAvgIterations);
}

void BM_Triggers(benchmark::State& state) {
    RunTriggers(state, false);
}
void BM_TriggersAgentDriven(benchmark::State& state) {
    RunTriggers(state, true);
}
BENCHMARK(BM_Triggers)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriggersAgentDriven)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
