/*
 * Frees a wall brick's body as debris at the first ball contact and spawns its effect there.
 */
#include "WallBrick.h"

#include "platform/physics/Physics.h"

namespace horde {

void WallBrick::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("Ball"))
        return;
    b_EnterTriger = true;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->detectCollisions = true;
        body->useGravity = true;
        body->MakeDebris();
        FallLimit::On(gameObject());
    }
    // Outside the body check, so a brick without a Rigidbody still shows its effect.
    if (const Template* fx = m_ExplosionSfx.get())
        scene().Instantiate(*fx, transform().position(), Identity());
}

}  // namespace horde
