#pragma once
// Launch props: a springboard that notes the first flying prop over it, and a launch stage
// that carries a payload under thrust and lets it go with the stage's own velocity (scaled
// per axis for a jump). The release and the thrust changes are entry points for events bound
// in the level's content.
#include "platform/core/Core.h"

namespace horde {

class Collider;
class ConstantForce;
class Rigidbody;

class SpringBoardTrigger : public Component {
  public:
    bool b_TriggerEnter = false;  // set at the first "Ufo" touch; nothing else reads it yet

    void OnTriggerEnter(Collider& col) override;
};

class FirstRabbitStage : public Component {
  public:
    // ---- designer values
    Ref<Object> m_RabbitHandler;         // the payload, a child of the stage until released
    Ref<Rigidbody> m_Rigidbody;          // the stage's body, whose velocity the payload takes
    Ref<ConstantForce> m_ConstantForce;  // the stage's thrust
    Vec3 v_RelativeForce{0, 0, 0};       // N, thrust in the stage's own axes
    bool b_RabbitRelease = false;        // the payload was let go

    void Start() override;
    // Lets the payload go, once: it leaves the stage, its body comes free and takes the
    // stage's velocity, multiplied axis by axis with v_JumpForce when b_Jump. The stage's
    // thrust stops.
    void RabbitRelease(bool b_Jump, Vec3 v_JumpForce);
    // Sets the forward thrust (N). The payload reference outlives the release, so this also
    // re-ignites a spent stage.
    void SetAcceleration(float f_ForceZ);

  private:
    void SetThrust(Vec3 relativeForce);
};

class RabbitHandler : public Component {
  public:
    // ---- designer values
    Ref<Rigidbody> m_RabbitRigidbody;  // the payload's body

    // ---- kept for the designer; no behaviour reads them
    Ref<ConstantForce> m_RabbitConstantForce;
    Vec3 v_CerentVelosity{0, 0, 0};  // m/s

    // Turns the payload's body to look straight up.
    void SetRabbitJump();
    // Bound by content, does nothing yet.
    void SetRabbitRocket() {}
};

}  // namespace horde
