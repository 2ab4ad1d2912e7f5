/*
 * Stands in for the buttons and results panel when a level has no widgets: a Fire1 press moves the
 * level's state on or reloads the scene, and pausing goes through PauseGame and ResumeGame. Frame,
 * the two pause calls and Draw do nothing unless Needed agrees. No state is held here: a pause is
 * read from Time::timeScale, progress from the LevelHandler and GameParameter singletons.
 */
#include "StandIn.h"

#include <fmt/format.h>

#include "UiRenderer.h"
#include "level/LevelHandler.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "profile/GameParameter.h"
#include "ui/PanelButtons.h"

namespace horde {

bool StandIn::Needed(Scene& scene) {
    const UiSystem* ui = scene.FindSystem<UiSystem>();
    return !ui || ui->widgets().empty();
}

void StandIn::Frame(Scene& scene) {
    LevelHandler* level = LevelHandler::instace.get();
    if (!level || !Needed(scene) || !Input::GetButtonDown("Fire1") || Time::timeScale == 0)
        return;
    // One press does one thing: an idle level starts, one showing its results reloads the active
    // scene, and a press in mid-run falls through both branches.
    if (level->en_LevelHandlerState == LEVEL_IDLE)
        level->en_LevelHandlerState = LEVEL_START;
    else if (level->b_ShowResults)
        scene.RequestLoad(scene.activeSceneName());
}

bool StandIn::TogglePause(Scene& scene) {
    if (!Needed(scene))
        return false;
    if (Time::timeScale == 0)
        ResumeGame();
    else
        PauseGame();
    return true;
}

bool StandIn::Pause(Scene& scene) {
    if (!Needed(scene))
        return false;
    PauseGame();
    return true;
}

// Only queues the lines; they reach the screen at the renderer's next Flush.
void StandIn::Draw(Scene& scene, UiRenderer& ui) {
    const LevelHandler* level = LevelHandler::instace.get();
    if (!level || !Needed(scene))
        return;
    const Color white{1, 1, 1, 0.95f}, gold{1, 0.85f, 0.3f, 1};
    const GameParameter* gp = GameParameter::instace.get();
    if (Time::timeScale == 0)
        ui.AddText("Paused", {360, 700}, 60, white);
    if (level->en_LevelHandlerState == LEVEL_IDLE) {
        ui.AddText("Tap or press Space to run", {360, 260}, 44, white);
    } else if (gp) {
        const std::string line = fmt::format("{} m   {} coins", gp->iScores, gp->iCurentCoins);
        if (level->b_ShowResults) {
            ui.AddText(line, {360, 760}, 64, gold);
            ui.AddText("Tap to play again", {360, 660}, 40, white);
        } else {
            ui.AddText(fmt::format("{} left   {} coins", gp->iLeftEnemy, gp->iCurentCoins),
                       {360, 1200}, 40, white);
        }
    }
}

}  // namespace horde
