// The rewarded videos that pay: the results button (coins and recovery, moving on whatever
// the video's end) and the video card; each pays only for the rewarded video it asked for,
// once per request.
#include "ads/GameAds.h"
#include "ui/Cards.h"
#include "ui/InterfaceFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

// Sets up three levels, the bar and an AdsHandler for each test. A test makes its button with
// Button, opens the results with Finished, starts a video and lets WatchToTheEnd run the frames
// before it checks coins and the loaded level.
class RewardedTest : public InterfaceTest {
  protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        AdsSettings s;
        // No waiting for a video to be ready, so tests that play several in a row need not pass
        // the time between them.
        s.readySeconds = 0;
        s.reloadSeconds = 0;
        s.videoSeconds = 1;
        s.skipSeconds = 0.5f;
        Ads::Configure(s);
        Params();
        Levels({"Level_01", "Level_02", "Level_03"});
        Bar();
        scene->CreateObject("Ads").AddComponent<AdsHandler>();
        Frame();
    }
    UI_Rewarded& Button(bool coins, bool recovery) {
        UI_Rewarded& r = Make("Reward", &win->gameObject()).AddComponent<UI_Rewarded>();
        r.ClosePanel_1 = Ref<Object>(&win->gameObject());
        r.b_CoinsReward = coins;
        r.b_RecoveryReward = recovery;
        return r;
    }
    // A level finished with `coins` in it, its results panel open.
    void Finished(int coins, bool failed = false) {
        gp->iCurentCoins = coins;
        gp->iScores = 30;
        gp->bTaskFail = failed;
        win->gameObject().SetActive(true);
    }
    // Until the video has ended and its callback was delivered.
    void WatchToTheEnd() {
        // Runs before the loop looks, so a video that only begins to show on the next frame is not
        // taken for one already over.
        Frame();
        // Stops after 300 frames at the latest: a video that does not end then fails the checks
        // instead of hanging the test.
        for (int i = 0; i < 300 && (Ads::isShowing() || Ads::pendingCallbacks() > 0); ++i)
            Frame();
        // Gives what the callback asked for, such as a redraw of the HUD, a frame to happen.
        Frame();
    }
    std::string Loaded() const { return scene->activeSceneName(); }
};

// With 50 coins in the level, a finished video banks 4 x 50 = 200 and the profile goes from 10 to
// 210; a skipped or failed one banks the plain 50 and gives 60. The next level loads in all three
// cases.
TEST_F(RewardedTest, TheCoinsButtonBanksFourTimesOnAFinishedVideoAndOnceOtherwise) {
    struct Case {
        AdsPolicy policy;
        int gained;
    } const cases[] = {{AdsPolicy::Finish, 200}, {AdsPolicy::Skip, 50}, {AdsPolicy::Fail, 50}};
    for (const Case& k : cases) {
        SCOPED_TRACE(ToString(k.policy));
        // The cases share one test body, so each starts from a fresh process and has to call SetUp
        // itself to build the scene again.
        FreshProcess();
        SetUp();
        Ads::SetPolicy(k.policy);
        ProFile::ResetProFile();  // what the case before stored
        ProFile::str_PlayerData.iCoins = 10;
        UI_Rewarded& r = Button(true, false);
        Finished(50);
        gp->iVideoRewardsCounter = 0;
        r.StartRewarded();
        WatchToTheEnd();
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, 10 + k.gained);
        EXPECT_EQ(Loaded(), "Level_02");
        EXPECT_EQ(gp->iVideoRewardsCounter, k.policy == AdsPolicy::Finish ? 3 : 0);
        // The bonus is shown only when it is paid, and as what was paid.
        EXPECT_EQ(Shown(bar->m_VideoBonus), k.policy == AdsPolicy::Finish);
        // The label shows the extra alone: 200 banked less the level's own 50.
        if (k.policy == AdsPolicy::Finish) {
            EXPECT_EQ(videoBonus->m_ResultsNum.get()->GetComponent<Label>()->text, "+150");
        }
        // Drops what is in memory, so the two checks after it see what was really stored.
        FreshProcess();
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, 10 + k.gained) << "stored";
        EXPECT_EQ(ProFile::str_PlayerData.i_CurentLevel, 1);
    }
}

TEST_F(RewardedTest, AfterTheLastEntryTheFirstOneLoads) {
    // Index 2 is Level_03, the last of the three from SetUp, so moving on wraps round to index 0.
    ProFile::str_PlayerData.i_CurentLevel = 2;
    UI_Rewarded& r = Button(true, false);
    Finished(5);
    r.StartRewarded();
    WatchToTheEnd();
    EXPECT_EQ(ProFile::str_PlayerData.i_CurentLevel, 0);
    EXPECT_EQ(Loaded(), "Level_01");
}

TEST_F(RewardedTest, AFinishedRecoveryGoesOnInTheHudWithoutAnyLoad) {
    UI_Rewarded& r = Button(false, true);
    // A failed level, the state in which the recovery video lets play go on.
    Finished(40, true);
    const std::string before = Loaded();
    r.StartRewarded();
    WatchToTheEnd();
    EXPECT_FALSE(win->gameObject().activeSelf());
    EXPECT_TRUE(bar->b_UseRecovery);
    EXPECT_TRUE(Shown(bar->m_HudMenuBotton));
    EXPECT_EQ(Loaded(), before);
    EXPECT_EQ(gp->iCurentCoins, 40) << "the level goes on with its coins";
}

// Without the recovery the level starts over: its 40 coins and its score are cleared, nothing is
// banked, so the profile keeps its 7, and the level index does not move on.
TEST_F(RewardedTest, AFailedRecoveryOnAFailedLevelClearsItAndLoadsItAgain) {
    Ads::SetPolicy(AdsPolicy::Fail);
    ProFile::str_PlayerData.iCoins = 7;
    UI_Rewarded& r = Button(false, true);
    Finished(40, true);
    r.StartRewarded();
    WatchToTheEnd();
    EXPECT_EQ(gp->iScores, 0);
    EXPECT_EQ(gp->iCurentCoins, 0);
    EXPECT_FALSE(bar->b_UseRecovery);
    EXPECT_EQ(Loaded(), "Level_01");
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 7);
}

// The listener faults: one video paying every listener, an interstitial paying a reward, a
// second click paying twice, a destroyed listener still called.
TEST_F(RewardedTest, OnlyTheOwnRewardedRequestPaysAndOnlyOnce) {
    ProFile::str_PlayerData.iCoins = 0;
    UI_Rewarded& r = Button(true, false);
    Object& cardObject = Make("Card");
    UI_RewardCard& card = cardObject.AddComponent<UI_RewardCard>();
    card.en_CardType = UI_RewardCard::VIDEO_REWARD;
    card.i_CardCost = 150;
    card.b_Reward = true;
    Finished(50);
    Frame();
    // Both have to be listening, or the checks that one stays quiet during the other's video would
    // prove nothing.
    EXPECT_TRUE(Ads::IsListener(r));
    EXPECT_TRUE(Ads::IsListener(card));

    AdsHandler::instace.get()->ShowInterstitial();
    WatchToTheEnd();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 0) << "an interstitial pays nothing";
    EXPECT_EQ(Loaded(), "") << "and moves nothing on";

    card.OnClick();
    // The second click falls within the first request, so the card pays 150 and not 300.
    card.OnClick();  // while it plays
    EXPECT_TRUE(card.videoRequested());
    WatchToTheEnd();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 150) << "the card's video pays the card, once";
    EXPECT_EQ(Loaded(), "") << "the results button heard it and did nothing";
    EXPECT_FALSE(card.videoRequested());

    const Ref<UI_RewardCard> gone(&card);
    scene->Destroy(cardObject);
    Frame();
    // The one left is the results button.
    EXPECT_EQ(Ads::listenerCount(), 1u) << "unregistered when destroyed";

    r.StartRewarded();
    WatchToTheEnd();
    // The card's 150 plus four times the level's 50, which neither the interstitial nor the card's
    // video had touched.
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 150 + 200);
    EXPECT_EQ(Loaded(), "Level_02");
}

TEST_F(RewardedTest, TheVideoCardPaysOnAFinishedVideoOnlyAndPostponesTheInterstitial) {
    for (const AdsPolicy policy : {AdsPolicy::Finish, AdsPolicy::Skip, AdsPolicy::Fail}) {
        SCOPED_TRACE(ToString(policy));
        Ads::SetPolicy(policy);
        ProFile::str_PlayerData.iCoins = 20;
        // The rounds share one scene and one profile, so coins and counter are set back each time;
        // a paid round then ends at 20 + 150 = 170 with the counter at 3.
        gp->iVideoRewardsCounter = 0;
        UI_RewardCard& card = Make("Card").AddComponent<UI_RewardCard>();
        card.en_CardType = UI_RewardCard::VIDEO_REWARD;
        card.i_CardCost = 150;
        card.b_Reward = true;
        Frame();
        card.OnClick();
        WatchToTheEnd();
        const bool paid = policy == AdsPolicy::Finish;
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, paid ? 170 : 20);
        EXPECT_EQ(gp->iVideoRewardsCounter, paid ? 3 : 0);
        if (paid) {
            EXPECT_EQ(TextOf(bar->sCurentCoins), "170") << "the HUD was asked to redraw";
        }
        // Otherwise this card would still be listening when the next round's video plays.
        scene->Destroy(card.gameObject());
        Frame();
    }
}

TEST_F(RewardedTest, AVideoThatCannotShowLeavesNoRequestBehind) {
    // The video is refused at once, so StartRewarded must not leave its request open.
    Ads::SetPolicy(AdsPolicy::NeverReady);
    UI_Rewarded& r = Button(true, false);
    Finished(50);
    r.StartRewarded();
    EXPECT_FALSE(r.requested());
    Ads::SetPolicy(AdsPolicy::Finish);
    // Time for an ad to become ready under the new policy.
    Run(0.1f);
    // This one does play to its end; a request left over from the refused video would take that
    // end for its own and move the level on.
    AdsHandler::instace.get()->ShowInterstitial();
    WatchToTheEnd();
    EXPECT_EQ(Loaded(), "") << "a later video is not taken for the refused one";
}

}  // namespace
