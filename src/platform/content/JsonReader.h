#pragma once
// Reads JSON text into a value, refusing what the rest of the engine could not handle safely:
// numbers that do not fit a double and values nested deeper than kMaxJsonDepth. Walking a
// value (copying, comparing, printing it) recurses once per level, so without the limit a
// few hundred kilobytes of brackets would overflow the stack long after the parse.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace horde {

using Json = nlohmann::json;

// Arrays and objects inside one another, the outermost counted as 1. Content objects take two
// levels each (the object and its "children" array), so this leaves room for the object limit
// of the library to be the one that speaks first.
constexpr size_t kMaxJsonDepth = 1000;

struct JsonParseError {
    enum class Kind { Syntax, Range, Depth };
    Kind kind = Kind::Syntax;
    size_t byte = 0;      // offset of the offending character (syntax and range errors)
    std::string pointer;  // where the offending value would have gone ("" for syntax errors)
    std::string message;  // "syntax error while parsing value - ...", "number out of range: 1e999"
};

// The value, or nullopt with `error` filled in.
std::optional<Json> ParseJson(std::string_view text, JsonParseError& error);

}  // namespace horde
