// Ray casts and sphere overlaps against the colliders the world holds now.
#include <algorithm>

#include "Collider.h"
#include "Rigidbody.h"
#include "detail/WorldImpl.h"

namespace horde::detail {

// Both query kinds ask this about each candidate. A body answers for all its children at once with
// the detect flag held in its slot, whatever the trigger setting; a collider with its own object
// drops out only when it is a trigger and the caller chose Ignore.
bool WorldImpl::Queryable(const btCollisionObject* o, QueryTriggers triggers) const {
    if (o->getUserIndex() == kBodyObject)
        return static_cast<const BodySlot*>(o->getUserPointer())->detect;
    if (o->getUserIndex() != kColliderObject)
        return false;
    const auto* s = static_cast<const ColliderSlot*>(o->getUserPointer());
    return !(s->trigger && triggers == QueryTriggers::Ignore);
}

// Finds the nearest hit, then turns Bullet's object and child index into a collider. `hit` may be
// null when only yes or no matters, and a miss leaves it untouched.
bool WorldImpl::Raycast(Vec3 from, Vec3 to, RaycastHit* hit, QueryTriggers triggers) {
    Flush();
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        const WorldImpl* world = nullptr;
        QueryTriggers triggers = QueryTriggers::Collide;
        int child = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return world->Queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                    triggers);
        }
        // The base class records the object, normal and fraction but no child index, so that is
        // kept here. Each hit is nearer than the last and overwrites both, which keeps the index
        // paired with its object. A shape that is not a compound brings no shape info and leaves
        // -1.
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            // Bullet asks only about hits nearer than the nearest so far.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    Callback cb(ToBt(from), ToBt(to));
    cb.world = this;
    cb.triggers = triggers;
    world_->rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.hasHit())
        return false;
    // An index of -1 does no harm for a lone collider or a direct body, where ColliderOf ignores
    // it.
    ColliderSlot* s = ColliderOf(cb.m_collisionObject, cb.child);
    if (!s)
        return false;
    if (hit) {
        hit->point = FromBt(cb.m_hitPointWorld);
        const Vec3 n = FromBt(cb.m_hitNormalWorld);
        hit->normal = glm::length2(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
        // The fraction runs from 0 at `from` to 1 at `to`: a 10 m ray stopped at 0.25 reports 2.5
        // m.
        hit->distance = glm::length(to - from) * cb.m_closestHitFraction;
        hit->collider = Ref<Collider>(s->collider);
    }
    return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(Vec3 center, float radius, QueryTriggers triggers) {
    Flush();
    // A zero or negative radius becomes a tiny sphere, close to a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const WorldImpl* world = nullptr;
        const btCollisionObject* probe = nullptr;
        QueryTriggers triggers = QueryTriggers::Collide;
        std::vector<ColliderSlot*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return world->Queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                    triggers);
        }
        // The probe may arrive on either side, so the other object and its child index are picked
        // by comparing with it. A point with a gap above 0 is near but not touching; a gap of
        // exactly 0 counts.
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 0)
                return 0;
            const bool probeIs0 = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
            if (ColliderSlot* s = world->ColliderOf(other, probeIs0 ? i1 : i0))
                found.push_back(s);
            return 0;
        }
    };
    Callback cb;
    cb.world = this;
    cb.probe = &probe;
    cb.triggers = triggers;
    world_->contactTest(&probe, cb);
    // A collider met at several points is listed several times. Sorting puts the copies side by
    // side for unique: ids 7, 3, 7 become 3, 7.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderSlot* s : cb.found)
        out.push_back(s->collider);
    return out;
}

// ---------------------------------------------------------------- bodies

Vec3 WorldImpl::Velocity(const Rigidbody& rb) const {
    const BodySlot* b = rb.slot_;
    return b && b->body ? FromBt(b->body->getLinearVelocity()) : Vec3(0);
}

Vec3 WorldImpl::AngularVelocity(const Rigidbody& rb) const {
    const BodySlot* b = rb.slot_;
    return b && b->body ? FromBt(b->body->getAngularVelocity()) : Vec3(0);
}

Vec3 WorldImpl::CenterOfMass(const Rigidbody& rb) const {
    const Transform& t = rb.transform();
    const BodySlot* b = rb.slot_;
    // com is in the body's own axes: with com (0, 1, 0), an object at (5, 0, 0) turned 90 degrees
    // about z has its centre at (4, 0, 0).
    return t.position() + t.rotation() * (b ? b->com : Vec3(0));
}

void WorldImpl::Bounds(const Rigidbody& rb, Vec3& lo, Vec3& hi) const {
    const BodySlot* b = rb.slot_;
    // With no shape to measure, the box shrinks to the centre of mass, and AddExplosionForce then
    // measures to that point.
    if (!b || !b->body || b->children.empty()) {
        lo = hi = CenterOfMass(rb);
        return;
    }
    // From the object's pose now, which a script may have changed since the last step.
    const Transform& t = rb.transform();
    const btTransform frame = ToBt(t.position() + t.rotation() * b->com, t.rotation());
    btVector3 l, h;
    b->compound->getAabb(frame, l, h);
    lo = FromBt(l);
    hi = FromBt(h);
}

bool WorldImpl::Sleeping(const Rigidbody& rb) const {
    const BodySlot* b = rb.slot_;
    // Without a simulated body, or with a kinematic or dirty one, the noted request is the answer
    // instead of Bullet's state.
    if (!b || !b->body || b->kinematic || b->dirty)
        return rb.sleepRequested_;
    return b->body->getActivationState() == ISLAND_SLEEPING;
}

void WorldImpl::Sleep(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    // Anything still pending would be applied in SyncBefore and wake the body again.
    rb.pendingVelocity_.reset();
    rb.pendingAngularVelocity_.reset();
    rb.pendingForce_ = rb.pendingDeltaV_ = Vec3(0);
    if (!b || !b->body || b->kinematic || b->dirty) {
        rb.sleepRequested_ = true;
        return;
    }
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->forceActivationState(ISLAND_SLEEPING);
}

void WorldImpl::WakeUp(Rigidbody& rb) {
    rb.sleepRequested_ = false;
    BodySlot* b = rb.slot_;
    if (b && b->body && !b->kinematic)
        b->body->activate(true);
}

Vec3 WorldImpl::gravity() const {
    return FromBt(world_->getGravity());
}

void WorldImpl::SetGravity(Vec3 g) {
    world_->setGravity(ToBt(g));
    // Bullet passes the change to awake bodies only.
    for (auto& b : bodies_)
        if (b->body && b->gravity)
            b->body->setGravity(ToBt(g));
}

PhysicsWorld::Stats WorldImpl::stats() const {
    PhysicsWorld::Stats s;
    s.colliders = static_cast<int>(colliders_.size());
    s.bodies = static_cast<int>(bodies_.size());
    s.triggerPairs = static_cast<int>(triggerPairs_.size());
    s.contactPairs = static_cast<int>(contactPairs_.size());
    return s;
}

}  // namespace horde::detail
