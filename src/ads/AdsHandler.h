#pragma once
// The game's one front to the ads service: starts it, keeps a banner at the bottom centre
// (asking every 0.5 s until the banner placement is ready), shows an interstitial when one is
// ready, and says whether a rewarded video is. It holds the placement ids the game uses; the
// scripts that pay for a rewarded video show it themselves (UI_RewardCard, UI_Rewarded).
// Run-wide: the first one created keeps itself across scene loads; a later one removes its
// own object at creation, so the service starts once.
#include <string>

#include "platform/core/Core.h"

namespace horde {

class AdsHandler : public Component {
  public:
    static inline Ref<AdsHandler> instace;
    static inline bool b_AdsHandlerCreated = false;  // never cleared

    static constexpr const char* kBannerId = "BottomBaner_01";
    static constexpr const char* kRewardVideoId = "rewardedVideo";
    static constexpr const char* kVideoId = "video";

    // ---- designer settings
    bool testMode = false;
    std::string BannerId = kBannerId;
    std::string RewardVideoId = kRewardVideoId;
    std::string VideoId = kVideoId;
    std::string gameId = "7300142";  // our id at the service; the local service takes any

    // The rewarded placement of the live handler, or the default one without a handler.
    static std::string RewardedPlacement();

    // Banner at the bottom centre; the routine asks for its placement every 0.5 s.
    void ShowBanner();
    void HideBanner();
    // Shows the interstitial when it is ready; nothing otherwise (nothing waits for it).
    void ShowInterstitial();
    bool IsRewardedVideoReady();
    std::string GetRewardVideoId() const { return RewardVideoId; }

    // The banner routine's checks so far (for the designer's eye, and tests).
    int bannerChecks() const { return bannerChecks_; }

    void Awake() override;
    void Start() override;

  private:
    void CheckBanner();
    int bannerChecks_ = 0;
    bool bannerRoutine_ = false;
};

}  // namespace horde
