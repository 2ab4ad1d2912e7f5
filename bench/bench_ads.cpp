// The local ads service: what every frame pays for it (a pump with the banner up and the
// game's three placements known), and one video from its show to its overlay's removal.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/core/ProcessState.h"
#include "platform/services/Ads.h"
#include "platform/ui/Ui.h"

using namespace horde;

namespace {

struct Sink : Component, AdsListener {
    int heard = 0;
    void OnAdsReady(const std::string&) override { ++heard; }
    void OnAdsFinished(const std::string&, AdsResult) override { ++heard; }
};

void StartService(Scene& scene, int listeners) {
    AdsSettings s;
    s.readySeconds = 0;
    s.reloadSeconds = 0;  // a video is ready again at once, so every iteration can show one
    s.placements = {{"banner", 0}, {"video", 0}, {"rewarded", 0}};
    Ads::Configure(s);
    Ads::Initialize("1234567", false);
    for (int i = 0; i < listeners; ++i)
        Ads::AddListener(scene.CreateObject("Listener").AddComponent<Sink>());
    Ads::ShowBanner("banner");
}

void BM_AdsPump(benchmark::State& state) {
    ProcessState::ResetAll();
    RegisterUiTypes();
    {
        Scene scene;
        StartService(scene, 4);
        for (auto _ : state)
            Ads::Pump();
    }
    ProcessState::ResetAll();
}
BENCHMARK(BM_AdsPump)->Unit(benchmark::kNanosecond);

void BM_AdsShowAndSkip(benchmark::State& state) {
    ProcessState::ResetAll();
    RegisterUiTypes();
    {
        Scene scene;
        StartService(scene, 4);
        for (auto _ : state) {
            Ads::Show("rewarded");
            Ads::Skip();
            scene.Frame(1 / 60.0f);  // delivers the callbacks and destroys the overlay
        }
        state.counters["objects"] = static_cast<double>(scene.objectCount());
    }
    ProcessState::ResetAll();
}
BENCHMARK(BM_AdsShowAndSkip)->Unit(benchmark::kMicrosecond);

}  // namespace
