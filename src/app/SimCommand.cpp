/*
 * Defines the `sim` subcommand: its options and their checks, and a callback that plays the levels
 * once the arguments have passed. One bot is played in this process by RunSim, which hands over
 * each level through onLevel as a row or a JSON object; several bots are handed to RunSimBots,
 * which starts this command again for each. After a single run come the report, the broken rules,
 * a failed save, the run's own error and at last the speed line. Failures leave the callback as a
 * CLI::RuntimeError carrying the exit code.
 */
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "Commands.h"
#include "Paths.h"
#include "ScratchFolder.h"
#include "Sim.h"
#include "SimBots.h"
#include "SimLevelFacts.h"
#include "SimReport.h"
#include "SimRowChecks.h"
#include "platform/content/Library.h"

namespace horde {

namespace {

// Kinds of which no member was bought are left out, so 3 of kind 0 and 1 of kind 8 give
// {"drinker": 3, "tank": 1}. Starting from an object makes a level without purchases print {} and
// not null.
Json ToJson(const SimLevel& l) {
    Json kinds = Json::object();
    for (size_t k = 0; k < l.cardsByKind.size(); ++k)
        if (l.cardsByKind[k] > 0)
            kinds[SimKindName(static_cast<int>(k))] = l.cardsByKind[k];
    return Json{{"level", l.level},
                {"scene", l.scene},
                {"road_m", l.road},
                {"guns", l.guns},
                {"damage_factor", l.damageFactor},
                {"goal_life", l.goalLife},
                {"horde", l.horde},
                {"alive", l.alive},
                {"fallen", l.fallen},
                {"goal_fell", l.goalFell},
                {"distance", l.distance},
                {"level_coins", l.levelCoins},
                {"coins_spent", l.coinsSpent},
                {"bought", kinds},
                {"balance", l.totalCoins},
                {"record", l.record},
                {"new_record", l.newRecord},
                {"cards_bought", l.cardsBought},
                {"game_seconds", l.seconds}};
}

}  // namespace

void AddSimCommand(CLI::App& app) {
    // The callback runs after this function has returned, so the option values live in shared
    // pointers that it captures by value. CLI11 writes into the same objects while parsing.
    auto o = std::make_shared<SimOptions>();
    auto content = std::make_shared<std::string>();
    auto bot = std::make_shared<std::string>("next");
    auto ads = std::make_shared<std::string>("finish");
    auto json = std::make_shared<bool>(false);
    auto report = std::make_shared<std::string>();
    auto* cmd = app.add_subcommand(
        "sim",
        "Play whole levels headless by a bot, through the taps a player makes, and print one "
        "row per level");
    cmd->add_option("--levels", o->levels, "Levels to play (default 3)")
        ->check(CLI::PositiveNumber);
    cmd->add_option("--seed", o->seed, "Random seed (default 1)");
    cmd->add_option("--data-dir", o->dataDir,
                    "Profile folder (default: a fresh temporary one, removed after)")
        ->check(NotEmpty());
    cmd->add_option("--content", *content, "Content folder (default: the game's own)");
    cmd->add_option("--bot", *bot,
                    "next: the next-level button, buys the cheapest card it can afford; greedy: "
                    "every rewarded video offered, buys the most horde value per coin; saver: "
                    "never buys (default next). A list (next,saver) or all plays the bots side "
                    "by side, each in a process of its own, and prints each one's rows under "
                    "its name")
        ->check(CLI::Validator(
            [](const std::string& word) {
                // CLI11 takes an empty text as accepted and anything else as the message to show.
                // The list itself is dropped here and made again in the callback.
                std::string error;
                SimBotList(word, error);
                return error;
            },
            "", "Bots"));
    cmd->add_option(
           "--ads", *ads,
           "Who answers the ads' videos: finish, skip, fail or never-ready (default finish)")
        ->check(AdsPolicyWord());
    cmd->add_flag("--json", *json, "One JSON object per level instead of the rows");
    cmd->add_option("--report", *report,
                    "Also write the run as one self-contained HTML page (the table and plots of "
                    "distance, horde size and coins per level) to PATH; its folder must exist")
        ->type_name("PATH")
        ->check(CLI::Validator([](const std::string& path) { return SimReportPathProblem(path); },
                               "", "ReportPath"));
    // The limit is formatted from kMaxLevelSeconds, the constant the report page also prints, so
    // the help text follows a change of it.
    cmd->footer(fmt::format(
        "Every row must show a level that ended within {:.0f} s of game time (counted from its "
        "load), with a positive distance and no coins below 0.\n"
        "Exit codes: 0 every level reached its results and kept those rules, 1 a level did not "
        "(or the output, the report or the player's data cannot be written), 2 bad arguments.",
        kMaxLevelSeconds));
    cmd->callback([o, content, bot, ads, json, report] {
        o->content = content->empty() ? DefaultContentDir() : std::filesystem::path(*content);
        std::string error;
        const std::vector<std::string> bots = SimBotList(*bot, error);  // checked above
        if (bots.size() > 1) {
            // Options that are the same for all bots are passed on as words. The data folder and
            // the report path go separately, because RunSimBots derives a different one for each
            // bot.
            std::vector<std::string> args = {"--levels", std::to_string(o->levels),
                                             "--seed",   std::to_string(o->seed),
                                             "--ads",    *ads};
            if (!content->empty())
                args.insert(args.end(), {"--content", *content});
            if (*json)
                args.push_back("--json");
            // RunSimBots has already printed its messages, so a code other than 0 is just passed
            // on. On 0 the return skips the single-bot path below.
            if (const int code = RunSimBots(bots, args, o->dataDir, *report, *json))
                throw CLI::RuntimeError(code);
            return;
        }
        ParseSimBot(bots.front(), o->bot);
        ParseAdsPolicy(*ads, o->ads, error);  // checked above
        // Declared out here so that the folder outlives the run, which keeps the profile in it. It
        // goes out of scope with the callback, also when an exception leaves it.
        std::optional<ScratchFolder> scratch;
        if (o->dataDir.empty()) {
            try {
                scratch.emplace();
            } catch (const std::system_error& e) {
                std::cerr << "horde sim: " << e.what() << "\n";
                throw CLI::RuntimeError(1);
            }
            o->dataDir = scratch->path().string();
        }
        // The progress line is kept for a terminal. When RunSimBots started this process, stderr
        // is a pipe and the relayed messages stay free of it.
        const bool progress = isatty(STDERR_FILENO);
        if (!*json)
            std::cout << "level  scene       road  guns  damage  goal_life  horde  alive  fallen  "
                         "goal   distance  level_coins  spent  balance  record  new_record  "
                         "cards  game_seconds  bought\n";
        // The lambda refers to locals of this callback, so it must not be called once the callback
        // has ended.
        o->onLevel = [&](const SimLevel& l) {
            if (*json)
                std::cout << ToJson(l).dump() << "\n";
            else
                std::cout << fmt::format(
                    "{:>5}  {:<10}  {:>4}  {:>4}  {:>6.2f}  {:>9.0f}  {:>5}  {:>5}  {:>6}  "
                    "{:<5}  {:>8}  {:>11}  {:>5}  {:>7}  {:>6}  {:>10}  {:>5}  {:>12.1f}  {}\n",
                    l.level, l.scene, l.road, l.guns, l.damageFactor, l.goalLife, l.horde, l.alive,
                    l.fallen, l.goalFell ? "fell" : "stood", l.distance, l.levelCoins, l.coinsSpent,
                    l.totalCoins, l.record, l.newRecord ? "yes" : "no", l.cardsBought, l.seconds,
                    SimBoughtText(l));
            // Flushed per level, so rows appear as they are played even when stdout is a pipe or a
            // file.
            std::cout.flush();
            // The carriage return makes each level overwrite the count before it; the newline
            // comes with the last level asked for.
            if (progress)
                std::cerr << fmt::format("\rhorde sim: level {} of {} played", l.level, o->levels)
                          << (l.level == o->levels ? "\n" : "") << std::flush;
        };
        const auto start = std::chrono::steady_clock::now();
        const SimResult r = RunSim(*o);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The page is written however the run went: a run that failed is the one to look at.
        if (!report->empty()) {
            // The error is handed over for a failed run alone, because the page takes an empty one
            // to mean that the run was completed.
            const SimReportRun run{
                o->bot, o->seed, o->ads, o->levels, r.simulatedSeconds, r.exitCode ? r.error : ""};
            std::string error;
            if (!WriteSimReport(*report, SimReportPage(r.levels, run), error)) {
                std::cerr << "horde sim: cannot write the report " << *report << ": " << error
                          << "\n";
                throw CLI::RuntimeError(1);
            }
        }
        // Broken rules do not stop here: the speed line is still printed and the last test turns
        // them into exit code 1.
        const std::vector<std::string> faults = SimFaults(r.levels);
        for (const std::string& f : faults)
            std::cerr << "horde sim: " << f << "\n";
        if (!r.saveFailure.empty())
            std::cerr << "horde sim: the player's data was not saved: " << r.saveFailure << "\n";
        // A run that failed ends without a speed line. RunSimBots counts on that line from a bot
        // that exits with 0.
        if (r.exitCode) {
            std::cerr << "horde sim: " << r.error << "\n";
            throw CLI::RuntimeError(r.exitCode);
        }
        const double speed = r.simulatedSeconds / std::max(wall, 1e-6);
        if (*json)
            std::cout << Json{{"simulated_seconds", r.simulatedSeconds},
                              {"wall_seconds", wall},
                              {"speed", speed}}
                             .dump()
                      << "\n";
        else
            std::cout << fmt::format("{:.0f} s simulated in {:.2f} s: {:.0f}x real time\n",
                                     r.simulatedSeconds, wall, speed);
        // The stream remembers an earlier failed write, so rows lost to a full disk, for example,
        // also end in exit code 1.
        if (!std::cout || !faults.empty() || !r.saveFailure.empty())
            throw CLI::RuntimeError(1);
    });
}

}  // namespace horde
