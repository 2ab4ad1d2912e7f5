/*
 * Plays the game frame by frame through a GameSession. Each pass of the loop reads what the last
 * step left, records a level whose results have opened, clicks at most one widget, checks the time
 * limits and then steps one frame. The session decides when a level is new; the loop keeps just
 * the flag that stops one level from being recorded twice. A failure ends the run but keeps the
 * levels, clicks and frames gathered so far.
 */
#include "HeadlessFlow.h"

#include <fmt/format.h>

#include "GameSession.h"
#include "SceneRun.h"
#include "level/LevelHandler.h"
#include "platform/ui/Ui.h"
#include "profile/GameParameter.h"

namespace horde {
namespace {

// What the player taps, first match wins: the results' next button, the help's button, the
// campaign-complete panel's, the main menu board, the "tap to play" of a level entered from the
// last one.
constexpr const char* kResultsNext = "/Interface/ResultsWin/Card/Next";
constexpr const char* kTaps[] = {"/Interface/Help/Card/Ok", "/Interface/Complete/Card/Ok",
                                 "/Interface/MainMenu", "/Interface/Hud/TapToPlayLight"};

// A missing object, or one without a widget, counts as not shown, so paths that belong to another
// scene can be asked for at any time.
bool Shown(Scene& scene, const char* path) {
    const Object* o = scene.FindByPath(path);
    const Widget* w = o ? o->GetComponent<Widget>() : nullptr;
    return w && w->visible();
}

}  // namespace

namespace {

FlowResult Play(GameSession& session, const FlowOptions& o) {
    FlowResult result;
    if (std::string error = session.StartByTaps("Splash"); !error.empty()) {
        result.exitCode = 1;
        result.error = std::move(error);
        return result;
    }
    Scene& scene = session.scene();
    bool recorded = false;
    while (static_cast<int>(result.levels.size()) < o.levels) {
        // The session raises this for one pass per new level, as the next step works it out again.
        // Clearing the flag here lets a replayed scene count as another level.
        if (session.levelStarted())
            recorded = false;
        const std::string& levelScene = session.levelScene();
        const float levelStart = session.levelStartGameTime();
        const LevelHandler* level = session.level();
        if (level && level->b_ShowResults && !recorded) {
            const GameParameter* gp = GameParameter::instace.get();
            FlowLevel l{levelScene};
            if (gp) {
                l.horde = gp->iTotalEnemy;
                // Not the death counter: a broken mission goal sets it to the total, and a member
                // falling after that would count beyond the horde.
                l.fell = gp->iTotalEnemy - gp->iLeftEnemy;
                l.distance = gp->iScores;
                l.coins = gp->iCurentCoins;
            }
            l.seconds = Time::time - levelStart;
            recorded = true;
            result.levels.push_back(l);
            if (o.onLevel)
                o.onLevel(l);
            // With levels = 3, the third results bring the size to 3 and the loop ends here,
            // before their next button is tapped.
            if (static_cast<int>(result.levels.size()) >= o.levels)
                break;
        }
        const char* tap = nullptr;
        if (recorded && Shown(scene, kResultsNext))
            tap = kResultsNext;
        for (const char* p : kTaps)
            if (!tap && Shown(scene, p))
                tap = p;
        // A refused click, on a covered widget for instance, is not listed; the next pass looks
        // for a tap again.
        if (tap && ClickWidget(scene, tap).empty())
            result.clicks.emplace_back(tap);

        if (!levelScene.empty() && !recorded && Time::time - levelStart > o.secondsPerLevel) {
            result.exitCode = 1;
            result.error = fmt::format("{}: no results after {} s", levelScene, o.secondsPerLevel);
            return result;
        }
        // Before the first level there is no level start to subtract, so the limit is held against
        // game time itself.
        if (levelScene.empty() && Time::time > o.secondsPerLevel) {
            result.exitCode = 1;
            result.error = fmt::format("no level started after {} s (in {})", o.secondsPerLevel,
                                       scene.activeSceneName());
            return result;
        }
        session.Step(o.frameTime);
        ++result.frames;
        if (const auto& failed = scene.failedLoadErrors(); !failed.empty()) {
            result.exitCode = 1;
            result.error =
                "the scene " + scene.failedLoadName() + " does not load: " + failed.front();
            return result;
        }
    }
    return result;
}

}  // namespace

FlowResult PlayFlow(const FlowOptions& o) {
    GameSession session({o.content, o.dataDir, o.seed, std::nullopt});
    FlowResult result = Play(session, o);
    // Read whether the run succeeded or not. It leaves exitCode alone, so a caller has to look at
    // both.
    result.saveFailure = session.saveFailure();
    return result;
}

}  // namespace horde
