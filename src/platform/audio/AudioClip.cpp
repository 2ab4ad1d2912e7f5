#include "AudioClip.h"

#include <fstream>
#include <map>
#include <sstream>

#include "Synth.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"

namespace horde {
namespace {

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

const bool kReset = ProcessState::RegisterReset([] { Cache().clear(); });

}  // namespace

AudioClipRef LoadAudioClip(const std::filesystem::path& contentRoot, const std::string& name,
                           ContentErrors& errors) {
    if (!Scene::IsSceneName(name)) {
        errors.push_back({(contentRoot / "audio").lexically_normal().string(), "",
                          "\"" + name + "\" is not a plain audio clip name"});
        return nullptr;
    }
    const std::filesystem::path path = (contentRoot / "audio" / (name + ".txt")).lexically_normal();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path.string(), "", "no recipe for the audio clip \"" + name + "\""});
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string recipe = std::move(text).str();

    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end() && it->second.recipe == recipe)
        return it->second.clip;
    AudioClipRef clip = SynthesizeClip(name, recipe, path.string(), errors);
    if (clip)
        cache[name] = CachedClip{std::move(recipe), clip};
    return clip;
}

}  // namespace horde
