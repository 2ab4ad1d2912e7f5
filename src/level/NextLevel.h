#pragma once
// The finish line of a level: an invisible trigger volume that ends the level as won when
// the first object tagged "Player" enters it. It fires once.
#include "platform/core/Core.h"

namespace horde {

class Collider;

class NextLevel : public Component {
  public:
    bool b_EnterTriger = false;  // the finish line has fired

    // Hides the own mesh: only the volume is there.
    void Start() override;
    void OnTriggerEnter(Collider& col) override;
};

}  // namespace horde
