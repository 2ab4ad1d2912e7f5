#pragma once
// A flag about a character's contact with obstacles, for level data: OnColliderEnter with an
// obstacle (tag "Obstacles") clears b_ColliderEnter. The platform does not call it.
#include "platform/core/Core.h"

namespace horde {

class Collider;
class Npc_AI;

class Npc_ToObstacle : public Component {
  public:
    Ref<Npc_AI> m_Npc_AI;  // the member on this object, found at start when unset; not read
    bool b_ColliderEnter = false;

    void Start() override;
    void OnColliderEnter(const Collider& col);
};

}  // namespace horde
