#pragma once
// The program's subcommands. Each adds itself to the command line and runs when chosen.
#include <CLI/CLI.hpp>

namespace horde {

// For --data-dir: an empty folder name would quietly mean the player's own folder.
inline CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](const std::string& s) { return s.empty() ? std::string("must not be empty") : ""; }, "",
        "NotEmpty");
}

void AddCheckCommand(CLI::App& app);
void AddSceneCommand(CLI::App& app);
// With no subcommand: what the program does by default.
int RunDefault();
// The whole program: parses the command line, runs what it names, returns the exit code.
int RunCommandLine(int argc, const char* const* argv);

}  // namespace horde
