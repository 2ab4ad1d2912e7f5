/*
 * Builds small widget trees in a scene and checks where layout puts them and which widget a press
 * reaches. The tests make widgets through the fixture's helpers, drive the UiSystem with clicks,
 * pointer calls or whole frames, and then read rectangles or the Probe counters. Helpers and ui()
 * both go through current_, so a table case can swap in a scene of its own as long as it puts the
 * pointer back.
 */
#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"

using namespace horde;
using namespace horde::testing;

namespace {

using HitTest = UiTest;

TEST_F(HitTest, LayoutFollowsAnchorPivotOffsetAndParentScale) {
    Widget& panel = Make("Panel", {360, 640}, {400, 200});
    panel.scale = {2, 2};
    Widget& corner = Make("Corner", {10, 0}, {50, 20}, &panel.gameObject());
    corner.anchor = {1, 1};  // the panel's top-right corner
    corner.pivot = {1, 1};
    ui().Layout();
    // The scale works about the centre: 400 x 200 doubled is 800 x 400, so the left edge is 360 -
    // 400 = -40 and the bottom edge 640 - 200 = 440.
    EXPECT_EQ(panel.worldRect(), (Rect{-40, 440, 800, 400}));
    // The corner: its top-right at the panel's top-right (760, 840) plus 10 x 2 to the right.
    EXPECT_EQ(corner.worldRect(), (Rect{780 - 100, 840 - 40, 100, 40}));
    EXPECT_EQ(corner.ComputeWorldRect(), corner.worldRect());
    EXPECT_EQ(corner.worldScale(), (Vec2{2, 2}));
}

TEST_F(HitTest, AlphaMultipliesDownTheTree) {
    Widget& panel = Make("Panel", {360, 640}, {400, 400});
    panel.alpha = 0.5f;
    Widget& child = Make("Child", {0, 0}, {10, 10}, &panel.gameObject());
    child.alpha = 0.5f;
    ui().Layout();
    // The widget's own alpha times its parent's: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(child.worldAlpha(), 0.25f);
}

// One button at the centre and something in the way of it; who gets the press.
struct Case {
    const char* name;
    // Runs after both widgets exist and before the click. A plain function pointer is enough
    // because the lambdas in the table capture nothing.
    void (*arrange)(Widget& button, Widget& other);
    bool buttonGetsIt;
    bool otherGetsIt;
};

// The other widget is in front unless a row changes that. Rows about the button's own visibility
// therefore switch the other off; otherwise it would take the press and the row would prove
// nothing about the button.
const Case kCases[] = {
    {"alone", [](Widget&, Widget& other) { other.gameObject().SetActive(false); }, true, false},
    {"covered by a higher depth", [](Widget& b, Widget& o) { o.depth = b.depth + 1; }, false, true},
    {"in front by depth", [](Widget& b, Widget& o) { b.depth = o.depth + 1; }, true, false},
    // The other is created later: at equal depth later in the tree is in front.
    {"covered at equal depth by a later sibling", [](Widget&, Widget&) {}, false, true},
    {"a covering label lets presses through", [](Widget&, Widget& o) { o.interactive = false; },
     true, false},
    {"hidden",
     [](Widget& b, Widget& o) {
         b.gameObject().SetActive(false);
         o.gameObject().SetActive(false);
     },
     false, false},
    {"disabled widget",
     [](Widget& b, Widget& o) {
         b.SetEnabled(false);
         o.gameObject().SetActive(false);
     },
     false, false},
    {"fully transparent",
     [](Widget& b, Widget& o) {
         b.alpha = 0;
         o.gameObject().SetActive(false);
     },
     false, false},
    {"transparent colour",
     [](Widget& b, Widget& o) {
         b.color.a = 0;
         o.gameObject().SetActive(false);
     },
     false, false},
    {"a transparent cover does not cover", [](Widget&, Widget& o) { o.alpha = 0; }, true, false},
};

TEST_F(HitTest, TopmostVisibleInteractiveWidgetGetsThePress) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene own;  // each case on a scene of its own
        current_ = &own;
        Widget& button = Button("Button", {360, 640});
        Widget& other = Button("Other", {360, 640}, {300, 300});
        c.arrange(button, other);
        const bool hit = ui().ClickAt({360, 640});
        // A click counts as a hit whichever of the two took it, so only the "hidden" kind of row
        // expects false.
        EXPECT_EQ(hit, c.buttonGetsIt || c.otherGetsIt);
        EXPECT_EQ(ProbeOf(button).clicks, c.buttonGetsIt ? 1 : 0);
        EXPECT_EQ(ProbeOf(button).presses, c.buttonGetsIt ? 1 : 0);
        EXPECT_EQ(ProbeOf(other).clicks, c.otherGetsIt ? 1 : 0);
        // The case's scene dies at the end of this round; without this the pointer would be left
        // dangling.
        current_ = &scene;
    }
}

TEST_F(HitTest, InactiveOrTransparentParentHidesItsChildren) {
    Widget& panel = Make("Panel", {360, 640}, {400, 400});
    Widget& button = Button("Button", {0, 0}, {100, 100}, &panel.gameObject());
    panel.gameObject().SetActive(false);
    EXPECT_FALSE(ui().ClickAt({360, 640}));
    panel.gameObject().SetActive(true);
    panel.alpha = 0;
    EXPECT_FALSE(ui().ClickAt({360, 640}));
    // Aiming at the button's own centre misses too, so the miss above is not a matter of
    // coordinates.
    EXPECT_FALSE(ui().ClickCentre(button));
    panel.alpha = 1;
    EXPECT_TRUE(ui().ClickCentre(button));
    EXPECT_EQ(ProbeOf(button).clicks, 1);
}

TEST_F(HitTest, AChildIsInFrontOfItsParentAndLaterBranchesOfEarlierOnes) {
    Widget& a = Button("A", {360, 640}, {400, 400});
    Widget& child = Button("Child", {0, 0}, {100, 100}, &a.gameObject());
    Widget& b = Button("B", {360, 640}, {50, 50});
    ui().Layout();
    // B covers x 335 to 385 and y 615 to 665 and is the later root, so it wins at the centre. The
    // point (390, 670) is outside B but within the child's 310 to 410 by 590 to 690, and (500,
    // 800) is within A alone.
    EXPECT_EQ(ui().HitTest({360, 640}), &b);
    EXPECT_EQ(ui().HitTest({390, 670}), &child);
    EXPECT_EQ(ui().HitTest({500, 800}), &a);
    EXPECT_EQ(ui().DrawOrder(), (std::vector<Widget*>{&a, &child, &b}));
}

TEST_F(HitTest, ReleaseElsewhereEndsThePressWithoutAClick) {
    Widget& button = Button("Button", {360, 640});
    EXPECT_TRUE(ui().PointerDown({360, 640}));
    EXPECT_EQ(ui().pressed(), &button);
    // The false result means no click; the pressed button is still told of the release, so that it
    // does not stay down.
    EXPECT_FALSE(ui().PointerUp({10, 10}));
    EXPECT_EQ(ProbeOf(button).presses, 1);
    EXPECT_EQ(ProbeOf(button).releases, 1);
    EXPECT_EQ(ProbeOf(button).clicks, 0);
}

TEST_F(HitTest, BotsClickByPathAndCoveredButtonsGetNothing) {
    Widget& button = Button("Play", {360, 640});
    EXPECT_TRUE(ui().ClickPath("/Play"));
    EXPECT_FALSE(ui().ClickPath("/Nothing"));
    Widget& cover = Button("Cover", {360, 640}, {720, 1280});
    // The result tells whether the named button got the click, not whether something did: here the
    // cover is hit and the call still fails.
    EXPECT_FALSE(ui().ClickPath("/Play")) << "covered";
    EXPECT_EQ(ProbeOf(button).clicks, 1);
    EXPECT_EQ(ProbeOf(cover).clicks, 1) << "the cover took the click, as a player's would";
}

TEST_F(HitTest, WindowPointerGoesThroughInputAndTheLetterbox) {
    scene.GetSystem<InputSystem>();
    Widget& button = Button("Button", {360, 640});
    Screen::SetResolution(1080, 1080, false);  // canvas 607.5 x 1080, bars left and right
    const Vec2 centre = Letterbox::Current().ToPixel({360, 640});
    Input::FeedPointerPosition(centre);
    // Press and release both arrive before one frame, and must still make a click.
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(ProbeOf(button).clicks, 1);
    // On a bar: nothing, though the canvas point would be inside a wide widget.
    button.size = {2000, 100};
    // The canvas is scaled by 1080 / 1280 = 0.84375, leaving bars of (1080 - 607.5) / 2 = 236.25
    // pixels. Pixel 5 would be canvas x of about -274, which lies inside the widened button's -640
    // to 1360, so only the bar can stop the press.
    Input::FeedPointerPosition({5, centre.y});
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(ProbeOf(button).clicks, 1);
}

TEST_F(HitTest, DestroyedTargetsLeaveNoTrace) {
    Widget& button = Button("Button", {360, 640});
    EXPECT_TRUE(ui().PointerDown({360, 640}));
    scene.Destroy(button.gameObject());
    // The frame lets the destruction take effect; after it neither the pressed widget nor the
    // widget list may still refer to the button.
    scene.Frame(1.0f / 60);
    EXPECT_EQ(ui().pressed(), nullptr);
    EXPECT_FALSE(ui().PointerUp({360, 640}));
    EXPECT_TRUE(ui().widgets().empty());
}

}  // namespace
