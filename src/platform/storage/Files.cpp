#include "Files.h"

#include <fcntl.h>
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
// Between the file's name and mkstemp's six characters: a mark no one gives a file of their
// own, so the sweep after a crash never takes a player's "ProFile.dat.backup".
constexpr const char* kTemporaryMark = ".~horde-save-";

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

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0)
        return error = Reason("cannot open", path), false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return error = Reason("cannot stat", path), false;
    if (!S_ISREG(st.st_mode))
        return error = "not a regular file: " + path, false;
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return error = Reason("cannot read", path), false;
        if (n == 0)
            return true;
        out.insert(out.end(), buffer, buffer + n);
    }
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + kTemporaryMark;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const bool mkstempSuffix =
            std::all_of(name.begin() + prefix.size(), name.end(),
                        [](unsigned char c) { return std::isalnum(c) != 0; });
        if (mkstempSuffix && entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    // A unique name per writer: two writers never share a half-written temporary.
    std::string temp = path + kTemporaryMark + "XXXXXX";
    Fd f{::mkostemp(temp.data(), O_CLOEXEC)};
    if (f.fd < 0)
        return error = Reason("cannot create a file next to", path), false;
    auto fail = [&](const char* what) {
        error = Reason(what, temp);
        ::unlink(temp.c_str());
        return false;
    };
    // mkstemp creates the file readable by its owner only; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(f.fd, 0666 & ~mask) != 0)
        return fail("cannot set the permissions of");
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
