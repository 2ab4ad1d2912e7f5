#include <iostream>

#include "Commands.h"
#include "Paths.h"
#include "Types.h"
#include "platform/content/Library.h"

namespace horde {

namespace {
int Check(const std::filesystem::path& dir) {
    RegisterAllTypes();
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << "horde check: no content folder at " << dir.string() << "\n";
        return 2;
    }
    ContentLibrary lib(dir);
    const ContentErrors errors = lib.CheckAll();
    for (const ContentError& e : errors)
        std::cerr << e.ToString() << "\n";
    const size_t scenes = lib.List("scenes", ".json").size(),
                 templates = lib.List("prefabs", ".json").size();
    if (scenes == 0) {
        // Nothing to check is no pass: most likely the folder is not the content folder.
        std::cerr << "horde check: no scenes in " << (dir / "scenes").string() << "\n";
        return 2;
    }
    if (!errors.empty()) {
        std::cout << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in "
                  << dir.string() << "\n";
        return 1;
    }
    std::cout << "content OK: " << scenes << " scenes, " << templates << " templates in "
              << dir.string() << "\n";
    return 0;
}
}  // namespace

void AddCheckCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "check", "Validate every scene and template; list every error and exit 1 if any");
    auto dir = std::make_shared<std::string>();
    cmd->add_option("--content", *dir, "Content folder (default: the game's own)");
    cmd->callback([dir] {
        const int code = Check(dir->empty() ? DefaultContentDir() : std::filesystem::path(*dir));
        if (code)
            throw CLI::RuntimeError(code);
    });
}

}  // namespace horde
