/*
 * Plays levels without a display by tapping widgets as a player would, and reports figures for
 * each finished level. One loop advances the session frame by frame: it notices a level load,
 * records results once they show, picks at most one tap, checks the clock, then steps. The bot
 * kind matters only in the helpers that choose cards and results buttons; the rest of the path is
 * shared. Widgets are looked up by path again on each frame, and purchases are measured by the
 * drop in the profile's coins.
 */
#include "Sim.h"

#include <fmt/format.h>

#include <array>
#include <limits>

#include "GameSession.h"
#include "SceneRun.h"
#include "SimLevelFacts.h"
#include "ads/UI_Rewarded.h"
#include "level/LevelHandler.h"
#include "platform/content/Library.h"
#include "platform/services/Ads.h"
#include "platform/ui/Ui.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "ui/Cards.h"

namespace horde {

namespace {

// ResultsButton compares against index 1 to recognise the recovery panel, so the order matters.
constexpr const char* kPanels[] = {"/Interface/ResultsWin", "/Interface/ResultsRecovery",
                                   "/Interface/ResultsRestart"};
constexpr const char* kCards = "/Interface/Cards";
constexpr const char* kCardsClose = "/Interface/Cards/Card/Close";
constexpr const char* kCardsButton = "/Interface/MainMenu/CardsButton";
constexpr const char* kMainMenu = "/Interface/MainMenu";
constexpr const char* kHelpOk = "/Interface/Help/Card/Ok";
constexpr const char* kCompleteOk = "/Interface/Complete/Card/Ok";
constexpr const char* kTapToGo = "/Interface/Hud/TapToPlayLight";

// Null covers three cases alike: no object at the path, no Widget on it, or a widget that is not
// visible.
const Widget* ShownWidget(Scene& scene, const std::string& path) {
    const Object* o = scene.FindByPath(path);
    const Widget* w = o ? o->GetComponent<Widget>() : nullptr;
    return w && w->visible() ? w : nullptr;
}
bool Shown(Scene& scene, const std::string& path) {
    return ShownWidget(scene, path) != nullptr;
}

// What a member of each kind is worth to the greedy bot: what it can take times what it
// deals, read from its template as content gives it. The template goes through the checks
// every load makes first, so what is read is a number where a number belongs.
std::array<double, 9> KindValues(const ContentLibrary& lib, ContentErrors& errors) {
    // The position here is the index that a card's en_CardType selects in the returned array, so
    // the two orders must agree.
    static constexpr const char* kTemplates[] = {
        "zombie_drinker", "zombie_medic",   "zombie_soldier", "zombie_chicken", "zombie_mask",
        "zombie_fat",     "zombie_monster", "zombie_gunner",  "zombie_tank"};
    std::array<double, 9> v{};
    for (size_t k = 0; k < v.size(); ++k) {
        // Stays 1 when the template has no Npc_AI component, which leaves price alone to rank that
        // kind.
        v[k] = 1;
        const size_t before = errors.size();
        // A template can be returned and still have added errors, so the count is compared as
        // well. The loop goes on to the next kind, and the caller gets the errors of all the
        // templates at once.
        if (!lib.Template(kTemplates[k], errors) || errors.size() != before)
            continue;
        auto j = lib.ReadJson(std::string("prefabs/") + kTemplates[k] + ".json", errors);
        if (!j || !j->is_object() || !j->contains("components") || !(*j)["components"].is_array())
            continue;
        // A missing or non-numeric field counts as 1, so the product is not wiped out: 3 life
        // points with no damage field gives 3.
        auto number = [](const Json& c, const char* field) {
            const auto it = c.find(field);
            return it != c.end() && it->is_number() ? it->get<double>() : 1.0;
        };
        for (const Json& c : (*j)["components"])
            if (c.is_object() && c.value("type", "") == "Npc_AI")
                v[k] = number(c, "fLifePoints") * number(c, "fDemagePoints");
    }
    return v;
}

// The card the bot taps next on an open cards panel; null when it buys nothing more.
const UI_RewardCard* ChooseCard(Scene& scene, SimBot bot, const std::array<double, 9>& value) {
    const Object* panel = scene.FindByPath(kCards);
    const UI_CardsPanel* cards = panel ? panel->GetComponent<UI_CardsPanel>() : nullptr;
    // The saver buys nothing, so on an open panel the caller falls back to the close button.
    if (!cards || bot == SimBot::Saver)
        return nullptr;
    const UI_RewardCard* best = nullptr;
    double bestScore = 0;
    for (const Ref<UI_RewardCard>& r : cards->m_RewardCards) {
        const UI_RewardCard* c = r.get();
        if (!c || c->isVideoCard() || c->b_Reward)
            continue;
        const int k = static_cast<int>(c->en_CardType);
        // Raised to at least 1 so that a free card does not divide by zero.
        const double price = std::max(1, c->i_CardCost);
        // Greedy ranks by worth per coin: worth 6 at price 3 scores 2 and beats worth 4 at price
        // 4, which scores 1. Otherwise prices 30 and 50 score -30 and -50, so the cheaper one
        // wins.
        const double score =
            bot == SimBot::Greedy ? value[static_cast<size_t>(k)] / price : -price;  // the cheapest
        // The first candidate is taken whatever its score, because negated prices would never beat
        // the initial 0. On a tie the earlier card stays.
        if (!best || score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

// Whether a card of the panel sells at the coins held (the panel refreshes its cards only when
// it opens, so the prices are compared here).
bool CanBuyAny(Scene& scene, SimBot bot) {
    // The saver answers no here too, so it is never sent from the main menu to the cards.
    if (bot == SimBot::Saver)
        return false;
    const Object* panel = scene.FindByPath(kCards);
    const UI_CardsPanel* cards = panel ? panel->GetComponent<UI_CardsPanel>() : nullptr;
    if (!cards)
        return false;
    for (const Ref<UI_RewardCard>& r : cards->m_RewardCards)
        if (const UI_RewardCard* c = r.get(); c && !c->isVideoCard() &&
                                              c->i_CardCost < ProFile::str_PlayerData.iCoins &&
                                              ProFile::TotalHordeCount() < MaxHordeMembers())
            return true;
    return false;
}

// The results button the bot chooses on the panel at `panel`; empty while none is shown.
std::string ResultsButton(Scene& scene, SimBot bot, const std::string& panel) {
    // The recovery panel gets neither the reward nor the Next button from any bot, only TopClose.
    const bool recovery = panel == kPanels[1];
    const std::string reward = panel + "/Card/Reward";
    if (bot == SimBot::Greedy && !recovery && Shown(scene, reward)) {
        const Object* o = scene.FindByPath(reward);
        const UI_Rewarded* r = o ? o->GetComponent<UI_Rewarded>() : nullptr;
        if (r && r->b_CoinsReward)
            return reward;
    }
    // A failed level's plain button recovers it for nothing; every bot lets it go instead.
    const std::string button =
        bot == SimBot::Saver && !recovery ? panel + "/Card/Next" : panel + "/TopClose";
    // Next must be visible even when TopClose is the choice. Until both are, the empty result
    // makes the caller wait and ask again on a later frame.
    return Shown(scene, button) && Shown(scene, panel + "/Card/Next") ? button : std::string();
}

}  // namespace

// An unknown word returns false and leaves `out` as it was.
bool ParseSimBot(const std::string& word, SimBot& out) {
    if (word == "next")
        out = SimBot::Next;
    else if (word == "greedy")
        out = SimBot::Greedy;
    else if (word == "saver")
        out = SimBot::Saver;
    else
        return false;
    return true;
}

const char* ToString(SimBot bot) {
    switch (bot) {
        case SimBot::Next:
            return "next";
        case SimBot::Greedy:
            return "greedy";
        case SimBot::Saver:
            return "saver";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace {

// Returns early with exit code 1 and a message when templates, the start, a scene load or the
// clock fail; levels recorded before that stay in the result.
SimResult Play(GameSession& session, const SimOptions& o) {
    SimResult result;
    ContentErrors templateErrors;
    // Read before the session starts, so bad templates end the run before any level is played.
    const std::array<double, 9> value = KindValues(session.library(), templateErrors);
    if (!templateErrors.empty()) {
        result.exitCode = 1;
        for (const ContentError& e : templateErrors)
            result.error += (result.error.empty() ? "" : "\n") + e.ToString();
        return result;
    }
    if (std::string error = session.StartByTaps("Splash"); !error.empty()) {
        result.exitCode = 1;
        result.error = std::move(error);
        return result;
    }
    Scene& scene = session.scene();
    bool recorded = false;
    // The watch on a level runs from its first load to the next level's: a level that loads
    // itself again before its results is the same level, still on the clock, and its results
    // start a second count to the next level, so a button that does nothing is caught too.
    bool watching = false;
    double watchFrom = 0;
    int reloads = 0;
    bool shopped = false;  // the cards panel was visited for the coming level
    int bought = 0;
    int spent = 0;
    std::array<int, 9> byKind{};
    SimLevelFacts facts;
    SimLevel content;  // the level's content, read on its first frame
    while (static_cast<int>(result.levels.size()) < o.levels) {
        if (session.levelStarted()) {
            // Still watching with nothing recorded means the level loaded again before its
            // results: the clock keeps running and only the count grows. Any other load starts a
            // fresh watch.
            if (watching && !recorded) {
                ++reloads;
            } else {
                watching = true;
                watchFrom = session.levelStartSeconds();
                reloads = 0;
            }
            recorded = false;
            // Cleared first so that nothing read from the previous load carries over.
            content = SimLevel{};
            facts.Load(scene, content);
        }
        const LevelHandler* level = session.level();
        const std::string& levelScene = session.levelScene();
        // The results flag can stay up for many frames; `recorded` keeps it to one entry per
        // level.
        if (level && level->b_ShowResults && !recorded) {
            const GameParameter* gp = GameParameter::instace.get();
            // Starts from what was read on the level's first frame, and facts.End then completes
            // the copy.
            SimLevel l = content;
            facts.End(l);
            l.coinsSpent = spent;
            l.cardsByKind = byKind;
            l.level = static_cast<int>(result.levels.size()) + 1;
            l.scene = levelScene;
            if (gp) {
                l.horde = gp->iTotalEnemy;
                l.distance = gp->iScores;
                l.levelCoins = gp->iCurentCoins;
            }
            // Held coins plus this level's: 120 held and 30 collected report 150.
            l.totalCoins = ProFile::str_PlayerData.iCoins + l.levelCoins;
            l.record = ProFile::str_PlayerData.iTopScores;
            l.newRecord = level->b_NewRecord;
            l.cardsBought = bought;
            l.seconds = static_cast<float>(session.seconds() - watchFrom);
            // From here the clock times the way to the next level. The shopping counters restart
            // as well, so cards bought after these results are reported with the following level.
            recorded = true;
            watchFrom = session.seconds();
            bought = 0;
            spent = 0;
            byKind = {};
            shopped = false;
            result.levels.push_back(l);
            if (o.onLevel)
                o.onLevel(l);
            // Leaves before any tap or step, so the run ends with the last level's results still
            // open and no further shopping.
            if (static_cast<int>(result.levels.size()) >= o.levels)
                break;
        }

        std::string tap;
        int boughtKind = -1;  // the kind of the card tapped
        // No taps while a video shows; the session still steps below and the clock still runs.
        if (!Ads::isShowing()) {
            // The checks that follow run in priority order, and the first to set `tap` wins.
            // Results panels wait for `recorded`, so a tap cannot leave them before their figures
            // are taken.
            for (const char* panel : kPanels)
                if (tap.empty() && recorded && Shown(scene, panel))
                    tap = ResultsButton(scene, o.bot, panel);
            if (tap.empty() && Shown(scene, kHelpOk))
                tap = kHelpOk;
            if (tap.empty() && Shown(scene, kCompleteOk))
                tap = kCompleteOk;
            if (tap.empty() && Shown(scene, kCards)) {
                if (const UI_RewardCard* c = ChooseCard(scene, o.bot, value)) {
                    tap = c->gameObject().Path();
                    boughtKind = static_cast<int>(c->en_CardType);
                    ++bought;
                } else {
                    tap = kCardsClose;
                }
                // Set on any visit, even one that only closes the panel, so the main menu is
                // tapped next instead of opening the cards again.
                shopped = true;
            }
            // Goes to the cards at most once per coming level, and only if something can be
            // bought; otherwise the tap lands on the menu itself.
            if (tap.empty() && Shown(scene, kMainMenu))
                tap = !shopped && CanBuyAny(scene, o.bot) ? kCardsButton : kMainMenu;
            if (tap.empty() && Shown(scene, kTapToGo))
                tap = kTapToGo;
        }
        if (!tap.empty()) {
            // Taken before the click because the price paid is the difference: 200 before and 150
            // after means 50 spent.
            const int coinsBefore = ProFile::str_PlayerData.iCoins;
            if (ClickWidget(scene, tap).empty())
                ++result.clicks;
            else if (tap == kCardsButton)
                shopped = true;  // covered or hidden: go on without shopping
            const int paid = coinsBefore - ProFile::str_PlayerData.iCoins;
            // A card tap that took no coins adds nothing to the spending or to the count by kind.
            if (boughtKind >= 0 && boughtKind < static_cast<int>(byKind.size()) && paid > 0) {
                spent += paid;
                ++byKind[static_cast<size_t>(boughtKind)];
            }
        }

        const double now = session.seconds();
        // The same limit serves both halves. With 120 s, a level loaded at 10 s must show results
        // by 130 s; if they come at 90 s, the next load is due by 210 s.
        if (watching && now - watchFrom > o.secondsPerLevel) {
            result.exitCode = 1;
            if (recorded)
                result.error = fmt::format("{}: no next level {} s after its results (in {})",
                                           levelScene, o.secondsPerLevel, scene.activeSceneName());
            else
                result.error = fmt::format(
                    "{}: no results {} s after its load{}", levelScene, o.secondsPerLevel,
                    reloads ? fmt::format(" (loaded again {} times)", reloads) : std::string());
            return result;
        }
        // Covers the time before the first level, when the watch above is not yet running, so a
        // run stuck in the menus also ends.
        if (levelScene.empty() && now > o.secondsPerLevel) {
            result.exitCode = 1;
            result.error = fmt::format("no level started after {} s (in {})", o.secondsPerLevel,
                                       scene.activeSceneName());
            return result;
        }
        session.Step(o.frameTime);
        // Checked right after the step so that a failed load is reported with its own reason
        // instead of running into the time limit.
        if (const auto& failed = scene.failedLoadErrors(); !failed.empty()) {
            result.exitCode = 1;
            result.error =
                "the scene " + scene.failedLoadName() + " does not load: " + failed.front();
            return result;
        }
    }
    // Filled only when the requested number of levels was reached; the early returns skip it.
    result.simulatedSeconds = session.seconds();
    return result;
}

}  // namespace

SimResult RunSim(const SimOptions& o) {
    GameSession session({o.content, o.dataDir, o.seed, o.ads});
    SimResult result = Play(session, o);
    // Read after Play has returned, whether it succeeded or not, and while the session still
    // exists.
    result.saveFailure = session.saveFailure();
    return result;
}

}  // namespace horde
