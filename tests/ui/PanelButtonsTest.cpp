// The panel buttons: opening and closing with the way back, pause, play, the main menu, and
// going on from the results.
#include <limits>

#include "InterfaceFixture.h"
#include "level/LevelHandler.h"
#include "platform/services/Application.h"

using namespace horde;
using namespace horde::test;

namespace {

// Starts each test with the parameters and the interface in place and one frame behind them. A
// test that calls FreshProcess loses both and has to call Params and Bar again before it uses gp
// or bar.
class PanelButtonsTest : public InterfaceTest {
  protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        Params();
        Bar();
        // Gives the new components their first frame before a test clicks anything.
        Frame();
    }
    // A button that hides `close` and shows `open` when clicked. `memory` says what happens to the
    // way back: 1 stores the closed panel as the first-level parent, 2 as the second-level one, 0
    // empties both slots and 3 leaves them as they are.
    UI_OpenPanel& Opener(Object& open, Object& close, enumOpenPanel kind, int memory) {
        UI_OpenPanel& b = scene->CreateObject("Opener").AddComponent<UI_OpenPanel>();
        b.OpenPanel = Ref<Object>(&open);
        b.ClosePanel_1 = Ref<Object>(&close);
        b.en_OpenPanelType = kind;
        b.iMemoryPanel = memory;
        return b;
    }
    UI_ClosePanel& Closer(Object& panel) {
        UI_ClosePanel& b = scene->CreateObject("Closer").AddComponent<UI_ClosePanel>();
        b.ClosePanel = Ref<Object>(&panel);
        return b;
    }
};

// Menu (shown) opens Pause remembering the menu as first-level parent; Pause opens Options
// remembering itself as second-level parent. Closing walks back one parent per click.
TEST_F(PanelButtonsTest, TheTwoLevelWayBack) {
    Object& menu = Make("Menu", nullptr, true);
    Object& pause = Make("Pause", nullptr, false);
    Object& options = Make("Options", nullptr, false);
    Opener(pause, menu, PANEL_SELECT_DEFAULT, 1).OnClick();
    EXPECT_FALSE(menu.activeInHierarchy());
    EXPECT_TRUE(pause.activeInHierarchy());
    EXPECT_EQ(bar->en_MemoryPanel, PANEL_MEMORY_LEVEL_01);
    Opener(options, pause, PANEL_SELECT_DEFAULT, 2).OnClick();
    EXPECT_FALSE(pause.activeInHierarchy());
    EXPECT_EQ(bar->en_MemoryPanel, PANEL_MEMORY_LEVEL_02);

    // One close button serves for three clicks. The first hides Options and brings back Pause from
    // the second slot; then the button is pointed at Pause, and the next click brings back Menu
    // from the first slot.
    UI_ClosePanel& close = Closer(options);
    close.OnClick();
    EXPECT_FALSE(options.activeInHierarchy());
    EXPECT_TRUE(pause.activeInHierarchy()) << "the second-level parent first";
    EXPECT_FALSE(menu.activeInHierarchy());
    close.ClosePanel = Ref<Object>(&pause);
    close.OnClick();
    EXPECT_TRUE(menu.activeInHierarchy()) << "then the first-level one";
    // Hidden by hand, because a menu still shown from the second click would hide whether the
    // third one restores it.
    menu.SetActive(false);
    close.OnClick();
    EXPECT_FALSE(menu.activeInHierarchy()) << "a third close restores nothing";
}

TEST_F(PanelButtonsTest, AnOpeningWithMemoryZeroForgetsBothParentsAndThreeKeepsThem) {
    Object& a = Make("A", nullptr, true);
    Object& b = Make("B", nullptr, false);
    Opener(b, a, PANEL_SELECT_DEFAULT, 1).OnClick();
    // Goes back to A by an opening instead of a close. With 3, B is not stored and A stays in the
    // first slot, where the opening before put it.
    Opener(a, b, PANEL_SELECT_DEFAULT, 3).OnClick();
    EXPECT_EQ(bar->RootPanel_FerstLevel.get(), &a) << "3: the slots stay";
    Opener(b, a, PANEL_SELECT_DEFAULT, 0).OnClick();
    EXPECT_EQ(bar->RootPanel_FerstLevel.get(), nullptr);
    EXPECT_EQ(bar->RootPanel_SecondLevel.get(), nullptr);
    // With both slots empty there is no parent to bring back, so A stays hidden although it was
    // the panel closed last.
    Closer(b).OnClick();
    EXPECT_FALSE(a.activeInHierarchy());
}

TEST_F(PanelButtonsTest, PauseResumeAndTheHelpButton) {
    Object& hud = Make("Hud", nullptr, true);
    Object& pause = Make("Pause", nullptr, false);
    Opener(pause, hud, PANEL_SELECT_PAUSE, 1).OnClick();
    EXPECT_TRUE(gp->pause);
    EXPECT_EQ(Time::timeScale, 0);
    // The market kind is opened in the middle of a pause to show that the panel kind, not the act
    // of opening, decides about the pause.
    Opener(hud, pause, PANEL_SELECT_MARKET, 3).OnClick();
    EXPECT_TRUE(gp->pause) << "other kinds leave the pause alone";
    Opener(hud, pause, PANEL_SELECT_AN_PAUSE, 0).OnClick();
    EXPECT_FALSE(gp->pause);
    EXPECT_EQ(Time::timeScale, 1);

    // LevelHudTest shows the board opening from GAME_START_MENU but not from GAME_START, so the
    // state is set before the click. The game is paused again because the button before resumed
    // it, and the help button has to resume it too.
    gp->en_MainMenuState = GAME_START_MENU;
    PauseGame();
    Opener(hud, *bar->m_HudHelp.get(), PANEL_START_HELPFUL, 0).OnClick();
    EXPECT_TRUE(Shown(bar->m_MainMenuBoard)) << "the help button shows the main menu";
    EXPECT_FALSE(gp->pause);
    EXPECT_EQ(Time::timeScale, 1);
}

// Closing any panel while the options were the last kind opened saves the profile; the pause
// stays as it was, so the pause panel that comes back still holds the game.
TEST_F(PanelButtonsTest, ClosingAfterTheOptionsSavesAndKeepsThePause) {
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused);
        FreshProcess();
        Params();
        Bar();
        Object& pause = Make("Pause", nullptr, true);
        Object& options = Make("Options", nullptr, false);
        Object& other = Make("Other", nullptr, true);
        if (paused)
            PauseGame();
        // Hides Pause and stores it as the second-level parent, which is the panel that the close
        // below brings back.
        Opener(options, pause, PANEL_SELECT_OPTIONS, 2).OnClick();
        EXPECT_EQ(gp->pause, paused) << "opening the options changes nothing";
        // Changed in memory only. The 0 can be read after the next FreshProcess only if the close
        // wrote the profile.
        ProFile::str_ProFileData.OPTONS_iVibration = 0;
        Closer(other).OnClick();  // not the options panel: the kind opened last counts
        EXPECT_EQ(gp->pause, paused);
        EXPECT_EQ(Time::timeScale, paused ? 0 : 1);
        EXPECT_TRUE(pause.activeInHierarchy());
        EXPECT_EQ(bar->en_OpenPanel, PANEL_SELECT_OPTIONS) << "left as it was";

        FreshProcess();
        EXPECT_EQ(ProFile::str_ProFileData.OPTONS_iVibration, 0) << "stored";
        // The folder is shared by both passes. If 0 stayed stored, the second pass would read 0
        // even when its close saved nothing.
        ProFile::str_ProFileData.OPTONS_iVibration = 1;
        ProFile::SaveProFile();
    }
}

TEST_F(PanelButtonsTest, BackToTheMainMenuFadesToBlackThenLoadsTheMenuScene) {
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused);
        FreshProcess();
        Params();
        Bar();
        // 40 frames are about 0.67 s, longer than the 0.5 s of an overlay, so a fade begun at the
        // start is over before the click.
        Frame(40);
        Object& pause = Make("Pause", nullptr, true);
        gp->en_MainMenuState = GAME_PLAY_MENU;
        if (paused)
            PauseGame();
        UI_OpenPanel& b = Opener(pause, pause, PANEL_SET_MAIN_MENU, 0);
        // Opener needs an object to refer to, so the reference is emptied afterwards: this kind
        // has to work with no panel to open.
        b.OpenPanel = {};
        b.OnClick();
        EXPECT_EQ(gp->en_MainMenuState, GAME_START);
        EXPECT_EQ(gp->s_NextLevel, "GameMenu");
        EXPECT_FALSE(gp->pause);
        EXPECT_EQ(Time::timeScale, 1) << "time runs during the fade";
        EXPECT_TRUE(Shown(fader->m_FadeIn));
        // The overlay takes 0.5 s, or 30 frames. This stops at frame 27, and the 6 frames further
        // down pass the end at frame 33, so the two checks enclose the moment of the load.
        Run(0.45f);
        EXPECT_NE(scene->activeSceneName(), "GameMenu") << "not before the screen is black";
        Run(0.1f);
        EXPECT_EQ(scene->activeSceneName(), "GameMenu");
    }
}

TEST_F(PanelButtonsTest, PlayHidesTheMenuShowsTheHudAndStartsTheLevel) {
    LevelHandler& level = scene->CreateObject("LevelHandler").AddComponent<LevelHandler>();
    Frame();
    // Set after the level's first frame, which can itself move the menu state on, as LevelHudTest
    // shows for GAME_START.
    gp->en_MainMenuState = GAME_START_MENU;
    bar->SetMainMenu();
    Run(1);
    UI_Play& play = bar->m_MainMenuBoard.get()->AddComponent<UI_Play>();
    play.ClosePanel_1 = bar->m_MainMenuBoard;
    // No frame runs between the click and the checks, so the level's start time has to equal the
    // present Time::time exactly.
    play.OnClick();
    EXPECT_FALSE(Shown(bar->m_MainMenuBoard));
    EXPECT_TRUE(Shown(bar->m_HudMenuBotton));
    EXPECT_TRUE(Shown(bar->m_HudDataHide));
    EXPECT_EQ(level.en_LevelHandlerState, LEVEL_START);
    EXPECT_FLOAT_EQ(str_LevelStatistic::fStartTime, Time::time);
}

// Going on from the results: the level counters, the coins, the stored profile and the scene.
TEST_F(PanelButtonsTest, NextLevelBanksSavesAndLoadsTheNextEntry) {
    struct Case {
        const char* name;
        int levels;  // entries in the list
        int at;      // the profile's level
        bool reward, exitToMenu;
        int coins;  // the level's
        int nextLevel;
        const char* scene;  // loaded; "" for none
        int banked;
        enumMainMenuState state;
    };
    // The profile starts with 1000 coins, so "coins twice" ends at 1000 + 2 * 120 = 1240. After
    // the last of three entries the next index is 3, past the end, and play goes on at entry 1,
    // not 0; a stored 7 ends there too. With one entry the profile still holds 1, but the scene
    // wraps to L0. With none, the counters and coins move on and no scene is loaded.
    const Case cases[] = {
        {"first to second", 3, 0, false, false, 120, 1, "L1", 120, GAME_PLAY_MENU},
        {"coins twice", 3, 0, true, false, 120, 1, "L1", 240, GAME_PLAY_MENU},
        {"the last goes on at entry 1", 3, 2, false, false, 10, 1, "L1", 10, GAME_PLAY_MENU},
        {"a stored level past the end", 3, 7, false, true, 0, 1, "L1", 0, GAME_START_MENU},
        {"a list of one wraps into it", 1, 0, false, false, 5, 1, "L0", 5, GAME_PLAY_MENU},
        {"an empty list stays", 0, 0, false, false, 5, 1, "", 5, GAME_PLAY_MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshProcess();
        Params();
        Bar();
        std::vector<std::string> list;
        for (int i = 0; i < c.levels; ++i)
            list.push_back("L" + std::to_string(i));
        Levels(list);
        Frame();
        ProFile::str_PlayerData.i_CurentLevel = c.at;
        ProFile::str_PlayerData.iCoins = 1000;
        gp->iCurentCoins = c.coins;
        Object& results = Make("Results", nullptr, true);
        UI_NextLevel& next = results.AddComponent<UI_NextLevel>();
        next.ClosePanel_1 = Ref<Object>(&results);
        next.b_CoinsReward = c.reward;
        next.b_ExitToMainMenu = c.exitToMenu;
        // Has to exist before the click to catch the message of the empty list.
        LogCapture log;
        next.OnClick();
        EXPECT_FALSE(results.activeInHierarchy());
        // The panel closes in the click itself, while the scene is checked after a frame. This
        // name is what the empty list has to leave unchanged.
        const std::string before = scene->activeSceneName();
        Frame();
        EXPECT_EQ(ProFile::str_PlayerData.i_CurentLevel, c.nextLevel);
        EXPECT_EQ(ProFile::str_PlayerData.i_TotalLevelCount, 2);
        EXPECT_EQ(ProFile::str_PlayerData.i_CurentSubLevel, 0);
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, 1000 + c.banked);
        EXPECT_EQ(gp->iCurentCoins, 0);
        // GameParameter keeps its own copies of the counters, and they have to follow the
        // profile's.
        EXPECT_EQ(gp->i_TotalLevelCount, 2);
        EXPECT_EQ(gp->i_CurentLevel, c.nextLevel);
        EXPECT_EQ(gp->en_MainMenuState, c.state);
        if (*c.scene) {
            EXPECT_EQ(scene->activeSceneName(), c.scene);
            EXPECT_EQ(gp->s_NextLevel, c.scene);
        } else {
            EXPECT_EQ(scene->activeSceneName(), before);
            EXPECT_TRUE(log.Contains("staying on this scene"));
        }
        FreshProcess();
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, 1000 + c.banked) << "saved";
        EXPECT_EQ(ProFile::str_PlayerData.i_CurentLevel, c.nextLevel);
        // Puts the defaults back in the shared folder. Otherwise the next pass would start with
        // this one's level count, and the expected 2 would not hold.
        ProFile::ResetProFile();
        ProFile::SaveProFile();
    }
}

// The coins twice on top of coins near the most a profile stores: held there, not wrapped.
TEST_F(PanelButtonsTest, BankingNearTheTopOfTheCoinsHoldsThere) {
    Levels({"L0", "L1"});
    Frame();
    // 100 below the top plus 2 * 120 would be 140 above it, more than an int32_t can hold, so the
    // sum has to stop at the maximum.
    ProFile::str_PlayerData.iCoins = std::numeric_limits<int32_t>::max() - 100;
    gp->iCurentCoins = 120;
    UI_NextLevel& next = Make("Results", nullptr, true).AddComponent<UI_NextLevel>();
    next.b_CoinsReward = true;
    next.OnClick();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, std::numeric_limits<int32_t>::max());
}

// Counters stored at the top of their range: the next-level step overflowed them (signed
// overflow, which the sanitizers stop at).
TEST_F(PanelButtonsTest, CountersStoredAtTheTopOfTheirRangeStayInIt) {
    Levels({"L0", "L1"});
    Frame();
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    // A plain + 1 would overflow each of these. The total stays at the top, the sub-level goes
    // back to 0, and the level, far past a list of two, becomes 1.
    ProFile::str_PlayerData.i_TotalLevelCount = kTop;
    ProFile::str_PlayerData.i_CurentSubLevel = kTop;
    ProFile::str_PlayerData.i_CurentLevel = kTop;
    UI_NextLevel& next = Make("Results", nullptr, true).AddComponent<UI_NextLevel>();
    next.OnClick();
    Frame();
    EXPECT_EQ(ProFile::str_PlayerData.i_TotalLevelCount, kTop);
    EXPECT_EQ(ProFile::str_PlayerData.i_CurentSubLevel, 0);
    EXPECT_EQ(ProFile::str_PlayerData.i_CurentLevel, 1) << "past the list: its second entry";
    EXPECT_EQ(scene->activeSceneName(), "L1");
}

// Finishing the last level the first time opens the campaign-complete panel instead of the next
// level, and stores that it was shown; its button loads the level. The next pass goes straight on.
TEST_F(PanelButtonsTest, TheEndOfTheListShowsTheCampaignCompletePanelOnce) {
    scene->DontDestroyOnLoad(Levels({"L0", "L1", "L2"}).gameObject());  // run-wide, as in the game
    Object& complete = Make("Complete", &bar->gameObject(), false);     // run-wide, as the bar
    UI_CampaignComplete& goOn = Make("Ok", &complete).AddComponent<UI_CampaignComplete>();
    goOn.ClosePanel_1 = Ref<Object>(&complete);
    bar->m_CampaignComplete = Ref<Object>(&complete);
    Frame();
    // Plays the end of one level at index `at`. The results are opened again each time because
    // they move the game on once per opening; without that, the second finish would count as
    // another tap on the first results.
    const auto finish = [&](int at, bool failed) {
        ProFile::str_PlayerData.i_CurentLevel = at;
        gp->bTaskFail = failed;
        bar->SetResultsPanel();  // each level's results, as the level opens them
        UI_NextLevel& next = Make("Results", nullptr, true).AddComponent<UI_NextLevel>();
        next.OnClick();
        Frame();
    };
    finish(1, false);
    EXPECT_EQ(scene->activeSceneName(), "L2") << "not the end yet";
    EXPECT_FALSE(complete.activeInHierarchy());
    // A failure at the last index neither advances the level nor counts as the end of the
    // campaign, so iGameWiner stays 0.
    finish(2, true);
    EXPECT_EQ(scene->activeSceneName(), "L2") << "a failed last level is played again";
    EXPECT_FALSE(complete.activeInHierarchy());
    EXPECT_EQ(ProFile::str_PlayerData.iGameWiner, 0);

    // Index 2 is the last of three, so the level wraps to 1. The profile already holds that and
    // the mark in iGameWiner while the scene is still L2; L1 is loaded after the click on the
    // panel's button.
    finish(2, false);
    EXPECT_EQ(scene->activeSceneName(), "L2") << "the panel first";
    EXPECT_TRUE(complete.activeInHierarchy());
    EXPECT_EQ(ProFile::str_PlayerData.i_CurentLevel, 1);
    EXPECT_EQ(ProFile::str_PlayerData.iGameWiner, 1);
    goOn.OnClick();
    Frame();
    EXPECT_FALSE(complete.activeInHierarchy());
    EXPECT_EQ(scene->activeSceneName(), "L1");

    // A second pass over the end: iGameWiner is 1 by now, so finishing index 2 loads L1 directly.
    finish(1, false);
    finish(2, false);
    EXPECT_FALSE(complete.activeInHierarchy()) << "once per profile";
    EXPECT_EQ(scene->activeSceneName(), "L1");
    FreshProcess();
    EXPECT_EQ(ProFile::str_PlayerData.iGameWiner, 1) << "stored";
}

TEST_F(PanelButtonsTest, AFailedLevelIsPlayedAgainAndARecoveryChangesNoScene) {
    Levels({"L0", "L1"});
    Frame();
    gp->bTaskFail = true;
    gp->iScores = 40;
    gp->iCurentCoins = 60;
    // A copy of the whole player record, so the comparison below notices a change in whichever
    // field the retry might touch.
    const structPlayerData stored = ProFile::str_PlayerData;
    UI_NextLevel& retry = Make("Retry", nullptr, true).AddComponent<UI_NextLevel>();
    retry.OnClick();
    Frame();
    EXPECT_EQ(gp->iScores, 0);
    EXPECT_EQ(gp->iCurentCoins, 0);
    EXPECT_EQ(ProFile::str_PlayerData, stored);
    EXPECT_EQ(scene->activeSceneName(), "L0") << "the same level again";

    Object& panel = Make("Recovery", nullptr, true);
    UI_NextLevel& recover = panel.AddComponent<UI_NextLevel>();
    recover.b_Recovery = true;
    recover.ClosePanel_1 = Ref<Object>(&panel);
    // The retry emptied the level's coins, so they are filled again to show that a recovery keeps
    // them.
    gp->iCurentCoins = 60;
    recover.OnClick();
    Frame();
    EXPECT_EQ(scene->activeSceneName(), "L0");
    EXPECT_EQ(gp->iCurentCoins, 60) << "nothing banked";
    EXPECT_TRUE(bar->b_UseRecovery);
    EXPECT_TRUE(Shown(bar->m_HudMenuBotton));
    EXPECT_FALSE(panel.activeInHierarchy());
    // The recovery mark lasts until the main menu is set up again, which clears it.
    bar->SetMainMenu();
    EXPECT_FALSE(bar->b_UseRecovery);

    FreshProcess();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, stored.iCoins) << "nothing stored";
}

TEST_F(PanelButtonsTest, QuitAsksTheApplicationToEnd) {
    // Checked first, so the request seen below can have come from this click alone.
    EXPECT_FALSE(Application::quitRequested());
    Make("Quit", nullptr, true).AddComponent<UI_ApplicationQuit>().OnClick();
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace

// The coins of the results move the game on once, and the bags that paid them are marked with
// them: two ways on tapped in one frame (the next-level button and a rewarded button whose
// video failed at once) bank and advance once; a bag taken in a failed attempt is not marked.
TEST_F(PanelButtonsTest, TheResultsMoveTheGameOnOnceAndMarkTheBagsWithTheirCoins) {
    struct Case {
        const char* name;
        bool fail;
        int taps;
        int levels;   // levels counted afterwards
        int banked;   // coins
        bool marked;  // the bag's entry, 14
    };
    const Case cases[] = {
        {"one tap", false, 1, 1, 1500, true},
        {"two taps in one frame", false, 2, 1, 1500, true},
        {"a failed attempt", true, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshProcess();
        Params();
        Bar();
        Levels({"L0", "L1", "L2"});
        Frame();
        ProFile::str_PlayerData.iCoins = 0;
        const int before = ProFile::str_PlayerData.i_TotalLevelCount;
        gp->iCurentCoins = 1500;
        // The number is the bag's index in iQuestState, where banking the level's coins sets the
        // entry to 1.
        gp->iLootTaken = {14};
        gp->bTaskFail = c.fail;
        // Opened once, before the taps, so both taps belong to the same results.
        bar->SetResultsPanel();
        // Each tap gets a button of its own and no frame runs in between. A mark kept in the
        // button could not stop the second tap; what stops it has to be shared by the buttons.
        for (int t = 0; t < c.taps; ++t)
            Make("Next", nullptr, true).AddComponent<UI_NextLevel>().OnClick();
        EXPECT_EQ(ProFile::str_PlayerData.i_TotalLevelCount, before + c.levels);
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, c.banked);
        EXPECT_EQ(ProFile::iQuestState[14], c.marked ? 1 : 0);
        // The list is emptied after a failure too, so a bag from the failed attempt is not carried
        // into the next one.
        EXPECT_TRUE(gp->iLootTaken.empty());
        FreshProcess();
        EXPECT_EQ(ProFile::iQuestState[14], c.marked ? 1 : 0) << "stored with the coins";
        // Without this the next pass would load entry 14 as already marked, and the failed attempt
        // could not show that it leaves the entry at 0.
        ProFile::ResetProFile();
        ProFile::SaveProFile();
    }
}
