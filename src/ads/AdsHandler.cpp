/*
 * Runs the ads front as one surviving component. Awake claims the static handle or destroys a
 * duplicate, and Start initializes the service before it asks for the banner. The banner check
 * then reschedules itself through Invoke until the placement is ready.
 */
#include "AdsHandler.h"

#include "platform/services/Ads.h"

namespace horde {

namespace {
// A process reset clears the handle and the flag together; with the flag left set, the next
// handler would destroy itself in Awake.
const bool kReset = ProcessState::RegisterReset([] {
    AdsHandler::instace.reset();
    AdsHandler::b_AdsHandlerCreated = false;
});
}  // namespace

std::string AdsHandler::RewardedPlacement() {
    if (const AdsHandler* h = instace.get())
        return h->RewardVideoId;
    return kRewardVideoId;
}

void AdsHandler::Awake() {
    (void)kReset;
    if (b_AdsHandlerCreated) {
        scene().Destroy(gameObject());
        return;
    }
    instace = Ref<AdsHandler>(this);
    scene().DontDestroyOnLoad(gameObject());
    b_AdsHandlerCreated = true;
}

void AdsHandler::Start() {
    Ads::Initialize(gameId, testMode);
    ShowBanner();
}

void AdsHandler::ShowBanner() {
    Ads::SetBannerPosition(BannerPosition::BottomCenter);
    // bannerRoutine_ stays true between checks, so a second call cannot start a parallel chain of
    // them.
    if (bannerRoutine_)
        return;
    bannerRoutine_ = true;
    CheckBanner();
}

void AdsHandler::CheckBanner() {
    ++bannerChecks_;
    if (Ads::IsReady(BannerId)) {
        Ads::ShowBanner(BannerId);
        bannerRoutine_ = false;
        return;
    }
    Invoke([this] { CheckBanner(); }, 0.5f);
}

void AdsHandler::HideBanner() {
    Ads::HideBanner();
}

void AdsHandler::ShowInterstitial() {
    if (Ads::IsReady(VideoId))
        Ads::Show(VideoId);
}

bool AdsHandler::IsRewardedVideoReady() {
    Log::Write("IsRewardedVideoReady");
    Log::Write(Ads::IsReady(RewardVideoId) ? "true" : "false");
    return Ads::IsReady(RewardVideoId);
}

}  // namespace horde
