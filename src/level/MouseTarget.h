#pragma once
// Where the player points: at each press of the primary pointer button, a ray from the main
// camera through the pointer finds the point under it, this object moves there (lifted
// surfaceOffset off the surface) and becomes the walking figure's patrol target
// (PlayerHandler). A press that hits nothing, one the interface took (a button under the
// pointer), or without a main camera changes nothing.
#include "platform/core/Core.h"

namespace horde {

class MouseTarget : public Component {
  public:
    float surfaceOffset = 1.5f;  // metres off the surface, along its normal
    Ref<Object> setTargetOn;     // kept for the designer; tested, no effect

    void Update() override;
};

}  // namespace horde
