#pragma once
// Starts each frame's input: feeds the due events of a playing InputScript, then advances
// Input to the new frame. It runs before every other system, so everything in the frame sees
// the same input. Only the scene the frame loop runs (Scene::Current) drives Input.
#include <optional>

#include "InputScript.h"
#include "platform/core/SceneSystem.h"

namespace horde {

class InputSystem : public SceneSystem {
  public:
    static constexpr int kOrder = -1000;
    int order() const override { return kOrder; }
    void BeginFrame() override;

    // Replaces any script; its times count from now (real time).
    void Play(InputScript script);
    void StopScript() { script_.reset(); }
    const InputScript* script() const { return script_ ? &*script_ : nullptr; }

  private:
    std::optional<InputScript> script_;
    float startedAt_ = 0;
};

}  // namespace horde
