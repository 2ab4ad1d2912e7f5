/*
 * Forwards static calls to the physics world of whichever scene is current, looked up anew on each
 * call. Without a scene, SetGravity does nothing, so the value is not kept for a later one.
 */
#include "Physics.h"

namespace horde {

PhysicsWorld* Physics::world() {
    Scene* s = Scene::Current();
    return s ? &s->GetSystem<PhysicsWorld>() : nullptr;
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = world();
    return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(Vec3 g) {
    if (PhysicsWorld* w = world())
        w->SetGravity(g);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit,
                      QueryTriggers triggers) {
    PhysicsWorld* w = world();
    // With no world the result is false and hit stays as the caller left it.
    return w && w->Raycast(origin, direction, maxDistance, hit, triggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit* hit, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w && w->Linecast(start, end, hit, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->OverlapSphere(center, radius, triggers) : std::vector<Collider*>{};
}

}  // namespace horde
