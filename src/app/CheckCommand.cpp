/*
 * Gathers the errors of every content check into one list and turns it into printed lines and an
 * exit code. CheckContent runs the checks over one library, each adding to the same list; RunCheck
 * registers the types first, prints the list and chooses the code. The command passes a code other
 * than 0 on as an exception.
 */
#include "CheckCommand.h"

#include <iostream>

#include "Commands.h"
#include "Paths.h"
#include "Types.h"
#include "level/LevelListCheck.h"
#include "platform/content/Library.h"
#include "platform/content/TemplateUses.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/ui/Localization.h"

namespace horde {

ContentErrors CheckContent(const ContentLibrary& lib) {
    ContentErrors errors = lib.CheckAll();
    CheckLevelLists(lib, errors);
    Localization::CheckTexts(lib, errors);
    LoadBakedNavMeshes(lib,
                       errors);  // files that are broken; stale ones are `horde bake --check`'s
    // Comes last, so that it sees the errors of all the checks above when it folds repeated
    // template errors into one.
    return CountTemplateUses(errors);
}

size_t TemplateCount(const ContentLibrary& lib) {
    return lib.List("prefabs", ".json").size() + lib.List("ui", ".json").size();
}

int RunCheck(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    RegisterAllTypes();
    if (!std::filesystem::is_directory(dir)) {
        err << "horde check: no content folder at " << dir.string() << "\n";
        return 2;
    }
    ContentLibrary lib(dir);
    const ContentErrors errors = CheckContent(lib);
    for (const ContentError& e : errors)
        err << e.ToString() << "\n";
    const size_t scenes = lib.List("scenes", ".json").size(), templates = TemplateCount(lib);
    if (scenes == 0) {
        // Nothing to check is no pass: most likely the folder is not the content folder.
        std::cerr << "horde check: no scenes in " << (dir / "scenes").string() << "\n";
        // Ranks above the errors already listed: a folder without scenes gives 2, not 1.
        return 2;
    }
    if (!errors.empty()) {
        // One error prints "1 error in", two print "2 errors in"; the count is taken after
        // template errors are folded.
        out << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in "
            << dir.string() << "\n";
        return 1;
    }
    out << "content OK: " << scenes << " scenes, " << templates << " templates in " << dir.string()
        << "\n";
    return 0;
}

void AddCheckCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "check", "Validate every scene and template; list every error and exit 1 if any");
    // Shared with the callback, which runs during parsing, when this function's locals are gone.
    auto dir = std::make_shared<std::string>();
    cmd->add_option("--content", *dir, "Content folder (default: the game's own)");
    cmd->callback([dir] {
        const int code = RunCheck(dir->empty() ? DefaultContentDir() : std::filesystem::path(*dir),
                                  std::cout, std::cerr);
        if (code)
            throw CLI::RuntimeError(code);
    });
}

}  // namespace horde
