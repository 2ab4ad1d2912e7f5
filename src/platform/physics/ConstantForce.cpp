/*
 * Enters a constant force in the physics world while it is enabled; PhysicsSettings instead sets
 * gravity once, on enable, and does not restore it.
 */
#include "ConstantForce.h"

#include "PhysicsWorld.h"
#include "detail/WorldImpl.h"

namespace horde {

void ConstantForce::OnEnable() {
    scene().GetSystem<PhysicsWorld>().impl().Add(*this);
}

void ConstantForce::OnDisable() {
    if (auto* w = scene().FindSystem<PhysicsWorld>())
        w->impl().Remove(*this);
}

void PhysicsSettings::OnEnable() {
    scene().GetSystem<PhysicsWorld>().SetGravity(gravity);
}

}  // namespace horde
