#include "WebPage.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

#include "level/LevelHandler.h"
#include "platform/core/Core.h"
#include "platform/render/Screen.h"
#include "platform/ui/Ui.h"
#include "profile/ProFile.h"

namespace horde::WebPage {

namespace {

std::function<bool()> theFrame;
Scene* theScene = nullptr;  // the run's, alive as long as the page

struct Status {
    std::string scene;
    int frames = 0;
    double firstFrameMs = -1;  // from the page's start (performance.now)
    double lastFrameAt = 0;
    double frameMsSum = 0;  // between frames, after the first
    int frameIntervals = 0;
    double lastFrameMs = 0;
};
Status status;

}  // namespace

void RunFrames(std::function<bool()> frame) {
    theFrame = std::move(frame);
    emscripten_set_main_loop(
        [] {
            if (!theFrame())
                emscripten_cancel_main_loop();
        },
        0, true);
}

void Report(Scene& scene, int frames) {
    const double now = emscripten_get_now();
    if (status.frames == 0)
        status.firstFrameMs = now;
    else {
        status.lastFrameMs = now - status.lastFrameAt;
        status.frameMsSum += status.lastFrameMs;
        ++status.frameIntervals;
    }
    status.lastFrameAt = now;
    status.frames = frames;
    status.scene = scene.activeSceneName();
    theScene = &scene;
}

}  // namespace horde::WebPage

// How the game stands, as JSON, for the page's script and its test.
extern "C" EMSCRIPTEN_KEEPALIVE const char* horde_web_status() {
    using horde::WebPage::status;
    static std::string text;
    const horde::LevelHandler* level = horde::LevelHandler::instace.get();
    text =
        nlohmann::json{
            {"scene", status.scene},
            {"frames", status.frames},
            {"coins", horde::ProFile::str_PlayerData.iCoins},
            {"results", level && level->b_ShowResults},
            {"firstFrameMs", status.firstFrameMs},
            {"meanFrameMs",
             status.frameIntervals ? status.frameMsSum / status.frameIntervals : 0.0},
            {"lastFrameMs", status.lastFrameMs},
        }
            .dump();
    return text.c_str();
}

// Where the widget at `path` is on the canvas, in canvas pixels from the top-left, and whether a
// tap there reaches it: what a test needs to tap the interface the way a player does.
extern "C" EMSCRIPTEN_KEEPALIVE const char* horde_web_widget(const char* path) {
    using horde::WebPage::theScene;
    static std::string text;
    nlohmann::json out{{"shown", false}};
    const horde::Object* o = theScene ? theScene->FindByPath(path) : nullptr;
    const horde::Widget* w = o ? o->GetComponent<horde::Widget>() : nullptr;
    if (w && w->visible()) {
        const horde::Vec2 c = w->worldRect().center();
        const horde::Widget* hit = theScene->GetSystem<horde::UiSystem>().HitTest(c);
        // Canvas units to window pixels (from the bottom-left), then from the top-left.
        const horde::Vec2 pixel = horde::Letterbox::Current().ToPixel(c);
        out = {{"shown", true},
               {"reachable", hit == w && w->interactive},
               {"x", pixel.x},
               {"y", static_cast<float>(horde::Screen::height()) - pixel.y}};
    }
    text = out.dump();
    return text.c_str();
}
