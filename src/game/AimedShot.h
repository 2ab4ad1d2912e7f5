#pragma once
// A shot that a shooter clones from its template and aims before the clone's first frame: it
// is told where it leaves from and what it flies at, and does the rest itself. Shooters of
// the horde aim their shots through this, without knowing the shot's type.
#include "platform/core/Core.h"

namespace horde {

class AimedShot : public Component {
  public:
    virtual void Aim(Ref<Transform> tip, Ref<Transform> target) = 0;
};

}  // namespace horde
