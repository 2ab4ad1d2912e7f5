// The local ads service: readiness, callbacks and their timing, refusals, policies, listeners.
#include "AdsTestScene.h"
#include "platform/core/ProcessState.h"

using namespace horde;
using namespace horde::testing;

namespace {

// One row of the readiness table. With `initialize` false the service stays off, and the placement
// must not become ready however short its delay is.
struct ReadyCase {
    const char* name;
    AdsSettings settings;
    AdsPolicy policy;
    bool initialize;
    const char* placement;
    float firstReady;  // unscaled seconds after Initialize; < 0: never within the run
};

// The timings with one placement listed: the service knows it (and says when it is ready)
// before anyone names it.
AdsSettings Listing(AdsSettings s, const char* placement, float seconds) {
    s.placements.push_back({placement, seconds});
    return s;
}

const ReadyCase kReadyCases[] = {
    {"a placement not listed waits readySeconds", Timings(1.2f, 5, 3), AdsPolicy::Finish, true,
     "rewarded", 1.2f},
    {"a listed placement waits its own delay", Listing(Timings(1.2f, 5, 3), "banner", 0.5f),
     AdsPolicy::Finish, true, "banner", 0.5f},
    {"the others keep the common delay", Listing(Timings(1.2f, 5, 3), "banner", 0.5f),
     AdsPolicy::Finish, true, "video", 1.2f},
    {"no delay: ready at once", Timings(0, 5, 3), AdsPolicy::Finish, true, "video", 0},
    {"a negative delay counts as none", Timings(-4, 5, 3), AdsPolicy::Finish, true, "video", 0},
    {"never before the service starts", Timings(0, 5, 3), AdsPolicy::Finish, false, "video", -1},
    {"never under never-ready", Timings(0, 5, 3), AdsPolicy::NeverReady, true, "video", -1},
};

TEST_F(AdsTest, PlacementsBecomeReadyAfterTheirDelay) {
    for (const ReadyCase& c : kReadyCases) {
        SCOPED_TRACE(c.name);
        // The service and Time are reached through static members, so without this reset the
        // settings, policy and clock of one case would carry over into the next.
        ProcessState::ResetAll();
        Scene fresh;  // its clock starts at 0 with the reset Time
        current_ = &fresh;
        Recorder& r = Listen();
        Ads::Configure(c.settings);
        Ads::SetPolicy(c.policy);
        if (c.initialize) {
            ASSERT_TRUE(Ads::Initialize("1234567", false));
        }
        // Asking also makes an unlisted placement known to the service, which is why its ready
        // callback can be expected further down.
        float first = Ads::IsReady(c.placement) ? 0 : -1;
        // 30 frames of 0.1 s make 3 s, well past the longest delay of 1.2 s, so a case still at -1
        // counts as never ready.
        for (int f = 0; f < 30 && first < 0; ++f) {
            Frames(1);
            if (Ads::IsReady(c.placement))
                first = Time::unscaledTime;
        }
        EXPECT_NEAR(first, c.firstReady, 1e-4);
        Frames(3);  // the callback of a placement that became ready, and no second one
        EXPECT_EQ(r.Count("ready " + std::string(c.placement)), c.firstReady < 0 ? 0 : 1);
        current_ = &scene;
    }
}

TEST_F(AdsTest, ReadyAgainAfterEachShowOnceTheReloadHasPassed) {
    Recorder& r = Listen();
    Start(Listing(Timings(0.5f, 2, 1), "rewarded", 0.5f));
    RunFor(0.5f);
    // The reload counts from the end of the video, not from the show. After 1 s of video and 1.9 s
    // of waiting, 2.9 s have passed since the show, yet the placement must still be unready; the
    // last 0.1 s completes the 2 s reload.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Ads::IsReady("rewarded"));
        ASSERT_TRUE(Ads::Show("rewarded"));
        EXPECT_FALSE(Ads::IsReady("rewarded")) << "not while it plays";
        RunFor(1);  // the video ends
        EXPECT_FALSE(Ads::isShowing());
        RunFor(1.9f);
        EXPECT_FALSE(Ads::IsReady("rewarded")) << "the reload has not passed";
        RunFor(0.1f);
        EXPECT_TRUE(Ads::IsReady("rewarded"));
    }
    // One more frame, so that the callback for the last reload has surely gone out before the
    // count.
    Frames(1);
    EXPECT_EQ(r.Count("ready rewarded"), 3) << "at the start and after each of the two shows";
    EXPECT_EQ(r.Count("finished rewarded finished"), 2);
}

TEST_F(AdsTest, TimingsSetAfterTheStartApplyAtOnce) {
    Start(Timings(10, 5, 3));
    RunFor(1);
    EXPECT_FALSE(Ads::IsReady("video"));
    // The delay is measured from the start of the service, not from this call: 1 s has run, which
    // is short of 10 s but past 0.5 s.
    Ads::Configure(Timings(0.5f, 5, 3));
    EXPECT_TRUE(Ads::IsReady("video")) << "0.5 s after the start has passed already";
}

TEST_F(AdsTest, CallbacksComeInALaterFrameNeverInsideTheCall) {
    Recorder& r = Listen();
    Call([] { return Ads::Initialize("", false); });  // refused: an error callback
    EXPECT_TRUE(r.heard.empty()) << "nothing inside the call";
    const int callFrame = Time::frameCount;
    Frames(1);
    ASSERT_EQ(r.Count("error"), 1);
    EXPECT_GT(r.heard.back().frame, callFrame);

    Ads::Configure(Listing(Timings(0, 5, 2), "video", 0));
    // The earlier refusal doesn't block the service: this call starts it, as the successful Show
    // below proves.
    Call([] { return Ads::Initialize("1234567", false); });
    Frames(1);  // "ready video" goes out
    // Show, Skip and the second Show run with no frame between them, so three callbacks wait
    // together and must go out in the order of the calls. Skip ends the video at once here,
    // although the 1 s of skipSeconds hasn't passed.
    ASSERT_TRUE(Call([] { return Ads::Show("video"); }));
    Call([] { return Ads::Skip(); });
    Call([] { return Ads::Show("video"); });  // not ready again yet: an error
    EXPECT_EQ(r.texts().size(), 2u) << "still only the first error and the ready";
    Frames(1);
    EXPECT_EQ(r.texts(),
              (std::vector<std::string>{"error no game identifier: the ads service stays off",
                                        "ready video", "started video", "finished video skipped",
                                        "error placement video is not ready"}));
    // Call raises gInCall around each request, so a depth above 0 would give away a callback
    // delivered before the request returned.
    for (const Heard& h : r.heard)
        EXPECT_EQ(h.depth, 0) << h.text << " came inside a call";
}

// Shows the video the moment it hears that it is ready.
struct EagerViewer : Recorder {
    // Records first and shows afterwards, so "ready" is already noted when Show runs. The call
    // reaches the service while it is still delivering callbacks.
    void OnAdsReady(const std::string& p) override {
        Recorder::OnAdsReady(p);
        Ads::Show(p);
    }
};

TEST_F(AdsTest, ACallMadeByAListenerIsAnsweredInTheNextFrame) {
    EagerViewer& v = scene.CreateObject("Viewer").AddComponent<EagerViewer>();
    Ads::AddListener(v);
    Start(Listing(Timings(0, 5, 2), "video", 0));
    Frames(1);
    // The overlay is up within the same frame, but "started" was queued during delivery and must
    // not join the round in progress. It arrives exactly one frame later.
    EXPECT_EQ(v.texts(), std::vector<std::string>{"ready video"});
    EXPECT_TRUE(Ads::isShowing());
    Frames(1);
    ASSERT_EQ(v.texts(), (std::vector<std::string>{"ready video", "started video"}));
    EXPECT_EQ(v.heard[1].frame, v.heard[0].frame + 1);
}

// One way to leave a placement unready, with the messages both kinds of show must give. `arrange`
// is a plain function pointer, so the lambdas in the table can't capture anything.
struct RefusalCase {
    const char* name;
    void (*arrange)(AdsTest&);
    const char* videoError;   // the one error callback of Show
    const char* bannerError;  // and of ShowBanner
};

// A service that is off has its own message. A placement still loading and one held back by the
// policy give the same text, so a listener can't tell these two apart.
const RefusalCase kRefusals[] = {
    {"the service is off", [](AdsTest&) {},
     "error the ads service is not initialised: video not shown",
     "error the ads service is not initialised: banner video not shown"},
    {"the placement is still loading",
     [](AdsTest&) {
         Ads::Configure(Timings(3, 5, 2));
         Ads::Initialize("1234567", false);
     },
     "error placement video is not ready", "error banner placement video is not ready"},
    {"every placement stays unready",
     [](AdsTest&) {
         Ads::Configure(Timings(0, 5, 2));
         Ads::SetPolicy(AdsPolicy::NeverReady);
         Ads::Initialize("1234567", false);
     },
     "error placement video is not ready", "error banner placement video is not ready"},
};

TEST_F(AdsTest, ShowingWhatIsNotReadyReportsOneErrorAndShowsNothing) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        ProcessState::ResetAll();
        Scene fresh;
        current_ = &fresh;
        Recorder& r = Listen();
        c.arrange(*this);
        // Set before the refused call, so the check below shows that Show left the time scale
        // alone.
        Time::timeScale = 1;
        EXPECT_FALSE(Ads::Show("video"));
        EXPECT_FALSE(Ads::isShowing());
        EXPECT_EQ(Ads::overlay(), nullptr);
        EXPECT_FALSE(Ads::ShowBanner("video")) << "the banner is refused the same way";
        EXPECT_EQ(Ads::banner(), nullptr);
        EXPECT_EQ(Time::timeScale, 1) << "the game is not paused";
        // Five frames are 0.5 s, less than the 3 s delay of the loading case, so no ready callback
        // can mix with the two expected errors.
        Frames(5);
        EXPECT_EQ(r.texts(), (std::vector<std::string>{c.videoError, c.bannerError}))
            << "one for the video, one for the banner";
        EXPECT_EQ(fresh.FindByPath("/AdsVideo"), nullptr);
        current_ = &scene;
    }
}

TEST_F(AdsTest, ASecondVideoWhileOnePlaysIsRefused) {
    Recorder& r = Listen();
    Start(Timings(0, 5, 3));
    ASSERT_TRUE(Ads::Show("video"));
    // Kept for comparison: the refused call must neither replace the overlay nor change the
    // placement that is playing.
    Object* first = Ads::overlay();
    EXPECT_FALSE(Ads::Show("rewarded"));
    EXPECT_EQ(Ads::overlay(), first);
    EXPECT_EQ(Ads::showingPlacement(), "video");
    Frames(1);
    // There is no "ready video" here. The placement was shown before a frame could announce it,
    // and the announcement is then dropped.
    EXPECT_EQ(r.texts(), (std::vector<std::string>{
                             "started video",
                             "error a video is already playing (video): rewarded not shown"}));
}

TEST_F(AdsTest, ASecondInitializeChangesNothing) {
    Start(Timings(0, 5, 3), true);
    // Both arguments differ from those of the first call, so taking over either one would show.
    EXPECT_FALSE(Ads::Initialize("7654321", false));
    EXPECT_EQ(Ads::gameId(), "1234567");
    EXPECT_TRUE(Ads::testMode());
}

struct PolicyCase {
    AdsPolicy policy;
    std::vector<std::string> heard;
    float endsAfter;  // unscaled seconds from the show to the finished callback; < 0: none
    bool overlay;     // whether the overlay came up
};

// The times follow from Timings(0, 5, 3, 1) in the test below: Finish plays the full 3 s, Skip
// ends at skipSeconds, and Fail reports one 0.1 s frame after the show without bringing up an
// overlay. NeverReady refuses the show, so there is no end to measure.
const PolicyCase kPolicies[] = {
    {AdsPolicy::Finish, {"started video", "finished video finished"}, 3, true},
    {AdsPolicy::Skip, {"started video", "finished video skipped"}, 1, true},
    {AdsPolicy::Fail, {"finished video failed"}, 0.1f, false},
    {AdsPolicy::NeverReady, {"error placement video is not ready"}, -1, false},
};

TEST_F(AdsTest, EachPolicyEndsTheVideoItsOwnWay) {
    for (const PolicyCase& c : kPolicies) {
        SCOPED_TRACE(ToString(c.policy));
        ProcessState::ResetAll();
        Scene fresh;
        current_ = &fresh;
        Ads::SetPolicy(c.policy);
        Start(Timings(0, 5, 3, 1));
        Frames(1);  // past the ready callback
        // Joins only now, so the expected texts hold just what the show itself causes.
        Recorder& r = Listen();
        const float shownAt = Time::unscaledTime;
        Ads::Show("video");
        EXPECT_EQ(Ads::overlay() != nullptr, c.overlay);
        float endedAt = -1;
        // 50 frames are 5 s, longer than the 3 s video. Without a finished callback endedAt stays
        // at -1, which is the value the never-ready row expects.
        for (int f = 0; f < 50 && endedAt < 0; ++f) {
            Frames(1);
            if (r.Count("finished"))
                endedAt = Time::unscaledTime - shownAt;
        }
        // Two further frames would bring out a late or repeated callback before the texts are
        // compared.
        Frames(2);
        EXPECT_EQ(r.texts(), c.heard);
        EXPECT_NEAR(endedAt, c.endsAfter, 1e-4);
        EXPECT_EQ(Ads::overlay(), nullptr);
        current_ = &scene;
    }
}

TEST_F(AdsTest, AFailedVideoReloadsLikeAShownOne) {
    Ads::SetPolicy(AdsPolicy::Fail);
    Start(Timings(0, 2, 3));
    // Show returns true even under Fail: the request is accepted, and the failure comes later as a
    // callback.
    ASSERT_TRUE(Ads::Show("video"));
    EXPECT_FALSE(Ads::IsReady("video"));
    // The reload starts with the failed show, since no video plays. If the 3 s of videoSeconds
    // counted as well, the placement would need 5 s and still be unready here.
    RunFor(2);
    EXPECT_TRUE(Ads::IsReady("video"));
}

TEST_F(AdsTest, AListenerRemovedOrDestroyedWhileACallbackWaitsHearsNothing) {
    Recorder& kept = Listen("Kept");
    Recorder& removed = Listen("Removed");
    Recorder& destroyed = Listen("Destroyed");
    EXPECT_EQ(Ads::listenerCount(), 3u);
    Start(Timings(0, 5, 2));
    ASSERT_TRUE(Ads::Show("video"));  // "started" waits for the frame
    // Removed after "started" was queued but before it is delivered, so the listeners must be
    // looked up at delivery and not when the callback is queued.
    EXPECT_TRUE(Ads::RemoveListener(removed));
    EXPECT_FALSE(Ads::RemoveListener(removed)) << "no longer registered";
    scene.Destroy(destroyed.gameObject());
    scene.Frame(0);            // its callbacks go out before the end of the frame destroys it
    ASSERT_TRUE(Ads::Skip());  // "finished" waits, and the listener is gone
    Frames(1);                 // the sanitizers catch a call into the destroyed one
    EXPECT_TRUE(removed.heard.empty());
    EXPECT_EQ(kept.texts(), (std::vector<std::string>{"started video", "finished video skipped"}));
    // Only Kept is left: the destroyed listener dropped out of the count without a call to
    // RemoveListener.
    EXPECT_EQ(Ads::listenerCount(), 1u);
}

// Removes another listener when it hears that a video started.
struct Remover : Recorder {
    // Tested for null before use, so the handler does nothing when there is no component to
    // remove.
    Ref<Component> other;
    void OnAdsStarted(const std::string& p) override {
        Recorder::OnAdsStarted(p);
        if (Component* c = other.get())
            Ads::RemoveListener(*c);
    }
};

TEST_F(AdsTest, AListenerRemovedByAnEarlierOneDuringDeliveryHearsNothing) {
    // Registered before `second`, so its turn comes first and the removal happens while the same
    // callback is still on its way to the other.
    Remover& first = scene.CreateObject("First").AddComponent<Remover>();
    Ads::AddListener(first);
    Recorder& second = Listen("Second");
    first.other = Ref<Component>(&second);
    Start(Timings(0, 5, 2));
    Ads::Show("video");
    Frames(1);
    EXPECT_EQ(first.texts(), std::vector<std::string>{"started video"});
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(AdsTest, AListenerRegisteredTwiceHearsOnce) {
    Recorder& r = Listen();
    // The repeated registration returns false and adds no second entry; otherwise "ready video"
    // would be heard twice below.
    EXPECT_FALSE(Ads::AddListener(r));
    EXPECT_TRUE(Ads::IsListener(r));
    Start(Timings(0, 5, 2));
    EXPECT_TRUE(Ads::IsReady("video"));  // named: the next frame says it is ready
    Frames(1);
    EXPECT_EQ(r.texts(), std::vector<std::string>{"ready video"});
}

}  // namespace
