/*
 * Finds the data folder once, creates it and keeps the answer until SetFolder or a process reset
 * clears it. Folder runs the search in Resolve, trims the result and logs if the folder cannot be
 * used.
 */
#include "AppData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {
struct State {
    std::string override;
    std::optional<std::string> resolved;
};
State& S() {
    static State s;
    return s;
}
const bool kReset = ProcessState::RegisterReset([] { S() = State{}; });

std::string EnvOrEmpty(const char* name) {
    // An unset variable and an empty one count the same, so both fall through to the next choice.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
    if (std::string home = EnvOrEmpty("HOME"); !home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return ".";
}

std::string Resolve() {
    if (!S().override.empty())
        return S().override;
    if (std::string dir = EnvOrEmpty("HORDE_DATA_DIR"); !dir.empty())
        return dir;
    // This base is shared with other programs, so a subfolder is added; the two choices above are
    // used as given.
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty())
        return xdg + "/horde";
    return HomeFolder() + "/.local/share/horde";
}

// Callers append "/name" to the folder, so it must not end in a separator ("/" stays "/").
std::string WithoutTrailingSeparators(std::string path) {
    // "/data/x//" becomes "/data/x".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
}  // namespace

const std::string& AppData::Folder() {
    State& s = S();
    if (!s.resolved) {
        // The path is kept even if creating it fails, so the log line appears once and later calls
        // do not try again.
        s.resolved = WithoutTrailingSeparators(Resolve());
        std::error_code ec;
        std::filesystem::create_directories(*s.resolved, ec);
        if (ec || !std::filesystem::is_directory(*s.resolved, ec))
            Log::Writef("AppData: cannot create the data folder {}: {}", *s.resolved,
                        ec ? ec.message() : "not a folder");
    }
    return *s.resolved;
}

void AppData::SetFolder(std::string folder) {
    S().override = std::move(folder);
    // Destroys the cached string, so a reference obtained from Folder() before this call must not
    // be used any more.
    S().resolved.reset();
}

}  // namespace horde
