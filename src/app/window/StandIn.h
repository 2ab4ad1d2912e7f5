#pragma once
// A level scene written without the interface (a test level, a level in the making) has no
// play button, no pause button and no results panel. In a scene without a single widget, the
// window stands in for them: a tap (or Fire1) starts the level, Escape or losing the focus
// pauses (Escape again resumes), the score shows when it ends, and a tap then plays the level
// again. A scene with an interface of its own never sees any of this.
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
    // Escape: pauses or resumes. False (nothing done) in a scene with an interface.
    bool TogglePause(Scene& scene);
    // The focus is lost: pauses. False (nothing done) in a scene with an interface.
    bool Pause(Scene& scene);
    // Queues its lines of text over the 3D view.
    void Draw(Scene& scene, UiRenderer& ui);
};

}  // namespace horde
