#pragma once
// The physics module in one include: colliders, rigid bodies, constant force, the scene's
// physics world and the static Physics facade that works on the current scene.
#include "Collider.h"
#include "Collision.h"
#include "ConstantForce.h"
#include "FallLimit.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"

namespace horde {

// The current scene's physics world (Scene::Current()). Without a current scene the queries
// find nothing and gravity reads as the default.
struct Physics {
    static PhysicsWorld* world();
    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    static bool Raycast(Vec3 origin, Vec3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit* hit = nullptr,
                         QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                QueryTriggers triggers = QueryTriggers::Collide);
};

// Makes the physics components known to content by their type names and designer fields.
void RegisterPhysicsTypes();

}  // namespace horde
