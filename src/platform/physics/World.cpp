// The physics world's structure: registration, and keeping every collider and body placed in
// Bullet as the scene says (attachment, shape, trigger flag, kinematic flag).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Collider.h"
#include "Rigidbody.h"
#include "detail/WorldImpl.h"

namespace horde::detail {
namespace {

constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr float kMinExtent = 1e-4f;    // shapes never collapse to nothing

// Counts the ancestors, so a root gives 0. FlushBodies sorts by this number, which puts a body
// ahead of the bodies nested below it.
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

// Weighs colliders against each other for the centre of mass in RebuildBody. A capsule's height
// includes its caps: radius 0.5 and height 2 leave a cylinder of 1, about 1.31 in all. A height
// under twice the radius counts as a plain sphere.
float Volume(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3 * std::numbers::pi_v<float> * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule: {
            const float r = s.radius, cyl = std::max(0.0f, s.height - 2 * r);
            return std::numbers::pi_v<float> * r * r * (cyl + 4.0f / 3 * r);
        }
    }
    return 0;
}

// Bullet damps by (1 - d)^dt; our drag slows by 1 / (1 + drag * dt) per step.
float Damping(float drag, float dt) {
    if (drag <= 0)
        return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d, so dt must be above zero. With drag 1 and dt
    // 0.02 the step factor is 1 / 1.02, raised to the 50th power about 0.37, so d is about 0.63.
    return std::clamp(1 - std::pow(1 / (1 + drag * dt), 1 / dt), 0.0f, 1.0f);
}

// Empties the pair's manifolds but keeps its algorithm, so the pair can produce contacts again
// later. A pair that has not reached the narrow phase has no algorithm and nothing to clear.
void ClearContacts(btBroadphasePair& pair) {
    if (!pair.m_algorithm)
        return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        manifolds[i]->clearManifold();
}

// The user index says what the user pointer refers to, so it has to be tested before the cast:
// collider objects store a ColliderSlot there, not a BodySlot.
bool IsDirectBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject &&
           static_cast<const BodySlot*>(o->getUserPointer())->direct;
}

// A body that collides as its one shape keeps the rule its compound gave it: Bullet drops a
// compound child's contact points as soon as the child's own bounds leave the other shape's,
// which is what makes enter and exit exact for a body moving through a trigger. Without it the
// points would live on until the padded broadphase boxes part, a few steps late.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionShape* sa = a->getCollisionShape();
    const btCollisionShape* sb = b->getCollisionShape();
    // Old points are cleared as well as new ones prevented; returning alone would leave the
    // contacts from earlier steps in the manifolds.
    if (CrowdPassesThrough(a, b)) {
        ClearContacts(pair);
        return;
    }
    // Pairs with a compound on either side go straight to Bullet, whose compound algorithm does
    // its own check of child bounds.
    if ((IsDirectBody(a) || IsDirectBody(b)) && !sa->isCompound() && !sb->isCompound() &&
        dispatcher.needsCollision(a, b)) {
        btVector3 loA, hiA, loB, hiB;
        // These bounds are computed afresh from the shapes at their current transforms, not taken
        // from the broadphase, whose boxes are padded and stretched ahead.
        sa->getAabb(a->getWorldTransform(), loA, hiA);
        sb->getAabb(b->getWorldTransform(), loB, hiB);
        if (!TestAabbAgainstAabb2(loA, hiA, loB, hiB)) {
            ClearContacts(pair);
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// Fingerprints the ancestors by address and order, so reparenting at any level above changes the
// value, barring a hash collision. The transform itself is not mixed in, and a root returns the
// bare seed.
size_t ChainOf(const Transform& t) {
    size_t h = 0x9e3779b97f4a7c15ull;
    for (const Transform* p = t.parent(); p; p = p->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 0x100000001b3ull;
    return h;
}

// Gets the chain hash and the accumulated scale in one walk. The hash steps must stay identical to
// those in ChainOf, or values from the two could not be compared. Scales multiply per axis and
// ignore rotation: (2,1,1) under (3,1,1) gives (6,1,1).
size_t ChainAndScale(const Transform& t, Vec3& scale) {
    size_t h = 0x9e3779b97f4a7c15ull;
    scale = t.localScale;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 0x100000001b3ull;
        scale *= p->localScale;
    }
    return h;
}

// Carries a local point up through each ancestor: scale, then rotate, then translate. Without
// rotation, the point (1,0,0) on an object scaled by 2 at (0,1,0) becomes (2,1,0); a parent scaled
// by 3 at (10,0,0) makes it (16,3,0). The rotation ignores scale.
void WorldPose(const Transform& t, Vec3 local, Vec3& p, Quat& q) {
    p = t.localPosition + t.localRotation * (t.localScale * local);
    q = t.localRotation;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p = a->localPosition + a->localRotation * (a->localScale * p);
        q = a->localRotation * q;
    }
}

// The same walk as WorldPose for a local point of zero, where the object's own scale and rotation
// cannot move the point.
void ObjectPose(const Transform& t, Vec3& p, Quat& q) {
    p = t.localPosition;
    q = t.localRotation;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p = a->localPosition + a->localRotation * (a->localScale * p);
        q = a->localRotation * q;
    }
}

void ColliderPose(const Collider& c, Vec3& p, Quat& q) {
    WorldPose(c.transform(), c.center, p, q);
}

btTransform ToBt(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

// The masks must stay symmetric: if one group lists another, the other must list it back, because
// the filter tests one direction only. Static solids, for instance, do not pair with movers, and
// movers do not list static solids either.
int PairMask(int group) {
    switch (group) {
        case kGroupStaticSolid:
            return kGroupMovingTrigger | kGroupDynamic;
        case kGroupStaticTrigger:
            return kGroupMovingTrigger | kGroupMover | kGroupDynamic;
        case kGroupMover:
            return kGroupStaticTrigger | kGroupMovingTrigger | kGroupDynamic;
        default:  // a moving trigger or a dynamic body may meet anything
            return kGroupStaticSolid | kGroupStaticTrigger | kGroupMovingTrigger | kGroupMover |
                   kGroupDynamic;
    }
}

// Which proxy arrives as a and which as b does not matter to the group test, given the symmetric
// masks. WantsPair then decides on the objects themselves.
bool WorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // The groups settle most refusals on the proxies alone, without reaching the slots.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask))
        return false;
    return world->WantsPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                            static_cast<const btCollisionObject*>(b->m_clientObject));
}

WorldImpl::WorldImpl() {
    world_ = std::make_unique<DynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static objects sleep and are woken for one step when they move (see SyncBefore).
    world_->setForceUpdateAllAabbs(false);
    world_->setSynchronizeAllMotionStates(false);
    filter_.world = this;
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    dispatcher_.setNearCallback(&NearCallback);
    // A moving leaf is stretched ahead by half its size, so a running member re-fits its leaf
    // (and looks for new pairs) every few steps instead of every step. Pairs only start narrow
    // phase work; enter and exit still come from the exact distances.
    broadphase_.setVelocityPrediction(1);
}

// Bullet holds raw pointers to objects owned by the slots, so they leave the world before the
// slots are freed. Clearing the back pointers keeps the components from reaching into a world that
// is gone.
WorldImpl::~WorldImpl() {
    for (auto& s : colliders_) {
        RemoveOwnObject(*s);
        s->collider->slot_ = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBody(*b);
        b->rb->slot_ = nullptr;
    }
    for (ConstantForce* f : forces_)
        f->registered_ = false;
}

// ---------------------------------------------------------------- registration

void WorldImpl::Add(Collider& c) {
    if (c.slot_)
        return;
    auto s = std::make_unique<ColliderSlot>();
    s->world = this;
    s->collider = &c;
    // An id is assigned once and stays on the collider, so removing it and adding it again keeps
    // the same id.
    if (!c.id_)
        c.id_ = nextId_++;
    s->id = c.id_;
    c.slot_ = s.get();
    byId_[s->id] = s.get();
    colliders_.push_back(std::move(s));
    collidersDirty_ = true;
}

// The order matters: overlaps end while the slot is still registered, Unplace needs the old body,
// and Attach then drops the slot from that body's members. The collider's slot pointer is cleared
// before Deliver, so a callback that removes it again returns at once. During a running delivery
// no second one is started.
void WorldImpl::Remove(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s)
        return;
    EndOverlaps(*s);
    Unplace(*s);
    Attach(*s, nullptr);
    c.slot_ = nullptr;
    byId_.erase(s->id);
    auto it =
        std::find_if(colliders_.begin(), colliders_.end(), [s](auto& p) { return p.get() == s; });
    // Swapping with the last entry avoids shifting the vector, so the order of colliders_ is not
    // stable across removals.
    std::iter_swap(it, colliders_.end() - 1);
    colliders_.pop_back();
    // The colliders it overlapped hear of it now, while it still exists.
    if (!delivering_)
        Deliver();
}

void WorldImpl::MarkDirty(Collider& c) {
    if (!c.slot_)
        return;
    // Two flags work together: the slot's flag picks the collider, and the world's flag lets Flush
    // skip the scan when nothing changed.
    c.slot_->dirty = true;
    collidersDirty_ = true;
}

void WorldImpl::Add(Rigidbody& rb) {
    if (rb.slot_)
        return;
    auto b = std::make_unique<BodySlot>();
    b->world = this;
    b->rb = &rb;
    rb.slot_ = b.get();
    bodies_.push_back(std::move(b));
    bodiesDirty_ = true;
    // Colliders below may now belong to this body.
    std::vector<Collider*> below;
    // The body's slot is already set, so ResolveBody will find it at the next flush. Colliders not
    // registered with a world are ignored by MarkDirty.
    rb.gameObject().GetComponentsInChildren(below, true);
    for (Collider* c : below)
        MarkDirty(*c);
}

void WorldImpl::Remove(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b)
        return;
    for (ColliderSlot* m : b->members) {
        // Unplace runs while the member still knows its body, which it may have to take out of
        // Bullet. The body pointer is then cleared by hand, because Attach would erase from the
        // list being walked. The next flush looks for another body above or gives the collider its
        // own object.
        Unplace(*m);
        m->body = nullptr;
        m->dirty = true;
    }
    collidersDirty_ = true;
    b->members.clear();
    RemoveBody(*b);
    rb.slot_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [b](auto& p) { return p.get() == b; });
    bodies_.erase(it);  // keeps the depth order
}

void WorldImpl::Add(ConstantForce& f) {
    if (f.registered_)
        return;
    f.registered_ = true;
    forces_.push_back(&f);
}

void WorldImpl::Remove(ConstantForce& f) {
    if (!f.registered_)
        return;
    f.registered_ = false;
    std::erase(forces_, &f);
}

// ---------------------------------------------------------------- placement

void WorldImpl::Flush() {
    // Colliders go first, because placing or unplacing a child marks its body dirty, and the body
    // pass then rebuilds it in the same flush.
    if (collidersDirty_) {
        // A body's detect flag decides whether its colliders' own objects join the world.
        for (auto& b : bodies_)
            if (b->dirty)
                b->detect = b->rb->detectCollisions;
        FlushColliders();
    }
    if (bodiesDirty_)
        FlushBodies();
}

void WorldImpl::FlushColliders() {
    collidersDirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& s = *colliders_[i];
        if (!s.dirty)
            continue;
        s.dirty = false;
        // Has to come before Attach and RebuildShape: it acts on the old placement and old body,
        // and it gets Bullet to let go of the shape that RebuildShape may free.
        Unplace(s);
        const Collider& c = *s.collider;
        const Transform& t = c.transform();
        s.chain = ChainOf(t);
        Attach(s, ResolveBody(c));
        const ColliderShape shape = c.Shape(t.lossyScale());
        // Shape already includes the world scale, so a change of scale rebuilds here, while a
        // change of trigger flag or centre alone keeps the existing Bullet shape.
        if (!s.btShape || !(shape == s.shape)) {
            s.shape = shape;
            RebuildShape(s);
        }
        s.center = c.center;
        // Copied before Place, which chooses the placement by the trigger flag; AddOwnObject then
        // reads the driven flag.
        s.trigger = c.isTrigger;
        s.driven = c.drivenExternally();
        Place(s);
    }
}

void WorldImpl::FlushBodies() {
    bodiesDirty_ = false;
    bool rebuilt = false;
    for (auto& b : bodies_)
        if (b->dirty) {
            RebuildBody(*b);
            rebuilt = true;
        }
    // Ancestors come out ahead of their descendants, and the stable sort leaves bodies of equal
    // depth in their previous order.
    if (rebuilt)
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](auto& a, auto& b) { return a->depth < b->depth; });
}

// The search starts at the collider's own object, so the nearest body wins. A Rigidbody without a
// slot is passed over and the walk goes on upward.
BodySlot* WorldImpl::ResolveBody(const Collider& c) const {
    for (const Object* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_)
                return rb->slot_;
    return nullptr;
}

// Keeps the slot's body pointer and the body's member list in step. The early return also prevents
// a second entry in the list.
void WorldImpl::Attach(ColliderSlot& s, BodySlot* body) {
    if (s.body == body)
        return;
    if (s.body)
        std::erase(s.body->members, &s);
    s.body = body;
    if (body)
        body->members.push_back(&s);
}

void WorldImpl::Place(ColliderSlot& s) {
    // A solid collider under a body becomes a child of its compound, built later by RebuildBody. A
    // trigger keeps its own object even under a body, though it still counts among the body's
    // members.
    if (!s.trigger && s.body) {
        s.placement = ColliderSlot::Placement::Child;
        s.body->dirty = true;
        bodiesDirty_ = true;
    } else {
        s.placement = ColliderSlot::Placement::Own;
        AddOwnObject(s);
    }
}

void WorldImpl::Unplace(ColliderSlot& s) {
    if (s.placement == ColliderSlot::Placement::Own) {
        RemoveOwnObject(s);
    } else if (s.placement == ColliderSlot::Placement::Child) {
        // The compound still points at this shape: keep the body out of Bullet until rebuilt.
        RemoveBody(*s.body);
        s.body->dirty = true;
        bodiesDirty_ = true;
        s.child = -1;
    }
    s.placement = ColliderSlot::Placement::None;
}

// Assigning the new shape frees the old one, so the collider must be unplaced before this is
// called.
void WorldImpl::RebuildShape(ColliderSlot& s) {
    const ColliderShape& sh = s.shape;
    switch (sh.kind) {
        case ColliderShape::Kind::Box: {
            // The margin is a fifth of the thinnest half extent, capped at 0.04: a half extent of
            // 0.5 gives 0.04, one of 0.05 gives 0.01.
            const Vec3 he = glm::max(sh.halfExtents, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // Bullet rounds a box's edges by its margin; keep thin boxes their real size.
            box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
            s.btShape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            s.btShape = std::make_unique<btSphereShape>(std::max(sh.radius, kMinExtent));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(sh.radius, kMinExtent);
            const float cyl =
                std::max(0.0f, sh.height - 2 * r);  // Bullet's height leaves the caps out
            if (sh.axis == 0)
                s.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (sh.axis == 2)
                s.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                s.btShape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
    }
    // Gives code that holds just the shape, such as a compound's child, a way back to its slot.
    // Each rebuild makes a new shape, so it is set again here.
    s.btShape->setUserPointer(&s);
}

bool WorldImpl::OwnObjectWanted(const ColliderSlot& s) const {
    return !s.body || s.body->detect;
}

void WorldImpl::AddOwnObject(ColliderSlot& s) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.btShape.get());
    o->setUserPointer(&s);
    o->setUserIndex(kColliderObject);
    o->setFriction(kFriction);
    // A collider under a body or driven from outside can change pose between steps, so Bullet gets
    // it as kinematic. The same choice picks its group and activation state below.
    const bool movable = s.body || s.driven;
    int flags =
        movable ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    Vec3 p;
    Quat q;
    ColliderPose(*s.collider, p, q);
    o->setWorldTransform(ToBt(p, q));
    // Matching the interpolation transform to the pose keeps Bullet from seeing a jump from the
    // origin.
    o->setInterpolationWorldTransform(o->getWorldTransform());
    s.lastPosition = p;
    s.lastRotation = q;
    // Movable objects stay awake; a static one is awake for its first step only.
    o->forceActivationState(movable ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    s.object = std::move(o);
    // With detection switched off on the body, the object is built but stays out of the world and
    // out of inWorld_.
    if (OwnObjectWanted(s)) {
        const int group = s.trigger ? (movable ? kGroupMovingTrigger : kGroupStaticTrigger)
                                    : (movable ? kGroupMover : kGroupStaticSolid);
        world_->addCollisionObject(s.object.get(), group, PairMask(group));
        s.objectInWorld = true;
        s.inWorldAt = inWorld_.size();
        inWorld_.push_back(&s);
        if (!movable)
            movedStatics_.push_back(&s);
    }
}

void WorldImpl::RemoveOwnObject(ColliderSlot& s) {
    if (s.objectInWorld) {
        world_->removeCollisionObject(s.object.get());
        // Removal by swap: the last entry takes over this slot's index and place, so with five
        // entries, removing index 2 moves entry 4 there. If this is the last entry, both
        // assignments change nothing.
        inWorld_.back()->inWorldAt = s.inWorldAt;
        inWorld_[s.inWorldAt] = inWorld_.back();
        inWorld_.pop_back();
    }
    s.objectInWorld = false;
    s.object.reset();
    // The slot may still be queued as a moved static, and the entry would dangle once the slot is
    // freed.
    std::erase(movedStatics_, &s);
}

void WorldImpl::AddBody(BodySlot& b) {
    if (b.inWorld || !b.body)
        return;
    // Bullet takes the group when the body is added, so a change of the kinematic flag needs a
    // removal and a fresh add, as RebuildBody does.
    const int group = b.kinematic ? kGroupMover : kGroupDynamic;
    world_->addRigidBody(b.body.get(), group, PairMask(group));
    b.inWorld = true;
}

void WorldImpl::RemoveBody(BodySlot& b) {
    if (!b.inWorld)
        return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Rebuilds the Bullet side of a body while it is out of the world, then adds it back once shape,
// mass, flags and pose agree. The btRigidBody itself is reused, so a body that stays dynamic keeps
// its velocity.
void WorldImpl::RebuildBody(BodySlot& b) {
    b.dirty = false;
    RemoveBody(b);
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    const Vec3 objPos = t.position();
    const Quat objRot = t.rotation();
    const Quat inv = glm::inverse(objRot);

    // Children, in the body object's frame, and the volume-weighted centre of mass.
    b.children.clear();
    b.foreignChildren = false;
    Vec3 weighted(0);
    float volume = 0;
    for (ColliderSlot* m : b.members) {
        if (m->placement != ColliderSlot::Placement::Child)
            continue;
        // The index equals the child's index in the compound, because the loop further down adds
        // shapes in this same order.
        m->child = static_cast<int>(b.children.size());
        b.children.push_back(m);
        m->foreign = &m->collider->gameObject() != &rb.gameObject();
        b.foreignChildren = b.foreignChildren || m->foreign;
        Vec3 p;
        Quat q;
        ColliderPose(*m->collider, p, q);
        const Vec3 local = inv * (p - objPos);
        m->childLocal = ToBt(local, glm::normalize(inv * q));
        // The floor keeps a flat or empty shape from weighing nothing, so the division below is
        // sound whenever there is a child. Volumes 1 at x = 0 and 3 at x = 2 put the centre at x =
        // 1.5.
        const float v = std::max(Volume(m->shape), 1e-9f);
        weighted += local * v;
        volume += v;
    }
    b.com = volume > 0 ? weighted / volume : Vec3(0);

    // Above eight children the compound keeps a bounding tree to find the ones touched; for fewer,
    // it does without.
    auto compound = std::make_unique<btCompoundShape>(b.children.size() > 8,
                                                      static_cast<int>(b.children.size()));
    for (ColliderSlot* m : b.children) {
        btTransform local = m->childLocal;
        // Bullet turns a body about its origin, so the children are shifted to put the centre of
        // mass there.
        local.setOrigin(local.getOrigin() - ToBt(b.com));
        compound->addChildShape(local, m->btShape.get());
    }
    // A body of one collider centred on its own object collides as that shape: Bullet's
    // compound algorithms cost more than the pair itself (a tree per pair of compounds), and
    // most bodies (pieces of walls and crates) are one box. The compound stays, for inertia and
    // bounds.
    b.direct = false;
    if (b.children.size() == 1 && !b.children[0]->foreign) {
        const btTransform& local = compound->getChildTransform(0);
        // With one child the centre of mass is that child's centre, so its offset normally cancels
        // out. Both comparisons are exact, and any remaining offset or rotation keeps the compound
        // in use.
        b.direct = local.getOrigin().isZero() && local.getBasis() == btMatrix3x3::getIdentity();
    }
    btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape_)
                              : b.direct         ? b.children[0]->btShape.get()
                                                 : compound.get();
    // Bullet's transform sits at the centre of mass, not at the object: an unrotated object at
    // (10,0,0) with its centre at (0,1,0) gives (10,1,0). The written pose stored below is the
    // object's own.
    const btTransform frame = ToBt(objPos + objRot * b.com, objRot);
    if (!b.body) {
        // The zero mass is a placeholder; ApplyDesign sets the real mass and inertia further down.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = kSleepLinear;
        info.m_angularSleepingThreshold = kSleepAngular;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyObject);
    } else {
        b.body->setCollisionShape(shape);
    }
    b.compound = std::move(compound);  // the old one goes only now that the body lets go of it
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.writtenPosition = objPos;
    b.writtenRotation = objRot;

    b.kinematic = rb.isKinematic;
    b.detect = rb.detectCollisions;
    b.crowd = rb.crowd;
    b.settled = rb.debris_ && rb.debrisAge_ > Rigidbody::kDebrisFreshSeconds;
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    // Needs the kinematic flag, the children and the new compound in place, because mass and
    // inertia are derived from them.
    ApplyDesign(b, true);
    if (b.kinematic) {
        b.justPlaced = true;
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }

    // Fast small bodies sweep instead of tunnelling through thin walls.
    float minHalf = 0;
    for (ColliderSlot* m : b.children) {
        btVector3 lo, hi;
        m->btShape->getAabb(btTransform::getIdentity(), lo, hi);
        // Half the thinnest side of the child's bounds; a box measuring 2 by 0.2 by 0.1 gives
        // 0.05. The smallest over the children becomes the motion per step above which Bullet
        // sweeps. A threshold of 0, as for debris, kinematic and childless bodies, turns sweeping
        // off.
        const float h = 0.5f * (hi - lo).m_floats[(hi - lo).minAxis()];
        minHalf = minHalf == 0 ? h : std::min(minHalf, h);
    }
    b.body->setCcdMotionThreshold(b.kinematic || rb.debris_ ? 0 : minHalf);
    b.body->setCcdSweptSphereRadius(0.5f * minHalf);

    b.depth = DepthOf(t);
    b.chain = ChainOf(t);
    b.bodyAncestor = false;
    // Starts at the parent, so the body does not find itself, and counts only bodies that have a
    // slot.
    for (const Object* o = rb.gameObject().parent(); o && !b.bodyAncestor; o = o->parent())
        for (auto& comp : o->components())
            if (auto* other = dynamic_cast<Rigidbody*>(comp.get()); other && other->slot_)
                b.bodyAncestor = true;

    AddBody(b);
    // Comes last because the activation above would undo it. The request is used up once applied;
    // on a kinematic body it stays pending.
    if (!b.kinematic && rb.sleepRequested_) {
        b.body->setActivationState(ISLAND_SLEEPING);
        rb.sleepRequested_ = false;
    }
}

// Pushes mass, drag and gravity to Bullet when they differ from the values last applied.
// RebuildBody forces all three, since a new compound can change the inertia at equal mass.
void WorldImpl::ApplyDesign(BodySlot& b, bool force) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Bullet reads zero mass as immovable, which suits a kinematic body; the floor keeps a dynamic
    // one from becoming so.
    const float mass = b.kinematic ? 0 : std::max(rb.mass, 1e-4f);
    if (force || mass != b.mass) {
        b.mass = mass;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            if (b.children.empty())
                inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // as a ball half a metre across
            else
                b.compound->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
    }
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        body.setDamping(Damping(rb.drag, lastDt_), Damping(rb.angularDrag, lastDt_));
    }
    const bool gravity = rb.useGravity;
    if (force || gravity != b.gravity) {
        b.gravity = gravity;
        if (gravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world_->getGravity());
        } else {
            // The flag is needed besides the zero gravity, because Bullet otherwise gives a
            // dynamic body the world's gravity when it is added.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }
}

}  // namespace horde::detail
