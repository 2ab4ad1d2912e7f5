/*
 * Builds each scene's navmesh as file text in memory, then brings the content's navmesh folder
 * into line with it. BakeScenes does the building and touches nothing in that folder; RunBake
 * compares its result with the files there and either writes and removes or, with checkOnly, only
 * reports. Both modes walk the same two loops, one over the baked files and one over the
 * leftovers, so the check lists just what a bake would change. The command at the end turns
 * RunBake's result into the exit code.
 */
#include "BakeCommand.h"

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <span>

#include "Commands.h"
#include "GameSession.h"
#include "Paths.h"
#include "ScratchFolder.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/storage/Files.h"

namespace horde {

namespace fs = std::filesystem;

std::vector<BakedFile> BakeScenes(const fs::path& content, std::vector<std::string>& errors) {
    std::vector<std::string> scenes;
    {
        // The library serves only to list the scenes; its block ends before the first session
        // opens the same content.
        ContentLibrary lib(content);
        scenes = lib.List("scenes", ".json");
    }
    std::vector<BakedFile> files;
    for (const std::string& scene : scenes) {
        // Declared before the session, so it is destroyed after it: the session's data folder
        // outlives the session. A new one per scene keeps one scene's profile from reaching the
        // next.
        ScratchFolder data;
        SessionSetup setup;
        setup.content = content;
        setup.dataDir = data.path().string();
        // With baked files in use the scene would load the old navmesh, and the bake would only
        // copy what it is meant to renew.
        setup.bakedNavMeshes = false;
        GameSession session(setup);
        std::vector<std::string> loadErrors;
        if (!session.Load(scene, loadErrors)) {
            errors.push_back(scene + ": " +
                             (loadErrors.empty() ? "does not load" : loadErrors.front()));
            continue;
        }
        // The ground as loaded: what the scene builds on when it loads, or on the first frame
        // that needs a navmesh, when its navigation comes to be only then.
        NavMeshWorld& nav = session.scene().GetSystem<NavMeshWorld>();
        nav.EnsureNavMesh();
        // A scene without a navmesh gives no file, so one left from an earlier bake counts as a
        // leftover in RunBake.
        if (!nav.current().data.empty())
            files.push_back({scene + ".json", BakeFileText(scene, {nav.current()})});
        session.End();
    }
    return files;
}

namespace {

// The file's text, or nothing when it cannot be read (missing).
std::optional<std::string> ReadText(const fs::path& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadRegularFile(path.string(), bytes, error))
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int RunBake(const fs::path& dir, bool checkOnly, std::ostream& out, std::ostream& err) {
    if (!fs::is_directory(dir / "scenes")) {
        err << "horde bake: no scenes in " << (dir / "scenes").string() << "\n";
        return 2;
    }
    std::vector<std::string> errors;
    const std::vector<BakedFile> files = BakeScenes(dir, errors);
    for (const std::string& e : errors)
        err << "horde bake: " << e << "\n";
    const fs::path folder = dir / kNavMeshBakeFolder;
    // File names on both sides: what this bake produced, and what lies in the folder without being
    // among them.
    std::set<std::string> baked, others;
    for (const BakedFile& f : files)
        baked.insert(f.name);
    std::error_code ec;
    // The error code form does not throw when the folder is missing; the loop then runs zero times
    // and there are no leftovers.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (!baked.count(e.path().filename().string()))
            others.insert(e.path().filename().string());

    int changed = 0;
    bool failed = !errors.empty();
    // The folder is made only when there is something to put in it, and never by a check.
    if (!checkOnly && !files.empty() && !fs::is_directory(folder)) {
        fs::create_directories(folder, ec);
        if (ec) {
            err << "horde bake: cannot make " << folder.string() << ": " << ec.message() << "\n";
            return 1;
        }
    }
    for (const BakedFile& f : files) {
        const fs::path path = folder / f.name;
        const std::optional<std::string> now = ReadText(path);
        // An empty optional equals no text, so a missing file counts as changed, while a file with
        // the same text is left untouched.
        if (now == f.text)
            continue;
        ++changed;
        if (checkOnly) {
            err << path.string()
                << (!now ? ": missing" : ": out of date (the scene's ground changed)")
                << ": run `horde bake`\n";
            continue;
        }
        std::string error;
        const auto* bytes = reinterpret_cast<const uint8_t*>(f.text.data());
        // A failed write is noted and the loop goes on, so one run reports every file it could not
        // replace.
        if (!ReplaceFile(path.string(), std::span(bytes, f.text.size()), error)) {
            err << "horde bake: " << error << "\n";
            failed = true;
        }
    }
    for (const std::string& name : others) {
        const fs::path path = folder / name;
        ++changed;
        if (checkOnly) {
            err << path.string() << ": not the navmesh of any scene: run `horde bake`\n";
        } else if (!fs::remove(path, ec) || ec) {
            err << "horde bake: cannot remove " << path.string() << ": " << ec.message() << "\n";
            failed = true;
        }
    }
    if (checkOnly) {
        if (changed == 0 && !failed)
            out << "navmeshes up to date: " << files.size() << " in " << folder.string() << "\n";
        // A scene that did not load fails the check even when every file matches.
        return changed || failed ? 1 : 0;
    }
    // With 12 navmeshes, 2 of them changed, and 1 leftover, this says 12 baked and 3 files written
    // or removed.
    out << fmt::format("baked {} navmeshes into {} ({} files written or removed)\n", files.size(),
                       folder.string(), changed);
    return failed ? 1 : 0;
}

void AddBakeCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "bake",
        "Build the navmesh of every scene's ground and write it into the content "
        "(content/navmesh), so that a scene loads it instead of building it");
    // Shared, because CLI11 fills these values and runs the callback during parsing, after this
    // function has returned.
    auto dir = std::make_shared<std::string>();
    auto check = std::make_shared<bool>(false);
    cmd->add_option("--content", *dir, "Content folder (default: the game's own)");
    cmd->add_flag("--check", *check,
                  "Write nothing; list the files that are missing or out of date, exit 1 if any");
    cmd->callback([dir, check] {
        const int code = RunBake(dir->empty() ? DefaultContentDir() : fs::path(*dir), *check,
                                 std::cout, std::cerr);
        // RunCommandLine catches this and returns the code; a result of 0 simply falls through to
        // the normal end.
        if (code)
            throw CLI::RuntimeError(code);
    });
}

}  // namespace horde
