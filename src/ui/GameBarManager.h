#pragma once
// The one object that switches the interface between the main menu, the in-level HUD, the
// first-start help and the three results panels, keeps the HUD and menu numbers current,
// starts the floating coin numbers, the record pop-up and the screen fades, and counts down
// to an interstitial at level starts. It is run-wide: the first one created keeps itself (and
// every panel under it) across scene loads; one that comes with a later scene removes its own
// object at creation. The interface's own scripts reach it through `instance`, tested before
// use; play reaches it through its scene's game events (game/GameEvents.h), which it hears.
//
// It also holds the small navigation state that the panel buttons share (which kind of panel
// was opened last, and the parent panels to bring back when a sub-panel closes).
#include "UiEnums.h"
#include "game/GameEvents.h"
#include "game/Panels.h"
#include "platform/core/Core.h"

namespace horde {

class Label;

class GameBarManager : public Component {
  public:
    static inline bool b_GameBarManager = false;  // the first instance registered; never cleared
    static inline Ref<GameBarManager> instance;

    // ---- panels, set by the designer (shown and hidden with their children)
    Ref<Object> m_MainMenuBoard;       // shown in GAME_START_MENU, hidden when play starts
    Ref<Object> m_HudMenuBotton;       // the in-level menu button group
    Ref<Object> m_HudAcceleration;     // the acceleration control; hidden by SetMainMenu
    Ref<Object> m_HudDataRegular;      // HUD numbers of both the menu and play (coins)
    Ref<Object> m_HudDataHide;         // HUD numbers of play only (horde counters)
    Ref<Object> m_TapToPlay;           // the main menu's tap-to-play prompt
    Ref<Object> m_TapToPlayLight;      // the prompt of a level entered from the previous one
    Ref<Object> m_HudResultsWin;       // results of a completed level (UI_HudResultsPanel)
    Ref<Object> m_HudResultsRecovery;  // results of a failed level before any recovery
    Ref<Object> m_HudResultsRestart;   // results of a failed level after a recovery
    Ref<Object> m_HudHelp;             // the first-start help panel
    Ref<Object> m_ScreenFader;         // the full-screen fader (UI_ScreenFader)
    Ref<Object> m_Boost;               // the boost bar (UI_TimeBar)
    Ref<Object> m_PopUpNumber;         // the floating coin numbers (UI_RewardNumber)
    Ref<Object> m_NewRecords;          // the new-record pop-up (UI_PopupNumber)
    // Shown once per profile when the last level of the list is finished (iGameWiner marks it).
    Ref<Object> m_CampaignComplete;
    // Optional: the coins of each payout flying to the HUD's counter (UI_CoinFlight), and the
    // pop-up of a rewarded video's coin bonus once it is paid (UI_PopupNumber).
    Ref<Object> m_CoinFlight;
    Ref<Object> m_VideoBonus;
    // Optional: a puff where each member bought behind the cards panel stands, once the panel
    // is closed and the standing horde is in sight again.
    Ref<Object> m_CardsPanel;
    TemplateRef m_NewMemberFx;
    int i_NewMembers = 0;  // bought since the standing horde was last in sight

    // ---- labels and what each shows (plain decimal digits)
    Ref<Label> sCurentCoins;   // profile coins + the coins of the level in progress
    Ref<Label> sTotalNpc;      // horde size at level start
    Ref<Label> sCurentNpc;     // horde members alive
    Ref<Label> s_MenuRecords;  // best distance
    Ref<Label> s_MenuLevel;    // level count
    Ref<Label> s_MenuCoins;    // profile coins
    // The balance the panels that spend coins show (cards, market): profile coins, refreshed
    // with the menu's numbers.
    std::vector<Ref<Label>> s_PanelCoins;

    // ---- navigation state (written by the panel buttons)
    enumOpenPanel en_OpenPanel = PANEL_SELECT_DEFAULT;
    enumMemoryPanel en_MemoryPanel = PANEL_MEMORY_LEVEL_NONE;
    Ref<Object> RootPanel_FerstLevel;   // first-level parent, shown again by a close
    Ref<Object> RootPanel_SecondLevel;  // second-level parent, restored before the first
    bool b_UseRecovery = false;         // a recovery was granted in this level

    void Awake() override;
    void Start() override;
    void Update() override;

    // The level-start switch by GameParameter.en_MainMenuState (see the .cpp).
    void SetMainMenu();
    // The in-level HUD: menu board away, menu button and both HUD groups shown.
    void SetGameStartPanel();
    // Records the best distance and opens the results panel that fits the level's end.
    void SetResultsPanel();
    void UpdateGameBar();
    void UpdateTopScores();
    // A floating "+i_Num" (every coin payout, 0 included).
    void SetPopUpNumber(int i_Num);
    // The new-record pop-up with "+i_Num".
    void SetNewRecords(int i_Num);
    // "+i_Coins" on the video bonus pop-up: a rewarded video has just paid them.
    void SetVideoBonus(int i_Coins);
    // A card sold one more member (the standing horde was rebuilt with it).
    void NoteNewMember() { ++i_NewMembers; }
    void SetHelp();
    void SetBoost();
    void HideNitro();
    void ScreenFadeOut();  // reveals the scene
    void ScreenFadeIn();   // covers it; the fader loads GameParameter.s_NextLevel at the end
    void SetLevelBar(float) {}
    void UpdateAllCoins() {}

    // What play asks of the interface: each event calls the operation it
    // stands for. Only the run-wide instance answers.
    void Hear(const GameEvent& event);

  private:
    void ShowNewMembers();
};

}  // namespace horde
