// The HUD and menu controller: the level-start switch, the results, the counters.
#include "InterfaceFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

using GameBarManagerTest = InterfaceTest;

// The copy goes in two steps. AddComponent alone must already hide the panel under it, which is
// why that panel is made beforehand and checked before any frame. The object itself only has to be
// gone after the next frame, with the instance still pointing at the first controller.
TEST_F(GameBarManagerTest, ASecondControllerRemovesItselfAndTheFirstKeepsServing) {
    Params();
    GameBarManager& first = Bar();
    Object& copy = scene->CreateObject("Interface2");
    Object& copyPanel = Make("Panel", &copy);
    copy.AddComponent<GameBarManager>();
    EXPECT_FALSE(copyPanel.activeInHierarchy()) << "out of sight before the frame ends";
    Frame();
    EXPECT_EQ(GameBarManager::instance.get(), &first);
    EXPECT_EQ(scene->FindByPath("/Interface2"), nullptr);
    EXPECT_NE(scene->FindByPath("/Interface"), nullptr);
}

// A level scene calls SetMainMenu twice at its start (the level handler and the level
// settings); what each state makes of the two calls.
TEST_F(GameBarManagerTest, TwoLevelStartCallsFromEachState) {
    struct Case {
        enumMainMenuState start;
        enumMainMenuState afterFirst;
        // What must be visible after each call. From GAME_START the first call only moves the
        // state to GAME_START_MENU and leaves the board hidden; the second call, now in that
        // state, opens it.
        bool boardAfterFirst, boardAfterSecond, hudAfterSecond, lightAfterSecond;
    };
    const Case cases[] = {
        {GAME_START, GAME_START_MENU, false, true, false, false},
        {GAME_START_MENU, GAME_START_MENU, true, true, false, false},
        {GAME_PLAY_MENU, GAME_PLAY_MENU, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Without a fresh scene the previous case's interface would still stand, and the new one
        // would be a second controller that removes itself.
        FreshProcess();
        Params().en_MainMenuState = c.start;
        GameBarManager& b = Bar();
        Frame();
        // Bar() builds this panel hidden, so it is switched on here, and the recovery flag set, to
        // prove that the first call clears both.
        b.m_HudAcceleration.get()->SetActive(true);
        b.b_UseRecovery = true;
        b.SetMainMenu();
        EXPECT_EQ(gp->en_MainMenuState, c.afterFirst);
        EXPECT_EQ(Shown(b.m_MainMenuBoard), c.boardAfterFirst);
        EXPECT_FALSE(Shown(b.m_HudAcceleration));
        EXPECT_FALSE(b.b_UseRecovery);
        EXPECT_TRUE(Shown(fader->m_FadeOut)) << "every call reveals the scene";
        b.SetMainMenu();
        EXPECT_EQ(Shown(b.m_MainMenuBoard), c.boardAfterSecond);
        EXPECT_EQ(Shown(b.m_TapToPlay), c.boardAfterSecond);
        // Binds only the cases where the board is open: the regular data must then show too. In
        // GAME_PLAY_MENU the board is closed and either result passes.
        EXPECT_TRUE(Shown(b.m_HudDataRegular) || !c.boardAfterSecond);
        EXPECT_EQ(Shown(b.m_HudMenuBotton), c.hudAfterSecond);
        EXPECT_EQ(Shown(b.m_HudDataHide), c.hudAfterSecond);
        EXPECT_EQ(Shown(b.m_TapToPlayLight), c.lightAfterSecond);
    }
}

// In GAME_PLAY_MENU each call counts down; below 0 it reloads (and an interstitial is due).
TEST_F(GameBarManagerTest, TheInterstitialCountdown) {
    struct Case {
        enumMainMenuState state;
        int counter, after;
        bool due;
    };
    // With a start value of 3, every fourth call in GAME_PLAY_MENU is due: 3 goes to 2, 1 and 0,
    // and the call made at 0 would fall to -1, so it reloads 3. The last two rows start at 0 as
    // well, but the other states neither count nor reload.
    const Case cases[] = {
        {GAME_PLAY_MENU, 0, 3, true},  {GAME_PLAY_MENU, 1, 0, false},
        {GAME_PLAY_MENU, 3, 2, false}, {GAME_START_MENU, 0, 0, false},
        {GAME_START, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " at " << c.counter);
        FreshProcess();
        Params();
        gp->en_MainMenuState = c.state;
        gp->iVideoRewardsCounter = c.counter;
        gp->iVideoRewardsStart = 3;
        GameBarManager& b = Bar();
        LogCapture log;
        b.SetMainMenu();
        EXPECT_EQ(gp->iVideoRewardsCounter, c.after);
        EXPECT_EQ(log.Contains("interstitial due"), c.due);
    }
}

TEST_F(GameBarManagerTest, TheResultsRecordTheBestAndOpenThePanelThatFitsTheEnd) {
    struct Case {
        int top, score, best;
        bool failed, recovered;
        // Index into the panels array below, so both must keep the same order. The recovered flag
        // matters only after a failure, where it turns 1 into 2; the third row sets it on a win
        // and still expects 0.
        int panel;  // 0 win, 1 recovery, 2 restart
    };
    const Case cases[] = {
        {40, 40, 40, false, false, 0},  // equal keeps the old value
        {40, 57, 57, false, false, 0},  // a larger score raises it before the panel fills
        {90, 57, 90, false, true, 0},  {0, 10, 10, true, false, 1}, {0, 10, 10, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.top << " " << c.score << " " << c.failed << " " << c.recovered);
        FreshProcess();
        Params();
        GameBarManager& b = Bar();
        Frame();
        b.SetGameStartPanel();
        b.m_PopUpNumber.get()->SetActive(true);
        // Set after Params(), because adding the parameters loads the player and would overwrite
        // the value.
        ProFile::str_PlayerData.iTopScores = c.top;
        gp->iScores = c.score;
        gp->bTaskFail = c.failed;
        b.b_UseRecovery = c.recovered;
        b.SetResultsPanel();
        EXPECT_EQ(ProFile::str_PlayerData.iTopScores, c.best);
        UI_HudResultsPanel* panels[] = {win, recovery, restart};
        // Checks all three panels, so a wrong one left open beside the right one fails too.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(panels[i]->gameObject().activeInHierarchy(), i == c.panel) << i;
        EXPECT_EQ(TextOf(panels[c.panel]->sTopRecords), std::to_string(c.best));
        for (const Ref<Object>* hidden :
             {&b.m_HudMenuBotton, &b.m_HudDataHide, &b.m_HudDataRegular, &b.m_PopUpNumber})
            EXPECT_FALSE(Shown(*hidden));
    }
}

// The HUD learns of changes only through the refresh flag.
TEST_F(GameBarManagerTest, TheHudRedrawsOnlyWhenAskedTo) {
    Params();
    ProFile::str_PlayerData.iCoins = 1000;
    GameBarManager& b = Bar();
    // Both counts are in place before the first frame, which fills the labels without the test
    // raising the flag.
    gp->iTotalEnemy = 5;
    gp->iLeftEnemy = 5;
    Frame();
    EXPECT_EQ(TextOf(b.sCurentCoins), "1000");
    EXPECT_EQ(TextOf(b.sTotalNpc), "5");
    EXPECT_EQ(TextOf(b.s_MenuCoins), "1000");
    EXPECT_EQ(TextOf(b.s_MenuLevel), "1");
    gp->iCurentCoins = 25;
    gp->iLeftEnemy = 4;
    Frame(3);
    EXPECT_EQ(TextOf(b.sCurentCoins), "1000") << "stale until the flag is set";
    EXPECT_EQ(TextOf(b.sCurentNpc), "5");
    // A request for one redraw: the next frame brings the labels up to date and puts the flag back
    // to 0.
    gp->iUpdateHut = 1;
    Frame();
    EXPECT_EQ(TextOf(b.sCurentCoins), "1025");
    EXPECT_EQ(TextOf(b.sCurentNpc), "4");
    EXPECT_EQ(gp->iUpdateHut, 0);
    // The label is the profile's coins plus the level's, so a negative level sum lowers it: 1000 -
    // 30 = 970. The direct call redraws at once, with neither a flag nor a frame.
    gp->iCurentCoins = -30;
    b.UpdateGameBar();
    EXPECT_EQ(TextOf(b.sCurentCoins), "970");
}

TEST_F(GameBarManagerTest, PopUpsBoostAndHelpShowTheirPanels) {
    Params();
    GameBarManager& b = Bar();
    Frame();
    b.SetPopUpNumber(25);
    EXPECT_TRUE(Shown(b.m_PopUpNumber));
    EXPECT_EQ(numbers->m_RewardNum[0].get()->GetComponent<Label>()->text, "+25");
    b.SetNewRecords(76);
    EXPECT_TRUE(Shown(b.m_NewRecords));
    EXPECT_EQ(popup->m_ResultsNum.get()->GetComponent<Label>()->text, "+76");
    b.SetHelp();
    EXPECT_TRUE(Shown(b.m_HudHelp));
    b.SetBoost();
    EXPECT_TRUE(Shown(b.m_Boost));
    EXPECT_EQ(boostBar->en_TimeBarState, enum_TimeBarState::ACTIVATE);
    b.HideNitro();
    EXPECT_FALSE(Shown(b.m_Boost));
    // Neither the level bar nor the coin update may touch the boost value, so it is compared with
    // what it was before both calls.
    const float before = gp->fBoost;
    b.SetLevelBar(0.5f);
    b.UpdateAllCoins();
    EXPECT_EQ(gp->fBoost, before);
}

// A scene without its results panel, fader or pop-ups plays on: each call is skipped with a
// line in the log.
TEST_F(GameBarManagerTest, MissingPanelsAreSkippedWithALogLine) {
    Params();
    // Built without Bar(), so no panel is wired and the fixture's pointers to panels stay null.
    GameBarManager& b = scene->CreateObject("Bare").AddComponent<GameBarManager>();
    Frame();
    LogCapture log;
    b.SetResultsPanel();
    b.ScreenFadeIn();
    b.ScreenFadeOut();
    b.SetPopUpNumber(5);
    b.SetNewRecords(5);
    b.SetBoost();
    b.SetHelp();
    // For this call and SetBoost no log line is checked; the test asks only that they return with
    // nothing wired.
    b.SetMainMenu();
    EXPECT_TRUE(log.Contains("no results panel"));
    EXPECT_TRUE(log.Contains("UI_ScreenFader"));
    EXPECT_TRUE(log.Contains("UI_RewardNumber"));
    EXPECT_TRUE(log.Contains("UI_PopupNumber"));
    EXPECT_TRUE(log.Contains("no help panel"));
}

}  // namespace
