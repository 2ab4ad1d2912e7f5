#pragma once
// The ads service (process-wide), served locally: no network, no tracking, nothing leaves the
// machine. It behaves the way a script expects an ads service to behave, so the game's ads
// code runs unchanged in tests, headless runs and the window:
//
// - Placements are plain ids. Each becomes ready AdsSettings::ReadySeconds(id) after
//   Initialize, and again AdsSettings::reloadSeconds after each show has ended (all on
//   unscaled time: an ad loads while the game is paused).
// - Show(id) of a ready placement plays a video: a full-screen overlay of toolkit widgets
//   (a dark backdrop that takes every press, a countdown and a skip button) for
//   AdsSettings::videoSeconds, with the game paused (Time::timeScale 0) until it ends. The
//   skip button ends it as skipped. Headless, the AdsPolicy answers in the viewer's place.
// - The banner is a strip of the canvas (bottom centre by default), shown and hidden by calls.
// - Listeners hear ready, started, error and finished. Every callback is queued and delivered
//   on the main thread by the scene's AdsSystem at the start of a frame, never inside the
//   call that caused it. A listener removed (or destroyed) while a callback waits gets none.
//
// Main thread only, like the scene. Every call attaches an AdsSystem to Scene::Current(), so
// the frame delivers the callbacks without the game wiring anything.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "AdsSettings.h"
#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

// How a video ended.
enum class AdsResult : int32_t { Finished = 0, Skipped = 1, Failed = 2 };
std::string_view ToString(AdsResult r);

// Where the banner strip sits on the canvas.
enum class BannerPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Center = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6,
};
inline constexpr EnumMember<BannerPosition> kBannerPositionMembers[] = {
    {"TopLeft", BannerPosition::TopLeft},        {"TopCenter", BannerPosition::TopCenter},
    {"TopRight", BannerPosition::TopRight},      {"Center", BannerPosition::Center},
    {"BottomLeft", BannerPosition::BottomLeft},  {"BottomCenter", BannerPosition::BottomCenter},
    {"BottomRight", BannerPosition::BottomRight}};
static_assert(InValueOrder(kBannerPositionMembers));

// What a script implements to hear the service. Register the component with
// Ads::AddListener; the service holds it by Ref, so a destroyed listener is simply skipped.
class AdsListener {
  public:
    virtual void OnAdsReady(const std::string& placement) { (void)placement; }
    virtual void OnAdsStarted(const std::string& placement) { (void)placement; }
    virtual void OnAdsError(const std::string& message) { (void)message; }
    virtual void OnAdsFinished(const std::string& placement, AdsResult result) {
        (void)placement;
        (void)result;
    }

  protected:
    ~AdsListener() = default;
};

class Ads {
  public:
    // ---- set-up
    // Starts the service. An empty game id is refused (an error callback, the service stays
    // off); a second call while running changes nothing and returns false with a log line.
    static bool Initialize(std::string gameId, bool testMode);
    static bool isInitialized();
    static bool testMode();
    static const std::string& gameId();

    // Timings (content's AdsConfig, tests). Negative or non-finite seconds count as 0. They
    // apply at once: a placement not shown yet is ready its new delay after Initialize.
    static void Configure(const AdsSettings& settings);
    static const AdsSettings& settings();
    // Who answers the video headless (the command line). NeverReady keeps every placement
    // from becoming ready.
    static void SetPolicy(AdsPolicy policy);
    static AdsPolicy policy();

    // ---- placements
    // True when the placement could be shown now: the service runs, its delay has passed,
    // the policy is not NeverReady and it is not playing. Any id is a placement.
    static bool IsReady(std::string_view placement);

    // Plays the placement's video. Refused with one error callback, nothing shown and
    // nothing paused, when the service is off, the placement is not ready, a video is
    // already playing or there is no scene to show it in; returns false then. Under the
    // Fail policy the video is taken but fails: a finished callback with Failed, no overlay.
    // Otherwise: a started callback, the overlay, the pause; a finished callback at the end.
    static bool Show(std::string_view placement);

    // ---- the video that is playing
    static bool isShowing();
    static const std::string& showingPlacement();  // "" when none
    // Unscaled seconds until it ends by itself; 0 when none plays.
    static float remainingSeconds();
    // The skip button: ends the playing video as skipped. False when none plays.
    static bool Skip();
    // The overlay's root object while a video plays (the backdrop; its children are the
    // countdown label "Countdown" and the button "Skip"); null otherwise.
    static Object* overlay();

    // ---- banner
    // Where the strip goes; moves a banner already shown.
    static void SetBannerPosition(BannerPosition position);
    static BannerPosition bannerPosition();
    // Shows the strip for a ready placement. Refused with one error callback (and false)
    // when the service is off, the placement is not ready or there is no scene. A banner
    // stays ready while shown: the strip refreshes in place.
    static bool ShowBanner(std::string_view placement);
    // Hides the strip without destroying it; ShowBanner brings it back. Nothing when hidden.
    static void HideBanner();
    static bool bannerShown();
    static const std::string& bannerPlacement();  // the last placement shown, "" if none
    // The strip's object (kept while hidden); null before the first ShowBanner.
    static Object* banner();

    // ---- listeners
    // Registers a component that implements AdsListener. Registering it again changes
    // nothing and returns false.
    template <class T>
    static bool AddListener(T& listener) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<AdsListener, T>);
        return AddListener(listener,
                           [](Component& c) -> AdsListener& { return static_cast<T&>(c); });
    }
    // False when it was not registered.
    static bool RemoveListener(Component& listener);
    static bool IsListener(const Component& listener);
    static size_t listenerCount();  // the registered ones still alive

    // ---- the frame (AdsSystem calls it at the start of every frame)
    // Advances the video (its countdown, its end, the policy's skip), notes placements that
    // became ready, then delivers the callbacks queued before this call. Those queued by a
    // listener during delivery wait for the next frame.
    static void Pump();
    static size_t pendingCallbacks();

  private:
    using ListenerCast = AdsListener& (*)(Component&);
    static bool AddListener(Component& c, ListenerCast cast);
};

// Registers AdsConfig and the ads enums with content.
void RegisterAdsTypes();

}  // namespace horde
