#include <CLI/CLI.hpp>

#include "Commands.h"
#include "ProfileCommand.h"

namespace horde {

int RunCommandLine(int argc, const char* const* argv) {
    CLI::App app{"Horde: a horde of zombies runs down a corridor, breaking what stands in its way.",
                 "horde"};
    app.set_version_flag("--version", HORDE_VERSION);
    app.require_subcommand(0, 1);
    AddCheckCommand(app);
    AddSceneCommand(app);
    AddProfileCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (app.get_subcommands().empty())
        return RunDefault();
    return 0;
}

}  // namespace horde
