#pragma once
// A sound, ready to play: mono 16-bit samples at a sample rate. Clips are made by the
// synthesiser from text recipes (Recipe.h, Synth.h) and shared: every source that plays a clip
// holds the same immutable samples.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"

namespace horde {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // mono
    float length = 0;              // seconds: samples.size() / sampleRate

    size_t sampleCount() const { return samples.size(); }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// The clip of `<contentRoot>/audio/<name>.txt`. A recipe is built once per process: a later
// call with the same name and the same recipe text returns the same clip. Null, with errors
// that name the recipe file and line, when the recipe is missing or broken.
AudioClipRef LoadAudioClip(const std::filesystem::path& contentRoot, const std::string& name,
                           ContentErrors& errors);

}  // namespace horde
