#pragma once
// What the local ads service puts on the canvas, made of toolkit widgets so the window draws
// it like any panel and headless tests press it through the UiSystem:
//
//   AdsVideo      Sprite, the whole canvas, dark, interactive: it takes every press, so
//                 nothing behind it can be clicked while a video plays
//     Title       Label "Video" ("Test video" in test mode)
//     Countdown   Label, the whole seconds left
//     Skip        Sprite + Button + AdsSkipButton, top right, with a Label "Skip"
//   AdsBanner     Sprite, a 640 x 100 strip at the banner position, interactive (a banner
//                 covers what lies under it), with a Label "Ad" ("Test ad")
//
// Both are roots kept across scene loads and drawn in front of the game's interface.
#include <string>

#include "Ads.h"
#include "platform/core/Core.h"

namespace horde {

inline constexpr int kAdsBannerDepth = 1000;     // the game's panels stay below
inline constexpr int kAdsVideoDepth = 2000;      // in front of the banner too
inline constexpr Vec2 kAdsBannerSize{640, 100};  // canvas units

// Presses the service's skip button.
class AdsSkipButton : public Component {
  public:
    void OnClick() override;
};

// The overlay of a video, built in `scene`, showing `seconds` left.
Object& BuildAdsVideo(Scene& scene, bool testMode, float seconds);
// Shows the whole seconds left (rounded up) on an overlay built above.
void SetAdsCountdown(Object& video, float seconds);
// The banner strip, built in `scene`, placed at `position`.
Object& BuildAdsBanner(Scene& scene, bool testMode, BannerPosition position);
// Moves the strip to a position of the canvas.
void PlaceAdsBanner(Object& banner, BannerPosition position);

// Delivers the service's callbacks: Ads::Pump at the start of every frame of the scene the
// frame loop runs, after the interface has taken this frame's presses (so a skip pressed in
// this frame is heard in this frame).
class AdsSystem : public SceneSystem {
  public:
    static constexpr int kOrder = -800;  // after the UiSystem (-900)
    int order() const override { return kOrder; }
    void BeginFrame() override;
};

}  // namespace horde
