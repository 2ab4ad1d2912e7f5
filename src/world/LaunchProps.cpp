/*
 * Latches a springboard's first "Ufo" touch and runs a thrust stage that carries a payload until
 * RabbitRelease. Start and SetAcceleration pass v_RelativeForce to the ConstantForce through
 * SetThrust.
 */
#include "LaunchProps.h"

#include "platform/physics/Physics.h"

namespace horde {

void SpringBoardTrigger::OnTriggerEnter(Collider& col) {
    if (!b_TriggerEnter && col.gameObject().CompareTag("Ufo"))
        b_TriggerEnter = true;
}

void FirstRabbitStage::Start() {
    SetThrust(v_RelativeForce);
}

void FirstRabbitStage::SetThrust(Vec3 relativeForce) {
    if (ConstantForce* thrust = m_ConstantForce.get())
        thrust->relativeForce = relativeForce;
}

void FirstRabbitStage::RabbitRelease(bool b_Jump, Vec3 v_JumpForce) {
    Object* payload = m_RabbitHandler.get();
    if (!payload || b_RabbitRelease)
        return;
    b_RabbitRelease = true;
    // The payload's own body comes first; without one, the body its RabbitHandler refers to is
    // used.
    Rigidbody* body = payload->GetComponent<Rigidbody>();
    if (!body)
        if (const RabbitHandler* h = payload->GetComponent<RabbitHandler>())
            body = h->m_RabbitRigidbody.get();
    payload->transform().SetParent(nullptr, true);
    const Rigidbody* stage = m_Rigidbody.get();
    const Vec3 v = stage ? stage->velocity() : Vec3{0, 0, 0};
    if (body) {
        body->isKinematic = false;
        // For a jump, a stage velocity of (0, 2, 10) with v_JumpForce (1, 3, 0.5) gives (0, 6, 5).
        body->SetVelocity(b_Jump ? v * v_JumpForce : v);
    }
    // Zeroes only the live force. v_RelativeForce keeps its values, so a later SetAcceleration
    // brings back the stored x and y with its new z.
    SetThrust({0, 0, 0});
}

void FirstRabbitStage::SetAcceleration(float f_ForceZ) {
    if (!m_RabbitHandler.get())
        return;
    v_RelativeForce.z = f_ForceZ;
    SetThrust(v_RelativeForce);
}

void RabbitHandler::SetRabbitJump() {
    Log::Write("SetRabbitJump");
    if (Rigidbody* body = m_RabbitRigidbody.get())
        body->SetRotation(LookRotation(kUp));
}

}  // namespace horde
