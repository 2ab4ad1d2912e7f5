// horde: the game's program. Subcommands run the game, simulate levels, run one scene
// headless, check the content and look after the player's profile.
#include <CLI/CLI.hpp>

#include "Commands.h"
#include "ProfileCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"Horde: a horde of zombies runs down a corridor, breaking what stands in its way.",
                 "horde"};
    app.set_version_flag("--version", HORDE_VERSION);
    app.require_subcommand(0, 1);
    horde::AddCheckCommand(app);
    horde::AddSceneCommand(app);
    horde::AddProfileCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (app.get_subcommands().empty())
        return horde::RunDefault();
    return 0;
}
