/*
 * Turns the end of a rewarded video into a reward and the game's next step. A click sets
 * b_Requested when Ads::Show returns true, and the matching finish clears it, so one request is
 * answered once. Coins go straight into the profile; everything else leaves as an event on
 * GameEvents.
 */
#include "UI_Rewarded.h"

#include <algorithm>
#include <limits>

#include "AdsHandler.h"
#include "game/GameEvents.h"
#include "game/Panels.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"

namespace horde {
void UI_Rewarded::Awake() {
    Ads::AddListener(*this);
}

void UI_Rewarded::OnDestroy() {
    Ads::RemoveListener(*this);
}

void UI_Rewarded::StartRewarded() {
    // A second click while the video plays asks for nothing more.
    if (!b_Requested)
        b_Requested = Ads::Show(AdsHandler::RewardedPlacement());
    Log::Write("StartRewarded()");
}

void UI_Rewarded::OnAdsReady(const std::string& placement) {
    Log::Write("UI_Rewarded: OnAdsReady");
    if (placement == AdsHandler::RewardedPlacement())
        Log::Write("UI_Rewarded: the rewarded video is ready");
}

void UI_Rewarded::OnAdsFinished(const std::string& placement, AdsResult result) {
    if (!b_Requested || placement != AdsHandler::RewardedPlacement())
        return;
    // Cleared before anything is posted, so a repeated finish pays nothing and a new click can ask
    // again.
    b_Requested = false;
    if (result != AdsResult::Finished) {
        SetNextGameStep();
        return;
    }
    GameParameter* gp = GameParameter::instace.get();
    if (b_CoinsReward && gp) {
        int32_t& coins = ProFile::str_PlayerData.iCoins;
        const int32_t before = coins;
        // Summed in 64 bits, then clamped: 100 coins and 20 from the level give 160, a bonus of
        // 60. With the total already at the int32 maximum the bonus is 0 and no VideoBonus is
        // posted.
        coins =
            static_cast<int32_t>(std::clamp<int64_t>(int64_t{coins} + int64_t{gp->iCurentCoins} * 3,
                                                     0, std::numeric_limits<int32_t>::max()));
        const int32_t bonus = coins - before;
        SetNextGameStep();
        if (bonus > 0)
            GameEvents::Of(*this).Post(VideoBonus{bonus});
    }
    // A recovery alone never reaches SetNextGameStep, because the failed level goes on.
    if (b_RecoveryReward) {
        ShowPanel(ClosePanel_1, false);
        ShowPanel(HidePanel_1, false);
        GameEvents::Of(*this).Post(RecoveryGranted{});
    }
    if (gp)
        gp->iVideoRewardsCounter = gp->iVideoRewardsStart;
}

void UI_Rewarded::SetNextGameStep() {
    if (!GameParameter::instace.get())
        return;
    // The interface banks, stores and loads (GoOnFromResults); past the end of the list this
    // way goes back to entry 0.
    GameEvents::Of(*this).Post(ResultsAnswered{1, 0, ClosePanel_1, b_ExitToMainMenu});
}

}  // namespace horde
