#pragma once
// A whole text as one finite float, in std::from_chars' syntax (no spaces, no leading '+', no
// hexadecimal). The browser build's C++ library has no floating-point from_chars: there strtof
// reads it, after refusing the texts the two would read differently.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace horde {

// strtof's reading, made to agree with from_chars'.
inline bool ParseWholeFloatByStrtof(std::string_view s, float& out) {
    if (s.empty() || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front())) ||
        s.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

inline bool ParseWholeFloat(std::string_view s, float& out) {
#ifdef __EMSCRIPTEN__
    return ParseWholeFloatByStrtof(s, out);
#else
    float v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v))
        return false;
    out = v;
    return true;
#endif
}

}  // namespace horde
