// The ads front: the banner routine, one service for the run, the interstitial and the
// readiness of the rewarded video.
#include "ads/GameAds.h"
#include "ui/InterfaceFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

// Puts ads handlers into the scene that the interface fixture provides.
class AdsHandlerTest : public InterfaceTest {
  protected:
    AdsHandler& Handler(const std::string& name = "Ads") {
        return scene->CreateObject(name).AddComponent<AdsHandler>();
    }
};

// Checks fall at 0, 0.5, 1.0 and 1.5 s. The placement is ready at 1.2 s, so the check at 1.5 s is
// the first to find it.
TEST_F(AdsHandlerTest, ABannerReadyAfter1point2SecondsShowsAtTheFourthCheck) {
    AdsSettings s;
    s.placements.push_back({AdsHandler::kBannerId, 1.2f});
    Ads::Configure(s);
    AdsHandler& h = Handler();
    Frame();
    EXPECT_EQ(h.bannerChecks(), 1) << "the first check before the first frame";
    Run(1.4f);
    EXPECT_EQ(h.bannerChecks(), 3) << "0, 0.5 and 1.0 s";
    EXPECT_FALSE(Ads::bannerShown());
    // 1.4 s and 0.2 s together pass the check due at 1.5 s.
    Run(0.2f);
    EXPECT_TRUE(Ads::bannerShown());
    EXPECT_EQ(Ads::bannerPlacement(), AdsHandler::kBannerId);
    EXPECT_EQ(Ads::bannerPosition(), BannerPosition::BottomCenter);
    EXPECT_EQ(h.bannerChecks(), 4);
    // Long enough for four more checks at that spacing, had the routine gone on.
    Run(2);
    EXPECT_EQ(h.bannerChecks(), 4) << "the routine ended with the banner";
}

TEST_F(AdsHandlerTest, ASecondHandlerRemovesItselfSoTheServiceStartsOnce) {
    AdsHandler& first = Handler();
    Frame();
    ASSERT_TRUE(Ads::isInitialized());
    LogCapture log;
    // Held as a Ref because the object is destroyed during the next frame; a plain reference would
    // dangle, while the Ref reads null.
    const Ref<Object> second(&Handler("Ads2").gameObject());
    Frame();
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(AdsHandler::instace.get(), &first);
    EXPECT_FALSE(log.Contains("already initialised")) << "Initialize was not called again";
}

TEST_F(AdsHandlerTest, AnInterstitialShowsOnlyWhenReadyAndLeavesNothingWaiting) {
    AdsHandler& h = Handler();
    Frame();
    // Asked too early on purpose: the request has to be dropped, not kept until the placement is
    // ready.
    h.ShowInterstitial();
    EXPECT_FALSE(Ads::isShowing());
    Frame();
    EXPECT_EQ(Ads::pendingCallbacks(), 0u) << "not even an error callback";
    Run(2.1f);
    EXPECT_TRUE(h.IsRewardedVideoReady());
    h.ShowInterstitial();
    EXPECT_EQ(Ads::showingPlacement(), AdsHandler::kVideoId);
}

TEST_F(AdsHandlerTest, TheRewardedVideoIsReadyWhenItsPlacementIs) {
    Ads::SetPolicy(AdsPolicy::NeverReady);
    AdsHandler& h = Handler();
    Run(3);
    EXPECT_FALSE(h.IsRewardedVideoReady());
    // Readiness is worked out at each call, so the same handler changes its answer without another
    // frame.
    Ads::SetPolicy(AdsPolicy::Finish);
    EXPECT_TRUE(h.IsRewardedVideoReady());
    // The static lookup must follow the live handler's field, not a constant.
    h.RewardVideoId = "elsewhere";
    EXPECT_EQ(AdsHandler::RewardedPlacement(), "elsewhere");
    EXPECT_EQ(h.GetRewardVideoId(), "elsewhere");
}

TEST(Analytics, TheNamesAreDeclaredAsTheReportsSpellThem) {
    EXPECT_STREQ(AnalyticsEvent::AdVideo, "video_ads_watch");
    // The spelling is part of the reported name; correcting the constant would fail here.
    EXPECT_STREQ(AnalyticsParameter::Network, "netowork");
    EXPECT_STREQ(AnalyticsAttribute::RewardedAdsWatched, "rewarded_ads_watched");
}

}  // namespace
