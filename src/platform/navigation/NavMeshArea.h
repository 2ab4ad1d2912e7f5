#pragma once
// Ground that agents may walk on, given explicitly: a box in the object's local space (scaled,
// rotated and moved with the object) whose upward faces are walkable. Scenes that have no
// ground tagged "Land", or want more than it, place these.
#include "platform/core/Core.h"

namespace horde {

class NavMeshWorld;

class NavMeshArea : public Component {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMeshWorld;
    NavMeshWorld* world_ = nullptr;  // the scene's navigation while enabled
    int index_ = -1;                 // place among the world's areas
};

}  // namespace horde
