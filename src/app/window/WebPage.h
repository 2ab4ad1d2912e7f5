#pragma once
// The game in a browser page: the browser runs the frames (requestAnimationFrame), and the page's
// script may ask how the game stands. Outside the browser build both do nothing.
#include <functional>

namespace horde {

class Scene;

namespace WebPage {

#ifdef __EMSCRIPTEN__
// Hands `frame` to the browser's frame loop and never returns; a frame that returns false ends
// the loop.
void RunFrames(std::function<bool()> frame);
// Called after every frame: what `horde_web_status()` answers (the scene, frames drawn, the
// profile's coins, the time to the first frame and the frame times).
void Report(Scene& scene, int frames);
#else
inline void RunFrames(const std::function<bool()>&) {}
inline void Report(Scene&, int) {}
#endif

}  // namespace WebPage
}  // namespace horde
