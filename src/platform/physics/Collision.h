#pragma once
// What contact messages and queries report. Everything that names the scene is a Ref, so a
// script may keep these values past the frame.
#include <vector>

#include "Collider.h"
#include "Rigidbody.h"

namespace horde {

struct ContactPoint {
    Vec3 point{0, 0, 0};   // world position, halfway between the two surfaces
    Vec3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
    float separation = 0;  // negative when the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// Sent with OnCollisionEnter to both sides, each seeing the other.
struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Object> gameObject;    // its object
    Ref<Rigidbody> rigidbody;  // its body, null when it is static
    // The other side's velocity minus this side's, just before they met: how fast the other
    // came at this one.
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;  // at least one
};

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // unit, the surface normal at the hit
    float distance = 0;    // from the ray's origin
    Ref<Collider> collider;
    Rigidbody* rigidbody() const {
        const Collider* c = collider.get();
        return c ? c->attachedRigidbody() : nullptr;
    }
};

// Whether queries see trigger colliders (by default they do, like any collider).
enum class QueryTriggers { Collide, Ignore };

}  // namespace horde
