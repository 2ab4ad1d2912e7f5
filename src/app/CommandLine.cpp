#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "Commands.h"
#include "ProfileCommand.h"

namespace horde {

int RunCommandLine(int argc, const char* const* argv, std::initializer_list<CommandAdder> extra) {
    CLI::App app{"Horde: a horde of zombies runs down a corridor, breaking what stands in its way.",
                 "horde"};
    app.set_version_flag("--version", HORDE_VERSION);
    app.require_subcommand(0, 1);
    AddBakeCommand(app);
    AddCheckCommand(app);
    AddSceneCommand(app);
    AddSimCommand(app);
    AddProfileCommand(app);
    for (CommandAdder add : extra)
        add(app);
    int code = 0;
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty())
            code = RunDefault();
    } catch (const CLI::RuntimeError& e) {
        code = e.get_exit_code();  // a command's own failure, already reported
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; every argument error exits 2, whatever CLI11 calls it.
        code = app.exit(e) == 0 ? 0 : 2;
    }
    // What was printed may still sit in a buffer: a full disk shows only now.
    errno = 0;
    std::cout.flush();
    if (!std::cout && code == 0) {
        std::cerr << "horde: cannot write the output" << (errno ? ": " : "")
                  << (errno ? std::strerror(errno) : "") << "\n";
        return 1;
    }
    return code;
}

}  // namespace horde
