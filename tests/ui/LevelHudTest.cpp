// What the level and the payouts ask of the HUD: the menu or help at the level's start, the
// counts after spawning, a floating number per payout, the record pop-up, the results panel
// after the finish delay.
#include "InterfaceFixture.h"
#include "support/GameFixture.h"
#include "world/CoinsReward.h"
#include "world/ObstacleHandler.h"
#include "world/WallTrigers.h"

using namespace horde;
using namespace horde::test;

namespace {

class LevelHudTest : public InterfaceTest {
  protected:
    LevelHandler& Level() {
        LevelHandler& l = scene->CreateObject("LevelHandler").AddComponent<LevelHandler>();
        l.m_NpcPrefabsList = {MemberTemplate("drinker")};
        return l;
    }
    void Place(LevelHandler& l, int i, float z) {
        Transform& t = l.m_NpcList[static_cast<size_t>(i)].get()->transform();
        t.SetPosition({t.position().x, 0, z});
    }
};

// A negative level count opens the level on the help; any other count on the main-menu switch.
TEST_F(LevelHudTest, TheLevelOpensTheHelpOrTheMainMenuAtItsStart) {
    struct Case {
        int count;
        enumMainMenuState start, after;
        bool help;
    };
    const Case cases[] = {{-1, GAME_START, GAME_START, true},
                          {1, GAME_START, GAME_START_MENU, false},
                          {4, GAME_START_MENU, GAME_START_MENU, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        FreshProcess();
        Params().en_MainMenuState = c.start;  // loads the player: set its count after
        ProFile::str_PlayerData.i_TotalLevelCount = c.count;
        GameBarManager& b = Bar();
        Level();
        Frame();
        EXPECT_EQ(Shown(b.m_HudHelp), c.help);
        EXPECT_EQ(gp->en_MainMenuState, c.after);
        EXPECT_EQ(Shown(b.m_MainMenuBoard), c.start == GAME_START_MENU);
    }
}

TEST_F(LevelHudTest, TheHudCountsTheSpawnedHordeAndFloatsEveryPayout) {
    Params();
    GameBarManager& b = Bar();
    Level();
    Frame();
    EXPECT_EQ(TextOf(b.sTotalNpc), "5");
    EXPECT_EQ(TextOf(b.sCurentNpc), "5");
    // In play (before it the HUD shows the player's coins, as the main menu does), a payout
    // as the world makes one: paid, then shown.
    LevelHandler::instace.get()->en_LevelHandlerState = LEVEL_PLAY;
    ShowPopUpNumber(*scene, PayCoinsReward(*scene, CoinTable::Obstacle, COINS_25));
    EXPECT_TRUE(Shown(b.m_PopUpNumber));
    EXPECT_EQ(numbers->m_RewardNum[0].get()->GetComponent<Label>()->text, "+25");
    ShowPopUpNumber(*scene,
                    PayCoinsReward(*scene, CoinTable::Wall, COINS_5));  // no amount for walls: +0
    Frame();
    EXPECT_EQ(numbers->m_RewardNum[0].get()->GetComponent<Label>()->text, "+0")
        << "the pool's size is taken at its first frame: entry 0 again";
    EXPECT_EQ(TextOf(b.sCurentCoins), "25") << "the obstacle's payout asked for a redraw";
}

// The world's scripts know nothing of the interface: they post to their scene's game events,
// and the HUD of that scene hears them. A crate's payout floats its number and redraws the
// coins on the HUD's next frame; a wall's floats its number and leaves the coins as they were
// until something else asks for a redraw (here the crate).
TEST_F(LevelHudTest, TheWorldsPayoutsReachTheHudThroughItsScene) {
    Params();
    GameBarManager& b = Bar();
    LevelHandler& l = Level();
    Frame();
    l.en_LevelHandlerState = LEVEL_PLAY;
    Frame();
    ASSERT_EQ(TextOf(b.sCurentCoins), "0");

    WallTrigers& wall = scene->CreateObject("Wall").AddComponent<WallTrigers>();
    wall.en_CoinsReward = COINS_25;
    Object& doll = scene->CreateObject("Doll");
    doll.SetTag("RagDol");
    Collider& body = doll.AddComponent<CapsuleCollider>();
    Frame();
    wall.OnTriggerEnter(body);
    ASSERT_TRUE(wall.b_EnterTriger);
    EXPECT_EQ(gp->iCurentCoins, 25);
    EXPECT_EQ(numbers->m_RewardNum[0].get()->GetComponent<Label>()->text, "+25");
    Frame(3);
    EXPECT_EQ(TextOf(b.sCurentCoins), "0") << "a wall asks for no redraw";

    ObstacleHandler& crate = scene->CreateObject("Crate").AddComponent<ObstacleHandler>();
    crate.en_CoinsReward = COINS_10;
    Frame();
    crate.GetDemage(1000);
    ASSERT_TRUE(crate.bDead);
    EXPECT_EQ(numbers->m_RewardNum[0].get()->GetComponent<Label>()->text, "+10")
        << "the pool took its size at its first frame, after the wall's number: entry 0 again";
    EXPECT_EQ(TextOf(b.sCurentCoins), "0") << "the redraw waits for the HUD's frame";
    Frame();
    EXPECT_EQ(TextOf(b.sCurentCoins), "35") << "the wall's coins come with the crate's redraw";
}

TEST_F(LevelHudTest, ARecordPopsUpAndTheResultsOpenAfterTheFinishDelay) {
    struct Case {
        int record;
        float delay;
        bool celebrated;
    };
    for (const Case c : {Case{40, 1.7f, true}, Case{90, 1.4f, false}}) {
        SCOPED_TRACE(c.record);
        FreshProcess();
        Params();
        ProFile::str_PlayerData.iTopScores = c.record;
        GameBarManager& b = Bar();
        LevelHandler& l = Level();
        Frame();
        l.en_LevelHandlerState = LEVEL_PLAY;
        Place(l, 2, 57.9f);
        gp->iDeathEnemyCounter = gp->iTotalEnemy;
        Frame();
        const float scored = Time::time;
        EXPECT_EQ(Shown(b.m_NewRecords), c.celebrated);
        if (c.celebrated) {
            EXPECT_EQ(popup->m_ResultsNum.get()->GetComponent<Label>()->text, "+57");
        }
        while (Time::time - scored < c.delay - 0.05f) {
            Frame();
            ASSERT_FALSE(Shown(b.m_HudResultsWin)) << Time::time - scored;
        }
        Run(0.1f);
        EXPECT_TRUE(Shown(b.m_HudResultsWin));
        EXPECT_TRUE(l.b_ShowResults);
        EXPECT_EQ(TextOf(win->sCurentScores), "57");
        EXPECT_EQ(TextOf(win->sTopRecords), std::to_string(std::max(57, c.record)));
        EXPECT_EQ(TextOf(win->sCurentCoins), c.celebrated ? "114" : "57");
    }
}

}  // namespace
