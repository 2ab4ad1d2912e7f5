#pragma once
// Inside the physics world: the Bullet objects behind each collider and body, and the
// bookkeeping that keeps them in step with the scene. Only the physics module includes this.
//
// Placement of a collider in Bullet:
//   - a solid collider with a body is a child of that body's compound shape;
//   - every other collider (a trigger, a static solid) is a Bullet object of its own.
// Bullet objects carry their slot in the user pointer and its kind in the user index.
//
// Trigger and contact pairs come from the world's own narrow phase: after each step every
// manifold of the dispatcher is read and a pair counts while one of its points is within the
// distance below. The broadphase pairs are padded boxes; the manifolds are refreshed by the
// narrow phase of that step, so reading point distances gives exact enter and exit. Pairs the
// game never hears of (static with static, kinematic with kinematic) are filtered before they
// reach the narrow phase.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "../ConstantForce.h"
#include "../PhysicsWorld.h"
#include "Broadphase.h"
#include "DynamicsWorld.h"
#include "platform/core/Slab.h"

namespace horde::detail {

struct BodySlot;
class WorldImpl;

enum SlotKind : int { kColliderObject = 1, kBodyObject = 2 };

// Broadphase groups, the first test of WantsPair done on the proxies themselves: a trigger
// pair needs a side that moves, a solid pair a dynamic body. Queries filter with callbacks of
// their own and ignore these.
enum PairGroup : int {
    kGroupStaticSolid = 1 << 1,
    kGroupStaticTrigger = 1 << 2,
    kGroupMovingTrigger = 1 << 3,
    kGroupMover = 1 << 4,  // a kinematic body, or a solid driven by something else
    kGroupDynamic = 1 << 5,
};
// The groups a proxy of `group` may pair with.
int PairMask(int group);

// Beyond this gap two solids no longer touch; triggers need a true overlap (below zero).
inline constexpr float kContactDistance = 0.01f;

// Each step sweeps every slot: they come from the slabs, side by side.
struct ColliderSlot {
    HORDE_SLAB_ALLOCATED
    WorldImpl* world = nullptr;
    Collider* collider = nullptr;
    uint32_t id = 0;
    enum class Placement : uint8_t { None, Own, Child } placement = Placement::None;
    bool dirty = true;   // placement must be redone at the next flush
    bool moved = false;  // a static object moved this step: let the narrow phase look again

    // What the Bullet side was built from.
    ColliderShape shape;
    Vec3 center{0, 0, 0};
    bool trigger = false;
    bool driven = false;
    size_t chain = 0;      // the ancestors when the body was resolved
    bool foreign = false;  // a compound child on another object than the body's

    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // Own placement
    bool objectInWorld = false;
    size_t inWorldAt = 0;        // index in the world's list of own objects in Bullet
    Vec3 lastPosition{0, 0, 0};  // the own object's pose as last synced
    Quat lastRotation = Identity();

    BodySlot* body = nullptr;  // attached
    int child = -1;            // index in the body's compound (Child placement)
    btTransform childLocal;    // pose in the body's object frame, world units

    const Component* owner() const { return collider; }
};

struct BodySlot {
    HORDE_SLAB_ALLOCATED
    WorldImpl* world = nullptr;
    Rigidbody* rb = nullptr;
    bool dirty = true;                    // compound and flags must be rebuilt at the next flush
    std::vector<ColliderSlot*> members;   // attached colliders, in attach order
    std::vector<ColliderSlot*> children;  // compound children, by child index

    std::unique_ptr<btCompoundShape> compound;
    bool direct = false;  // collides as its one child's shape, not as the compound
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    Vec3 com{0, 0, 0};             // centre of mass in the object's frame (rotated, world units)
    int depth = 0;                 // of its object, so parents write their poses before children
    bool bodyAncestor = false;     // another body above it moves it when that one moves
    bool foreignChildren = false;  // children on other objects: refresh their poses each step
    size_t chain = 0;

    // Applied state, compared with the designer fields at every step.
    bool kinematic = false;
    bool detect = true;
    bool gravity = true;
    float mass = 0, drag = -1, angularDrag = -1;

    Vec3 writtenPosition{0, 0, 0};  // the object's pose as physics last wrote or read it
    Quat writtenRotation = Identity();
    Vec3 stepVelocity{0, 0, 0};  // linear velocity just before the step (for contacts)
    bool crowd = false;          // the body's crowd field, as of this step
    bool justPlaced = true;      // kinematic, placed or moved last step: awake one step more
    bool settled = false;        // debris past its fresh seconds: crowd bodies pass through it

    bool simulated() const { return body && !kinematic; }
    const Component* owner() const { return rb; }
};

class WorldImpl {
  public:
    WorldImpl();
    ~WorldImpl();

    // ---- registration (from the components' OnEnable and OnDisable)
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(ConstantForce& f);
    void Remove(ConstantForce& f);
    void MarkDirty(Collider& c);

    // ---- the step: Step, then Deliver sends the messages it gathered
    void Step(float dt);
    bool HasMessages() const { return !events_.empty(); }
    // Nothing is registered: no collider, body or force refers to this world.
    bool Empty() const { return colliders_.empty() && bodies_.empty() && forces_.empty(); }
    void Deliver();
    // Brings the Bullet side up to date with registrations and placements (before queries).
    void Flush();

    // ---- queries
    bool Raycast(Vec3 from, Vec3 to, RaycastHit* hit, QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, QueryTriggers triggers);

    // ---- bodies
    Vec3 Velocity(const Rigidbody& rb) const;
    Vec3 AngularVelocity(const Rigidbody& rb) const;
    Vec3 CenterOfMass(const Rigidbody& rb) const;
    // The body's bounds, or its centre of mass as a point when it has no shape.
    void Bounds(const Rigidbody& rb, Vec3& lo, Vec3& hi) const;
    bool Sleeping(const Rigidbody& rb) const;
    void Sleep(Rigidbody& rb);
    void WakeUp(Rigidbody& rb);

    Vec3 gravity() const;
    void SetGravity(Vec3 g);
    PhysicsWorld::Stats stats() const;

    // Who a Bullet object and a compound child index stand for.
    ColliderSlot* ColliderOf(const btCollisionObject* o, int childIndex) const;
    bool Queryable(const btCollisionObject* o, QueryTriggers triggers) const;
    bool WantsPair(const btCollisionObject* a, const btCollisionObject* b) const;

  private:
    struct Filter : btOverlapFilterCallback {
        const WorldImpl* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    enum class EventKind : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };
    struct Event {
        Event(EventKind k, Collider* a_, Collider* b_) : kind(k), a(a_), b(b_) {}
        EventKind kind;
        Collider* a;  // receives about b, then b about a
        Collider* b;
        bool oneWay = false;  // only a hears (the survivor of a collider that went away)
        Collision ab, ba;     // CollisionEnter: what a hears, what b hears
    };

    // structure
    void FlushColliders();
    void FlushBodies();
    void Unplace(ColliderSlot& s);
    void Place(ColliderSlot& s);
    void Attach(ColliderSlot& s, BodySlot* body);
    BodySlot* ResolveBody(const Collider& c) const;
    void RebuildBody(BodySlot& b);
    // Mass, drag and gravity from the designer fields (when they changed, or always).
    void ApplyDesign(BodySlot& b, bool force);
    void RebuildShape(ColliderSlot& s);
    void AddOwnObject(ColliderSlot& s);
    void RemoveOwnObject(ColliderSlot& s);
    void AddBody(BodySlot& b);
    void RemoveBody(BodySlot& b);
    bool OwnObjectWanted(const ColliderSlot& s) const;

    // the step's phases
    void CheckChanges();
    void SyncBefore(float dt);
    void SyncAfter();
    void RefreshChildren(BodySlot& b, Vec3 pos, Quat rot);
    void Gather();
    void EndOverlaps(ColliderSlot& s);
    void SendTrigger(Collider& receiver, Collider& other, bool enter);
    void SendCollision(Collider& receiver, const Collision& c);
    Object* BodyObjectOf(const Collider& c) const;

    // Bullet
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    Broadphase broadphase_{kGroupMover};
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<DynamicsWorld> world_;
    Filter filter_;
    btEmptyShape emptyShape_;
    float lastDt_ = 0.02f;

    // slots
    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;  // sorted by depth at each flush
    std::unordered_map<uint32_t, ColliderSlot*> byId_;
    std::vector<ConstantForce*> forces_;
    uint32_t nextId_ = 1;
    bool collidersDirty_ = false, bodiesDirty_ = false;
    std::vector<ColliderSlot*> movedStatics_;
    std::vector<ColliderSlot*> inWorld_;  // slots whose own object is in Bullet, any order

    // pairs overlapping (triggers) and touching (solids), sorted keys of two collider ids
    std::vector<uint64_t> triggerPairs_, contactPairs_;
    std::vector<Event> events_;
    bool delivering_ = false;

    // Gather's scratch
    struct Touch {
        uint64_t key;
        const btPersistentManifold* manifold;
        int point;
    };
    std::vector<uint64_t> scratchTriggers_, scratchContacts_, scratchGone_, scratchCame_;
    std::vector<Touch> scratchTouches_;
};

// A crowd body and settled debris: no pair, and a pair made before the debris settled gets no
// narrow phase (its contact points cleared).
bool CrowdPassesThrough(const btCollisionObject* a, const btCollisionObject* b);

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}
inline uint32_t KeyLow(uint64_t k) {
    return uint32_t(k >> 32);
}
inline uint32_t KeyHigh(uint64_t k) {
    return uint32_t(k);
}

// A collider's world pose: its object's, moved to the collider's centre.
void ColliderPose(const Collider& c, Vec3& p, Quat& q);
// Identifies the chain of ancestors, so a re-parented collider finds its body again.
size_t ChainOf(const Transform& t);
// The chain and the lossy scale together, in one walk up the ancestors.
size_t ChainAndScale(const Transform& t, Vec3& scale);
// World pose of a point of t's object (and its rotation), or of the object itself: one walk
// up, with exactly the results of Transform's TransformPoint, position and rotation.
void WorldPose(const Transform& t, Vec3 local, Vec3& p, Quat& q);
void ObjectPose(const Transform& t, Vec3& p, Quat& q);

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(Vec3 p, Quat q);

}  // namespace horde::detail
