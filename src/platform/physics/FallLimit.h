#pragma once
// Removes its object once it has fallen `depth` below the height it had at its first frame.
// Pieces set free over ground that goes away later (a landscape destroys the patches behind
// the horde) would otherwise fall, and be simulated, for the rest of the level.
#include "platform/core/Component.h"

namespace horde {

class FallLimit : public Component {
  public:
    float depth = 50;  // m below the start height; the object goes once it is lower still

    void Start() override;
    void Update() override;

    // Adds a limit to `o` unless it has one; the start height is taken at its next Start.
    static FallLimit& On(Object& o);

  private:
    float startY_ = 0;  // m, world height at Start
};

}  // namespace horde
