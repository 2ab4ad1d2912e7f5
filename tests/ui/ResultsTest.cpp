// The results panel, the record pop-up, the pool of floating numbers and the boost bar.
#include "InterfaceFixture.h"
#include "platform/content/Library.h"
#include "platform/ui/Localization.h"

using namespace horde;
using namespace horde::test;

namespace {

// Each test starts from a fixture that has already run one frame. The tests then set gp or the
// stored profile by hand, call a panel's method and read back the labels, so no level has to be
// played.
class ResultsTest : public InterfaceTest {
  protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        Params();
        Bar();
        Frame();
    }
    // Dereferences the label without a check, so it suits only a panel whose m_HidenButtonLabel is
    // set and carries a Label.
    Label& HiddenLabel(UI_HudResultsPanel& p) {
        return *p.m_HidenButtonLabel.get()->GetComponent<Label>();
    }
};

TEST_F(ResultsTest, ALevelOf37CoinsShows37And111) {
    // The figures all differ, so a label filled from the wrong source fails its check. The best
    // score stays 76 because this level's 52 is below it.
    ProFile::str_PlayerData.iTopScores = 76;
    ProFile::str_PlayerData.i_TotalLevelCount = 4;
    gp->iCurentCoins = 37;
    gp->iScores = 52;
    win->gameObject().SetActive(true);
    win->ResetResultPanel();
    EXPECT_EQ(TextOf(win->sCurentCoins), "37");
    EXPECT_EQ(TextOf(win->sX3_CurentCoins), "111");
    EXPECT_EQ(TextOf(win->sCurentScores), "52");
    EXPECT_EQ(TextOf(win->sTopRecords), "76");
    EXPECT_EQ(TextOf(win->sTotalLevel), "4");
    // UpdateAllCoins rewrites the plain count alone: the tripled label stays at 111 from the
    // reset, not 120.
    gp->iCurentCoins = 40;
    win->UpdateAllCoins();
    EXPECT_EQ(TextOf(win->sCurentCoins), "40");
    EXPECT_EQ(TextOf(win->sX3_CurentCoins), "111") << "only the coins";
}

// The button waits 0.1 s after the panel opens, or 0.2 s when the panel has a reward button
// and no video is ready (there is no advertising service, so none ever is).
TEST_F(ResultsTest, TheHiddenButtonShowsAfterItsMoment) {
    struct Case {
        bool rewardButton;
        float wait;
    };
    for (const Case c : {Case{false, 0.1f}, Case{true, 0.2f}}) {
        SCOPED_TRACE(c.rewardButton);
        win->b_UseRewardButton = c.rewardButton;
        // Switched on before each case so that ResetResultPanel has something to hide. With
        // b_UseRewardButton off it must still be on afterwards.
        win->m_RewardButton.get()->SetActive(true);
        win->gameObject().SetActive(true);
        // Opened twice, as two levels open it: each opening starts hidden and invisible.
        for (int opening = 0; opening < 2; ++opening) {
            // The second opening begins with the button shown and its label opaque from the first,
            // so the checks below prove that the reset undoes both.
            win->ResetResultPanel();
            const float opened = Time::time;
            EXPECT_TRUE(win->b_Hiden);
            EXPECT_FALSE(Shown(win->m_HidenButton));
            EXPECT_TRUE(Shown(win->m_TopClose));
            EXPECT_EQ(HiddenLabel(*win).color.a, 0);
            EXPECT_EQ(Shown(win->m_RewardButton), !c.rewardButton)
                << "no video ready: hidden; a panel without one leaves it be";
            // Stops just short of the wait to allow for whole frames. At 60 frames a second the
            // 0.1 s case checks up to about 0.083 s, and the three frames after the loop carry it
            // to about 0.133 s, past the moment.
            while (Time::time - opened < c.wait - 0.02f) {
                Frame();
                EXPECT_FALSE(Shown(win->m_HidenButton)) << Time::time - opened;
            }
            Frame(3);
            EXPECT_TRUE(Shown(win->m_HidenButton));
            EXPECT_FALSE(win->b_Hiden);
            Run(0.5f);
            EXPECT_EQ(HiddenLabel(*win).color.a, 1) << "faded in by its colour tween";
        }
    }
}

TEST_F(ResultsTest, WithoutItsButtonThePanelKeepsWaiting) {
    win->m_HidenButton = {};
    win->gameObject().SetActive(true);
    win->ResetResultPanel();
    // One second is well past both the 0.1 s and the 0.2 s wait, so b_Hiden is still true because
    // the button is missing, not because time is short.
    Run(1);
    EXPECT_TRUE(win->b_Hiden);
}

// A pool of two labels: the third payout in a row restarts the first label.
TEST_F(ResultsTest, ThePoolOfNumbersIsARing) {
    Label& first = *numbers->m_RewardNum[0].get()->GetComponent<Label>();
    Label& second = *numbers->m_RewardNum[1].get()->GetComponent<Label>();
    // The pool takes its size once its object is active and has run a frame. The payouts below
    // need that size to step from label to label.
    bar->m_PopUpNumber.get()->SetActive(true);
    Frame();
    EXPECT_EQ(numbers->i_RewardNum, 2) << "taken before its first frame";
    bar->SetPopUpNumber(25);
    bar->SetPopUpNumber(10);
    // Lets the first label's rise get well under way, so that an elapsed time of zero after the
    // third payout can only come from a restart.
    Run(0.5f);
    TweenPosition& rise = *numbers->m_RewardNum[0].get()->GetComponent<TweenPosition>();
    EXPECT_GT(rise.elapsed(), 0.4f);
    // Payouts 25 and 10 used entries 0 and 1 and the index wrapped to 0, so this one overwrites
    // "+25" and moves the index to 1. A payout of zero is still shown.
    bar->SetPopUpNumber(0);
    EXPECT_EQ(first.text, "+0");
    EXPECT_EQ(second.text, "+10");
    EXPECT_EQ(rise.elapsed(), 0) << "restarted";
    EXPECT_TRUE(rise.isActiveAndEnabled());
    EXPECT_EQ(numbers->i_CurentRewardNum, 1);
}

TEST_F(ResultsTest, BeforeItsFirstFrameThePoolUsesEntryZeroAndAnEmptyPoolShowsNothing) {
    // No frame runs between adding this component and its two payouts, so it has no pool size yet:
    // the index stays at 0 and "+2" replaces "+1" on the same label.
    UI_RewardNumber& fresh = Make("Fresh", nullptr, true).AddComponent<UI_RewardNumber>();
    fresh.m_RewardNum = numbers->m_RewardNum;
    fresh.SeRewardNum(1);
    fresh.SeRewardNum(2);
    EXPECT_EQ(numbers->m_RewardNum[0].get()->GetComponent<Label>()->text, "+2");
    EXPECT_EQ(fresh.i_CurentRewardNum, 0);

    UI_RewardNumber& empty = Make("Empty", nullptr, true).AddComponent<UI_RewardNumber>();
    // This pool does get its frame, so the logged message comes from having no labels and not from
    // being called too early.
    Frame();
    LogCapture log;
    empty.SeRewardNum(5);
    EXPECT_EQ(empty.i_CurentRewardNum, 0);
    EXPECT_TRUE(log.Contains("pool is empty"));
}

TEST_F(ResultsTest, TheRecordPopUpShowsPlusTheNumberAndHidesItself) {
    Object& number = *popup->m_ResultsNum.get();
    // The pop-up goes away through this binding: when the colour tween finishes, it calls
    // HidePopupNumber by name. The 1.2 s run below leaves time for that.
    number.GetComponent<TweenColor>()->onFinished.push_back(Binding::To(*popup, "HidePopupNumber"));
    bar->SetNewRecords(76);
    EXPECT_EQ(number.GetComponent<Label>()->text, "+76");
    EXPECT_TRUE(number.GetComponent<TweenScale>()->isActiveAndEnabled());
    Run(1.2f);
    EXPECT_FALSE(Shown(bar->m_NewRecords));
    // Called directly, without SetNewRecords, the reset does not keep the 76 but writes "+100".
    popup->ResetPopupNumber();
    EXPECT_EQ(number.GetComponent<Label>()->text, "+100");
}

TEST_F(ResultsTest, TheBoostBarFillsInATenthOfASecondOfGameTime) {
    bar->SetBoost();
    ProgressBar& progress = *boostBar->m_UIProgressBar.get();
    EXPECT_EQ(progress.value, 0);
    PauseGame();
    // Ten times the filling time, so a bar that ignored the pause would be full by now.
    Run(1);
    EXPECT_EQ(progress.value, 0) << "paused: frozen";
    EXPECT_EQ(boostBar->en_TimeBarState, enum_TimeBarState::ACTIVATE);
    ResumeGame();
    // Three frames of 1/60 s make 0.05 s, half of the tenth. The four after them bring it to about
    // 0.117 s, past the end, where the state changes to UPDATE.
    Frame(3);
    EXPECT_NEAR(progress.value, 0.5f, 0.01f);
    Frame(4);
    EXPECT_EQ(boostBar->en_TimeBarState, enum_TimeBarState::UPDATE);
    EXPECT_EQ(progress.value, 1);
    gp->fBoost = 0.25f;
    Frame();
    EXPECT_EQ(progress.value, 0.25f) << "then follows the boost";
    bar->HideNitro();
    // The object is enabled directly instead of through SetBoost, and the state is read before
    // another frame, so enabling alone must do the restart.
    bar->m_Boost.get()->SetActive(true);
    EXPECT_EQ(boostBar->en_TimeBarState, enum_TimeBarState::ACTIVATE)
        << "enabling the bar restarts it";
}

TEST_F(ResultsTest, TheLevelBarStartsEmptyWhenShown) {
    // Made inactive so that the bar has its ProgressBar before SetActive first enables it. The 0.7
    // set below is the leftover that enabling must clear.
    Object& o = Make("LevelBar", nullptr, false);
    ProgressBar& p = o.AddComponent<ProgressBar>();
    p.value = 0.7f;
    UI_LevelBar& l = o.AddComponent<UI_LevelBar>();
    l.m_UIProgressBar = Ref<ProgressBar>(&p);
    o.SetActive(true);
    EXPECT_EQ(p.value, 0);
    l.LevelBarUpdate(0.4f);
    EXPECT_EQ(p.value, 0.4f);
}

// The results say how the level ended: its gate (or the setting's big structure) broken, or
// how far short of it the horde fell; a level without a goal keeps the panel's
// own title and says nothing more.
TEST_F(ResultsTest, TheTitleAndOneLineSayWhatHappened) {
    // The real texts are loaded and the language fixed, because some cases compare whole English
    // sentences.
    const ContentLibrary library(HORDE_SOURCE_DIR "/content");
    ContentErrors errors;
    ASSERT_TRUE(Localization::Load(library, errors));
    ASSERT_TRUE(Localization::SetLanguage("EN"));
    Label& title = Text("Title", &win->gameObject());
    title.SetKey("results.win");
    Label& line = Text("Line", &win->gameObject());
    win->sResultsTitle = Ref<Label>(&title);
    win->sResultsLine = Ref<Label>(&line);
    struct Case {
        const char* name;
        bool broken;
        int metresShort;
        const char* titleKey;
        std::string line;  // shown; a key's text where lineKey is set
        const char* lineKey;
    };
    // The first and third cases both have 0 metres, so bGoalBroken alone tells them apart. A
    // distance of 0 still counts as falling short, while -1 stands for a level without a goal.
    const Case cases[] = {
        {"gate broken", true, 0, "results.gate_broken", "", "results.broken_line"},
        {"fell before the gate", false, 124, "results.fell",
         "The horde fell 124 m before the gate.", nullptr},
        {"at the gate", false, 0, "results.fell", "The horde fell 0 m before the gate.", nullptr},
        {"no goal", false, -1, "results.win", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both labels are put back before each case, since the one before has changed them. With
        // "left over" in the line, the case without a goal passes only if the panel really empties
        // it.
        title.SetKey("results.win");
        line.SetText("left over");
        gp->bGoalBroken = c.broken;
        gp->iMetresShort = c.metresShort;
        win->gameObject().SetActive(true);
        win->ResetResultPanel();
        EXPECT_EQ(title.key, c.titleKey);
        // A fixed sentence is compared by its key, so its wording may change freely. A line with a
        // distance filled in has to be compared as text.
        if (c.lineKey)
            EXPECT_EQ(line.key, c.lineKey);
        else
            EXPECT_EQ(line.text, c.line);
    }
}

}  // namespace
