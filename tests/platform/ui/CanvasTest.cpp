/*
 * Checks how the 720 by 1280 canvas is scaled and centred on screens of other shapes, and how
 * points convert between pixels and canvas units.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

using namespace horde;

namespace {

struct LetterboxCase {
    const char* name;
    int width, height;
    float scale;
    Vec2 origin;  // pixel of canvas (0, 0)
};

// The scale is the smaller of width / 720 and height / 1280, and the space left over is split
// evenly. For 360 by 1280 that is min(0.5, 1) = 0.5, so the canvas is 640 pixels high and each bar
// is (1280 - 640) / 2 = 320.
const LetterboxCase kScreens[] = {
    {"the canvas size", 720, 1280, 1, {0, 0}},
    {"twice as large", 1440, 2560, 2, {0, 0}},
    {"a wide window: bars left and right", 1920, 1080, 1080.0f / 1280, {(1920 - 607.5f) / 2, 0}},
    {"a narrow window: bars above and below", 360, 1280, 0.5f, {0, 320}},
    {"a zero size counts as one pixel", 0, 0, 1.0f / 1280, {(1 - 720.0f / 1280) / 2, 0}},
};

TEST(Letterbox, CanvasFitsCentredIntoEveryScreen) {
    for (const LetterboxCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::For(c.width, c.height);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_NEAR(box.origin.x, c.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.origin.y, 1e-3);
        // There and back, and the canvas corners land on the screen.
        const Vec2 p = box.ToPixel({100, 1000});
        // A looser tolerance than for the origin: on the one-pixel screen the way back multiplies
        // rounding errors by 1280.
        EXPECT_NEAR(box.ToCanvas(p).x, 100, 1e-2);
        EXPECT_NEAR(box.ToCanvas(p).y, 1000, 1e-2);
        const Vec2 top = box.ToPixel({kCanvasWidth, kCanvasHeight});
        // The max mirrors the rule that a zero size counts as one pixel.
        EXPECT_LE(top.x, std::max(c.width, 1) + 1e-3);
        EXPECT_LE(top.y, std::max(c.height, 1) + 1e-3);
    }
}

TEST(Letterbox, BarsAreOffTheCanvasAndTheScreenSizeIsFollowed) {
    // At 1080 / 1280 = 0.84375 the canvas is 607.5 pixels wide and starts at 656.25, so x = 10
    // lies in the left bar. The screen's centre maps to (960 - 656.25) / 0.84375 = 360 and 540 /
    // 0.84375 = 640.
    Screen::SetResolution(1920, 1080, false);
    EXPECT_FALSE(Letterbox::Current().OnCanvas({10, 540}));
    EXPECT_TRUE(Letterbox::Current().OnCanvas({960, 540}));
    const Vec2 centre = ScreenToCanvas({960, 540});
    EXPECT_NEAR(centre.x, 360, 1e-3);
    EXPECT_NEAR(centre.y, 640, 1e-3);
}

}  // namespace
