#pragma once
// A broken template is reported by itself and again by every place that uses it, directly or
// through other templates ("the template \"crate\" has errors: <the error at its source>").
// For a check that lists the content's errors: each error once, at its source, with the number
// of places that use the broken template.
#include <string>
#include <string_view>

#include "ContentError.h"

namespace horde {

// How a use of a failing template is worded: the template, then the first error at its source,
// so a chain of templates quotes the source and not every link.
inline constexpr std::string_view kTemplateFails = "the template \"";
inline constexpr std::string_view kFailsWith = " has errors: ";

// For an error that only says that a template it uses fails: the source error it quotes
// (ContentError::ToString); empty for any other error.
std::string UsedTemplateCause(const ContentError& e);

// The errors with every use of a listed source folded into it: "... (N places use it)".
ContentErrors CountTemplateUses(const ContentErrors& all);

}  // namespace horde
