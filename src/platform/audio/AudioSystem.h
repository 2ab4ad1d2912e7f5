#pragma once
// The scene's audio service: once a frame, after every Update, brings the output's voices up
// to date, so volume and mute changes made by scripts this frame reach the device this frame.
#include "platform/core/SceneSystem.h"

namespace horde {

class AudioSystem : public SceneSystem {
  public:
    int order() const override { return 1000; }  // after navigation and animation moved things
    void Update(float) override;
};

}  // namespace horde
