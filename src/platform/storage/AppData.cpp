/*
 * Finds the data folder once, remembers it, and can lock it for this process. Folder() fills
 * `resolved` on the first call and returns the cached path afterwards, so later changes to the
 * environment have no effect. Lock() goes through Folder() and keeps an open descriptor as the
 * lock. SetFolder() and the reset hook drop that lock before they forget the folder it belongs to.
 */
#include "AppData.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    int lock = -1;  // the descriptor that holds the lock on `resolved`
};
State& S() {
    static State s;
    return s;
}

void Unlock(State& s) {
    // Closing releases the lock once no descriptor of it is left (a forked child may hold one).
    if (s.lock >= 0)
        ::close(s.lock);
    s.lock = -1;
}

// Unlock comes first: overwriting the state alone would lose the descriptor and leave the folder
// locked.
const bool kReset = ProcessState::RegisterReset([] {
    Unlock(S());
    S() = State{};
});

std::string EnvOrEmpty(const char* name) {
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

// A variable that is set but empty counts as unset. HORDE_DATA_DIR is used as it is, while
// XDG_DATA_HOME gets "/horde" appended.
std::string Resolve() {
    if (!S().override.empty())
        return S().override;
    if (std::string dir = EnvOrEmpty("HORDE_DATA_DIR"); !dir.empty())
        return dir;
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty())
        return xdg + "/horde";
    return HomeFolder() + "/.local/share/horde";
}

// Callers append "/name" to the folder, so it must not end in a separator ("/" stays "/").
std::string WithoutTrailingSeparators(std::string path) {
    // "/data//" becomes "/data"; the size check keeps "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
}  // namespace

const std::string& AppData::Folder() {
    State& s = S();
    if (!s.resolved) {
        s.resolved = WithoutTrailingSeparators(Resolve());
        std::error_code ec;
        std::filesystem::create_directories(*s.resolved, ec);
        if (ec || !std::filesystem::is_directory(*s.resolved, ec))
            Log::Writef("AppData: cannot create the data folder {}: {}", *s.resolved,
                        ec ? ec.message() : "not a folder");
    }
    return *s.resolved;
}

// References returned earlier by Folder() are no longer valid after this, as the string they refer
// to is destroyed.
void AppData::SetFolder(std::string folder) {
    Unlock(S());
    S().override = std::move(folder);
    S().resolved.reset();
}

bool AppData::Lock(std::string& error) {
    const std::string& folder = Folder();
    State& s = S();
    if (s.lock >= 0)
        return true;
    const std::string file = (folder == "/" ? "" : folder) + "/horde.lock";
    // Opened without O_TRUNC, because at this point the file may still hold the process id of
    // another holder. O_CLOEXEC keeps programs started later from inheriting the descriptor, and
    // the lock with it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved now, since pread and close may overwrite errno.
        const int why = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : "";
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            pid.clear();  // anything but a number is no process id
        if (why != EWOULDBLOCK)
            error = "cannot lock the data folder " + folder + ": " + std::strerror(why);
        else
            error = "the data folder " + folder + " is in use by another horde process" +
                    (pid.empty() ? "" : " (process " + pid + ")") +
                    "; close it or give another --data-dir";
        return false;
    }
    // The descriptor stays open on purpose: closing it would give up the lock.
    s.lock = fd;
    const std::string pid = std::to_string(::getpid());
    // Emptied first, or a shorter id would leave old digits behind: 678 written over 12345 would
    // read 67845. If the write fails the lock still holds; only the other process's message lacks
    // the id.
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return true;
}

}  // namespace horde
