// The profile as a binary file (see ProFileFormat.h), "ProFile.dat" in the folder
// "/Fennoway_01" of the application-data folder.
//
// Saving replaces the file atomically, so a crash mid-save leaves the previous profile whole.
// Loading a file that is short, unreadable or longer than its fields never fails the game: what
// could be read is kept, the rest stays at the defaults, one log line says what happened, and the
// damaged file is kept as "ProFile.dat.damaged" before any save overwrites it.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ProFile.h"
#include "ProFileFormat.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace horde {

void ProFile::Ios_SaveProFile() {
    Initialise();
    const std::vector<uint8_t> bytes = EncodeProFile(str_ProFileData);
    std::string error;
    if (!ReplaceFile(sCurentPat, bytes, error)) {
        Log::Writef("ProFile: cannot save: {}", error);
        NoteSaveFailure(error);
    }
}

void ProFile::Ios_LoadProFile() {
    Initialise();
    RemoveStaleTemporaries(sCurentPat);  // from a save that a crash cut short
    std::error_code ec;
    if (!std::filesystem::exists(sCurentPat, ec)) {
        // First start: store the defaults at once.
        if (!std::filesystem::is_directory(sCurentDirectory, ec)) {
            std::filesystem::create_directories(sCurentDirectory, ec);
            if (ec)
                Log::Writef("ProFile: cannot create the folder {}: {}", sCurentDirectory,
                            ec.message());
        }
        SaveProFile();
        LoadCurentPlayer();
        return;
    }

    const std::string damaged = sCurentPat + ".damaged";
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(sCurentPat, bytes, error)) {
        // Nothing to copy: move it aside instead, so that the next save cannot replace it.
        const bool moved = std::rename(sCurentPat.c_str(), damaged.c_str()) == 0;
        str_ProFileData = DefaultProFileData();
        Log::Writef("ProFile: {}; kept the defaults, {}", error,
                    moved ? "the file is now " + damaged : "and it cannot be moved aside");
    } else {
        structProFileData loaded = DefaultProFileData();
        const ProFileDecodeResult r = DecodeProFile(bytes, loaded);
        str_ProFileData = std::move(loaded);
        if (!r.problem.empty()) {
            std::string copyError;
            const bool kept = ReplaceFile(damaged, bytes, copyError);
            Log::Writef("ProFile: {} is damaged: {}; {}, {}", sCurentPat, r.problem,
                        r.complete ? "the fields are kept as they read"
                                   : "kept the defaults for the fields not read",
                        kept ? "a copy is in " + damaged : "no copy kept: " + copyError);
        }
    }
    LoadCurentPlayer();
}

}  // namespace horde
