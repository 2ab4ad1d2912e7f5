#pragma once
// A navigation agent: moves its object over the scene's navmesh to a destination, as one of
// the scene's crowd (NavMeshWorld runs them all after the scripts' Update).
//
// The agent joins the crowd when it is enabled on an active object, at the navmesh point
// nearest its object, and leaves it when disabled: a disabled agent neither moves nor blocks
// anyone, and forgets its path. Moving the object's transform while the agent updates the
// position puts the agent at the navmesh point nearest to the new place (it keeps heading for
// its destination). Designer fields may be changed at any time; they take effect at the
// next navigation update.
#include "platform/core/Core.h"

namespace horde {

class NavMeshWorld;

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;             // top speed, m/s
    float angularSpeed = 120.0f;    // fastest turn, degrees/s (with updateRotation)
    float acceleration = 8.0f;      // m/s^2, for speeding up, braking and turning
    float stoppingDistance = 0.0f;  // comes to rest this close (along the path) to its destination
    float radius = 0.5f;            // other agents keep out of this circle
    float height = 2.0f;            // agents further apart in height than this do not meet
    bool updatePosition = true;     // the agent moves its object
    bool updateRotation = true;     // ... and keeps it upright, turned towards its heading
    bool isStopped = false;         // stands still at once and keeps its destination

    // Heads for the navmesh point nearest to `target` (the nearest reachable one if it cannot
    // be reached). False, keeping the current path, when the agent is disabled or neither it
    // nor the target is near the navmesh.
    bool SetDestination(Vec3 target);
    // Where the agent is heading (on the navmesh); its own position when it has no path.
    Vec3 destination() const;
    // Puts the agent (and, with updatePosition, its object) at the navmesh point nearest to
    // `position`, at rest and without a path; false, changing nothing, when that is too far.
    bool Warp(Vec3 position);
    // Forgets the destination; the agent slows down to rest.
    void ResetPath();
    // The same as writing isStopped, but the velocity reads zero at once.
    void SetStopped(bool stopped);

    Vec3 velocity() const;
    // Length of the path still to walk to the destination; 0 without a path.
    float remainingDistance() const;
    // A destination is set (kept while stopped and after arriving, until ResetPath or Warp).
    bool hasPath() const;
    // The path reaches the destination (false when it only gets as near as it can).
    bool pathComplete() const;
    // The agent is on the navmesh (enabled, with a navmesh near its object).
    bool isOnNavMesh() const;
    // Where the crowd has the agent; the object's position follows it with updatePosition.
    Vec3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMeshWorld;
    NavMeshWorld* world_ = nullptr;  // the scene's navigation while enabled
    int crowdId_ = -1;               // -1 while not on the navmesh
    int index_ = -1;                 // place among the world's agents
    Vec3 written_{0};                // the object's position as the agent last left it
    Quat writtenRotation_{1, 0, 0, 0};
    float yaw_ = 0;  // heading of writtenRotation_, radians
    bool hasWrittenRotation_ = false;
    bool placeTried_ = false;  // placing failed at written_; retried once the object moves
    Vec3 asked_{0};            // the destination as given, planned again after a re-placement
    bool hasAsked_ = false;
};

}  // namespace horde
