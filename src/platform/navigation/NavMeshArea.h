#pragma once
// Ground that agents may walk on, given explicitly: a box in the object's local space (scaled,
// rotated and moved with the object) whose upward faces are walkable. Scenes that have no
// ground tagged "Land", or want more than it, place these.
#include "platform/core/Core.h"

namespace horde {

class NavMeshArea : public Component {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
};

}  // namespace horde
