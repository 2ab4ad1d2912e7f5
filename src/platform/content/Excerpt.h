#pragma once
// A short quote of a value for an error message. Values from content can be anything in size
// and depth; a message only needs enough to recognise the value, and building it must never
// recurse (a value nested 100,000 deep would overflow the stack, as dump() does).
#include <string>
#include <string_view>

#include "JsonReader.h"

namespace horde {

// Characters kept before the cut; "..." marks a cut.
constexpr size_t kExcerptLength = 40;

// The value as compact JSON (dump()'s form), cut after kExcerptLength characters.
std::string Excerpt(const Json& value);
// Raw text (a command-line argument), cut the same way.
std::string TextExcerpt(std::string_view text);

}  // namespace horde
