#pragma once
// A sound, ready to play: mono 16-bit samples at a sample rate. Clips are made by the
// synthesiser from text recipes (Recipe.h, Synth.h) and shared: every source that plays a clip
// holds the same immutable clip.
//
// A clip made from a recipe knows its length and sample count from the start, but renders its
// samples only when something first asks for them. Headless runs keep the books from lengths
// alone and never pay for rendering; a backend that plays on a device asks at load
// (AudioOutput::playsSamples), so no clip is rendered while the game runs.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"

namespace horde {

struct Recipe;

class AudioClip {
  public:
    // An empty clip: no samples, length 0; nothing plays it.
    AudioClip();
    // A clip of the given samples (generated in code, tests).
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
    // A clip of a parsed recipe without errors, rendered on first need.
    AudioClip(std::string name, Recipe recipe);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string name;
    const int sampleRate = 44100;  // Hz
    const float length = 0;        // seconds: sampleCount() / sampleRate

    size_t sampleCount() const { return sampleCount_; }
    // The mono samples, rendered by the first call from any thread; later calls, and calls
    // racing with the first, get the same samples without rendering again.
    const std::vector<int16_t>& samples() const;
    // The samples exist: given at construction or rendered since.
    bool rendered() const { return rendered_.load(std::memory_order_acquire); }

    // Clips rendered from recipes in this process so far (tests: who renders, and when).
    static uint64_t rendersSoFar();

  private:
    AudioClip(std::string name, int sampleRate, size_t count);

    size_t sampleCount_ = 0;
    mutable std::unique_ptr<const Recipe> recipe_;  // until rendered
    mutable std::vector<int16_t> samples_;
    mutable std::once_flag render_;
    mutable std::atomic<bool> rendered_{false};
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// The clip of `<contentRoot>/audio/<name>.txt`. A recipe is built once per process: a later
// call with the same name and the same recipe text returns the same clip. Null, with errors
// that name the recipe file and line, when the recipe is missing or broken. The samples are
// rendered here when the process's AudioOutput plays samples, else on first need.
AudioClipRef LoadAudioClip(const std::filesystem::path& contentRoot, const std::string& name,
                           ContentErrors& errors);

}  // namespace horde
