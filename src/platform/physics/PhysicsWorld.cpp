#include "PhysicsWorld.h"

#include <cmath>

#include "detail/WorldImpl.h"

namespace horde {
namespace {
// Rays stop somewhere: Bullet works in fractions of the segment, which an infinite one defeats.
constexpr float kLongestRay = 1e5f;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}
void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->SetGravity(g);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit,
                           QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || std::isnan(maxDistance))
        return false;
    const float reach = std::min(maxDistance, kLongestRay);
    return impl_->Raycast(origin, origin + direction / len * reach, hit, triggers);
}

bool PhysicsWorld::Linecast(Vec3 start, Vec3 end, RaycastHit* hit, QueryTriggers triggers) {
    if (start == end)
        return false;
    return impl_->Raycast(start, end, hit, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius,
                                                   QueryTriggers triggers) {
    if (!(radius >= 0))
        return {};
    return impl_->OverlapSphere(center, radius, triggers);
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0))
        return;
    impl_->Step(dt);
    // A component created since the last frame's Updates has not started yet: it starts before
    // the messages go out, or its start-up would undo what their handlers did to it.
    if (impl_->HasMessages() && scene_)
        scene_->StartPending();
    impl_->Deliver();
}

void PhysicsWorld::OnSceneUnloaded() {
    if (!impl_->Empty())
        return;  // something physical outlived the scene: its registrations stay where they are
    const Vec3 g = impl_->gravity();
    impl_ = std::make_unique<detail::WorldImpl>();
    impl_->SetGravity(g);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    return impl_->stats();
}

}  // namespace horde
