#pragma once
// The scene's physics (scene.GetSystem<PhysicsWorld>()): one Bullet world stepped at every
// physics step of the frame, after FixedUpdate.
//
// One step:
//   1. read what changed since the last step: new, removed, enabled or disabled colliders and
//      bodies, designer fields, re-parented objects, scaled objects
//   2. kinematic bodies and static colliders take their objects' poses; a dynamic body whose
//      object a script moved is moved there; forces, impulses and velocities are applied
//   3. Bullet steps once by the physics step
//   4. dynamic bodies write their poses to their objects (parents before children)
//   5. messages, each group sorted by the two colliders' ages, so a run repeats exactly:
//      OnTriggerExit, OnTriggerEnter, then OnCollisionEnter, to the components of both
//      colliders' objects (and of their bodies' objects, when those differ)
//
// A trigger pair is reported when at least one side can move (a rigid body, or driven
// externally); a collision when at least one side is a dynamic body. A collider that is
// disabled, deactivated or destroyed leaves its triggers at once: the colliders it overlapped
// receive OnTriggerExit with it while it still exists.
#include <limits>
#include <memory>
#include <vector>

#include "Collision.h"
#include "platform/core/Core.h"

namespace horde {

namespace detail {
class WorldImpl;
}

class PhysicsWorld : public SceneSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // The nearest collider along a ray (direction need not be unit length).
    bool Raycast(Vec3 origin, Vec3 direction,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Collide);
    // The nearest collider on the segment from start to end.
    bool Linecast(Vec3 start, Vec3 end, RaycastHit* hit = nullptr,
                  QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider touching or inside the sphere, oldest first. The pointers are for use now:
    // keep a Ref to hold on to one.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    void FixedStep(float dt) override;
    // A world left empty by the scene that went is built anew (its gravity kept), so a level
    // plays the same whether it is the first of the run or comes after others: Bullet's
    // proxy numbers, tree paths and pair order would otherwise run on from the levels before.
    void OnSceneUnloaded() override;

    struct Stats {
        int colliders = 0;     // registered
        int bodies = 0;        // registered
        int triggerPairs = 0;  // overlapping now
        int contactPairs = 0;  // touching now
    };
    Stats stats() const;

    detail::WorldImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace horde
