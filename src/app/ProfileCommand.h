#pragma once
// `horde profile show|reset [--backend kv|binary] [--data-dir DIR]`: prints the whole player
// profile as JSON; `reset` first restores the current player's defaults and saves them. On a
// data folder without a profile, the first start stores the defaults, as the game would.
#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

#include "platform/content/Registry.h"

namespace horde {

void AddProfileCommand(CLI::App& app);

struct ProfileCommandOptions {
    std::string action = "show";  // or "reset"
    std::string backend = "kv";   // or "binary"
    std::string dataDir;          // empty: the usual application-data folder
};
// Prints the profile to `out` and storage problems to `err`; 1 when there were any.
int RunProfileCommand(const ProfileCommandOptions& options, std::ostream& out, std::ostream& err);

// The options record and every slot with their field names, and the horde counters.
nlohmann::ordered_json ProfileJson();

}  // namespace horde
