#pragma once
// The parsed form of a clip recipe (content/audio/<name>.txt; the format is in README.md):
// a flat list of sounds, each a tone or a burst of noise with its own timing, envelope and
// filters. A line of notes is expanded into one sound per note here, so the synthesiser only
// ever renders single sounds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"

namespace horde {

enum class Wave { Sine, Square, Triangle, Saw, WhiteNoise, PinkNoise, BrownNoise };

inline bool IsNoise(Wave w) {
    return w >= Wave::WhiteNoise;
}

struct Envelope {
    float attack = 0.002f;  // seconds from silence to full level
    float decay = 0;        // seconds from full level down to the sustain level
    float sustain = 1;      // level held until the release
    float release = 0.01f;  // seconds to silence, ending with the sound
};

// A filter cutoff in Hz that moves exponentially from `from` to `to` over the sound.
struct Sweep {
    float from = 0, to = 0;
    bool on() const { return from > 0; }
};

struct Sound {
    Wave wave = Wave::Sine;
    float start = 0;                     // seconds into the clip
    float duration = 0;                  // seconds, the release included
    float freqFrom = 440, freqTo = 440;  // Hz, an exponential slide (tones only)
    float volume = 1;
    Envelope envelope;
    float duty = 0.5f;                        // square waves: the share of each period spent high
    float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    Sweep lowpass, highpass;
    uint32_t seed = 1;  // noise generator
    int line = 0;       // of the recipe, for messages
};

struct Recipe {
    int sampleRate = 44100;
    float gain = 1;
    std::optional<float> length;  // seconds; else the end of the last sound
    std::vector<Sound> sounds;

    // The clip's length: the given one, else the end of the last sound.
    float Length() const;
};

// Limits that keep a mistyped recipe from asking for minutes of samples.
constexpr float kMaxClipSeconds = 120;

// Parses a recipe. Every problem is reported as {file, "line N", message}; the recipe is
// only fit to render when no error was added.
Recipe ParseRecipe(std::string_view text, const std::string& file, ContentErrors& errors);

// The frequency of a note name: "A4" is 440 Hz, "C#5", "Bb2"; nullopt when it is not one.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace horde
