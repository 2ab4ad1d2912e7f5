/*
 * Feeds raw mouse and button changes and checks the down, held and up answers that game code
 * reads. A feed is queued; advancing the frame applies the queue and works out the edges, which
 * last until the next advance. Named buttons combine mouse bindings with numbered sources. The
 * state is static, so the input system of the current scene does the advancing, and a process
 * reset clears it.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace horde;

namespace {

// One frame's answers for a button; a quick tap can set down and up with held false.
struct Frame {
    bool down, held, up;
};

Frame Mouse0() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
}
Frame Fire1() {
    return {Input::GetButtonDown("Fire1"), Input::GetButton("Fire1"), Input::GetButtonUp("Fire1")};
}

// Separate checks with a label show which of the three answers failed, and at which step.
void ExpectFrame(Frame got, Frame want, const char* when) {
    EXPECT_EQ(got.down, want.down) << when << ": down";
    EXPECT_EQ(got.held, want.held) << when << ": held";
    EXPECT_EQ(got.up, want.up) << when << ": up";
}

TEST(Input, EdgesLastExactlyOneFrame) {
    Input::FeedPointerPosition({100, 200});
    Input::FeedMouseButton(0, true);
    ExpectFrame(Mouse0(), {false, false, false}, "fed but not yet delivered");
    Input::AdvanceFrame();
    ExpectFrame(Mouse0(), {true, true, false}, "pressed");
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 200}));
    Input::AdvanceFrame();
    ExpectFrame(Mouse0(), {false, true, false}, "held");
    Input::FeedMouseButton(0, true);  // a repeated press while held is no new press
    Input::AdvanceFrame();
    ExpectFrame(Mouse0(), {false, true, false}, "held, pressed again");
    Input::FeedMouseButton(0, false);
    Input::AdvanceFrame();
    ExpectFrame(Mouse0(), {false, false, true}, "released");
    Input::AdvanceFrame();
    ExpectFrame(Mouse0(), {false, false, false}, "idle");
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 200})) << "the pointer stays where it was";
}

TEST(Input, AQuickTapInsideOneFrameShowsBothEdges) {
    Input::FeedMouseButton(0, true);
    // Both changes reach one advance, so down and up are both reported although the button ends
    // released.
    Input::FeedMouseButton(0, false);
    Input::AdvanceFrame();
    ExpectFrame(Mouse0(), {true, false, true}, "tap");
    ExpectFrame(Fire1(), {true, false, true}, "tap as Fire1");
    Input::AdvanceFrame();
    ExpectFrame(Mouse0(), {false, false, false}, "after the tap");
}

TEST(Input, Fire1FollowsThePrimaryButtonAndItsOwnSources) {
    // Two keys and the pointer all drive Fire1: it is up only when the last one lets go.
    Input::FeedButton("Fire1", true, 1);
    Input::AdvanceFrame();
    ExpectFrame(Fire1(), {true, true, false}, "first key");
    Input::FeedMouseButton(0, true);
    Input::FeedButton("Fire1", true, 2);
    Input::AdvanceFrame();
    ExpectFrame(Fire1(), {false, true, false}, "pointer and second key join");
    // Source 1 and the pointer let go, but source 2 still holds, so no up edge may show.
    Input::FeedButton("Fire1", false, 1);
    Input::FeedMouseButton(0, false);
    Input::AdvanceFrame();
    ExpectFrame(Fire1(), {false, true, false}, "second key still holds");
    Input::FeedButton("Fire1", false, 2);
    Input::AdvanceFrame();
    ExpectFrame(Fire1(), {false, false, true}, "all let go");
    EXPECT_FALSE(Input::GetMouseButton(1) || Input::GetButton("Fire2"))
        << "other buttons untouched";
}

TEST(Input, NamedButtonsBindingsAndReleaseAll) {
    // Jump is tied to mouse button 1, which Fire2 follows as well, so one press drives both names.
    Input::BindButton("Jump", 1);
    Input::FeedMouseButton(1, true);
    Input::FeedButton("Pause", true);
    Input::AdvanceFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetButton("Pause"));
    // The up edges show after the next advance, for mouse, bound and plain buttons alike.
    Input::ReleaseAll();
    Input::AdvanceFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Pause"));
    EXPECT_FALSE(Input::GetButton("Jump") || Input::GetButton("Pause") || Input::GetMouseButton(1));
}

TEST(Input, UnknownButtonsReadAsUpAndAreLoggedOnce) {
    LogCapture log;
    EXPECT_FALSE(Input::GetButtonDown("Fire 1"));
    EXPECT_FALSE(Input::GetButton("Fire 1"));
    EXPECT_EQ(log.Count("Input: no button named \"Fire 1\""), 1u);
    // Mouse buttons outside the range read as up and add no log line.
    EXPECT_FALSE(Input::GetMouseButton(-1) || Input::GetMouseButtonDown(3));
    Input::FeedMouseButton(7, true);
    // Valid sources end below kSources, so this feed is refused.
    Input::FeedButton("Fire1", true, Input::kSources);
    Input::FeedButton("", true);
    Input::AdvanceFrame();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // One line for the unknown name and one for each of the three refused feeds.
    EXPECT_EQ(log.lines().size(), 4u) << "every refused feed says so";
}

TEST(Input, ResetForgetsEverything) {
    Input::FeedMouseButton(0, true);
    Input::AdvanceFrame();
    Input::FeedMouseButton(0, false);  // queued, not delivered
    Input::BindButton("Jump", 0);
    ProcessState::ResetAll();
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::AdvanceFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the queue went with the reset";
    LogCapture log;
    // An unknown name reads as up just like an idle button, so the log is what shows that the
    // binding is gone.
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(log.Contains("no button named \"Jump\""));
}

// A component that records what it sees in Update, as a script would.
struct Watcher : Component {
    std::vector<int> downFrames;
    void Update() override {
        if (Input::GetMouseButtonDown(0))
            downFrames.push_back(Time::frameCount);
    }
};

TEST(InputSystem, DeliversInputAtTheStartOfEachFrameOfTheRunningScene) {
    Scene scene;
    scene.GetSystem<InputSystem>();
    auto& w = scene.CreateObject("w").AddComponent<Watcher>();
    scene.Frame(1 / 60.0f);
    Input::FeedMouseButton(0, true);  // between frames, as the window does
    scene.Frame(1 / 60.0f);
    scene.Frame(1 / 60.0f);
    // The press fed after frame 1 is down in frame 2 alone, since frame 3 sees it as held.
    EXPECT_EQ(w.downFrames, std::vector<int>{2});

    {
        Scene other;  // now the current scene; the first one no longer drives input
        other.GetSystem<InputSystem>();
        Input::FeedMouseButton(0, false);
        // This scene isn't the current one, so its frame leaves the release queued and the button
        // still held.
        scene.Frame(1 / 60.0f);
        EXPECT_TRUE(Input::GetMouseButton(0));
        other.Frame(1 / 60.0f);
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
    }
}

}  // namespace
