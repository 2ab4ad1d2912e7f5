#pragma once
// Keeps its object on another object's position, every frame (nothing when that one is gone).
#include "platform/core/Core.h"

namespace horde {

class SetToPoint : public Component {
  public:
    Ref<Transform> m_Transform;  // the object whose position is copied

    void Update() override {
        if (const Transform* t = m_Transform.get())
            transform().SetPosition(t->position());
    }
};

}  // namespace horde
