/*
 * Gives the fuzz targets their shared plumbing: a fatal report, one temporary folder per target
 * name, a whole-file write and a reset of run-wide state. The folders sit in a function-local
 * static map, so they last until normal process exit, when their destructors delete them.
 */
#include "Support.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace horde::fuzz {
namespace fs = std::filesystem;

void Broken(std::string_view target, std::string_view what) {
    std::fprintf(stderr, "fuzz target %.*s: broken promise: %.*s\n",
                 static_cast<int>(target.size()), target.data(), static_cast<int>(what.size()),
                 what.data());
    // abort runs no static destructors, so the scratch folders stay on disk after a broken
    // promise.
    std::abort();
}

namespace {
struct Scratch {
    fs::path path;
    explicit Scratch(std::string_view target) {
        std::string pattern =
            (fs::temp_directory_path() / ("horde-fuzz-" + std::string(target) + "-XXXXXX"))
                .string();
        // mkdtemp replaces the six X characters in place, so the buffer must be writable and holds
        // the real path afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path = pattern;
    }
    ~Scratch() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
}  // namespace

const fs::path& ScratchFolder(std::string_view target) {
    // std::less<> lets find take the string_view directly; a std::string is built only for a new
    // target.
    static std::map<std::string, std::unique_ptr<Scratch>, std::less<>> folders;
    auto it = folders.find(target);
    if (it == folders.end())
        it = folders.emplace(std::string(target), std::make_unique<Scratch>(target)).first;
    return it->second->path;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FreshProcess() {
    ProcessState::ResetAll();
    // HORDE_LOG=1 shows the log when looking into one input by hand.
    const char* echo = std::getenv("HORDE_LOG");
    // Unset, empty and exactly "0" keep the echo off; any other value turns it on.
    Log::SetEcho(echo && *echo && std::string_view(echo) != "0");
}

}  // namespace horde::fuzz
