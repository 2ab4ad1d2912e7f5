#pragma once
// The game as a player meets it, played headless by clicks: from the splash through the menu
// scene into the first level, past the help and the main menu, to the results, then on to the
// next level by its results button, and so on. Every click goes through the interface's hit
// test (ClickWidget), like a finger on the screen.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace horde {

struct FlowLevel {
    std::string scene;
    int horde = 0;      // members spawned
    int fell = 0;       // members dead at the results
    int distance = 0;   // the score
    int coins = 0;      // coins of the level
    float seconds = 0;  // game seconds from the level's load to its results
};

struct FlowOptions {
    std::filesystem::path content;
    std::string dataDir;  // the profile's folder
    uint32_t seed = 1;
    int levels = 3;  // results panels to reach
    float frameTime = 1 / 60.0f;
    float secondsPerLevel = 600;  // a level that shows no results by then ends the run
    std::function<void(const FlowLevel&)> onLevel;  // each level as its results open
};

struct FlowResult {
    int exitCode = 0;   // 0 every level reached its results, 1 otherwise
    std::string error;  // why not
    std::vector<FlowLevel> levels;
    int frames = 0;
    std::vector<std::string> clicks;  // the paths clicked, in order
    std::string saveFailure;          // why the player's data was not saved, however it went
};

FlowResult PlayFlow(const FlowOptions& options);

}  // namespace horde
