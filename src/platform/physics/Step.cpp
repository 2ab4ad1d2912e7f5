// One physics step: notice what scripts changed, move Bullet's objects to the scene, step,
// move the scene's objects to Bullet's bodies, then gather the pairs that began and ended
// (PhysicsWorld delivers them).
#include <algorithm>

#include "Collider.h"
#include "Rigidbody.h"
#include "detail/WorldImpl.h"
#include "platform/core/Prefetch.h"

namespace horde::detail {
namespace {

// Calls f on every live, active and enabled component of o. Handlers may add components
// (not visited) or disable some (skipped); nothing is freed before the end of the frame.
template <class F>
void EachComponent(Object& o, F&& f) {
    // The count is taken once and each element is reached by index, because a handler that adds a
    // component may make the list reallocate, which would leave an iterator dangling.
    const auto& comps = o.components();
    const size_t n = comps.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        if (!c->destroyed() && c->isActiveAndEnabled())
            f(*c);
    }
}

// Each step reads every slot and the collider or body behind it, all scattered on the heap:
// asking for them a few slots ahead hides most of the wait for memory.
template <class Slots>
void PrefetchAhead(const Slots& slots, size_t i) {
    // Three stages, each reading what an earlier round asked for: at i = 0 this fetches slot 8,
    // the owner of slot 4 and the transform of slot 2.
    constexpr size_t kSlotAhead = 8, kOwnerAhead = 4, kTransformAhead = 2;
    if (i + kSlotAhead < slots.size())
        Prefetch(&*slots[i + kSlotAhead]);
    if (i + kOwnerAhead < slots.size())
        Prefetch(slots[i + kOwnerAhead]->owner());
    if (i + kTransformAhead < slots.size())  // the owner's line is in by now
        Prefetch(&slots[i + kTransformAhead]->owner()->transform());
}

}  // namespace

// The order matters. CheckChanges only marks slots, and Flush must act on the marks before
// SyncBefore uses the bodies without a null test. SyncAfter brings the results back to the scene,
// and Gather then compares this step's pairs with the last step's. Events are only queued here;
// Deliver sends them.
void WorldImpl::Step(float dt) {
    lastDt_ = dt;
    CheckChanges();
    Flush();
    SyncBefore(dt);
    // With no substeps allowed, Bullet advances by exactly dt in one go and carries no leftover
    // time into the next call.
    world_->stepSimulation(dt, 0, dt);
    SyncAfter();
    Gather();
}

// Designer fields and hierarchy changes that need a collider or body placed again.
void WorldImpl::CheckChanges() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        PrefetchAhead(colliders_, i);
        ColliderSlot& s = *colliders_[i];
        if (s.dirty)
            continue;
        const Collider& c = *s.collider;
        if (c.isTrigger != s.trigger || c.drivenExternally() != s.driven || c.center != s.center) {
            s.dirty = true;
            collidersDirty_ = true;
            continue;
        }
        Vec3 scale;
        // ChainAndScale fills `scale`, so it has to stay on the left of the ||, ahead of the Shape
        // call that reads it.
        if (ChainAndScale(c.transform(), scale) != s.chain || !(c.Shape(scale) == s.shape)) {
            s.dirty = true;
            collidersDirty_ = true;
        }
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        BodySlot& b = *bodies_[i];
        const Rigidbody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic || rb.detectCollisions != b.detect ||
            ChainOf(rb.transform()) != b.chain) {
            b.dirty = true;
            bodiesDirty_ = true;
            // A change of detect concerns the colliders too, so every member is marked; a change
            // of kinematic or chain marks the body alone.
            if (rb.detectCollisions != b.detect) {
                for (ColliderSlot* m : b.members)
                    m->dirty = true;
                collidersDirty_ = true;
            }
        }
    }
}

void WorldImpl::SyncBefore(float dt) {
    for (ConstantForce* f : forces_) {
        if (!f->isActiveAndEnabled())
            continue;
        if (auto* rb = f->GetComponent<Rigidbody>()) {
            rb->AddForce(f->force);
            if (f->relativeForce != Vec3(0))
                rb->AddRelativeForce(f->relativeForce);
        }
    }

    // Bullet puts a body to sleep after gDeactivationTime at rest; debris gets there sooner by
    // starting its count that much further on.
    const float restHeadStart = gDeactivationTime - Rigidbody::kDebrisRestSeconds;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        BodySlot& b = *bodies_[i];
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        b.crowd = rb.crowd;
        if (rb.debris_) {
            rb.debrisAge_ += dt;
            b.settled = rb.debrisAge_ > Rigidbody::kDebrisFreshSeconds;
        }
        Vec3 pos;
        Quat rot;
        ObjectPose(rb.transform(), pos, rot);
        if (b.kinematic) {
            // Mass, drag and gravity mean nothing here; the body is rebuilt, and they are
            // applied, when it stops being kinematic.
            rb.pendingVelocity_.reset();
            rb.pendingAngularVelocity_.reset();
            rb.pendingForce_ = rb.pendingDeltaV_ = Vec3(0);
            if (b.foreignChildren) {
                body.setWorldTransform(ToBt(pos + rot * b.com, rot));
                b.writtenPosition = pos;
                b.writtenRotation = rot;
                RefreshChildren(b, pos, rot);
                continue;
            }
            if (pos == b.writtenPosition && rot == b.writtenRotation) {
                // Still: asleep, Bullet neither saves its state nor refits its bounds, and a
                // dynamic body that meets it still collides with it. It stays awake for one
                // step after it was placed or last moved, so the narrow phase sees it where it
                // stands (a body placed inside a trigger enters it) and its speed comes to 0.
                if (b.justPlaced) {
                    b.justPlaced = false;
                } else if (body.getActivationState() != ISLAND_SLEEPING) {
                    body.setInterpolationWorldTransform(body.getWorldTransform());
                    body.setLinearVelocity(btVector3(0, 0, 0));
                    body.setAngularVelocity(btVector3(0, 0, 0));
                    body.forceActivationState(ISLAND_SLEEPING);
                }
                continue;
            }
            // Bullet derives the kinematic velocity from the last pose to this one.
            body.setWorldTransform(ToBt(pos + rot * b.com, rot));
            if (body.getActivationState() != DISABLE_DEACTIVATION)
                body.forceActivationState(DISABLE_DEACTIVATION);
            b.justPlaced = true;
            b.writtenPosition = pos;
            b.writtenRotation = rot;
            continue;
        }
        const btTransform frame = ToBt(pos + rot * b.com, rot);
        ApplyDesign(b, false);
        if (rb.debris_) {
            if (body.getCcdMotionThreshold() != 0)
                body.setCcdMotionThreshold(0);
            const float rest = body.getDeactivationTime();
            if (rest > 0 && rest < restHeadStart)
                body.setDeactivationTime(rest + restHeadStart);
        }
        if (pos != b.writtenPosition || rot != b.writtenRotation) {  // a script moved it
            body.setWorldTransform(frame);
            body.setInterpolationWorldTransform(frame);
            body.activate(true);
            b.writtenPosition = pos;
            b.writtenRotation = rot;
        }
        if (rb.pendingVelocity_ || rb.pendingDeltaV_ != Vec3(0)) {
            const Vec3 v =
                rb.pendingVelocity_.value_or(FromBt(body.getLinearVelocity())) + rb.pendingDeltaV_;
            body.setLinearVelocity(ToBt(v));
            body.activate(true);
        }
        if (rb.pendingAngularVelocity_) {
            body.setAngularVelocity(ToBt(*rb.pendingAngularVelocity_));
            body.activate(true);
        }
        if (rb.pendingForce_ != Vec3(0)) {
            body.applyCentralForce(ToBt(rb.pendingForce_));
            body.activate(true);
        }
        rb.pendingVelocity_.reset();
        rb.pendingAngularVelocity_.reset();
        rb.pendingForce_ = rb.pendingDeltaV_ = Vec3(0);
        b.stepVelocity = FromBt(body.getLinearVelocity());

        if (b.foreignChildren)
            RefreshChildren(b, pos, rot);
    }

    for (size_t i = 0; i < inWorld_.size(); ++i) {
        PrefetchAhead(inWorld_, i);
        ColliderSlot& s = *inWorld_[i];
        Vec3 p;
        Quat q;
        ColliderPose(*s.collider, p, q);
        if (p == s.lastPosition && q == s.lastRotation)
            continue;
        s.lastPosition = p;
        s.lastRotation = q;
        s.object->setWorldTransform(ToBt(p, q));
        if (s.object->isStaticObject()) {
            // Awake for this step: its bounds are refreshed and sleeping bodies it now meets are
            // looked at by the narrow phase.
            if (s.object->getActivationState() != ACTIVE_TAG) {
                s.object->forceActivationState(ACTIVE_TAG);
                movedStatics_.push_back(&s);
            }
        }
    }
}

// Solids on parts below the body that animation moves: their place in the compound.
void WorldImpl::RefreshChildren(BodySlot& b, Vec3 pos, Quat rot) {
    // Takes each foreign part's world pose into the body's frame, then shifts it by com because
    // the compound is centred there. For an unrotated body at (5, 0, 0) with com (0, 0.5, 0), a
    // part at (5, 2, 0) has childLocal (0, 2, 0) and sits at (0, 1.5, 0) in the compound. The
    // bounds are recalculated once at the end, not for each child.
    const Quat inv = glm::inverse(rot);
    bool changed = false;
    for (ColliderSlot* m : b.children) {
        if (!m->foreign)
            continue;
        Vec3 p;
        Quat q;
        ColliderPose(*m->collider, p, q);
        const btTransform local = ToBt(inv * (p - pos), glm::normalize(inv * q));
        if (local == m->childLocal)
            continue;
        m->childLocal = local;
        btTransform shifted = local;
        shifted.setOrigin(local.getOrigin() - ToBt(b.com));
        b.compound->updateChildTransform(m->child, shifted, false);
        changed = true;
    }
    if (changed)
        b.compound->recalculateLocalAabb();
}

void WorldImpl::SyncAfter() {
    for (auto& bp : bodies_) {  // depth order: a parent's pose is written before its children's
        BodySlot& b = *bp;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            b.stepVelocity = FromBt(body.getLinearVelocity());
            continue;
        }
        // A body at rest has not moved, so its object is left alone. Below another body that is
        // not enough: writing the ancestor's pose carries this object along, and its own pose must
        // be written again to hold it in place.
        if (!body.isActive() && !b.bodyAncestor)
            continue;
        const btTransform& frame = body.getWorldTransform();
        const Quat rot = glm::normalize(FromBt(frame.getRotation()));
        const Vec3 pos = FromBt(frame.getOrigin()) - rot * b.com;
        Transform& t = b.rb->transform();
        t.SetPosition(pos);
        t.SetRotation(rot);
        // Read back from the transform instead of copied from pos and rot. SyncBefore compares
        // exactly, so a rounding difference in the setter would otherwise look like a script's
        // move and wake the body at each step.
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
    }
    for (ColliderSlot* s : movedStatics_)
        if (s->object)
            s->object->forceActivationState(ISLAND_SLEEPING);
    movedStatics_.clear();
}

// Maps a Bullet object, and for a compound the child index, to the collider slot. The index is
// used directly on b->children, so that list must keep the compound's child order. Null means no
// collider could be named, and callers skip such a hit.
ColliderSlot* WorldImpl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObject)
        return static_cast<ColliderSlot*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        if (b->direct)  // Bullet names no child of a shape that is not a compound
            return b->children.empty() ? nullptr : b->children[0];
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[childIndex];
    }
    return nullptr;
}

bool CrowdPassesThrough(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getUserIndex() != kBodyObject || b->getUserIndex() != kBodyObject)
        return false;
    const auto* x = static_cast<const BodySlot*>(a->getUserPointer());
    const auto* y = static_cast<const BodySlot*>(b->getUserPointer());
    return (x->crowd && y->settled) || (y->crowd && x->settled);
}

bool WorldImpl::WantsPair(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const BodySlot* body = nullptr;
        bool trigger = false, movable = false, dynamic = false;
    };
    auto side = [](const btCollisionObject* o, Side& s) {
        if (o->getUserIndex() == kBodyObject) {
            const auto* body = static_cast<const BodySlot*>(o->getUserPointer());
            if (!body->detect || body->children.empty())
                return false;
            s = {body, false, true, !body->kinematic};
            return true;
        }
        if (o->getUserIndex() != kColliderObject)
            return false;
        const auto* c = static_cast<const ColliderSlot*>(o->getUserPointer());
        s = {c->body, c->trigger, c->body != nullptr || c->driven, false};
        return true;
    };
    Side sa, sb;
    if (!side(a, sa) || !side(b, sb))
        return false;
    if (sa.body && sa.body == sb.body)
        return false;
    if (CrowdPassesThrough(a, b))
        return false;
    if (sa.trigger || sb.trigger)
        return sa.movable || sb.movable;
    return sa.dynamic || sb.dynamic;
}

// Sorts every contact point into trigger pairs or solid touches, reduces both to sorted lists of
// unique keys, and compares these with the lists of the last step. The set differences and the
// binary search below rely on that order. Solid pairs that end simply drop out; only triggers have
// an exit event.
void WorldImpl::Gather() {
    // Scratch kept between steps, so a step allocates nothing once the world has settled.
    std::vector<uint64_t>& triggers = scratchTriggers_;
    std::vector<Touch>& touches = scratchTouches_;
    triggers.clear();
    touches.clear();
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int k = m->getNumContacts();
        for (int j = 0; j < k; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const ColliderSlot* s0 = ColliderOf(m->getBody0(), pt.m_index0);
            const ColliderSlot* s1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!s0 || !s1 || s0 == s1)
                continue;
            const uint64_t key = PairKey(s0->id, s1->id);
            // Manifolds also hold points of shapes that are near but still apart, so the distance
            // decides. A trigger needs real overlap, while solids count up to kContactDistance.
            if (s0->trigger || s1->trigger) {
                if (pt.getDistance() < 0)
                    triggers.push_back(key);
            } else if (pt.getDistance() <= kContactDistance) {
                touches.push_back({key, m, j});
            }
        }
    }
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
    // Brings all points of a pair together in one run; being stable, it keeps them in the order in
    // which they were gathered.
    std::stable_sort(touches.begin(), touches.end(),
                     [](const Touch& a, const Touch& b) { return a.key < b.key; });
    std::vector<uint64_t>& contacts = scratchContacts_;
    contacts.clear();
    for (const Touch& t : touches)
        if (contacts.empty() || contacts.back() != t.key)
            contacts.push_back(t.key);

    auto collider = [this](uint32_t id) { return byId_.at(id)->collider; };
    std::vector<uint64_t>&gone = scratchGone_, &came = scratchCame_;
    gone.clear();
    came.clear();
    // With pairs {A, B} before and {B, C} now, A is gone and C has come. Exits are queued ahead of
    // enters.
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), triggers.begin(),
                        triggers.end(), std::back_inserter(gone));
    std::set_difference(triggers.begin(), triggers.end(), triggerPairs_.begin(),
                        triggerPairs_.end(), std::back_inserter(came));
    for (uint64_t k : gone)
        events_.emplace_back(EventKind::TriggerExit, collider(KeyLow(k)), collider(KeyHigh(k)));
    for (uint64_t k : came)
        events_.emplace_back(EventKind::TriggerEnter, collider(KeyLow(k)), collider(KeyHigh(k)));

    // New solid contacts, each side seeing the other.
    auto velocityOf = [](const ColliderSlot& s) { return s.body ? s.body->stepVelocity : Vec3(0); };
    auto bodyOf = [](const ColliderSlot& s) { return s.body ? s.body->rb : nullptr; };
    size_t ti = 0;
    for (uint64_t key : contacts) {
        const size_t first = ti;
        // Runs past this pair's points even when the pair is old and skipped below; otherwise the
        // next key would start in the wrong place. With touch keys 5, 5, 9, key 5 covers entries 0
        // and 1, and key 9 covers entry 2.
        while (ti < touches.size() && touches[ti].key == key)
            ++ti;
        if (std::binary_search(contactPairs_.begin(), contactPairs_.end(), key))
            continue;
        ColliderSlot& a = *byId_.at(KeyLow(key));
        ColliderSlot& b = *byId_.at(KeyHigh(key));
        Event e(EventKind::CollisionEnter, a.collider, b.collider);
        e.ab.collider = Ref<Collider>(b.collider);
        e.ab.gameObject = Ref<Object>(&b.collider->gameObject());
        e.ab.rigidbody = Ref<Rigidbody>(bodyOf(b));
        // The other side's velocity as seen from the receiver: if a moves at (1, 0, 0) into a
        // resting b, a is told (-1, 0, 0) and b is told (1, 0, 0).
        e.ab.relativeVelocity = velocityOf(b) - velocityOf(a);
        e.ba.collider = Ref<Collider>(a.collider);
        e.ba.gameObject = Ref<Object>(&a.collider->gameObject());
        e.ba.rigidbody = Ref<Rigidbody>(bodyOf(a));
        e.ba.relativeVelocity = -e.ab.relativeVelocity;
        for (size_t i = first; i < ti; ++i) {
            const btManifoldPoint& pt = touches[i].manifold->getContactPoint(touches[i].point);
            // Bullet's normal points from body 1 to body 0.
            const bool aIsBody0 = ColliderOf(touches[i].manifold->getBody0(), pt.m_index0) == &a;
            // a is the collider with the lower id, which may be either of Bullet's bodies, so the
            // normal is flipped when a is body 1.
            const Vec3 towardsA = FromBt(pt.m_normalWorldOnB) * (aIsBody0 ? 1.0f : -1.0f);
            const Vec3 point =
                0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
            e.ab.contacts.push_back({point, towardsA, pt.getDistance(), Ref<Collider>(a.collider),
                                     Ref<Collider>(b.collider)});
            e.ba.contacts.push_back({point, -towardsA, pt.getDistance(), Ref<Collider>(b.collider),
                                     Ref<Collider>(a.collider)});
        }
        events_.push_back(std::move(e));
    }
    // Comes last, since everything above compares against the old lists. Swapping also hands their
    // storage to the scratch vectors for the next step.
    triggerPairs_.swap(triggers);
    contactPairs_.swap(contacts);
}

// Ends all pairs of one collider outside the normal comparison. Only the other side hears the
// exit: for id 7 and the pair (3, 7), collider 3 is told that 7 left. Solid contacts go without an
// event. Erasing the pairs stops Gather from reporting the exit again and makes a later meeting
// count as new.
void WorldImpl::EndOverlaps(ColliderSlot& s) {
    const uint32_t id = s.id;
    auto involves = [id](uint64_t k) { return KeyLow(k) == id || KeyHigh(k) == id; };
    for (uint64_t k : triggerPairs_) {
        if (!involves(k))
            continue;
        const uint32_t other = KeyLow(k) == id ? KeyHigh(k) : KeyLow(k);
        Event e(EventKind::TriggerExit, byId_.at(other)->collider, s.collider);
        e.oneWay = true;
        events_.push_back(std::move(e));
    }
    std::erase_if(triggerPairs_, involves);
    std::erase_if(contactPairs_, involves);
}

void WorldImpl::Deliver() {
    // A handler that ends up here again returns at once; the outer loop rereads the size and
    // reaches whatever was queued meanwhile.
    if (delivering_)
        return;
    delivering_ = true;
    // Handlers may end overlaps (disabling colliders), which queues more events behind these.
    for (size_t i = 0; i < events_.size(); ++i) {
        // Moved out first, because a handler that queues an event may make the vector reallocate
        // under a reference.
        Event e = std::move(events_[i]);
        switch (e.kind) {
            case EventKind::TriggerExit:
            case EventKind::TriggerEnter: {
                const bool enter = e.kind == EventKind::TriggerEnter;
                SendTrigger(*e.a, *e.b, enter);
                if (!e.oneWay)
                    SendTrigger(*e.b, *e.a, enter);
                break;
            }
            case EventKind::CollisionEnter:
                SendCollision(*e.a, e.ab);
                SendCollision(*e.b, e.ba);
                break;
        }
    }
    events_.clear();
    delivering_ = false;
}

// The objects that hear about a collider: its own and, when elsewhere, its body's.
Object* WorldImpl::BodyObjectOf(const Collider& c) const {
    // A collider that no longer has a slot falls back to looking up its attached body. The result
    // is null when the body sits on the collider's own object, so that its components are not
    // called twice.
    const Rigidbody* rb = nullptr;
    if (c.slot_)
        rb = c.slot_->body ? c.slot_->body->rb : nullptr;
    else
        rb = c.attachedRigidbody();
    return rb && &rb->gameObject() != &c.gameObject() ? &rb->gameObject() : nullptr;
}

void WorldImpl::SendTrigger(Collider& receiver, Collider& other, bool enter) {
    auto send = [&](Component& c) {
        if (enter)
            c.OnTriggerEnter(other);
        else
            c.OnTriggerExit(other);
    };
    // Looked up before any handler runs, since a handler may disable the collider and change the
    // answer.
    Object* bodyObject = BodyObjectOf(receiver);
    EachComponent(receiver.gameObject(), send);
    if (bodyObject)
        EachComponent(*bodyObject, send);
}

void WorldImpl::SendCollision(Collider& receiver, const Collision& c) {
    Object* bodyObject = BodyObjectOf(receiver);
    EachComponent(receiver.gameObject(), [&](Component& comp) { comp.OnCollisionEnter(c); });
    if (bodyObject)
        EachComponent(*bodyObject, [&](Component& comp) { comp.OnCollisionEnter(c); });
}

}  // namespace horde::detail
