// Growing the horde on the shipped content, by taps through the hit test: a player with 500
// coins opens the cards from the main menu and buys two; the standing horde grows at once and
// the profile keeps both. Then the level is played, and a rewarded video watched to its end on
// the results panel banks four times the level's coins.

#include "ShippedGameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class GrowTheHordeTest : public ShippedGameTest {
  protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        StartGame(500);
    }
    // A new start of the game on the test's profile, holding `coins`.
    void StartGame(int coins) {
        ShippedGameTest::StartGame([coins] { ProFile::str_PlayerData.iCoins = coins; });
    }
    // To the main menu of the first level, past the help a new profile sees.
    void ToTheMainMenu() {
        ASSERT_TRUE(scene->LoadNow("Splash"));
        ASSERT_TRUE(RunUntil([&] { return scene->activeSceneName() == "Level_01"; }, 10));
        Run(0.5f);
        ASSERT_EQ(Tap("/Interface/Help/Card/Ok"), "");
        Run(0.1f);
        ASSERT_TRUE(Shown("/Interface/MainMenu"));
    }
    static size_t Standing() {
        const LevelHandler* l = LevelHandler::instace.get();
        size_t n = 0;
        if (l)
            for (const Ref<Object>& m : l->m_NpcList)
                n += m.get() != nullptr;
        return n;
    }
};

TEST_F(GrowTheHordeTest, TwoCardsBoughtByTapsGrowTheHordeAndAVideoPaysFourTimesTheLevel) {
    ToTheMainMenu();
    EXPECT_EQ(Standing(), 5u);
    ASSERT_EQ(Tap("/Interface/MainMenu/CardsButton"), "");
    Run(1.5f);
    ASSERT_TRUE(Shown("/Interface/Cards"));
    EXPECT_FALSE(Shown("/Interface/MainMenu"));
    const std::string grid = "/Interface/Cards/Card/Grid/";
    EXPECT_TRUE(Shown((grid + "Tank/Gray").c_str())) << "900 coins: greyed";
    EXPECT_TRUE(Shown((grid + "Drinker/Buy").c_str()));

    EXPECT_EQ(Tap(grid + "Drinker"), "");
    Run(0.1f);
    EXPECT_EQ(Standing(), 6u) << "the new member stands at once";
    EXPECT_EQ(Tap(grid + "Soldier"), "");
    Run(0.1f);
    EXPECT_EQ(Standing(), 7u);
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 500 - 75 - 250);
    EXPECT_TRUE(Shown((grid + "Mask/Gray").c_str())) << "300 > 175 left";
    EXPECT_EQ(scene->FindByPath("/Interface/Hud/Coins/Value")->GetComponent<Label>()->text, "175");

    EXPECT_EQ(Tap("/Interface/Cards/Card/Close"), "");
    Run(0.1f);
    EXPECT_FALSE(Shown("/Interface/Cards"));
    EXPECT_TRUE(Shown("/Interface/MainMenu")) << "back where it was opened";

    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    const LevelHandler* level = LevelHandler::instace.get();
    ASSERT_TRUE(RunUntil([&] { return level->b_ShowResults; }, 200));
    const int levelCoins = GameParameter::instace.get()->iCurentCoins;
    EXPECT_GT(levelCoins, 0);
    Run(0.3f);
    ASSERT_TRUE(Shown("/Interface/ResultsWin/Card/Reward")) << "a rewarded video is ready";
    ASSERT_EQ(Tap("/Interface/ResultsWin/Card/Reward"), "");
    ASSERT_TRUE(RunUntil([&] { return scene->activeSceneName() == "Level_02"; }, 10));
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 175 + 4 * levelCoins);

    // What the next start of the game reads.
    scene.reset();
    ProcessState::ResetAll();
    AppData::SetFolder(dir.path());
    ProFile::Initialise();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 175 + 4 * levelCoins);
    EXPECT_EQ(ProFile::iQuestState[0], 6);
    EXPECT_EQ(ProFile::iQuestState[2], 1);
}

}  // namespace

namespace {

TEST_F(GrowTheHordeTest, TheHelpPagesTurnByTapsFromTheMainMenu) {
    ToTheMainMenu();
    ASSERT_EQ(Tap("/Interface/MainMenu/GuideButton"), "");
    Run(0.1f);
    const std::string card = "/Interface/Guide/Card/";
    EXPECT_TRUE(Shown((card + "Pages/Page1").c_str()));
    EXPECT_FALSE(Shown((card + "Back").c_str()));
    EXPECT_EQ(Tap(card + "Forward"), "");
    Run(0.1f);
    EXPECT_EQ(Tap(card + "Forward"), "");
    Run(0.1f);
    EXPECT_TRUE(Shown((card + "Pages/Page3").c_str()));
    EXPECT_FALSE(Shown((card + "Pages/Page1").c_str()));
    EXPECT_FALSE(Shown((card + "Forward").c_str()));
    EXPECT_EQ(
        scene->FindByPath("/Interface/Guide/Card/Pages/Page3/Title")->GetComponent<Label>()->text,
        "Cards");
    EXPECT_FALSE(
        scene->FindByPath("/Interface/Guide/Card/Version")->GetComponent<Label>()->text.empty());
    EXPECT_EQ(Tap(card + "Close"), "");
    Run(0.1f);
    EXPECT_TRUE(Shown("/Interface/MainMenu"));
}

}  // namespace
