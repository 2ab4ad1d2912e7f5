/*
 * Builds timed input events, feeds them to the static input state and checks what game code then
 * sees. Calls or text fill a script sorted by time; a feed queues what is due, and the next frame
 * advance makes it readable. With the input system the script's clock starts at Play and follows
 * real time, so a paused game still gets its input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace horde;

namespace {

using Kind = InputEvent::Kind;

TEST(InputScript, EventsGoOutInTimeOrderTiesAsAdded) {
    InputScript s;
    // Press gives two events, Click three (position, down, up) and MoveTo one, six together.
    s.Press(1.0f, "Fire1", 0.5f).Click(0.5f, {10, 20}).MoveTo(1.0f, {30, 40});
    ASSERT_EQ(s.events().size(), 6u);
    std::vector<std::pair<float, Kind>> order;
    for (const InputEvent& e : s.events())
        order.emplace_back(e.time, e.kind);
    const float up = 0.5f + InputScript::kTapSeconds;
    EXPECT_EQ(order, (std::vector<std::pair<float, Kind>>{{0.5f, Kind::PointerPosition},
                                                          {0.5f, Kind::MouseButton},
                                                          {up, Kind::MouseButton},
                                                          {1.0f, Kind::Button},
                                                          {1.0f, Kind::PointerPosition},
                                                          {1.5f, Kind::Button}}));
    EXPECT_EQ(s.FeedDue(0.4f), 0);
    EXPECT_EQ(s.FeedDue(0.5f), 2) << "an event is due at its own time";
    Input::AdvanceFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
    EXPECT_EQ(s.FeedDue(0.5f), 0) << "nothing is fed twice";

    s.MoveTo(0.1f, {1, 1});  // added late, behind the fed ones: goes out with the next feed
    // The two are the late move and the mouse release, due one tap length after 0.5.
    EXPECT_EQ(s.FeedDue(0.6f), 2);
    Input::AdvanceFrame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{1, 1}));
    EXPECT_FALSE(s.finished());
    s.MoveTo(std::nanf(""), {9, 9});  // never due: dropped rather than blocking the rest
    // Left are the Fire1 press, the move at 1.0 and the Fire1 release; the NaN event isn't
    // counted.
    EXPECT_EQ(s.FeedDue(100), 3);
    EXPECT_TRUE(s.finished());
}

TEST(InputScript, TextForm) {
    std::string error;
    auto s = InputScript::Parse(
        " click:360,640@1.5; press:Fire1@2 ;move:1.5,2@0;down:1@3;up:Jump@4;", error);
    ASSERT_TRUE(s) << error;
    // Three for the click, two for the press and one each for move, down and up. Sorting puts the
    // move at time 0 first, though it was written third.
    ASSERT_EQ(s->events().size(), 8u);
    const auto& e = s->events();
    EXPECT_EQ(e[0].kind, Kind::PointerPosition);
    EXPECT_EQ(e[0].position, (Vec2{1.5f, 2}));
    EXPECT_EQ(e[1].position, (Vec2{360, 640}));
    EXPECT_FLOAT_EQ(e[1].time, 1.5f);
    EXPECT_TRUE(e[2].down && e[2].kind == Kind::MouseButton && e[2].mouseButton == 0);
    EXPECT_FALSE(e[3].down);
    EXPECT_EQ(e[4].button, "Fire1");
    EXPECT_TRUE(e[6].kind == Kind::MouseButton && e[6].mouseButton == 1 && e[6].down);
    EXPECT_TRUE(e.back().kind == Kind::Button && e.back().button == "Jump" && !e.back().down);

    for (const char* bad : {"click:360@1", "click:1,2", "tap:1,2@1", "press:@1", "press:Fire1@-1",
                            "press:Fire1@soon", "move:a,b@1", "click:1,2@nan", "down@1"}) {
        // A valid entry comes first, so one bad entry must fail the whole text.
        std::string message;
        EXPECT_FALSE(InputScript::Parse(std::string("press:Fire1@0;") + bad, message)) << bad;
        EXPECT_NE(message.find(bad), std::string::npos) << message;
    }
}

TEST(InputSystem, PlaysAScriptOnRealTimeFromWhenItStarts) {
    Scene scene;
    for (int i = 0; i < 30; ++i)
        scene.Frame(1 / 60.0f);  // half a second before the script starts
    auto& input = scene.GetSystem<InputSystem>();
    input.Play(InputScript().Click(0.24f, {5, 6}));  // off the frame edges: 0.24 and 0.29 s
    Time::timeScale = 0;                             // paused: scripted input still arrives
    int pressedAt = -1, releasedAt = -1;
    for (int i = 1; i <= 30; ++i) {
        scene.Frame(1 / 60.0f);
        if (Input::GetMouseButtonDown(0))
            pressedAt = i;
        if (Input::GetMouseButtonUp(0))
            releasedAt = i;
    }
    // Frame 14 ends at 0.233 s and frame 15 at 0.25, the first past 0.24; the release at 0.29
    // waits for frame 18 at 0.30.
    EXPECT_EQ(pressedAt, 15);
    EXPECT_EQ(releasedAt, 18);
    EXPECT_TRUE(input.script()->finished());
}

}  // namespace
