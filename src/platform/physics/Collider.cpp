/*
 * Registers each collider with the scene's physics world on enable and takes it out on disable or,
 * if it still holds a slot, on destruction. The Shape methods scale the designer sizes and take
 * absolute values, so a mirrored object gets the same shape as an unmirrored one.
 */
#include "Collider.h"

#include <algorithm>
#include <cmath>

#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "detail/WorldImpl.h"

namespace horde {
namespace {
float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    for (const Object* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

void Collider::SetDrivenExternally(bool on) {
    drivenExternally_ = on;
}

bool Collider::inPhysicsWorld() const {
    return slot_ && (!slot_->body || slot_->body->rb->detectCollisions);
}

void Collider::OnEnable() {
    scene().GetSystem<PhysicsWorld>().impl().Add(*this);
}

void Collider::OnDisable() {
    if (auto* w = scene().FindSystem<PhysicsWorld>())
        w->impl().Remove(*this);
}

Collider::~Collider() {
    if (slot_)
        slot_->world->Remove(*this);
}

ColliderShape BoxCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = glm::abs(size * scale) * 0.5f;
    return s;
}

ColliderShape SphereCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A sphere stays round, so the largest axis scale counts: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    s.radius = std::abs(radius) * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
    return s;
}

ColliderShape CapsuleCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = std::clamp(direction, 0, 2);
    // The two axes across the capsule: direction 1 gives u = 2 and v = 0, so z and x scale the
    // radius and y the height.
    const int u = (s.axis + 1) % 3, v = (s.axis + 2) % 3;
    s.radius = std::abs(radius) * MaxAbs(scale[u], scale[v]);
    s.height = std::abs(height) * std::abs(scale[s.axis]);
    return s;
}

}  // namespace horde
