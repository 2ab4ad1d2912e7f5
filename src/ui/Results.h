#pragma once
// The widget scripts that show numbers: the results panel, the record pop-up, the pool of
// floating coin numbers, the boost bar and a level progress bar. They format numbers and
// restart the tweens the designer set up; GameBarManager drives them.
#include <vector>

#include "UiEnums.h"
#include "platform/core/Core.h"

namespace horde {

class Label;
class ProgressBar;
class GameParameter;

// One on each results panel.
class UI_HudResultsPanel : public Component {
  public:
    Ref<Object> m_HidenButton;       // kept hidden a moment after the panel opens
    Ref<Object> m_HidenButtonLabel;  // that button's label, faded in by its colour tween
    Ref<Object> m_TopClose;          // shown when the panel opens
    float f_HidenTime = 2;           // game time at which the hidden button shows
    bool b_Hiden = true;             // the hidden button is still waiting
    Ref<Label> sTotalLevel;
    Ref<Label> sCurentCoins;
    Ref<Label> sX3_CurentCoins;
    Ref<Label> sCurentScores;
    Ref<Label> sTopRecords;
    Ref<Label> sResultsTitle;  // what happened: the goal broken, or the horde fell (optional)
    Ref<Label> sResultsLine;   // the same in one line, with the metres short (optional)
    bool b_UseRewardButton = false;
    Ref<Object> m_RewardButton;
    // Optional: shown, its tweens restarted, only when the level set a new best distance (the
    // level handler's b_NewRecord), so the record is celebrated on the card itself.
    Ref<Object> m_NewRecordMark;

    // Fills the labels and arms the hidden button (0.1 s, or 0.2 s when the panel has a
    // reward button and no video is ready).
    void ResetResultPanel();
    // Titles the panel by how the level ended (GameParameter's goal notes).
    void SayWhatHappened(const GameParameter* gp);
    void UpdateAllCoins();
    void Update() override;
};

// The new-record pop-up.
class UI_PopupNumber : public Component {
  public:
    Ref<Object> m_ResultsNum;  // a label with a colour and a scale tween

    void SetPopupNumber(int i_Num);
    void ResetPopupNumber();
    void HidePopupNumber();
};

// The floating "+" coin numbers: a ring of labels, the oldest restarted when all are busy.
class UI_RewardNumber : public Component {
  public:
    std::vector<Ref<Object>> m_RewardNum;  // labels, each with colour, scale and position tweens
    int i_RewardNum = 0;                   // pool size, taken before the first frame
    int i_CurentRewardNum = 0;             // the entry the next number uses

    void Start() override;
    void SeRewardNum(int i_Num);
};

// The boost bar.
class UI_TimeBar : public Component {
  public:
    Ref<ProgressBar> m_UIProgressBar;
    enum_TimeBarState en_TimeBarState = enum_TimeBarState::IDLE;
    float f_CurentTime = 0;  // share of the opening fill, 0..1

    void OnEnable() override { TimeBarReset(); }
    void Update() override;
    void TimeBarReset();
};

class UI_LevelBar : public Component {
  public:
    Ref<ProgressBar> m_UIProgressBar;

    void OnEnable() override { LevelBarReset(); }
    void LevelBarUpdate(float f_BarValue);
    void LevelBarReset();
};

}  // namespace horde
