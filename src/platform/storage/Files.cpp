#include "Files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace horde {
namespace {
// A temporary is this mark and six letters or digits, whatever the name of the file it
// replaces: a name no one gives a file of their own, so the sweep after a crash never takes a
// player's "ProFile.dat.backup", and short, so that a file of any legal name can be replaced.
constexpr std::string_view kTemporaryMark = ".~horde-save-";
constexpr size_t kTemporaryLetters = 6;

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + kTemporaryLetters &&
           name.substr(0, prefix.size()) == prefix &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Closes on scope exit, so every early return releases the descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string& reason) {
    out.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the type is
    // checked on the open descriptor, so nothing can swap the file in between.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0)
        return reason = std::strerror(errno), false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return reason = std::strerror(errno), false;
    if (!S_ISREG(st.st_mode))
        return reason = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file", false;
    const int flags = ::fcntl(f.fd, F_GETFL);
    if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return reason = std::strerror(errno), false;
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return reason = std::strerror(errno), out.clear(), false;
        if (n == 0)
            return true;
        out.insert(out.end(), buffer, buffer + n);
    }
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    std::string reason;
    if (ReadRegularFile(path, out, reason))
        return true;
    error = "cannot read " + path + ": " + reason;
    return false;
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    // Saves before the short names put the file's name in front of the mark.
    const std::string older = name + std::string(kTemporaryMark);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), ec)) {
        const std::string n = entry.path().filename().string();
        if ((IsTemporaryName(n, kTemporaryMark) || IsTemporaryName(n, older)) &&
            entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

namespace {
int CreateTemporary(const std::string& folder, std::string& temp) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTemporaryLetters];
#ifdef __EMSCRIPTEN__
        // The browser build's C library has getentropy but no getrandom.
        if (::getentropy(random, sizeof random) != 0)
            return -1;
#else
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
#endif
        temp = (folder == "/" ? "" : folder) + "/" + std::string(kTemporaryMark);
        for (unsigned char r : random)
            temp += kLetters[r % (sizeof kLetters - 1)];
        // A new file or nothing: O_EXCL refuses a name that exists, a planted link included,
        // and O_NOFOLLOW says so again for systems that would follow it.
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}
}  // namespace

bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    // A name no one can guess ahead, unique per writer: two writers never share a
    // half-written temporary, and no one can plant a link where it will be.
    std::string temp;
    Fd f{CreateTemporary(FolderOf(path), temp)};
    if (f.fd < 0)
        return error = Reason("cannot create a file next to", path), false;
    auto fail = [&](const char* what) {
        error = Reason(what, temp);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(f.fd, bytes))
        return fail("cannot write");
    if (::fsync(f.fd) != 0)
        return fail("cannot flush");
    if (::close(f.fd) != 0) {
        f.fd = -1;
        return fail("cannot close");
    }
    f.fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot rename");
    // The rename lives in the folder: flush it too, or a power cut may forget the new name.
    Fd dir{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        return error = Reason("replaced, but cannot flush the folder of", path), false;
    PersistStorage();
    return true;
}

void PersistStorage() {
#ifdef __EMSCRIPTEN__
    // The page's script mounts the folder and keeps one copy in flight at a time.
    EM_ASM({
        if (Module["hordePersist"])
            Module["hordePersist"]();
    });
#endif
}

}  // namespace horde
