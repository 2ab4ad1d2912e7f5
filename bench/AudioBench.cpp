// What audio costs the game: building the clips of a level from their recipes (parsed only,
// headless; rendered too, for a device), and keeping the books of a horde's worth of
// overlapping one-shots every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

using namespace horde;

namespace {

std::string ReadRecipe(const std::string& name) {
    std::ifstream in(std::filesystem::path(HORDE_SOURCE_DIR) / "content/audio" / (name + ".txt"));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

AudioClipRef Build(const std::string& name, const std::string& text) {
    ContentErrors errors;
    return SynthesizeClip(name, text, name, errors);
}

// One recipe from scratch, without the cache, parsed and rendered.
void BM_SynthesizeRecipe(benchmark::State& state, const char* name) {
    const std::string text = ReadRecipe(name);
    double seconds = 0;
    for (auto _ : state) {
        AudioClipRef clip = Build(name, text);
        seconds = clip->length;
        benchmark::DoNotOptimize(clip->samples().data());
    }
    state.counters["clip_s"] = seconds;
}
BENCHMARK_CAPTURE(BM_SynthesizeRecipe, hit, "hit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeRecipe, crash, "crash")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeRecipe, coin, "coin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeRecipe, music_loop, "music_loop")->Unit(benchmark::kMillisecond);

// A level's first load: 36 effects (the shipped hit, crash and coin, a dozen of each, each
// a distinct recipe) and 4 music loops, all built from their text; rendered (`range` 1) as
// for a device, or not (0), as headless.
void BM_SynthesizeLevelOf40Clips(benchmark::State& state) {
    std::vector<std::string> texts;
    for (int i = 0; i < 12; ++i)
        for (const char* n : {"hit", "crash", "coin"})
            texts.push_back("seed " + std::to_string(i) + "\n" + ReadRecipe(n));
    for (int i = 0; i < 4; ++i)
        texts.push_back("seed " + std::to_string(i) + "\n" + ReadRecipe("music_loop"));
    const bool render = state.range(0) != 0;
    for (auto _ : state)
        for (size_t i = 0; i < texts.size(); ++i) {
            AudioClipRef clip = Build(std::to_string(i), texts[i]);
            if (render)
                benchmark::DoNotOptimize(clip->samples().data());
            benchmark::DoNotOptimize(clip);
        }
}
BENCHMARK(BM_SynthesizeLevelOf40Clips)
    ->ArgName("rendered")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A level loaded again: every clip comes from the cache (the recipe file is still read).
void BM_LoadCachedClips(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::path(HORDE_SOURCE_DIR) / "content";
    ContentErrors errors;
    for (const char* n : {"hit", "crash", "coin", "music_loop"})
        LoadAudioClip(root, n, errors);
    for (auto _ : state)
        for (int i = 0; i < 10; ++i)
            for (const char* n : {"hit", "crash", "coin", "music_loop"})
                benchmark::DoNotOptimize(LoadAudioClip(root, n, errors));
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_LoadCachedClips)->Unit(benchmark::kMicrosecond);

// A frame of a running horde: `range` sources each start a footstep now and then, the
// output keeps up to 256 voices and is brought up to date once a frame.
void BM_HordeFootstepsFrame(benchmark::State& state) {
    ProcessState::ResetAll();
    Scene scene;
    const AudioClipRef step = Build("step", "noise white 0.12 decay 0.1 sustain 0 lowpass 2000");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i)
        sources.push_back(&scene.CreateObject("Z").AddComponent<AudioSource>());
    size_t next = 0;
    for (auto _ : state) {
        // Each zombie steps about three times a second at 60 frames per second.
        for (int k = 0, n = static_cast<int>(sources.size()) / 20 + 1; k < n; ++k)
            sources[next++ % sources.size()]->PlayOneShot(step, 0.5f);
        scene.Frame(1 / 60.0f);
    }
    state.counters["voices"] = static_cast<double>(AudioOutput::Get().Voices().size());
    ProcessState::ResetAll();
}
BENCHMARK(BM_HordeFootstepsFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
