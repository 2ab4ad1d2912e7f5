/*
 * Puts end-of-level figures and bar values on screen and replays the tweens that go with them. The
 * results panel works in two steps: its reset reads GameParameter and the stored profile, fills
 * the labels and sets a deadline, and its Update reveals the held-back button once that has
 * passed. The pop-up and the coin numbers rewrite a label, then restart its tweens. The boost bar
 * is a small state machine fed by GameParameter, while the level bar takes its value from the
 * caller.
 */
#include "Results.h"

#include <string>

#include "Tweens.h"
#include "ads/AdsHandler.h"
#include "level/LevelHandler.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"

namespace horde {
namespace {

// A null reference is ignored, so a panel can leave optional widgets unassigned.
void Show(const Ref<Object>& o, bool show) {
    if (Object* p = o.get())
        p->SetActive(show);
}

void Number(const Ref<Label>& label, long long n) {
    if (Label* l = label.get())
        l->SetNumber(n);
}

std::string Plus(int n) {
    return "+" + std::to_string(n);
}

// Without the ads front no rewarded video is ever ready.
bool RewardedVideoReady() {
    AdsHandler* ads = AdsHandler::instace.get();
    return ads && ads->IsRewardedVideoReady();
}

}  // namespace

// ---------------------------------------------------------------- results panel

void UI_HudResultsPanel::SayWhatHappened(const GameParameter* gp) {
    // A level without a goal keeps the panel's own title and says nothing more.
    if (!gp || gp->iMetresShort < 0) {
        // Emptied because the label could still hold the text of an earlier reset.
        if (Label* line = sResultsLine.get())
            line->SetText("");
        return;
    }
    if (Label* title = sResultsTitle.get())
        title->SetKey(gp->bGoalBroken ? "results.gate_broken" : "results.fell");
    if (Label* line = sResultsLine.get()) {
        if (gp->bGoalBroken) {
            line->SetKey("results.broken_line");
        } else {
            // The first {0} is filled: with iMetresShort at 12, "{0} m" becomes "12 m". A
            // translation without the mark is shown as it stands.
            std::string text = Localization::Get("results.fell_gate");
            if (const size_t at = text.find("{0}"); at != std::string::npos)
                text.replace(at, 3, std::to_string(gp->iMetresShort));
            line->SetText(text);
        }
    }
}

void UI_HudResultsPanel::ResetResultPanel() {
    b_Hiden = true;
    if (Object* o = m_HidenButtonLabel.get()) {
        if (Label* l = o->GetComponent<Label>())
            l->color = Color{0.5f, 0.5f, 0.5f, 0};
        if (TweenColor* t = o->GetComponent<TweenColor>()) {
            // Rewound but left disabled: the fade has to start together with the button, in
            // Update.
            t->Rewind();
            t->SetEnabled(false);
        }
    }
    Show(m_TopClose, true);
    Show(m_HidenButton, false);
    // Update tests this with a strict less-than, so a reset at time 12.0 shows the button on the
    // first frame later than 12.1.
    f_HidenTime = Time::time + 0.1f;
    const GameParameter* gp = GameParameter::instace.get();
    const int coins = gp ? gp->iCurentCoins : 0;
    Number(sCurentCoins, coins);
    // Widened before multiplying: 1,000,000,000 coins give 3,000,000,000, which a 32-bit int
    // cannot hold.
    Number(sX3_CurentCoins, static_cast<long long>(coins) * 3);
    Number(sCurentScores, gp ? gp->iScores : 0);
    Number(sTopRecords, ProFile::str_PlayerData.iTopScores);
    Number(sTotalLevel, ProFile::str_PlayerData.i_TotalLevelCount);
    SayWhatHappened(gp);
    // Set both ways, so a mark left on by an earlier record goes away. Without a LevelHandler
    // there is no record.
    if (Object* mark = m_NewRecordMark.get()) {
        const LevelHandler* level = LevelHandler::instace.get();
        const bool record = level && level->b_NewRecord;
        mark->SetActive(record);
        if (record)
            RestartTweensIn(*mark);
    }
    // Readiness is read once, here; nothing in this class brings the button up later if a video
    // becomes ready. Panels without the flag leave m_RewardButton as it is.
    if (b_UseRewardButton) {
        if (RewardedVideoReady()) {
            Show(m_RewardButton, true);
        } else {
            Show(m_RewardButton, false);
            f_HidenTime = Time::time + 0.2f;
        }
    }
}

void UI_HudResultsPanel::UpdateAllCoins() {
    const GameParameter* gp = GameParameter::instace.get();
    Number(sCurentCoins, gp ? gp->iCurentCoins : 0);
}

void UI_HudResultsPanel::Update() {
    // b_Hiden makes the reveal happen once per reset. With no m_HidenButton the wait simply stays
    // armed.
    if (!b_Hiden || !(f_HidenTime < Time::time) || !m_HidenButton.get())
        return;
    b_Hiden = false;
    Show(m_HidenButton, true);
    if (Object* o = m_HidenButtonLabel.get())
        if (TweenColor* t = o->GetComponent<TweenColor>())
            t->SetEnabled(true);
}

// ---------------------------------------------------------------- record pop-up

void UI_PopupNumber::SetPopupNumber(int i_Num) {
    Object* o = m_ResultsNum.get();
    if (!o) {
        Warn("no number label");
        return;
    }
    if (Label* l = o->GetComponent<Label>())
        l->SetText(Plus(i_Num));
    // RestartTween accepts null, so a label lacking either tween still gets its text.
    RestartTween(o->GetComponent<TweenColor>());
    RestartTween(o->GetComponent<TweenScale>());
}

void UI_PopupNumber::ResetPopupNumber() {
    // Made transparent before the tweens restart, so the label stays unseen until the colour tween
    // takes over.
    if (Object* o = m_ResultsNum.get())
        if (Label* l = o->GetComponent<Label>())
            l->color = Color{1, 1, 1, 0};
    SetPopupNumber(100);
}

// SetPopupNumber touches the label only, so whoever shows the pop-up again must activate this
// object too.
void UI_PopupNumber::HidePopupNumber() {
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- floating coin numbers

void UI_RewardNumber::Start() {
    i_RewardNum = static_cast<int>(m_RewardNum.size());
}

void UI_RewardNumber::SeRewardNum(int i_Num) {
    // Before the first frame the pool size is not taken yet: every number uses entry 0.
    const int size = static_cast<int>(m_RewardNum.size());
    // The index is checked against the live vector, not i_RewardNum, which Start took once.
    if (size == 0 || i_CurentRewardNum < 0 || i_CurentRewardNum >= size) {
        if (size == 0) {
            Warn("the pool is empty");
            return;
        }
        i_CurentRewardNum = 0;
    }
    if (Object* o = m_RewardNum[static_cast<size_t>(i_CurentRewardNum)].get()) {
        if (Label* l = o->GetComponent<Label>()) {
            l->color = Color{1, 1, 1, 0};
            l->SetText(Plus(i_Num));
        }
        RestartTween(o->GetComponent<TweenColor>());
        RestartTween(o->GetComponent<TweenScale>());
        RestartTween(o->GetComponent<TweenPosition>());
    }
    // With three labels the entry runs 0, 1, 2, then 3 reaches i_RewardNum and wraps to 0. A null
    // entry is used up as well, so the next number moves on.
    i_CurentRewardNum += 1;
    if (i_CurentRewardNum >= i_RewardNum)
        i_CurentRewardNum = 0;
}

// ---------------------------------------------------------------- boost bar

void UI_TimeBar::TimeBarReset() {
    if (ProgressBar* bar = m_UIProgressBar.get())
        bar->value = 0;
    en_TimeBarState = enum_TimeBarState::ACTIVATE;
    f_CurentTime = 0;
}

void UI_TimeBar::Update() {
    switch (en_TimeBarState) {
        case enum_TimeBarState::ACTIVATE:
            // At 0.016 s a frame this adds 0.16: six frames reach 0.96, and the seventh, at 1.12,
            // is cut to 1 and moves the state on.
            f_CurentTime += Time::deltaTime * 10;
            if (f_CurentTime > 1) {
                f_CurentTime = 1;
                en_TimeBarState = enum_TimeBarState::UPDATE;
            }
            if (ProgressBar* bar = m_UIProgressBar.get())
                bar->value = f_CurentTime;
            break;
        case enum_TimeBarState::UPDATE:
            // While there is no GameParameter the bar keeps its last value.
            if (ProgressBar* bar = m_UIProgressBar.get())
                if (const GameParameter* gp = GameParameter::instace.get())
                    bar->value = gp->fBoost;
            break;
        case enum_TimeBarState::IDLE:
            break;
    }
}

// ---------------------------------------------------------------- level bar

void UI_LevelBar::LevelBarUpdate(float f_BarValue) {
    // The value is passed on as given; no range is enforced here.
    if (ProgressBar* bar = m_UIProgressBar.get())
        bar->value = f_BarValue;
}

void UI_LevelBar::LevelBarReset() {
    LevelBarUpdate(0);
}

}  // namespace horde
