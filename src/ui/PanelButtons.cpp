/*
 * Carries out the clicks on the interface's buttons by showing and hiding panels and changing the
 * state shared through GameBarManager, GameParameter and LevelHandler. UI_OpenPanel and UI_Play
 * hand the panel they close to RememberParents, and UI_ClosePanel later takes it from those slots
 * and shows it again. UI_OpenPanel also records its kind, by which UI_ClosePanel decides whether
 * to save the profile. Pausing and resuming go through one pair of functions, so the pause flag
 * and the time scale change together.
 */
#include "PanelButtons.h"

#include "GameBarManager.h"
#include "LevelProgress.h"
#include "LevelSettings.h"
#include "level/LevelHandler.h"
#include "platform/services/Application.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "sfx/LevelMusic.h"

namespace horde {

void PauseGame() {
    if (GameParameter* gp = GameParameter::instace.get())
        gp->pause = true;
    // Set even without a GameParameter, so time stops in a scene that has none.
    Time::timeScale = 0;
}

void ResumeGame() {
    if (GameParameter* gp = GameParameter::instace.get())
        gp->pause = false;
    Time::timeScale = 1;
}

void RememberParents(int iMemoryPanel, const Ref<Object>& parent) {
    GameBarManager* bar = GameBarManager::instance.get();
    if (!bar)
        return;
    // Only the slots are emptied; en_MemoryPanel keeps its last value, so whether there is a way
    // back is read from the slots, as UI_ClosePanel does.
    if (iMemoryPanel <= 0) {
        bar->RootPanel_FerstLevel.reset();
        bar->RootPanel_SecondLevel.reset();
    } else if (iMemoryPanel == 1) {
        bar->RootPanel_FerstLevel = parent;
        bar->en_MemoryPanel = PANEL_MEMORY_LEVEL_01;
    } else if (iMemoryPanel == 2) {
        bar->RootPanel_SecondLevel = parent;
        bar->en_MemoryPanel = PANEL_MEMORY_LEVEL_02;
    }
}

// Closing comes before opening, so a panel named both as one to close and as the one to open ends
// up shown.
void UI_OpenPanel::OnClick() {
    ShowPanel(ClosePanel_1, false);
    ShowPanel(ClosePanel_2, false);
    ShowPanel(OpenPanel, true);
    GameBarManager* bar = GameBarManager::instance.get();
    if (bar)
        bar->en_OpenPanel = en_OpenPanelType;
    RememberParents(iMemoryPanel, ClosePanel_1);
    switch (en_OpenPanelType) {
        case PANEL_SET_MAIN_MENU:
            if (GameParameter* gp = GameParameter::instace.get()) {
                gp->en_MainMenuState = GAME_START;
                // A level left before its results banks nothing: its coins would otherwise
                // show on the HUD of the main menu and be banked with the next level.
                gp->iCurentCoins = 0;
                GameEvents::Of(*this).Post(HudRefresh{});
                if (LevelMusic* music = LevelMusic::instance.get())
                    music->PlayMusic(LEVEL_MUSIK_NULL, LEVEL_MUSIK_NULL);
                // The target scene is named before the fade is started, so that it is in place
                // whenever the fade leads on to it.
                gp->s_NextLevel = "GameMenu";
                if (bar)
                    bar->ScreenFadeIn();
                // Leaving from the pause panel would otherwise carry the time scale of 0 along.
                if (gp->pause)
                    ResumeGame();
            }
            break;
        case PANEL_SELECT_PAUSE:
            PauseGame();
            break;
        case PANEL_SELECT_AN_PAUSE:
            ResumeGame();
            break;
        case PANEL_START_HELPFUL:
            if (bar)
                bar->SetMainMenu();
            ResumeGame();
            break;
        case PANEL_SELECT_DEFAULT:
        case PANEL_SELECT_OPTIONS:
        case PANEL_SELECT_MARKET:
            break;
    }
}

void UI_ClosePanel::OnClick() {
    ShowPanel(ClosePanel, false);
    GameBarManager* bar = GameBarManager::instance.get();
    if (!bar)
        return;
    // One click goes back one step. With both slots filled, the first click shows the second-level
    // parent and empties its slot, and the next click shows the first-level one; emptying the slot
    // is what lets the second click get further.
    if (bar->RootPanel_SecondLevel.get()) {
        ShowPanel(bar->RootPanel_SecondLevel, true);
        bar->RootPanel_SecondLevel.reset();
    } else if (bar->RootPanel_FerstLevel.get()) {
        ShowPanel(bar->RootPanel_FerstLevel, true);
        bar->RootPanel_FerstLevel.reset();
    }
    // The options come back to the panel they were opened from as it was: over the pause
    // panel the game stays paused until its Resume, over the main menu it was never paused.
    if (bar->en_OpenPanel == PANEL_SELECT_OPTIONS)
        ProFile::SaveProFile();
}

void UI_Play::OnClick() {
    RememberParents(iMemoryPanel, ClosePanel_1);
    ShowPanel(ClosePanel_1, false);
    ShowPanel(OpenPanel_1, true);
    ShowPanel(OpenPanel_2, true);
    // The panels above have changed by now, so a scene without a level handler shows the play
    // panels but starts no level.
    if (LevelHandler* level = LevelHandler::instace.get())
        level->en_LevelHandlerState = LEVEL_START;
    else
        Warn("no level handler");
    if (GameBarManager* bar = GameBarManager::instance.get())
        bar->SetGameStartPanel();
    if (GameParameter* gp = GameParameter::instace.get())
        gp->ResetLevelStatistic();
}

void UI_NextLevel::OnClick() {
    GameParameter* gp = GameParameter::instace.get();
    GameBarManager* bar = GameBarManager::instance.get();
    // Recovery continues the same level, so it returns before anything is banked or the level
    // moves on, and b_CoinsReward and b_ExitToMainMenu have no effect with it.
    if (b_Recovery) {
        ShowPanel(ClosePanel_1, false);
        if (bar) {
            bar->b_UseRecovery = true;
            bar->SetGameStartPanel();
        }
        return;
    }
    // Recovery works without a GameParameter, but going on does not: GoOnFromResults takes it by
    // reference.
    if (!gp)
        return;
    // Past the end of the list the game goes on at entry 1, never back to entry 0.
    GoOnFromResults(*gp, b_CoinsReward ? 2 : 1, 1, ClosePanel_1, b_ExitToMainMenu);
}

void UI_CampaignComplete::OnClick() {
    ShowPanel(ClosePanel_1, false);
    LoadCurrentLevel();
}

void UI_ApplicationQuit::OnClick() {
    Application::Quit();
}

void UI_Acceleration::OnPress(bool down) {
    // The call comes with a flag for down or up, and only the press counts, so one touch gives one
    // tap.
    if (!down)
        return;
    if (LevelHandler* level = LevelHandler::instace.get())
        level->SetTap();
}

}  // namespace horde
