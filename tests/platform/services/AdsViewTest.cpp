// What the local ads service shows: the video overlay (pressed through the interface, the
// pause, the countdown) and the banner strip.
#include <fstream>

#include "AdsTestScene.h"
#include "platform/content/Library.h"
#include "support/TempDir.h"

using namespace horde;
using namespace horde::testing;

namespace {

// Searches the direct children only and passes over one that has the name but no Label. If nothing
// fits, the returned text names the missing child, so a failed comparison says which label was
// sought.
std::string TextOf(Object& overlay, const char* child) {
    for (Transform* t : overlay.transform().children())
        if (t->gameObject().name() == child)
            if (auto* l = t->gameObject().GetComponent<Label>())
                return l->text;
    return "<no label " + std::string(child) + ">";
}

// The path starts at the root of the scene, so `overlay` serves only to reach that scene. The
// lookup depends on the overlay object being named AdsVideo and its button Skip.
Widget& SkipButton(Object& overlay) {
    Object* skip = overlay.scene().FindByPath("/AdsVideo/Skip");
    EXPECT_NE(skip, nullptr);
    return *skip->GetComponent<Widget>();
}

TEST_F(AdsTest, TheSkipButtonPressedThroughTheInterfaceEndsTheVideoAsSkipped) {
    Recorder& r = Listen();
    Start(Timings(0, 5, 5));
    ASSERT_TRUE(Ads::Show("rewarded"));
    // Runs for the 1 s that Timings gives skipSeconds by default, so the skip delay has passed
    // before the button is pressed.
    RunFor(1);
    Object* overlay = Ads::overlay();
    ASSERT_NE(overlay, nullptr);
    // The point is the centre of the 720 x 1280 canvas.
    EXPECT_TRUE(ui().ClickAt({360, 640})) << "the backdrop takes the press";
    EXPECT_TRUE(Ads::isShowing()) << "and does nothing with it";
    // The service lets go of the overlay within the click, so overlay() is null at once, while the
    // object itself stays in the scene until the next frame ends.
    EXPECT_TRUE(ui().ClickCentre(SkipButton(*overlay)));
    EXPECT_FALSE(Ads::isShowing());
    EXPECT_EQ(Ads::overlay(), nullptr);
    Frames(1);
    EXPECT_EQ(r.texts(),
              (std::vector<std::string>{"started rewarded", "finished rewarded skipped"}));
    EXPECT_EQ(scene.FindByPath("/AdsVideo"), nullptr) << "destroyed at the end of the frame";
}

TEST_F(AdsTest, NothingBehindTheOverlayCanBePressedWhileItPlays) {
    Widget& play = scene.CreateObject("Play").AddComponent<Widget>();
    play.size = {300, 120};
    play.interactive = true;
    play.depth = 999;  // in front of everything of the game
    Clicked& clicked = play.gameObject().AddComponent<Clicked>();
    Start(Timings(0, 5, 2));
    ASSERT_TRUE(Ads::Show("video"));
    EXPECT_FALSE(ui().ClickCentre(play)) << "covered by the backdrop";
    EXPECT_EQ(clicked.clicks, 0);
    RunFor(2);
    ASSERT_FALSE(Ads::isShowing());
    // The same click now arrives, which proves that the overlay stopped the first one and not the
    // button's own setup.
    EXPECT_TRUE(ui().ClickCentre(play));
    EXPECT_EQ(clicked.clicks, 1);
}

TEST_F(AdsTest, TheGameIsPausedWhileTheVideoPlaysAndTheCountdownRunsOnRealTime) {
    Start(Timings(0, 5, 3));
    Time::timeScale = 0.5f;  // the game's own slow motion, given back afterwards
    RunFor(1);
    // Taken after a second at half speed, so game time has a value of its own that the checks
    // below can hold still against.
    const float gameTimeBefore = Time::time;
    ASSERT_TRUE(Ads::Show("video"));
    Object* overlay = Ads::overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(TextOf(*overlay, "Countdown"), "3");
    EXPECT_EQ(TextOf(*overlay, "Title"), "Video");
    // The countdown at each whole second of unscaled time; game time stands still.
    for (const char* left : {"2", "1"}) {
        RunFor(1);
        EXPECT_EQ(TextOf(*overlay, "Countdown"), left);
        EXPECT_FLOAT_EQ(Time::time, gameTimeBefore);
        EXPECT_NEAR(Ads::remainingSeconds(), std::stof(left), 1e-4);
    }
    // A resume from elsewhere (the window's) waits until the video is over.
    Time::timeScale = 1;
    // The foreign scale of 1 is in force for this one frame, so game time gains 0.1 s. The service
    // then sets 0 again and keeps the 1 as the value to give back, in place of the earlier 0.5.
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FLOAT_EQ(Time::time, gameTimeBefore + 0.1f) << "one frame of its time went by";
    // 1 + 1 + 0.1 + 0.9 s make up the 3 s of the video: the frame with the foreign resume counted
    // towards the countdown like the others.
    RunFor(0.9f);
    EXPECT_FALSE(Ads::isShowing());
    EXPECT_EQ(Time::timeScale, 1) << "the resume that came during the video";
    Frames(1);
    EXPECT_GT(Time::time, gameTimeBefore + 0.1f) << "the game runs again";
}

TEST_F(AdsTest, ThePauseIsGivenBackAsItWas) {
    // With 0 the game was already paused, and the end of the video must not set it running.
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        ProcessState::ResetAll();
        Scene fresh;
        current_ = &fresh;
        Start(Timings(0, 5, 1));
        Time::timeScale = scale;
        ASSERT_TRUE(Ads::Show("video"));
        EXPECT_EQ(Time::timeScale, 0);
        RunFor(1);
        EXPECT_FALSE(Ads::isShowing());
        EXPECT_EQ(Time::timeScale, scale);
        current_ = &scene;
    }
}

TEST_F(AdsTest, TestModeSaysSoOnTheVideoAndTheBanner) {
    Start(Timings(0, 5, 3), true);
    ASSERT_TRUE(Ads::Show("video"));
    EXPECT_EQ(TextOf(*Ads::overlay(), "Title"), "Test video");
    // Shown while the video still plays: neither one blocks the other.
    ASSERT_TRUE(Ads::ShowBanner("banner"));
    EXPECT_EQ(TextOf(*Ads::banner(), "Text"), "Test ad");
}

struct BannerCase {
    BannerPosition position;
    Rect rect;  // on the 720 x 1280 canvas, for the 640 x 100 strip
};

// The origin is the bottom left corner with y pointing up. The right edge gives x = 720 - 640 = 80
// and the middle half of that, 40; the top gives y = 1280 - 100 = 1180 and the centre half of
// that, 590.
const BannerCase kBanners[] = {
    {BannerPosition::TopLeft, {0, 1180, 640, 100}},
    {BannerPosition::TopCenter, {40, 1180, 640, 100}},
    {BannerPosition::TopRight, {80, 1180, 640, 100}},
    {BannerPosition::Center, {40, 590, 640, 100}},
    {BannerPosition::BottomLeft, {0, 0, 640, 100}},
    {BannerPosition::BottomCenter, {40, 0, 640, 100}},
    {BannerPosition::BottomRight, {80, 0, 640, 100}},
};

TEST_F(AdsTest, TheBannerIsAStripAtItsPositionShownAndHiddenByCalls) {
    Start(Timings(0, 5, 3));
    EXPECT_EQ(Ads::bannerPosition(), BannerPosition::BottomCenter) << "the default";
    ASSERT_TRUE(Ads::ShowBanner("banner"));
    Object* banner = Ads::banner();
    ASSERT_NE(banner, nullptr);
    // This reference is used to the end of the test, which works because hiding keeps the object
    // and showing again reuses it.
    Widget& strip = *banner->GetComponent<Widget>();
    ui().Layout();
    EXPECT_TRUE(strip.visible());
    EXPECT_EQ(strip.worldRect(), (Rect{40, 0, 640, 100}));
    EXPECT_EQ(TextOf(*banner, "Text"), "Ad");
    for (const BannerCase& c : kBanners) {
        SCOPED_TRACE(static_cast<int>(c.position));
        Ads::SetBannerPosition(c.position);  // moves the strip that is shown
        // A layout pass runs before each reading of the rectangle or the visibility, so that the
        // reading reflects the latest call.
        ui().Layout();
        EXPECT_EQ(strip.worldRect(), c.rect);
        EXPECT_EQ(ui().HitTest(c.rect.center()), &strip) << "a banner covers what lies under it";
    }
    // Back to the bottom centre, so the point {360, 50} tested after hiding is the middle of where
    // the strip was.
    Ads::SetBannerPosition(BannerPosition::BottomCenter);

    Ads::HideBanner();
    EXPECT_FALSE(Ads::bannerShown());
    EXPECT_EQ(Ads::banner(), banner) << "hidden, not destroyed";
    ui().Layout();
    EXPECT_FALSE(strip.visible());
    EXPECT_EQ(ui().HitTest({360, 50}), nullptr);
    Ads::HideBanner();  // hidden already: nothing
    EXPECT_FALSE(Ads::bannerShown());

    ASSERT_TRUE(Ads::ShowBanner("banner"));
    EXPECT_EQ(Ads::banner(), banner) << "the same strip comes back";
    ui().Layout();
    EXPECT_TRUE(strip.visible());
    EXPECT_EQ(Ads::bannerPlacement(), "banner");
}

TEST_F(AdsTest, ThePositionChosenBeforeTheBannerIsWhereItAppears) {
    Start(Timings(0, 5, 3));
    // No banner exists yet, so the service has to remember the position until ShowBanner creates
    // the strip.
    Ads::SetBannerPosition(BannerPosition::TopRight);
    ASSERT_TRUE(Ads::ShowBanner("banner"));
    ui().Layout();
    EXPECT_EQ(Ads::banner()->GetComponent<Widget>()->worldRect(), (Rect{80, 1180, 640, 100}));
}

TEST_F(AdsTest, TheBannerAndTheVideoOutlastASceneLoad) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/Next.json") << R"({"objects": [{"name": "Ground"}]})";
    ContentLibrary lib(dir.path());
    scene.SetSceneSource(lib.SceneSource());
    Recorder& r = Listen();
    // The listener has to survive the load as well, or it could not hear the callbacks that come
    // after it.
    scene.DontDestroyOnLoad(r.gameObject());
    Start(Timings(0, 5, 2));
    ASSERT_TRUE(Ads::ShowBanner("banner"));
    ASSERT_TRUE(Ads::Show("video"));
    ASSERT_TRUE(scene.LoadNow("Next"));
    EXPECT_NE(scene.FindByPath("/Ground"), nullptr);
    EXPECT_NE(Ads::banner(), nullptr);
    EXPECT_NE(Ads::overlay(), nullptr);
    RunFor(2);
    // "started" precedes "ready banner" although ShowBanner was called first: Show queues its
    // callback at once, while readiness is announced when a frame runs. The video gets no "ready",
    // as it was shown before that frame and its 5 s reload isn't over.
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"started video", "ready banner",
                                                   "finished video finished"}));
}

TEST_F(AdsTest, AVideoWhoseOverlayWasTakenAwayFailsAndGivesThePauseBack) {
    Recorder& r = Listen();
    Start(Timings(0, 5, 3));
    ASSERT_TRUE(Ads::Show("video"));
    scene.Destroy(*Ads::overlay());
    // The first frame destroys the overlay at its end; the second gives the service a frame in
    // which the overlay is gone.
    Frames(2);
    EXPECT_FALSE(Ads::isShowing());
    // Nothing in this test sets the scale, so 1 is the value that was in force before the video.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"started video", "finished video failed"}));
}

}  // namespace
