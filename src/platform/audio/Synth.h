#pragma once
// The synthesiser: renders a parsed recipe into a clip. Deterministic: the same recipe gives
// the same samples on every run and machine (noise comes from the recipe's seed).
#include <string>
#include <string_view>

#include "AudioClip.h"
#include "Recipe.h"

namespace horde {

AudioClip RenderRecipe(const Recipe& recipe, std::string name);

// Parses and renders; null, with the parse errors, when the text has any.
AudioClipRef SynthesizeClip(std::string name, std::string_view recipeText, const std::string& file,
                            ContentErrors& errors);

}  // namespace horde
