/*
 * Makes and undoes the window's pause through the game parameters and the time scale; own_ marks
 * it, so a pause made elsewhere is not undone.
 */
#include "GamePause.h"

#include "platform/core/Time.h"
#include "profile/GameParameter.h"

namespace horde {

void GamePause::Pause(Scene&) {
    GameParameter* gp = GameParameter::instace.get();
    if ((gp && gp->pause) || Time::timeScale == 0)
        return;
    if (gp)
        gp->Pause(true);
    Time::timeScale = 0;
    own_ = true;
}

void GamePause::ResumeOwn(Scene&) {
    if (!own_)
        return;
    own_ = false;
    if (GameParameter* gp = GameParameter::instace.get())
        gp->Resume();
    Time::timeScale = 1;
}

}  // namespace horde
