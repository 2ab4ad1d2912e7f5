// An audio recipe: parsed, and rendered when it is short.
#include <cmath>
#include <string_view>

#include "Support.h"
#include "Targets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Recipe.h"
#include "platform/audio/Synth.h"

namespace horde::fuzz {

namespace {
// Rendering costs a sample per sound per output sample; beyond this the fuzzer slows to a crawl.
constexpr double kRenderBudget = 200000;
}  // namespace

// Parses the input, checks what the parser promises, then builds and renders a clip only when the
// estimated cost fits kRenderBudget.
int FuzzRecipe(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ContentErrors errors;
    const Recipe recipe = ParseRecipe(text, "fuzz.txt", errors);
    for (const ContentError& e : errors)
        HORDE_FUZZ_CHECK("recipe", e.file == "fuzz.txt" && e.pointer.rfind("line ", 0) == 0);
    // Input with errors ends here, once its reports are checked; the promises below hold only for
    // a recipe that parsed without any.
    if (!errors.empty())
        return 0;

    // What a recipe without errors promises the synthesiser.
    HORDE_FUZZ_CHECK("recipe", recipe.sampleRate >= 8000 && recipe.sampleRate <= 96000);
    HORDE_FUZZ_CHECK("recipe", recipe.gain >= 0 && recipe.gain <= 4);
    const float length = recipe.Length();
    HORDE_FUZZ_CHECK("recipe", std::isfinite(length) && length >= 0 && length <= kMaxClipSeconds);
    for (const Sound& s : recipe.sounds) {
        HORDE_FUZZ_CHECK("recipe", s.start >= 0 && s.duration >= 0);
        HORDE_FUZZ_CHECK("recipe", s.start + s.duration <= kMaxClipSeconds);
        HORDE_FUZZ_CHECK("recipe", s.volume >= 0 && s.volume <= 1);
        // Noise is exempt from the frequency rules; any other wave needs both ends of its sweep
        // finite and above zero.
        if (!IsNoise(s.wave))
            HORDE_FUZZ_CHECK("recipe", std::isfinite(s.freqFrom) && std::isfinite(s.freqTo) &&
                                           s.freqFrom > 0 && s.freqTo > 0);
    }

    // The added one keeps a recipe without sounds from costing nothing. One second at 48000 with
    // three sounds costs 192000 and is rendered; a fourth sound makes it 240000 and it is skipped.
    const double cost = static_cast<double>(length) * recipe.sampleRate *
                        static_cast<double>(recipe.sounds.size() + 1);
    if (cost <= kRenderBudget) {
        const size_t count = SampleCount(recipe);
        const AudioClip clip("fuzz", recipe);
        HORDE_FUZZ_CHECK("recipe", clip.sampleRate == recipe.sampleRate);
        // Must stay ahead of the samples() call: it checks that building the clip and asking its
        // count render nothing.
        HORDE_FUZZ_CHECK("recipe", clip.sampleCount() == count && !clip.rendered());
        // Leaves two samples for rounding: half a second at 8000 may give 3998 to 4002.
        HORDE_FUZZ_CHECK("recipe", std::abs(static_cast<double>(count) -
                                            static_cast<double>(length) * recipe.sampleRate) <= 2);
        HORDE_FUZZ_CHECK("recipe", clip.samples().size() == count);
    }
    return 0;
}

}  // namespace horde::fuzz
