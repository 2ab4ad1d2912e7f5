/*
 * Drives scenes frame by frame and counts callbacks, which shows how timers, routines and fixed
 * steps follow the static game clock. Scaled time stops at scale 0 while the real clock runs on,
 * and routines end with the object they belong to. The last test resets the static clock.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace horde;

namespace {

struct Host : Component {};

TEST(Scheduler, DelaysRepeatsAndTimeScaleZeroFreezesGameTimers) {
    Scene scene;
    auto& h = scene.CreateObject("h").AddComponent<Host>();
    int once = 0, every = 0, real = 0;
    h.Invoke([&] { ++once; }, 0.5f);
    h.InvokeRepeating([&] { ++every; }, 0.1f, 0.1f);
    scene.scheduler().After(
        h.life(), 0.5f, [&] { ++real; }, Clock::Real);
    Time::timeScale = 0;
    // Sixty frames make one real second, past both delays, yet scaled time stays at 0.
    for (int i = 0; i < 60; ++i)
        scene.Frame(1 / 60.0f);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(every, 0);
    EXPECT_EQ(real, 1) << "real-time calls keep running while paused";
    EXPECT_FLOAT_EQ(Time::time, 0);
    Time::timeScale = 1;
    for (int i = 0; i < 31; ++i)
        scene.Frame(1 / 60.0f);  // a little over 0.5 s
    EXPECT_EQ(once, 1);
    // 31 frames give about 0.517 s, so the repeats at 0.1 to 0.5 have run and 0.6 has not.
    EXPECT_EQ(every, 5);
}

TEST(Scheduler, RoutinesEndWithTheirObject) {
    Scene scene;
    Object& o = scene.CreateObject("o");
    auto& h = o.AddComponent<Host>();
    int runs = 0;
    h.StartRoutine([&] {
        ++runs;
        return 0.1f;
    });
    for (int i = 0; i < 30; ++i)
        scene.Frame(1 / 60.0f);  // 0.5 s: runs at 0, 0.1 ... 0.5
    const int before = runs;
    EXPECT_GE(before, 5);
    scene.Destroy(o);
    for (int i = 0; i < 30; ++i)
        scene.Frame(1 / 60.0f);
    EXPECT_EQ(runs, before);
    // The dead routine must be gone from the scheduler, not just skipped.
    EXPECT_EQ(scene.scheduler().pending(), 0u);
}

TEST(Scheduler, CancelAndDeactivation) {
    Scene scene;
    Object& o = scene.CreateObject("o");
    auto& h = o.AddComponent<Host>();
    int calls = 0, steps = 0;
    h.InvokeRepeating([&] { ++calls; }, 0, 0.05f);
    h.StartRoutine([&] {
        ++steps;
        return 0.05f;
    });
    // With no delay the first call lands in this frame; the next would be due 0.05 s later.
    scene.Frame(0.02f);
    h.CancelInvokes();
    o.SetActive(false);
    h.StartRoutine([&] {
        ++steps;
        return 0.05f;
    });
    for (int i = 0; i < 10; ++i)
        scene.Frame(0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(steps, 1) << "a routine ends when its object is inactive";
}

TEST(Scheduler, PhysicsStepsFollowGameTime) {
    Scene scene;
    struct Stepper : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& s = scene.CreateObject("s").AddComponent<Stepper>();
    scene.Frame(0.001f);  // starts it
    s.steps = 0;
    for (int i = 0; i < 60; ++i)
        scene.Frame(1 / 60.0f);
    // One second of game time gives about 50 steps, so a step is 0.02 s; the slack of 1 covers a
    // remainder carried between frames.
    EXPECT_NEAR(s.steps, 50, 1);
    Time::timeScale = 0;
    for (int i = 0; i < 60; ++i)
        scene.Frame(1 / 60.0f);
    EXPECT_NEAR(s.steps, 50, 1);
}

}  // namespace

namespace {
TEST(TimeReset, ProcessResetReturnsTheClockToZero) {
    {
        Scene scene;
        Time::timeScale = 0.5f;
        scene.Frame(0.5f);
    }
    // The static counters outlive the scene closed above.
    ASSERT_EQ(Time::frameCount, 1);
    ProcessState::ResetAll();
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_FLOAT_EQ(Time::time, 0);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}
}  // namespace
