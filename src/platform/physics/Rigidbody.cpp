/*
 * Holds what scripts ask of a body until the next physics step. Velocities, forces and impulses
 * gather in the pending fields, which WorldImpl::SyncBefore applies to a dynamic body and drops
 * for a kinematic one, clearing them either way. Poses go straight to the transform, where the
 * step notices the change. Sleep, bounds and centre of mass go through slot_, with a fallback
 * while it is null.
 */
#include "Rigidbody.h"

#include "PhysicsWorld.h"
#include "detail/WorldImpl.h"

namespace horde {

void Rigidbody::OnEnable() {
    scene().GetSystem<PhysicsWorld>().impl().Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* w = scene().FindSystem<PhysicsWorld>())
        w->impl().Remove(*this);
}

Rigidbody::~Rigidbody() {
    if (slot_)
        slot_->world->Remove(*this);
}

Vec3 Rigidbody::velocity() const {
    // A velocity set since the last step reads back at once; a pending impulse shows only after
    // the step.
    if (pendingVelocity_)
        return *pendingVelocity_;
    return slot_ ? slot_->world->Velocity(*this) : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 v) {
    // Replaces an earlier request but cancels no impulse: the step adds pendingDeltaV_ on top,
    // whichever call came first.
    pendingVelocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (pendingAngularVelocity_)
        return *pendingAngularVelocity_;
    return slot_ ? slot_->world->AngularVelocity(*this) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    pendingAngularVelocity_ = w;
}

Vec3 Rigidbody::position() const {
    return transform().position();
}
void Rigidbody::SetPosition(Vec3 p) {
    transform().SetPosition(p);
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::SetRotation(Quat q) {
    transform().SetRotation(q);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return slot_ ? slot_->world->CenterOfMass(*this) : position();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // The floor keeps the impulse division finite at zero mass. With mass 2, an Acceleration of 3
    // stores 6 N and an Impulse of 6 stores 3 m/s.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            pendingDeltaV_ += force / m;
            break;
        case ForceMode::VelocityChange:
            pendingDeltaV_ += force;
            break;
    }
    sleepRequested_ = false;
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 lo, hi;
    if (slot_)
        slot_->world->Bounds(*this, lo, hi);
    else
        lo = hi = this->position();
    // Zero when the centre lies inside the bounds, so the push has full strength; at distance 1 of
    // radius 4 it keeps 0.75.
    const float distance = glm::length(glm::clamp(position, lo, hi) - position);
    if (radius > 0 && distance >= radius)
        return;
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    Vec3 dir = worldCenterOfMass() - (position - kUp * upwardsModifier);
    // Coinciding points give no direction to normalize, so the push goes straight up.
    dir = glm::length2(dir) > 1e-12f ? glm::normalize(dir) : kUp;
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Sleep() {
    if (slot_)
        slot_->world->Sleep(*this);
    else
        sleepRequested_ = true;
}

void Rigidbody::WakeUp() {
    if (slot_)
        slot_->world->WakeUp(*this);
    else
        sleepRequested_ = false;
}

void Rigidbody::MakeDebris() {
    debris_ = true;  // a second call keeps the age of the first
}

bool Rigidbody::IsSleeping() const {
    return slot_ ? slot_->world->Sleeping(*this) : sleepRequested_;
}

}  // namespace horde
