#pragma once
// What surrounds a level as the window draws it: the sky's colour, the fog the distance fades
// into, and a ground that reaches the horizon under everything else, so the road never floats
// in a void. Data only; nothing here collides or is walked on, and headless nothing reads it.
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace horde {

class Environment : public Component {
  public:
    Color skyColor{0.55f, 0.7f, 0.85f, 1};
    Color fogColor{0.62f, 0.74f, 0.86f, 1};  // the horizon: what distant things fade into
    float fogStart = 45;                     // metres from the eye
    float fogEnd = 160;
    Color groundColor{0.45f, 0.5f, 0.32f, 1};
    float groundHeight = -0.05f;  // the top of the ground; a little under the road's floor

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    size_t slot_ = static_cast<size_t>(-1);
};

}  // namespace horde
