/*
 * Parses a window size and a timed screenshot request from option text. Each parser checks the
 * form first, then the range or the file system, and stops at the first failure. A failure returns
 * nothing and fills the caller's error with a line that quotes the whole option.
 */
#include "PlayOptions.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace horde {

namespace {
bool ParseInt(const std::string& s, int& out) {
    // Six digits at most keep atoi far inside the range of int. Digits only means a sign, a space
    // or an empty half, as in "1280x", is refused.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::atoi(s.c_str());
    return true;
}
}  // namespace

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text, std::string& error) {
    const size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) ||
        !ParseInt(text.substr(x + 1), h)) {
        error = "--window " + text + ": expected WIDTHxHEIGHT, like 1280x720";
        return std::nullopt;
    }
    if (w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window " + text + ": each side must be 64 to 16384 pixels";
        return std::nullopt;
    }
    return std::pair{w, h};
}

std::optional<ScreenshotRequest> ParseScreenshot(const std::string& text, std::string& error) {
    const size_t at = text.rfind('@');
    char* end = nullptr;
    const float t = at == std::string::npos ? 0 : std::strtof(text.c_str() + at + 1, &end);
    if (at == std::string::npos || at == 0 || at + 1 == text.size() || !end || *end ||
        !std::isfinite(t) || t < 0) {
        error = "--screenshot " + text + ": expected PATH@SECONDS, like shot.png@2.5";
        return std::nullopt;
    }
    ScreenshotRequest r{text.substr(0, at), t};
    const std::filesystem::path path(r.path);
    if (path.filename().empty()) {
        error = "--screenshot " + text + ": names a folder, not a file";
        return std::nullopt;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "--screenshot " + text + ": the folder " + folder.string() + " does not exist";
        return std::nullopt;
    }
    return r;
}

}  // namespace horde
