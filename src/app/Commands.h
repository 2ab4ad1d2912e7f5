#pragma once
// The program's subcommands. Each adds itself to the command line and runs when chosen.
#include <CLI/CLI.hpp>
#include <initializer_list>

#include "platform/services/AdsSettings.h"

namespace horde {

// For --data-dir: an empty folder name would quietly mean the player's own folder.
inline CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](const std::string& s) { return s.empty() ? std::string("must not be empty") : ""; }, "",
        "NotEmpty");
}

// For --ads: one of the ads policy's words.
inline CLI::Validator AdsPolicyWord() {
    return CLI::Validator(
        [](const std::string& s) {
            AdsPolicy p;
            std::string error;
            return ParseAdsPolicy(s, p, error) ? std::string() : error;
        },
        "POLICY", "AdsPolicyWord");
}

void AddBakeCommand(CLI::App& app);
void AddCheckCommand(CLI::App& app);
void AddSceneCommand(CLI::App& app);
void AddSimCommand(CLI::App& app);
// With no subcommand: what the program does by default.
int RunDefault();
// Adds a subcommand that lives outside this library (the window's `play`, which only the
// program links, so tests of the headless commands need no display libraries).
using CommandAdder = void (*)(CLI::App& app);
// The whole program: parses the command line, runs what it names, returns the exit code.
int RunCommandLine(int argc, const char* const* argv,
                   std::initializer_list<CommandAdder> extra = {});

}  // namespace horde
