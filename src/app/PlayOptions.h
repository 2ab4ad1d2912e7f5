#pragma once
// `horde play`: the options of a windowed run, checked before any window opens.
#include <optional>
#include <string>
#include <vector>

namespace horde {

struct ScreenshotRequest {
    std::string path;  // a PNG file; its folder must exist
    float time = 0;    // real seconds after the first frame
};

struct PlayOptions {
    std::string dataDir;
    std::string content;  // empty: the default content folder
    // 0 x 0: a portrait window (9:16, the interface's shape) as tall as the display allows.
    int width = 0, height = 0;
    bool fullScreen = false;
    bool windowGiven = false;  // --window was given (else the stored options decide)
    uint32_t seed = 1;
    int frames = -1;  // < 0: until the window is closed (or the last screenshot is taken)
    std::vector<ScreenshotRequest> screenshots;  // in time order
};

// "1280x720": both at least 64 and at most 16384. Nothing, with a message, otherwise.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text, std::string& error);
// "PATH@SECONDS" with a folder that exists (the current one for a bare name) and a finite
// time of 0 or more.
std::optional<ScreenshotRequest> ParseScreenshot(const std::string& text, std::string& error);

}  // namespace horde
