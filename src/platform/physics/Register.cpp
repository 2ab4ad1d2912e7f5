// The physics components as content knows them: type names and designer fields, named as the
// members are ({"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}).
#include "Physics.h"
#include "platform/content/Registry.h"

namespace horde {
namespace {

// The fields every collider shares; they live in the base class, so they are named with the
// concrete type's member pointer.
template <class T>
ComponentRegistry::TypeBuilder<T> RegisterCollider(const char* name) {
    // A pointer to an inherited member has the base class's type, not T's, so the value type is
    // spelled out instead of being left to deduction. The builder is returned so that each
    // collider can chain its own fields.
    return ComponentRegistry::Get()
        .Register<T>(name)
        .template Field<bool>("isTrigger", &T::isTrigger)
        .template Field<Vec3>("center", &T::center);
}

}  // namespace

// The validators get the component as const: they can report a bad value at its field but not
// correct it.
void RegisterPhysicsTypes() {
    auto& r = ComponentRegistry::Get();

    RegisterCollider<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::size)
        .Validate([](const BoxCollider& c, const CompileContext& ctx) {
            // Zero passes, so a flat box such as (1, 0, 1) is accepted. The three axes share one
            // message.
            if (c.size.x < 0 || c.size.y < 0 || c.size.z < 0)
                ctx.At("size").Error("must not be negative");
        });
    RegisterCollider<SphereCollider>("SphereCollider")
        .Field("radius", &SphereCollider::radius)
        .Validate([](const SphereCollider& c, const CompileContext& ctx) {
            NotNegative(c.radius, "radius", ctx);
        });
    RegisterCollider<CapsuleCollider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction)
        .Validate([](const CapsuleCollider& c, const CompileContext& ctx) {
            NotNegative(c.radius, "radius", ctx);
            NotNegative(c.height, "height", ctx);
            if (c.direction < 0 || c.direction > 2)
                ctx.At("direction").Error("must be 0 (x), 1 (y) or 2 (z)");
        });

    r.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Validate([](const Rigidbody& rb, const CompileContext& ctx) {
            // Written as a negation so that NaN, for which every comparison is false, is refused
            // along with zero and negative masses.
            if (!(rb.mass > 0))
                ctx.At("mass").Error("must be above 0");
            NotNegative(rb.drag, "drag", ctx);
            NotNegative(rb.angularDrag, "angularDrag", ctx);
        });

    // No validator: any vector is accepted, zero included. SyncBefore adds both to the body at
    // each step, `force` along world axes and `relativeForce` along the object's own.
    r.Register<ConstantForce>("ConstantForce")
        .Field("force", &ConstantForce::force)
        .Field("relativeForce", &ConstantForce::relativeForce);
    r.Register<FallLimit>("FallLimit")
        .Field("depth", &FallLimit::depth)
        .Validate([](const FallLimit& f, const CompileContext& ctx) {
            NotNegative(f.depth, "depth", ctx);
        });

    r.Register<PhysicsSettings>("PhysicsSettings").Field("gravity", &PhysicsSettings::gravity);
}

}  // namespace horde
