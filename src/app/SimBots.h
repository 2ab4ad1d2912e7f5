#pragma once
// `horde sim --bot all` or `--bot next,greedy,saver`: the bots play side by side, each in a
// process of its own that is this program again with that one bot, so a bot's rows are those
// of a run of it alone. Their rows are printed under their names, in the order asked, then one
// speed line for the lot.
#include <string>
#include <vector>

namespace horde {

// The bots a --bot word names, in its order: one name, a comma-separated list of different
// names, or "all" (next, greedy, saver). Empty, with `error`, for anything else.
std::vector<std::string> SimBotList(const std::string& word, std::string& error);

// Runs `horde sim <args> --bot B` for every bot at once (with `--data-dir <dataDir>/B` when a
// data folder is given) and relays their output: each bot's rows (or JSON objects, given
// `json`, each with a "bot" member) under its name, its messages on stderr prefixed with its
// name, then the speed line over all of them. Given a `report` path, every bot writes its page
// and the bots' pages are put one below the other on one page there, written however the runs
// went. Returns the largest exit code of the bots (1 when one cannot be started or the page
// cannot be written).
int RunSimBots(const std::vector<std::string>& bots, const std::vector<std::string>& args,
               const std::string& dataDir, const std::string& report, bool json);

// One page of the bots' own pages (as SimReportPage writes them), in their order: the style of
// the first, then each page's body. Empty when a page is not of that form.
std::string SimBotsPage(const std::vector<std::string>& bots,
                        const std::vector<std::string>& pages);

}  // namespace horde
