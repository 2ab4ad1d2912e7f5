// The whole flow a new player meets, on the shipped content, by clicks through the hit test:
// splash, menu scene, first level with its help, main menu, play, results, next level; then
// pause, options and the way back to the main menu from the HUD; Escape and the window's
// focus going through the same buttons.

#include "ShippedGameFixture.h"
#include "ui/WindowKeys.h"

using namespace horde;
using namespace horde::test;

namespace {

class FlowTest : public ShippedGameTest {
  protected:
    void SetUp() override {
        ProcessState::ResetAll();
        ShippedGameTest::SetUp();
        AppData::SetFolder(folder);
        ASSERT_NO_FATAL_FAILURE(OpenScene());
    }

    // A frame, and the scene it ends in when that is a new one.
    void Frame() override {
        ShippedGameTest::Frame();
        const std::string& name = scene->activeSceneName();
        if (scenes.empty() || scenes.back() != name)
            scenes.push_back(name);
    }
    bool InScene(const char* name) const { return scene->activeSceneName() == name; }

    std::vector<std::string> scenes;
};

TEST_F(FlowTest, ANewPlayerGoesFromTheSplashToTheSecondLevelByClicks) {
    ASSERT_TRUE(scene->LoadNow("Splash"));
    scenes = {"Splash"};
    ASSERT_TRUE(RunUntil([&] { return InScene("Level_01"); }, 10));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "GameMenu", "Level_01"}));
    Frame();

    // A new profile sees the help first; the menu behind it cannot be tapped.
    EXPECT_TRUE(Shown("/Interface/Help"));
    EXPECT_EQ(Text("/Interface/Help/Card/Title"), "How to play");
    EXPECT_EQ(Tap("/Interface/MainMenu"), "/Interface/MainMenu is hidden");
    EXPECT_EQ(Tap("/Interface/Help/Card/Ok"), "");
    Frame();
    EXPECT_FALSE(Shown("/Interface/Help"));
    ASSERT_TRUE(Shown("/Interface/MainMenu"));
    EXPECT_EQ(Text("/Interface/MainMenu/Board/Level/Value"), "1");
    EXPECT_EQ(Text("/Interface/MainMenu/Board/Best/Value"), "0");
    EXPECT_EQ(Text("/Interface/Hud/Coins/Value"), "0");
    EXPECT_EQ(Text("/Interface/MainMenu/TapToPlay"), "Tap to play");
    EXPECT_FALSE(Shown("/Interface/Hud/MenuButton"));

    EXPECT_EQ(Tap("/Interface/MainMenu"), "");
    Frame();
    LevelHandler* level = LevelHandler::instace.get();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->en_LevelHandlerState, LEVEL_IDLE);
    EXPECT_FALSE(Shown("/Interface/MainMenu"));
    EXPECT_TRUE(Shown("/Interface/Hud/MenuButton"));
    EXPECT_EQ(Text("/Interface/Hud/Horde/Total"), "5");

    ASSERT_TRUE(RunUntil([&] { return level->b_ShowResults; }, 120));
    const GameParameter* gp = GameParameter::instace.get();
    ASSERT_NE(gp, nullptr);
    const int coins = gp->iCurentCoins;
    const int distance = gp->iScores;
    EXPECT_GT(distance, 0);
    EXPECT_TRUE(Shown("/Interface/ResultsWin"));
    EXPECT_FALSE(Shown("/Interface/Hud/MenuButton"));
    EXPECT_EQ(Text("/Interface/ResultsWin/Card/Coins/Value"), std::to_string(coins));
    EXPECT_EQ(Text("/Interface/ResultsWin/Card/Triple/Value"), std::to_string(coins * 3));
    EXPECT_EQ(Text("/Interface/ResultsWin/Card/Distance/Value"), std::to_string(distance));
    EXPECT_EQ(Text("/Interface/ResultsWin/Card/Best/Value"), std::to_string(distance))
        << "a first level always sets the record";
    EXPECT_EQ(Tap("/Interface/ResultsWin/Card/Next"), "/Interface/ResultsWin/Card/Next is hidden")
        << "for a tenth of a second";
    Run(0.2f);
    EXPECT_EQ(Tap("/Interface/ResultsWin/Card/Next"), "");
    ASSERT_TRUE(RunUntil([&] { return InScene("Level_02"); }, 1));
    Frame();

    EXPECT_EQ(gp->en_MainMenuState, GAME_PLAY_MENU);
    EXPECT_FALSE(Shown("/Interface/ResultsWin"));
    EXPECT_FALSE(Shown("/Interface/MainMenu"));
    EXPECT_FALSE(Shown("/Interface/Help"));
    EXPECT_TRUE(Shown("/Interface/Hud/MenuButton"));
    EXPECT_TRUE(Shown("/Interface/Hud/TapToPlayLight"));
    EXPECT_EQ(Text("/Interface/Hud/TapToPlayLight/Prompt"), "Tap to play") << "as on the menu";
    EXPECT_EQ(Text("/Interface/Hud/Coins/Value"), std::to_string(coins));
    EXPECT_EQ(gp->iVideoRewardsCounter, 1) << "counted down twice at the level's start";
    // The pause button shows before play, so it takes a tap; the prompt waits behind the pause.
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    EXPECT_TRUE(Shown("/Interface/Pause"));
    ASSERT_EQ(Tap("/Interface/Pause/Card/Resume"), "");
    EXPECT_TRUE(Shown("/Interface/Hud/TapToPlayLight"));
    ASSERT_EQ(Tap("/Interface/Hud/TapToPlayLight"), "");
    EXPECT_NE(LevelHandler::instace.get()->en_LevelHandlerState, LEVEL_IDLE) << "play starts";

    // What was stored, read back as the next start of the game would.
    scene.reset();
    ProcessState::ResetAll();
    AppData::SetFolder(dir.path());
    ProFile::Initialise();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, coins) << "the level's coins banked";
    EXPECT_EQ(ProFile::str_PlayerData.i_TotalLevelCount, 2);
    EXPECT_EQ(ProFile::str_PlayerData.i_CurentLevel, 1);
    EXPECT_EQ(ProFile::str_PlayerData.iTopScores, distance);
}

TEST_F(FlowTest, PauseOptionsAndBackToTheMainMenuFromTheHud) {
    // A player who has finished a level: the menu opens without the help.
    ProFile::Initialise();
    ProFile::str_PlayerData.i_TotalLevelCount = 3;
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
    ASSERT_TRUE(scene->LoadNow("GameMenu"));
    ASSERT_TRUE(RunUntil([&] { return InScene("Level_01"); }, 1));
    Frame();
    EXPECT_FALSE(Shown("/Interface/Help"));
    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    Run(1);

    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Shown("/Interface/Pause"));
    EXPECT_FALSE(Shown("/Interface/Hud/MenuButton"));
    const float frozen = Time::time;
    Run(0.5f);
    EXPECT_EQ(Time::time, frozen) << "paused";
    EXPECT_EQ(Text("/Interface/Pause/Card/Title"), "Paused");
    EXPECT_EQ(scene->FindByPath("/Interface/Pause/Card")->GetComponent<Widget>()->scale,
              (Vec2{1, 1}))
        << "the panel's swell runs on real time";

    ASSERT_EQ(Tap("/Interface/Pause/Card/Resume"), "");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Shown("/Interface/Hud/MenuButton"));
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    ASSERT_EQ(Tap("/Interface/Pause/Card/Options"), "");
    EXPECT_TRUE(Shown("/Interface/Options"));
    EXPECT_FALSE(Shown("/Interface/Pause"));
    ASSERT_EQ(Tap("/Interface/Options/Card/Close"), "");
    EXPECT_TRUE(Shown("/Interface/Pause")) << "back to the panel it came from";
    // ... as it was: paused until its Resume, however often the options open and close.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Time::timeScale, 0);
        const float held = Time::time;
        Run(0.5f);
        EXPECT_EQ(Time::time, held);
        ASSERT_EQ(Tap("/Interface/Pause/Card/Options"), "");
        Run(0.2f);
        EXPECT_EQ(Time::time, held) << "the options over the pause panel hold the game too";
        ASSERT_EQ(Tap("/Interface/Options/Card/Close"), "");
        EXPECT_TRUE(Shown("/Interface/Pause"));
    }
    ASSERT_EQ(Tap("/Interface/Pause/Card/Resume"), "");
    EXPECT_EQ(Time::timeScale, 1);
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");

    ASSERT_EQ(Tap("/Interface/Pause/Card/MainMenu"), "");
    EXPECT_FALSE(Shown("/Interface/Pause"));
    EXPECT_TRUE(Shown("/Interface/Fader/FadeIn"));
    EXPECT_NE(Tap("/Interface/Hud/MenuButton"), "") << "gone with the pause panel";
    scenes.clear();
    ASSERT_TRUE(RunUntil([&] { return InScene("Level_01") && scenes.size() > 1; }, 2));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Level_01", "GameMenu", "Level_01"}));
    Frame();
    EXPECT_TRUE(Shown("/Interface/MainMenu"));
    EXPECT_FALSE(Shown("/Interface/Hud/MenuButton"));
    EXPECT_FALSE(Shown("/Interface/Hud/Horde")) << "play's counter goes with play";
    EXPECT_TRUE(Shown("/Interface/Hud/Coins"));
    EXPECT_EQ(Text("/Interface/MainMenu/Board/Level/Value"), "3");
}

// Escape leaves the open panel (or opens the pause panel in play) and a lost focus presses the
// pause button, each by the button a player would tap; where there is no such button they do
// nothing.
TEST_F(FlowTest, EscapeAndALostFocusPressTheInterfacesButtons) {
    ASSERT_TRUE(scene->LoadNow("GameMenu"));
    ASSERT_TRUE(RunUntil([&] { return InScene("Level_01"); }, 1));
    Frame();
    ASSERT_TRUE(Shown("/Interface/Help"));
    EXPECT_FALSE(PauseFromWindow(*scene)) << "no pause button on the help";
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(PressEscape(*scene));
    EXPECT_FALSE(Shown("/Interface/Help"));
    ASSERT_TRUE(Shown("/Interface/MainMenu")) << "the help's way on";
    EXPECT_FALSE(PressEscape(*scene)) << "the main menu has nothing to leave";
    EXPECT_TRUE(Shown("/Interface/MainMenu"));
    EXPECT_FALSE(Shown("/Interface/Pause"));

    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    Run(1);
    EXPECT_TRUE(PressEscape(*scene));
    EXPECT_TRUE(Shown("/Interface/Pause"));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(PressEscape(*scene));
    EXPECT_FALSE(Shown("/Interface/Pause"));
    EXPECT_TRUE(Shown("/Interface/Hud/MenuButton"));
    EXPECT_EQ(Time::timeScale, 1);

    // Options over the pause panel: the first Escape goes back to the pause panel, the next
    // one resumes.
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    ASSERT_EQ(Tap("/Interface/Pause/Card/Options"), "");
    EXPECT_TRUE(PressEscape(*scene));
    EXPECT_FALSE(Shown("/Interface/Options"));
    EXPECT_TRUE(Shown("/Interface/Pause"));
    EXPECT_TRUE(PressEscape(*scene));
    EXPECT_FALSE(Shown("/Interface/Pause"));

    EXPECT_TRUE(PauseFromWindow(*scene));
    EXPECT_TRUE(Shown("/Interface/Pause"));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FALSE(PauseFromWindow(*scene)) << "already paused: the panel covers the button";
    EXPECT_TRUE(Shown("/Interface/Pause"));
    EXPECT_EQ(Time::timeScale, 0);
}

}  // namespace
