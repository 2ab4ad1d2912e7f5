#pragma once
#include <CLI/CLI.hpp>

namespace horde {
// Adds `horde play` (the window) to the program's command line.
void AddPlayCommand(CLI::App& app);
}  // namespace horde
