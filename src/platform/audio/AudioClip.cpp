/*
 * Turns named text recipes into shared clips and renders each clip's samples at most once.
 * LoadAudioClip reads the recipe file on every call and compares its text with the cached copy, so
 * only new or changed text reaches SynthesizeClip. A clip built from a recipe holds it until
 * samples() trades it for the samples, which happens during the load when the current output plays
 * samples.
 */
#include "AudioClip.h"

#include <map>

#include "AudioOutput.h"
#include "Synth.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/storage/Files.h"

namespace horde {
namespace {

std::atomic<uint64_t> gRenders{0};

// Clips by name with the recipe text they were built from: a level naming forty clips costs
// forty file reads after the first time, and an edited recipe is built afresh.
struct CachedClip {
    std::string recipe;
    AudioClipRef clip;
};

std::map<std::string, CachedClip, std::less<>>& Cache() {
    static std::map<std::string, CachedClip, std::less<>> cache;
    return cache;
}

// Clearing drops only the cache's share of each clip; a clip still held elsewhere lives on.
const bool kReset = ProcessState::RegisterReset([] { Cache().clear(); });

// A device backend wants the samples now: rendering a long music loop when it first starts
// would hitch the window.
AudioClipRef ReadyForOutput(AudioClipRef clip) {
    if (clip && AudioOutput::Get().playsSamples())
        clip->samples();
    return clip;
}

}  // namespace

AudioClip::AudioClip() {
    // Counts as rendered from the start, so samples() returns the empty vector and never
    // dereferences the null recipe_.
    rendered_.store(true, std::memory_order_relaxed);
}

// The length follows from the count: 22050 samples at 44100 Hz give 0.5 seconds.
AudioClip::AudioClip(std::string name, int sampleRate, size_t count)
    : name(std::move(name)),
      sampleRate(sampleRate),
      length(static_cast<float>(count) / static_cast<float>(sampleRate)),
      sampleCount_(count) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : AudioClip(std::move(name), sampleRate, samples.size()) {
    samples_ = std::move(samples);
    rendered_.store(true, std::memory_order_relaxed);
}

AudioClip::AudioClip(std::string name, Recipe recipe)
    : AudioClip(std::move(name), recipe.sampleRate, SampleCount(recipe)) {
    // The delegated constructor has already read the rate and count, so the recipe can be moved
    // from here.
    recipe_ = std::make_unique<const Recipe>(std::move(recipe));
}

AudioClip::~AudioClip() = default;

const std::vector<int16_t>& AudioClip::samples() const {
    if (!rendered())
        std::call_once(render_, [this] {
            samples_ = RenderSamples(*recipe_);
            recipe_.reset();
            gRenders.fetch_add(1, std::memory_order_relaxed);
            // Stored last, with release order: a thread that sees true through rendered() skips
            // call_once and must find samples_ complete.
            rendered_.store(true, std::memory_order_release);
        });
    return samples_;
}

uint64_t AudioClip::rendersSoFar() {
    return gRenders.load(std::memory_order_relaxed);
}

AudioClipRef LoadAudioClip(const std::filesystem::path& contentRoot, const std::string& name,
                           ContentErrors& errors) {
    if (!Scene::IsSceneName(name)) {
        errors.push_back({(contentRoot / "audio").lexically_normal().string(), "",
                          "\"" + name + "\" is not a plain audio clip name"});
        return nullptr;
    }
    const std::filesystem::path path = (contentRoot / "audio" / (name + ".txt")).lexically_normal();
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadRegularFile(path.string(), bytes, reason)) {
        std::error_code ec;
        // The existence check only picks the message, unreadable or missing; either way the load
        // fails.
        errors.push_back(
            {path.string(), "",
             std::filesystem::exists(path, ec)
                 ? "cannot read the recipe of the audio clip \"" + name + "\": " + reason
                 : "no recipe for the audio clip \"" + name + "\""});
        return nullptr;
    }
    std::string recipe(bytes.begin(), bytes.end());

    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end() && it->second.recipe == recipe)
        return ReadyForOutput(it->second.clip);
    AudioClipRef clip = SynthesizeClip(name, recipe, path.string(), errors);
    // A broken recipe is not stored, so an earlier good entry stays and matches again if its text
    // returns.
    if (clip)
        cache[name] = CachedClip{std::move(recipe), clip};
    return ReadyForOutput(std::move(clip));
}

}  // namespace horde
