#pragma once
// Colliders: the shapes physics sees. A collider is solid (bodies bounce off it) or a trigger
// (it only reports what enters and leaves it). It moves with the rigid body on its object or
// its nearest ancestor; without one it is static, yet still follows its transform when a
// script or a navigation agent moves it.
#include <cstdint>

#include "platform/core/Core.h"

namespace horde {

class Rigidbody;
namespace detail {
struct ColliderSlot;
class WorldImpl;
}  // namespace detail

// A collider's shape in world units (its object's scale applied).
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0, 0, 0};  // box
    float radius = 0;           // sphere and capsule
    float height = 0;           // capsule, end caps included
    int axis = 1;               // capsule: 0 x, 1 y, 2 z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // in the object's local space

    // The body that moves this collider: an active, enabled Rigidbody on its object or the
    // nearest ancestor; null when the collider is static.
    Rigidbody* attachedRigidbody() const;

    // For objects that something other than physics moves (a navigation agent): a trigger
    // pair is reported when at least one side can move, and without a rigid body only this
    // flag says so.
    void SetDrivenExternally(bool on);
    bool drivenExternally() const { return drivenExternally_; }

    // Whether the physics world currently holds this collider (enabled, active, and its body
    // detects collisions).
    bool inPhysicsWorld() const;

    // The shape at a given world scale.
    virtual ColliderShape Shape(Vec3 scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

  private:
    friend class detail::WorldImpl;
    detail::ColliderSlot* slot_ = nullptr;
    uint32_t id_ = 0;  // given by the world on first registration; orders events
    bool drivenExternally_ = false;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    ColliderShape Shape(Vec3 scale) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape Shape(Vec3 scale) const override;
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // the long axis: 0 x, 1 y, 2 z
    ColliderShape Shape(Vec3 scale) const override;
};

}  // namespace horde
