#pragma once
// `horde sim`: whole levels played headless by a bot, through the same taps a player makes
// (every one through the interface's hit test): from the splash on, play, wait for the
// results, choose a results button, shop on the cards panel by the bot's policy, go on.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/AdsSettings.h"

namespace horde {

// How a bot goes on and what it buys:
//   next    the results' next-level button that opens on the main menu; buys the cheapest
//           card it can afford, as long as it can afford one
//   greedy  the rewarded video whenever the results panel offers the coins one; buys the card
//           that adds the most horde value (life x damage of the kind) per coin
//   saver   the plain next-level button; never buys
enum class SimBot { Next, Greedy, Saver };
bool ParseSimBot(const std::string& word, SimBot& out);
const char* ToString(SimBot bot);

struct SimLevel {
    int level = 0;  // 1 for the first level played
    std::string scene;
    int horde = 0;       // members spawned
    int distance = 0;    // the score
    int levelCoins = 0;  // coins of the level
    int totalCoins = 0;  // the profile's coins with the level's banked once
    int record = 0;      // the best distance after the level
    bool newRecord = false;
    int cardsBought = 0;  // on the cards panel before the level
    float seconds = 0;    // game seconds from the level's load to its results
    // What a designer balances by (see SimLevelFacts.h).
    int road = 0;  // m, to the main target
    int guns = 0;  // turrets of the level's content
    float damageFactor = 0;
    float goalLife = 0;     // life points of the obstacle that wins the level
    bool goalFell = false;  // the horde broke it
    int alive = 0;          // members standing at the results
    int fallen = 0;
    int coinsSpent = 0;                // on cards before the level
    std::array<int, 9> cardsByKind{};  // members bought before the level, by Npc_Type
};

struct SimOptions {
    std::filesystem::path content;
    std::string dataDir;  // the profile's folder (required here; the command makes one)
    uint32_t seed = 1;
    int levels = 3;
    SimBot bot = SimBot::Next;
    AdsPolicy ads = AdsPolicy::Finish;
    float frameTime = 1 / 60.0f;
    // Game seconds a level has from its first load to its results, and again from its results
    // to the next level's load; past either the run ends as an error. The rows' own rule.
    float secondsPerLevel = 180;
    std::function<void(const SimLevel&)> onLevel;
};

struct SimResult {
    int exitCode = 0;  // 0 every level reached its results, 1 otherwise
    std::string error;
    std::vector<SimLevel> levels;
    double simulatedSeconds = 0;  // every frame, menus and videos included
    int clicks = 0;
    std::string saveFailure;  // why the player's data was not saved, however the run went
};

SimResult RunSim(const SimOptions& options);

}  // namespace horde
