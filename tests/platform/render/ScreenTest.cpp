/*
 * Checks the screen size, the full-screen flag, the list of supported resolutions and the
 * anti-aliasing count, all reached through static calls. Without a handler a size request takes
 * effect at once. With one, the request goes to the handler, and the reported size moves when
 * SetCurrent says what the window really got.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace horde;

namespace {

TEST(Screen, FreshProcessIsThePortraitCanvasWindowed) {
    // Moves the values off their defaults first, so the checks after ResetAll can't pass just
    // because nothing had changed.
    Screen::SetResolution(1920, 1080, true);
    Screen::SetSupportedResolutions({{800, 600}});
    ProcessState::ResetAll();
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::resolutions(), Screen::DefaultResolutions());
    EXPECT_FALSE(Screen::resolutions().empty());
}

TEST(Screen, HeadlessRequestsApplyAtOnce) {
    LogCapture log;
    Screen::SetResolution(1920, 1080, false);
    Screen::SetFullScreen(true);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_TRUE(Screen::fullScreen()) << "full screen keeps the size";
    EXPECT_EQ(Screen::width(), 1920);

    // A size with a side of zero or less is refused as a whole: the flag stays true as well,
    // although both requests ask for a window.
    Screen::SetResolution(0, 600, false);
    Screen::SetResolution(800, -1, false);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_TRUE(log.Contains("refused resolution 0x600"));
    EXPECT_TRUE(log.Contains("refused resolution 800x-1"));
}

TEST(Screen, TheWindowAppliesRequestsAndReportsWhatItGot) {
    std::vector<std::pair<Resolution, bool>> asked;
    Screen::SetResolutionHandler([&](Resolution r, bool full) { asked.emplace_back(r, full); });
    Screen::SetResolution(1280, 720, true);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, (Resolution{1280, 720}));
    EXPECT_TRUE(asked[0].second);
    EXPECT_EQ(Screen::width(), 720) << "unchanged until the window reports";
    Screen::SetCurrent({1366, 768}, true);  // the display picked its nearest mode
    EXPECT_EQ(Screen::width(), 1366);
    EXPECT_TRUE(Screen::fullScreen());
}

TEST(Screen, SupportedListKeepsTheGivenOrderWithoutNonsense) {
    // {0, 0} and {1024, -768} drop out. The rest isn't sorted: 800x600 stays ahead of 1024x768.
    Screen::SetSupportedResolutions({{1920, 1080}, {0, 0}, {800, 600}, {1024, -768}, {1024, 768}});
    EXPECT_EQ(Screen::resolutions(),
              (std::vector<Resolution>{{1920, 1080}, {800, 600}, {1024, 768}}));
    Screen::SetSupportedResolutions({});
    EXPECT_EQ(Screen::resolutions(), Screen::DefaultResolutions());
    EXPECT_EQ((Resolution{1920, 1080}).ToString(), "1920x1080");
}

TEST(QualitySettings, AntiAliasingTakesTheNextSupportedCount) {
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
    // Requests round up to 0, 2, 4 or 8: 3 gives 4 and 5 gives 8. Below the range the result is 0,
    // above it 8.
    const std::pair<int, int> cases[] = {{-4, 0}, {0, 0}, {1, 2}, {2, 2}, {3, 4},
                                         {4, 4},  {5, 8}, {8, 8}, {16, 8}};
    for (auto [asked, got] : cases) {
        QualitySettings::SetAntiAliasing(asked);
        EXPECT_EQ(QualitySettings::antiAliasing(), got) << asked;
    }
}

}  // namespace
