#pragma once
// One brick of a wall. The wrecking ball (tag "Ball") knocks it loose, once: its body is set
// free under gravity and its effect plays where it was hit. Anything else passes it by.
#include "platform/core/Core.h"

namespace horde {

class Collider;

class WallBrick : public Component {
  public:
    // ---- designer values
    bool b_EnterTriger = false;  // set when the ball knocks it loose; later touches do nothing
    TemplateRef m_ExplosionSfx;  // spawned at the brick, unrotated, when it is knocked loose

    void OnTriggerEnter(Collider& col) override;
};

}  // namespace horde
