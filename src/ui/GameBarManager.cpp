#include "GameBarManager.h"

#include <algorithm>

#include "CoinFlight.h"
#include "LevelProgress.h"
#include "Results.h"
#include "ScreenFader.h"
#include "Tips.h"
#include "Tweens.h"
#include "ads/AdsHandler.h"
#include "level/LevelHandler.h"
#include "platform/ui/Label.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"

namespace horde {
namespace {
// Both statics go together: with the flag still true, the next manager would take itself for a
// copy and be destroyed.
const bool kReset = ProcessState::RegisterReset([] {
    GameBarManager::instance.reset();
    GameBarManager::b_GameBarManager = false;
});

void Show(const Ref<Label>& label, long long n) {
    if (Label* l = label.get())
        l->SetNumber(n);
}

// The script on a panel the scene must supply; one log line when it is not there, so a scene
// without it plays on without the panel.
template <class T>
T* Script(const Component& self, const Ref<Object>& panel, const char* what) {
    Object* o = panel.get();
    T* t = o ? o->GetComponent<T>() : nullptr;
    if (!t)
        self.Warn(std::string("no ") + what);
    return t;
}
}  // namespace

void GameBarManager::Awake() {
    (void)kReset;
    if (b_GameBarManager) {
        // The interface of an earlier scene keeps serving. Out of sight at once: its copy must
        // not take a press before the end of the frame removes it.
        gameObject().SetActive(false);
        scene().Destroy(gameObject());
        return;
    }
    instance = Ref<GameBarManager>(this);
    scene().DontDestroyOnLoad(gameObject());
    b_GameBarManager = true;
    GameEvents::Of(*this).Listen(*this, &GameBarManager::Hear);
}

void GameBarManager::Start() {
    en_OpenPanel = PANEL_SELECT_DEFAULT;
    en_MemoryPanel = PANEL_MEMORY_LEVEL_NONE;
    UpdateTopScores();
    UpdateGameBar();
}

void GameBarManager::Update() {
    GameParameter* gp = GameParameter::instace.get();
    // Raised by a HudRefresh heard (Hear), or by the parameters' own start and a designer's
    // value. Coins changed (a payout, a purchase, a video): every label of them, so the board
    // and the panels never show another figure than the HUD.
    if (gp && gp->iUpdateHut == 1) {
        UpdateGameBar();
        UpdateTopScores();
        gp->iUpdateHut = 0;
    }
    ShowNewMembers();
}

void GameBarManager::ShowNewMembers() {
    if (i_NewMembers <= 0)
        return;
    if (const Object* cards = m_CardsPanel.get(); cards && cards->activeInHierarchy())
        return;
    // The spawner stands the horde cell after cell, so the newest cells are the list's last.
    const LevelHandler* level = LevelHandler::instace.get();
    if (level && m_NewMemberFx) {
        const size_t n = level->m_NpcList.size();
        const size_t shown = std::min<size_t>(n, static_cast<size_t>(std::min(i_NewMembers, 30)));
        for (size_t i = n - shown; i < n; ++i)
            if (const Object* member = level->m_NpcList[i].get())
                scene().Instantiate(*m_NewMemberFx, member->transform().position(), Identity());
    }
    i_NewMembers = 0;
}

void GameBarManager::UpdateGameBar() {
    const GameParameter* gp = GameParameter::instace.get();
    const structPlayerData& p = ProFile::str_PlayerData;
    // Before play the coins are the player's, as the main menu's board and the panels show
    // them; what the level pays before play (a prop of the scene breaking a crate) joins them
    // once play starts.
    const LevelHandler* level = LevelHandler::instace.get();
    const bool beforePlay = level && level->en_LevelHandlerState == LEVEL_IDLE;
    Show(sCurentCoins,
         static_cast<long long>(p.iCoins) + (gp && !beforePlay ? gp->iCurentCoins : 0));
    Show(sTotalNpc, gp ? gp->iTotalEnemy : 0);
    Show(sCurentNpc, gp ? gp->iLeftEnemy : 0);
}

void GameBarManager::UpdateTopScores() {
    const structPlayerData& p = ProFile::str_PlayerData;
    Show(s_MenuRecords, p.iTopScores);
    Show(s_MenuLevel, p.i_TotalLevelCount);
    Show(s_MenuCoins, p.iCoins);
    for (const Ref<Label>& l : s_PanelCoins)
        Show(l, p.iCoins);
}

void GameBarManager::SetMainMenu() {
    ShowPanel(m_HudAcceleration, false);
    UpdateTopScores();
    b_UseRecovery = false;
    if (GameParameter* gp = GameParameter::instace.get()) {
        switch (gp->en_MainMenuState) {
            case GAME_PLAY_MENU:
                ShowPanel(m_TapToPlayLight, true);
                SetGameStartPanel();
                gp->iVideoRewardsCounter -= 1;
                if (gp->iVideoRewardsCounter < 0) {
                    gp->iVideoRewardsCounter = gp->iVideoRewardsStart;
                    if (AdsHandler* ads = AdsHandler::instace.get())
                        ads->ShowInterstitial();
                }
                break;
            case GAME_START_MENU:
                // None of play's HUD, which a level left from the pause panel had up.
                ShowPanel(m_HudMenuBotton, false);
                ShowPanel(m_HudDataHide, false);
                ShowPanel(m_TapToPlayLight, false);
                ShowPanel(m_TapToPlay, true);
                ShowPanel(m_MainMenuBoard, true);
                ShowPanel(m_HudDataRegular, true);
                if (UI_Tips* tips = UI_Tips::instance.get())
                    tips->MainMenuShown();
                break;
            case GAME_START:
                gp->en_MainMenuState = GAME_START_MENU;
                break;
        }
    }
    ScreenFadeOut();
}

void GameBarManager::SetGameStartPanel() {
    ShowPanel(m_MainMenuBoard, false);
    ShowPanel(m_HudMenuBotton, true);
    ShowPanel(m_HudDataRegular, true);
    ShowPanel(m_HudDataHide, true);
    // Redraws at once instead of waiting for iUpdateHut, so the HUD does not open with old
    // numbers.
    UpdateGameBar();
    ReachTip(HELPFUL_01);
}

void GameBarManager::SetResultsPanel() {
    GameParameter* gp = GameParameter::instace.get();
    if (gp)
        gp->bResultsAnswered = false;
    structPlayerData& p = ProFile::str_PlayerData;
    if (gp && p.iTopScores < gp->iScores)
        p.iTopScores = gp->iScores;
    ShowPanel(m_HudMenuBotton, false);
    ShowPanel(m_HudDataHide, false);
    ShowPanel(m_HudDataRegular, false);
    ShowPanel(m_PopUpNumber, false);
    ShowPanel(m_NewRecords, false);
    if (const Object* o = m_CoinFlight.get())
        if (auto* flight = o->GetComponent<UI_CoinFlight>())
            flight->Clear();
    const bool failed = gp && gp->bTaskFail;
    const Ref<Object>& panel =
        !failed ? m_HudResultsWin : (b_UseRecovery ? m_HudResultsRestart : m_HudResultsRecovery);
    if (!panel.get()) {
        Warn("no results panel");
        return;
    }
    ShowPanel(panel, true);
    if (auto* results =
            Script<UI_HudResultsPanel>(*this, panel, "UI_HudResultsPanel on the results"))
        results->ResetResultPanel();
    ReachTip(HELPFUL_07);
}

void GameBarManager::SetPopUpNumber(int i_Num) {
    // A payout after the results opened (a piece still rolling into a crate) is paid without
    // its number: floating numbers never cover a panel.
    for (const Ref<Object>* results :
         {&m_HudResultsWin, &m_HudResultsRecovery, &m_HudResultsRestart})
        if (const Object* o = results->get(); o && o->activeInHierarchy())
            return;
    if (auto* numbers =
            Script<UI_RewardNumber>(*this, m_PopUpNumber, "UI_RewardNumber pop-up numbers"))
        numbers->SeRewardNum(i_Num);
    ShowPanel(m_PopUpNumber, true);
    if (const Object* o = m_CoinFlight.get(); o && i_Num > 0)
        if (auto* flight = o->GetComponent<UI_CoinFlight>())
            flight->Launch();
}

void GameBarManager::SetNewRecords(int i_Num) {
    if (auto* popup = Script<UI_PopupNumber>(*this, m_NewRecords, "UI_PopupNumber record pop-up"))
        popup->SetPopupNumber(i_Num);
    ShowPanel(m_NewRecords, true);
}

void GameBarManager::SetVideoBonus(int i_Coins) {
    // Over the next level's start, where the HUD's counter counts the bonus in; not over the
    // campaign's end, whose card takes the middle of the screen.
    if (const Object* complete = m_CampaignComplete.get(); complete && complete->activeSelf())
        return;
    Object* o = m_VideoBonus.get();
    auto* popup = o ? o->GetComponent<UI_PopupNumber>() : nullptr;
    if (!popup)
        return;
    ShowPanel(m_VideoBonus, true);
    popup->SetPopupNumber(i_Coins);
    RestartTweensIn(*o);  // its caption and its fade too, not only the number's own tweens
}

void GameBarManager::SetHelp() {
    if (!m_HudHelp.get())
        Warn("no help panel");
    ShowPanel(m_HudHelp, true);
    // The help may open a scene that a fade to black led to (the main menu of a new player):
    // reveal it, or its button stays covered.
    ScreenFadeOut();
}

void GameBarManager::SetBoost() {
    ShowPanel(m_Boost, true);
    if (auto* bar = Script<UI_TimeBar>(*this, m_Boost, "UI_TimeBar boost bar"))
        bar->TimeBarReset();
    ReachTip(HELPFUL_06);
}

void GameBarManager::HideNitro() {
    ShowPanel(m_Boost, false);
}

void GameBarManager::ScreenFadeOut() {
    if (auto* fader = Script<UI_ScreenFader>(*this, m_ScreenFader, "UI_ScreenFader fader"))
        fader->SetFadeOut();
}

void GameBarManager::ScreenFadeIn() {
    if (auto* fader = Script<UI_ScreenFader>(*this, m_ScreenFader, "UI_ScreenFader fader"))
        fader->SetFadeIn();
}

// Play's game events, each answered by the operation play used to call.
void GameBarManager::Hear(const GameEvent& event) {
    // A controller that lost the run-wide place (a fresh start of the process state in a test)
    // keeps its object but answers nothing: the interface is the instance.
    if (instance.get() != this)
        return;
    std::visit(Overloaded{
                   // The request flag stays the HUD's: this is the one place play's requests
                   // raise it, and Update draws and clears it on the HUD's next frame.
                   [](const HudRefresh&) {
                       if (GameParameter* gp = GameParameter::instace.get())
                           gp->iUpdateHut = 1;
                   },
                   [this](const PopUpNumber& e) { SetPopUpNumber(e.amount); },
                   [this](const LevelOpened& e) {
                       if (e.help)
                           SetHelp();
                       else
                           SetMainMenu();
                   },
                   [this](const HordeSpawned&) { UpdateGameBar(); },
                   [this](const NewRecord& e) { SetNewRecords(e.distance); },
                   [this](const ResultsDue&) { SetResultsPanel(); },
                   [](const ResultsAnswered& e) {
                       if (GameParameter* gp = GameParameter::instace.get())
                           GoOnFromResults(*gp, e.times, e.wrapTo, e.panel, e.toMainMenu);
                   },
                   [this](const VideoBonus& e) { SetVideoBonus(e.coins); },
                   [this](const RecoveryGranted&) {
                       b_UseRecovery = true;
                       SetGameStartPanel();
                   },
                   [](const TipReached&) {},  // the tips hear their own (Tips.h)
               },
               event);
}

}  // namespace horde
