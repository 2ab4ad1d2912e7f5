#pragma once
// Where the 3D view looks from: the level's main camera, or, for a level without one, a
// camera of our own behind and above the front of the horde that glides along with it.
#include <cstdint>

#include "DrawLists.h"

namespace horde {

class Scene;

class FrameView {
  public:
    // Height and distance behind the front of the horde, and how far ahead of it the view
    // aims (metres); field of view in degrees.
    static constexpr float kHeight = 12.5f;
    static constexpr float kBehind = 14;
    static constexpr float kAhead = 8;
    static constexpr float kMaxSpread = 25;  // stragglers further back than this are let go
    static constexpr float kFieldOfView = 55;
    static constexpr float kFarClip = 320;

    // The view for this frame: `dt` real seconds since the last, the window `width` x
    // `height` pixels.
    ViewSetup Update(Scene& scene, float dt, int width, int height);

    // True while the view is the default camera (the level has no main camera).
    bool usingDefault() const { return usingDefault_; }

    // How far up the picture moves (a fraction of the window's `height`) so that its edge
    // meets the ads strip's, when a strip is shown at the foot (or, moving down, the head) of
    // the canvas; 0 for none or one across the middle.
    static float ClearOfBanner(int width, int height);

  private:
    ViewSetup Frame(Scene& scene, float dt, int width, int height);
    float Unit();  // [0, 1), for the shake

    uint32_t shakeState_ = 0x5EED;

    float frontZ_ = 0;
    bool placed_ = false;
    bool usingDefault_ = false;
};

}  // namespace horde
