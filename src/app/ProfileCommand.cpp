/*
 * Opens the player's profile, resets it when asked and prints it as JSON. The command line fills a
 * ProfileCommandOptions, RunProfileCommand prepares the storage, and ProfileJson turns ProFile's
 * static data into the output. The storage steps keep a fixed order: folder, lock, backend, then
 * Initialise. Once the folder is locked, a logged line turns the exit code to 1 but the JSON is
 * still printed.
 */
#include "ProfileCommand.h"

#include <iostream>
#include <memory>

#include "Commands.h"
#include "platform/core/Log.h"
#include "platform/storage/AppData.h"
#include "profile/ProFile.h"
#include "profile/ProFileFields.h"

namespace horde {

nlohmann::ordered_json ProfileJson() {
    ProFile::Initialise();
    const structProFileData& o = ProFile::str_ProFileData;
    nlohmann::ordered_json options = nlohmann::ordered_json::object();
    // The tables pair a field's name with a pointer to its member. An ordered_json keeps insertion
    // order, so the fields print in table order.
    for (const OptionInt& f : OptionInts())
        options[f.name] = o.*f.member;
    for (const OptionReal& f : OptionReals())
        options[f.name] = o.*f.member;
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    for (const structPlayerData& p : o.strPlayerData) {
        nlohmann::ordered_json slot = {{"sPlayerName", p.sPlayerName}};
        for (const PlayerInt& f : PlayerIntsDeclared())
            slot[f.name] = p.*f.member;
        slots.push_back(std::move(slot));
    }
    return {{"str_ProFileData", std::move(options)},
            {"strPlayerData", std::move(slots)},
            {"iQuestState", ProFile::iQuestState}};
}

int RunProfileCommand(const ProfileCommandOptions& options, std::ostream& out, std::ostream& err) {
    bool problems = false;
    // The sink refers to locals of this call, so both ways out must remove it.
    const int sink = Log::AddSink([&](std::string_view line) {
        err << line << "\n";
        problems = true;
    });
    if (!options.dataDir.empty())
        AppData::SetFolder(options.dataDir);
    if (std::string error; !AppData::Lock(error)) {
        err << error << "\n";
        Log::RemoveSink(sink);
        return 1;
    }
    // "binary" selects 0 and any other word selects 1; the command line admits just the two names.
    ProFile::SelectBackend(options.backend == "binary" ? 0 : 1);
    ProFile::Initialise();
    if (options.action == "reset") {
        ProFile::ResetProFile();
        ProFile::SaveProFile();
    }
    // A name from a damaged file may not be valid UTF-8: show it, do not fail on it.
    out << ProfileJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
    Log::RemoveSink(sink);
    return problems ? 1 : 0;
}

void AddProfileCommand(CLI::App& app) {
    auto* profile =
        app.add_subcommand("profile", "Show or reset the player's profile (printed as JSON)");
    profile->require_subcommand(1);
    for (const char* action : {"show", "reset"}) {
        // Each action has its own options. The parser writes into them after this function has
        // returned, so the callback's shared pointer keeps them alive.
        auto o = std::make_shared<ProfileCommandOptions>();
        o->action = action;
        auto* cmd = profile->add_subcommand(
            action, o->action == "show"
                        ? "Print the profile; a data folder without one gets the defaults"
                        : "Restore the current player's defaults (five drinkers), save, print");
        cmd->add_option("--backend", o->backend, "Storage: kv (the game's) or binary")
            ->check(CLI::IsMember({"kv", "binary"}));
        // An empty folder name means "not given" to RunProfileCommand, so an explicit empty one is
        // refused here.
        cmd->add_option("--data-dir", o->dataDir,
                        "Application-data folder (default: $HORDE_DATA_DIR, else "
                        "$XDG_DATA_HOME/horde, else ~/.local/share/horde)")
            ->check(NotEmpty());
        cmd->callback([o] {
            if (const int code = RunProfileCommand(*o, std::cout, std::cerr))
                throw CLI::RuntimeError(code);
        });
    }
}

}  // namespace horde
