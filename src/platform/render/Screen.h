#pragma once
// The display as the game sees it (process-wide): the size it draws at, full screen or
// windowed, and the resolutions it supports.
//
// Headless, a resolution request takes effect at once. The window installs a handler that
// applies requests to the real display and reports what it got with SetCurrent (also on
// resizes by the user), so width() and height() always say what is drawn.
#include <functional>
#include <string>
#include <vector>

namespace horde {

struct Resolution {
    int width = 0;
    int height = 0;
    std::string ToString() const;  // "1920x1080"
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

class Screen {
  public:
    static int width();
    static int height();
    static bool fullScreen();
    // Keeps the size.
    static void SetFullScreen(bool on);
    // The display's supported resolutions, in the display's order.
    static const std::vector<Resolution>& resolutions();
    // A size of zero or less is refused with a log line.
    static void SetResolution(int width, int height, bool fullScreen);

    // ---- for the program and the window
    // Headless runs take the list from their settings; entries of zero or negative size are
    // dropped, and an empty list restores the defaults.
    static void SetSupportedResolutions(std::vector<Resolution> list);
    static std::vector<Resolution> DefaultResolutions();
    using ResolutionHandler = std::function<void(Resolution, bool fullScreen)>;
    // Null: requests apply at once (headless).
    static void SetResolutionHandler(ResolutionHandler handler);
    // What the display shows now (sizes below 1 read as 1).
    static void SetCurrent(Resolution size, bool fullScreen);
    // How far the 3D picture is drawn above its centred place, as a fraction of the screen's
    // height (negative: below). The window moves it clear of a strip that covers an edge of
    // the screen; cameras' projections, rays and screen points all follow it. 0 headless.
    static float viewShift();
    static void SetViewShift(float fractionOfHeight);

    // The size of a fresh process: the portrait canvas of the interface, windowed.
    static constexpr Resolution kDefaultSize{720, 1280};
};

}  // namespace horde
