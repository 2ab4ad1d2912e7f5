#pragma once
// The synthesiser: renders a parsed recipe into samples. Deterministic: the same recipe gives
// the same samples on every run and machine (noise comes from the recipe's seed).
#include <string>
#include <string_view>
#include <vector>

#include "AudioClip.h"
#include "Recipe.h"

namespace horde {

// How many samples the recipe renders to: its length at its rate, rounded up. Known without
// rendering, so a clip has its length before (and whether or not) it is rendered.
size_t SampleCount(const Recipe& recipe);
// The recipe's mix, SampleCount(recipe) samples, clipped to full scale.
std::vector<int16_t> RenderSamples(const Recipe& recipe);

// Parses; a clip that renders on first need, or null, with the parse errors, when the text
// has any.
AudioClipRef SynthesizeClip(std::string name, std::string_view recipeText, const std::string& file,
                            ContentErrors& errors);

}  // namespace horde
