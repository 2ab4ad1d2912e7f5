#pragma once
// Pushes the Rigidbody on the same object with a steady force at every physics step.
#include "platform/core/Core.h"

namespace horde {

namespace detail {
class WorldImpl;
}

class ConstantForce : public Component {
  public:
    Vec3 force{0, 0, 0};          // world axes, newtons
    Vec3 relativeForce{0, 0, 0};  // the body's own axes, newtons

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::WorldImpl;
    bool registered_ = false;
};

// Sets the scene's gravity when it becomes active (a scene file's physics settings).
class PhysicsSettings : public Component {
  public:
    Vec3 gravity{0, -9.81f, 0};
    void OnEnable() override;
};

}  // namespace horde
