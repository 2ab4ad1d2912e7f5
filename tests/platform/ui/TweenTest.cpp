/*
 * Checks the easing curves and the tweens that move a widget's alpha, colour, scale and offset
 * over time. Some tests call Advance() directly to control the time exactly; others run scene
 * frames to cover the time scale, the finish bindings and the order of tween and layout. Tweens
 * left at their defaults run for one second along a straight line, which the expected values build
 * on.
 */
#include "UiTestScene.h"

using namespace horde;
using namespace horde::testing;

namespace {

using TweenTest = UiTest;

TEST(TweenCurve, CurvesKeepTheirEndsAndShape) {
    for (TweenCurve c :
         {TweenCurve::Linear, TweenCurve::EaseIn, TweenCurve::EaseOut, TweenCurve::EaseInOut}) {
        EXPECT_FLOAT_EQ(EvaluateCurve(c, {}, 0), 0);
        EXPECT_FLOAT_EQ(EvaluateCurve(c, {}, 1), 1);
    }
    EXPECT_FLOAT_EQ(EvaluateCurve(TweenCurve::Linear, {}, 0.25f), 0.25f);
    EXPECT_LT(EvaluateCurve(TweenCurve::EaseIn, {}, 0.25f), 0.25f);
    EXPECT_GT(EvaluateCurve(TweenCurve::EaseOut, {}, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(EvaluateCurve(TweenCurve::EaseInOut, {}, 0.5f), 0.5f);
    // A designer's overshoot: up to 1.2 at 0.5, back to 1.
    const std::vector<Vec2> keys{{0, 0}, {0.5f, 1.2f}, {1, 1}};
    // Keys are joined by straight lines: 0.25 is halfway from 0 to 1.2, giving 0.6, and 0.75 is
    // halfway from 1.2 back to 1, giving 1.1.
    EXPECT_FLOAT_EQ(EvaluateCurve(TweenCurve::Keys, keys, 0.25f), 0.6f);
    EXPECT_FLOAT_EQ(EvaluateCurve(TweenCurve::Keys, keys, 0.75f), 1.1f);
    EXPECT_FLOAT_EQ(EvaluateCurve(TweenCurve::Keys, {}, 0.3f), 0.3f) << "no keys: linear";
}

// An alpha tween from 0 to 1 over 1 s after a 0.5 s delay, sampled at several times.
struct TimingCase {
    const char* name;
    TweenStyle style;
    float at;  // seconds since the start
    float alpha;
    bool finished;
};

// Take the 0.5 s delay off the sample time first. At 1.75 s the tween has run 1.25 s: a loop is at
// 0.25 of its second round, a ping-pong at 1 - 0.25 = 0.75 on its way back. At 2.75 s the
// ping-pong has run 2.25 s and is at 0.25 again. The delay is not repeated between rounds.
const TimingCase kTimings[] = {
    {"before the delay, the value is left alone", TweenStyle::Once, 0.25f, 0.7f, false},
    {"once, a quarter", TweenStyle::Once, 0.75f, 0.25f, false},
    {"once, at the end", TweenStyle::Once, 1.5f, 1, true},
    {"once, long after the end", TweenStyle::Once, 9, 1, true},
    {"loop, a quarter into the second round", TweenStyle::Loop, 1.75f, 0.25f, false},
    {"ping-pong, a quarter of the way back", TweenStyle::PingPong, 1.75f, 0.75f, false},
    {"ping-pong, forward again", TweenStyle::PingPong, 2.75f, 0.25f, false},
};

TEST_F(TweenTest, TimingOfDelayOnceLoopAndPingPong) {
    for (const TimingCase& c : kTimings) {
        SCOPED_TRACE(c.name);
        Widget& w = Make("W", {0, 0}, {10, 10});
        // Differs from both ends of the tween, so a write during the delay would show.
        w.alpha = 0.7f;
        auto& t = w.gameObject().AddComponent<TweenAlpha>();
        t.from = 0;
        t.to = 1;
        t.duration = 1;
        t.startDelay = 0.5f;
        t.style = c.style;
        // In small steps, as frames would.
        for (float done = 0; done < c.at - 1e-4f; done += 0.05f)
            t.Advance(std::min(0.05f, c.at - done));
        // The small steps add up with rounding, hence the tolerance. The last step is cut to the
        // time left, and the 1e-4 in the loop keeps rounding from adding a stray one.
        EXPECT_NEAR(w.alpha, c.alpha, 1e-3);
        EXPECT_EQ(t.finished(), c.finished);
        EXPECT_EQ(t.enabled(), !c.finished) << "a finished tween disables itself";
    }
}

TEST_F(TweenTest, EachKindMovesItsOwnValue) {
    Widget& w = Make("W", {0, 0}, {10, 10});
    Object& o = w.gameObject();
    auto& c = o.AddComponent<TweenColor>();
    c.from = {1, 0, 0, 0};
    c.to = {0, 0, 1, 1};
    auto& s = o.AddComponent<TweenScale>();
    s.from = {1, 1};
    s.to = {2, 3};
    auto& p = o.AddComponent<TweenPosition>();
    p.from = {0, 0};
    p.to = {100, -50};
    for (Tween* t : std::vector<Tween*>{&c, &s, &p})
        t->Advance(0.5f);
    // All three tweens sit on one object and stand halfway: red falls from 1 to 0.5, and the y
    // scale goes from 1 to 2 on its way to 3.
    EXPECT_EQ(w.color, (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(w.scale, (Vec2{1.5f, 2}));
    EXPECT_EQ(w.offset, (Vec2{50, -25}));
}

TEST_F(TweenTest, RewindPutsItBackAtTheStartAndTheDelayCountsAgain) {
    Widget& w = Make("W", {0, 0}, {10, 10});
    auto& t = w.gameObject().AddComponent<TweenAlpha>();
    t.from = 0.2f;
    t.to = 1;
    t.startDelay = 0.5f;
    t.Advance(2);
    ASSERT_TRUE(t.finished());
    t.Rewind();
    EXPECT_FLOAT_EQ(w.alpha, 0.2f);
    EXPECT_FALSE(t.finished());
    EXPECT_FALSE(t.enabled()) << "rewind leaves the enabled flag alone";
    // Finishing had switched the tween off, so it has to be enabled again by hand.
    t.SetEnabled(true);
    t.Advance(0.4f);
    EXPECT_FLOAT_EQ(w.alpha, 0.2f) << "waiting out the delay again";
    // 0.4 + 0.6 = 1 s since the rewind, less the 0.5 s delay, is half the way: 0.2 + 0.8 x 0.5 =
    // 0.6.
    t.Advance(0.6f);
    EXPECT_NEAR(w.alpha, 0.2f + 0.8f * 0.5f, 1e-5);
}

TEST_F(TweenTest, EnablingAFinishedTweenPlaysItAgain) {
    Widget& w = Make("W", {0, 0}, {10, 10});
    auto& t = w.gameObject().AddComponent<TweenAlpha>();
    t.from = 0;
    t.to = 1;
    t.Advance(1);
    ASSERT_FALSE(t.enabled());
    t.SetEnabled(true);
    // Enabling alone puts the start value back, before time has advanced.
    EXPECT_FLOAT_EQ(w.alpha, 0);
    EXPECT_FALSE(t.finished());
}

TEST_F(TweenTest, OnFinishedCallsItsBindingsOnceAndSkipsDestroyedTargets) {
    Widget& w = Make("W", {0, 0}, {10, 10});
    Probe& probe = scene.CreateObject("Listener").AddComponent<Probe>();
    Object& gone = scene.CreateObject("Gone");
    Probe& goneProbe = gone.AddComponent<Probe>();
    auto& t = w.gameObject().AddComponent<TweenAlpha>();
    // The binding to the doomed object comes first, so skipping it must not stop the one after it.
    t.onFinished = {Binding::To(goneProbe, "Ping"), Binding::To(probe, "Ping")};
    scene.Destroy(gone);
    // Half of the one second run: too early for the bindings, but long enough for the destruction
    // to take effect. The next frame brings the time to 1.1 s and past the end.
    scene.Frame(0.5f);
    EXPECT_EQ(probe.pings, 0);
    scene.Frame(0.6f);
    EXPECT_EQ(probe.pings, 1);
    EXPECT_FALSE(t.onFinished[0].Invoke()) << "a destroyed target does nothing";
    scene.Frame(1);
    EXPECT_EQ(probe.pings, 1) << "once";
}

TEST_F(TweenTest, PausedGameHoldsTweensUnlessTheyIgnoreTheTimeScale) {
    Widget& w = Make("W", {0, 0}, {10, 10});
    auto& game = w.gameObject().AddComponent<TweenPosition>();
    game.to = {100, 0};
    Widget& panel = Make("Pause", {0, 0}, {10, 10});
    auto& real = panel.gameObject().AddComponent<TweenAlpha>();
    real.from = 0;
    real.to = 1;
    real.ignoreTimeScale = true;
    Time::timeScale = 0;
    for (int i = 0; i < 30; ++i)
        scene.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(w.offset.x, 0);
    EXPECT_NEAR(panel.alpha, 0.5f, 1e-3);
    // The time scale is shared by the whole process, so leaving it at 0 would also hold up later
    // tests.
    Time::timeScale = 1;
    for (int i = 0; i < 30; ++i)
        scene.Frame(1.0f / 60);
    // The game tween moved only in the second half second, so it is halfway to 100. The pause
    // panel's tween ran through both halves and is done.
    EXPECT_NEAR(w.offset.x, 50, 0.1);
    EXPECT_TRUE(real.finished());
}

TEST_F(TweenTest, LayoutSeesTheTweenedValueInTheSameFrame) {
    Button("Target", {360, 640});
    Widget& w = Make("Mover", {0, 0}, {10, 10});
    auto& t = w.gameObject().AddComponent<TweenPosition>();
    t.from = {0, 0};
    t.to = {200, 0};
    scene.Frame(0.5f);
    // Halfway to 200. Had layout run before the tween in the frame, the rectangle would still be
    // centred at 0.
    EXPECT_EQ(w.worldRect().center(), (Vec2{100, 0}));
}

}  // namespace
