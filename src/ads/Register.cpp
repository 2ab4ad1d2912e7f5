/*
 * Makes the advertising components usable from content, registering each type under a string name
 * with its settable fields, then listing the methods that content may bind to.
 */
#include "GameAds.h"
#include "platform/content/Registry.h"
#include "platform/ui/Binding.h"

namespace horde {

void RegisterGameAdsTypes() {
    auto& r = ComponentRegistry::Get();
    // Content refers to these strings, not to the C++ members, so changing one breaks the content
    // that uses it.
    r.Register<AdsHandler>("AdsHandler")
        .Field("testMode", &AdsHandler::testMode)
        .Field("BannerId", &AdsHandler::BannerId)
        .Field("RewardVideoId", &AdsHandler::RewardVideoId)
        .Field("VideoId", &AdsHandler::VideoId)
        .Field("gameId", &AdsHandler::gameId);
    BindableMethods<AdsHandler>()
        .Method("ShowBanner", &AdsHandler::ShowBanner)
        .Method("HideBanner", &AdsHandler::HideBanner)
        .Method("ShowInterstitial", &AdsHandler::ShowInterstitial);
    // Registered bare, since the class declares no fields or methods of its own.
    r.Register<AnalyticsUtil>("AnalyticsUtil");
    r.Register<UI_Rewarded>("UI_Rewarded")
        .Field("ClosePanel_1", &UI_Rewarded::ClosePanel_1)
        .Field("HidePanel_1", &UI_Rewarded::HidePanel_1)
        .Field("b_RecoveryReward", &UI_Rewarded::b_RecoveryReward)
        .Field("b_CoinsReward", &UI_Rewarded::b_CoinsReward)
        .Field("b_ExitToMainMenu", &UI_Rewarded::b_ExitToMainMenu);
    // The ad callbacks are left out: they arrive through the listener interface.
    BindableMethods<UI_Rewarded>()
        .Method("StartRewarded", &UI_Rewarded::StartRewarded)
        .Method("SetNextGameStep", &UI_Rewarded::SetNextGameStep);
}

}  // namespace horde
