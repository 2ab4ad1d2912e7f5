#pragma once
// The program's subcommands. Each adds itself to the command line and runs when chosen.
#include <CLI/CLI.hpp>

namespace horde {

void AddCheckCommand(CLI::App& app);
void AddSceneCommand(CLI::App& app);
// With no subcommand: what the program does by default.
int RunDefault();

}  // namespace horde
