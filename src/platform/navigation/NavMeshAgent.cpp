#include "NavMeshAgent.h"

#include "Crowd.h"
#include "NavMeshWorld.h"
#include "platform/physics/Collider.h"

namespace horde {

// Every call goes through the scene's NavMeshWorld, which the agent belongs to while enabled.

namespace {
// The agent moves its object and everything on it: their colliders have no rigid body to tell
// physics that they move, so the agent tells it (and triggers report them).
void MarkColliders(Object& o, bool driven) {
    std::vector<Collider*> colliders;
    o.GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders)
        c->SetDrivenExternally(driven);
}
}  // namespace

void NavMeshAgent::OnEnable() {
    scene().GetSystem<NavMeshWorld>().Register(*this);
    MarkColliders(gameObject(), true);
}

void NavMeshAgent::OnDisable() {
    if (world_)
        world_->Unregister(*this);
    MarkColliders(gameObject(), false);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    return world_ && world_->SetDestination(*this, target);
}

Vec3 NavMeshAgent::destination() const {
    if (!isOnNavMesh())
        return transform().position();
    const Crowd& c = *world_->crowd_;
    return c.hasTarget(crowdId_) ? c.target(crowdId_) : c.position(crowdId_);
}

bool NavMeshAgent::Warp(Vec3 position) {
    return world_ && world_->Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
    if (world_)
        world_->ResetPath(*this);
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (world_)
        world_->SetStopped(*this, stopped);
    else
        isStopped = stopped;
}

Vec3 NavMeshAgent::velocity() const {
    return isOnNavMesh() ? world_->crowd_->velocity(crowdId_) : Vec3(0);
}

float NavMeshAgent::remainingDistance() const {
    return isOnNavMesh() ? world_->crowd_->RemainingDistance(crowdId_) : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    return isOnNavMesh() && world_->crowd_->hasTarget(crowdId_);
}

bool NavMeshAgent::pathComplete() const {
    return hasPath() && world_->crowd_->pathComplete(crowdId_);
}

bool NavMeshAgent::isOnNavMesh() const {
    return world_ && crowdId_ >= 0 && world_->crowd_;
}

Vec3 NavMeshAgent::nextPosition() const {
    return isOnNavMesh() ? world_->crowd_->position(crowdId_) : transform().position();
}

}  // namespace horde
