#pragma once
// Until the interface's panels exist, a level scene has no play button and no results panel.
// In a scene without a single widget, the window stands in for them: a tap (or Fire1) starts
// the level, the score shows when it ends, and a tap then plays the level again. A scene with
// an interface of its own never sees any of this.
#include <string>

namespace horde {

class Scene;
class UiRenderer;

class StandIn {
  public:
    // True when the scene has no interface of its own (so the stand-in acts).
    static bool Needed(Scene& scene);
    // Reads Fire1 after the frame's input; starts or restarts the level.
    void Frame(Scene& scene);
    // Queues its lines of text over the 3D view.
    void Draw(Scene& scene, UiRenderer& ui);
};

}  // namespace horde
