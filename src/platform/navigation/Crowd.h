#pragma once
// The crowd: every placed agent of a scene, moved together once per update so that a horde
// spreads and flows around itself instead of collapsing into one point.
//
// Each agent follows a corridor of navmesh polygons to its target, steering at the next
// corner of the string-pulled path (and swinging wide ahead of a turn), braking so that it
// comes to rest inside its stopping distance. Agents keep apart from their nearest
// neighbours, turn aside from those in their way and wait behind those they touch; then
// overlapping agents are pushed apart in a few rounds, and every move is slid along the
// navmesh so nobody leaves it. A stopped agent stands still and cannot be pushed; the others
// walk around it. Agents that reach the crowd resting at their goal rest with it.
//
// This follows DetourCrowd's model (corridors, separation, collision rounds, acceleration
// limit) with its costs cut to what a horde needs: neighbours come from a grid of our own
// sized to the agents' radii instead of a wide proximity query, corners are refreshed when an
// agent has moved on rather than every update, corridors are shared between agents that start
// and end in the same polygons, and there is no velocity sampling.
#include <cstdint>
#include <limits>
#include <vector>

#include "NavMesh.h"
#include "NeighbourGrid.h"
#include "PathPlanner.h"

namespace horde {

struct CrowdSettings {
    int maxNeighbours = 6;                // nearest agents each one keeps apart from (at most 8)
    int collisionIterations = 4;          // rounds of pushing overlapping agents apart per update
    float separationWeight = 2.0f;        // how hard moving agents keep apart; 0 turns it off
    float separationRange = 1.5f;         // ... between centres closer than this times both radii
    bool anticipateTurns = true;          // swing wide ahead of a corner instead of cutting it
    Vec3 placementExtents{2, 4, 2};       // how far off the mesh an agent may be put on it
    Vec3 destinationExtents{10, 10, 10};  // how far off the mesh a destination may lie
    int maxCorridor = 256;  // polygons planned at once; a longer way is planned in parts
    // Threads the steering may use (0: every core of the machine, 1: this one alone), from
    // this many agents on (below it the threads cost more than they give).
    int threads = 0;
    int minAgentsToThread = 1000;
};

struct CrowdAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    float stoppingDistance = 0.0f;
};

class Crowd {
  public:
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxCorners = 4;
    static constexpr float kUnknown = std::numeric_limits<float>::infinity();

    Crowd(const NavMesh& mesh, const CrowdSettings& settings);

    // A new agent at the navmesh point nearest to p; -1 when p is too far from the mesh.
    int Add(Vec3 p, const CrowdAgentParams& params);
    void Remove(int id);
    void SetParams(int id, const CrowdAgentParams& params);
    // A stopped agent stands still (velocity zero at once) and keeps its target.
    void SetStopped(int id, bool stopped);
    // Heads for the navmesh point nearest to `target` (or, when that point cannot be reached,
    // the reachable point nearest to it). False, changing nothing, when no navmesh is near.
    bool SetTarget(int id, Vec3 target);
    void ResetTarget(int id);
    // Puts the agent at rest at the navmesh point nearest p, without a target; false (and no
    // change) when p is too far from the mesh.
    bool Teleport(int id, Vec3 p);

    void Update(float dt);

    Vec3 position(int id) const { return pos_[id]; }
    Vec3 velocity(int id) const { return vel_[id]; }
    bool hasTarget(int id) const { return hasTarget_[id]; }
    Vec3 target(int id) const { return target_[id]; }
    bool arrived(int id) const { return arrived_[id]; }
    bool pathComplete(int id) const { return agents_[id].complete; }
    bool stopped(int id) const { return agents_[id].stopped; }
    // Length of the path still to walk; 0 without a target.
    float RemainingDistance(int id) const;
    int agentCount() const { return static_cast<int>(active_.size()); }
    const CrowdSettings& settings() const { return settings_; }
    // Takes effect at the next update (maxCorridor only for a new crowd).
    void SetSettings(const CrowdSettings& s) { settings_ = s; }
    const PathPlanner& planner() const { return planner_; }

  private:
    struct Agent {
        // What the collision rounds read first, together.
        CrowdAgentParams params;
        bool stopped = false;
        int nneis = 0;
        int neis[kMaxNeighbours];
        std::vector<PolyRef> path;  // corridor; path[0] holds the agent, never empty
        Vec3 goal{0};               // the asked-for target, on the mesh
        PolyRef targetRef = 0;      // ... and its polygon
        bool complete = false;      // the corridor reaches the goal's polygon
        bool truncated = false;     // it does not only because it was too long to plan at once
        bool cornersDirty = true;
        float blockedFor = 0;  // seconds held up by others on its way
        int activeIndex = -1;  // place in active_, -1 for a free slot
        int ncorners = 0;
        Vec3 corners[kMaxCorners];
        bool lastCornerIsEnd = false;
        float tailLength = 0;  // path length from the first corner to the last one
        Vec3 cornersFrom{0};   // where the corners were found
    };

    // What an agent's steering leaves for the ordered pass after the sweep.
    enum class SteerLeft : uint8_t { kNothing, kPlan, kRestCheck };

    PolyRef NearestForTarget(Vec3 target, Vec3* onMesh);
    void Plan(int id);
    void FindCorners(int id);
    void FindNeighbours(int id, float maxRadius);
    // The desired velocity (dvel_) and arrival (arrivedNext_) in steps: SteerStart up to where
    // the corridor must be planned on, SteerOn from there up to resting against others,
    // RestCheck that last step.
    SteerLeft SteerStart(int id, float dt);
    SteerLeft SteerOn(int id, float dt);
    void SteerAfterPlan(int id, float dt);
    void RestCheck(int id);
    // A neighbour as one agent's steering sees it.
    struct Near {
        int j;
        Vec3 toJ;     // from the agent to it, on the ground plane
        float d2, d;  // squared distance and distance
    };
    bool RestsAgainstArrived(int id, bool blocked) const;
    Vec3 Separation(int id, const Near* near) const;
    Vec3 AroundBlockers(int id, Vec3 v, const Near* near) const;
    void ResolveCollisions();
    // The move is slid along the navmesh: MoveWithinPolygon when it stays in the agent's
    // polygon (false, changing nothing, when it does not), else MoveAcross.
    bool MoveWithinPolygon(int id);
    void MoveAcross(int id);

    const NavMesh& mesh_;
    CrowdSettings settings_;
    PathPlanner planner_;
    NeighbourGrid grid_;
    std::vector<Agent> agents_;  // by id (slot)
    // What neighbours read of each other, by id, apart from the rest.
    std::vector<Vec3> pos_, prev_, vel_, dvel_;
    std::vector<float> radius_, height_;
    std::vector<uint8_t> pinned_;  // stopped
    // What the agent heads for: the goal, or the nearest point of the corridor's last polygon
    // when it does not reach it; whether it has one; whether it is within stopping distance
    // (it rests until pushed well out of it).
    std::vector<Vec3> target_;
    std::vector<uint8_t> hasTarget_, arrived_;
    std::vector<int> active_;  // ids in use
    // Scratch of ResolveCollisions: pushes each agent took this update, and, by id and
    // neighbour, the sum of the pair's pushes when it was last found apart.
    static constexpr uint32_t kNotApart = ~0u;
    std::vector<uint32_t> pushes_, apartAt_;
    // Scratch of Update, by id: what the sweep left to do, and the arrival it decided (taken
    // up in order, so that those after an agent still read the last update's).
    std::vector<uint8_t> left_, arrivedNext_;
    std::vector<int> free_;
    // The last destination looked up, so a horde sent to one point looks it up once.
    Vec3 lastAsked_{0}, lastOnMesh_{0};
    PolyRef lastAskedRef_ = 0;
};

}  // namespace horde
