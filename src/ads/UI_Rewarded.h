#pragma once
// A results button that plays a rewarded video, then moves the game on. A video watched to
// its end grants the button's reward: three times the level's coins on top of the usual
// banking, or a recovery (the failed level goes on in the HUD). A skipped or failed video
// moves on without it.
//
// It listens to the ads service from its creation to its destruction and acts only on the
// end of a rewarded video it asked for itself, once per request: an interstitial, a card's
// video or a second listener's video pays nothing here.
#include "platform/core/Core.h"
#include "platform/services/Ads.h"

namespace horde {

class UI_Rewarded : public Component, public AdsListener {
  public:
    Ref<Object> ClosePanel_1;  // the results panel
    Ref<Object> HidePanel_1;   // hidden too on a recovery
    bool b_RecoveryReward = false;
    bool b_CoinsReward = false;
    bool b_ExitToMainMenu = false;

    // The button's click: asks for the rewarded video. Nothing waits when it cannot show.
    void StartRewarded();
    // Asks the interface to bank, save and load the next scene (a failed level: the same one,
    // nothing banked).
    void SetNextGameStep();
    bool requested() const { return b_Requested; }

    void Awake() override;
    void OnDestroy() override;

    void OnAdsReady(const std::string& placement) override;
    void OnAdsFinished(const std::string& placement, AdsResult result) override;

  private:
    bool b_Requested = false;
};

}  // namespace horde
