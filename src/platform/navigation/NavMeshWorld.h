#pragma once
// The navigation of one scene: its navmesh and the crowd of its agents.
//
// The navmesh is built from the scene's walkable ground (NavMeshArea boxes and the objects
// tagged "Land") when a scene finishes loading, or, in a scene made in code, the first time
// something needs it (an agent's destination or warp, SamplePosition, the first update with
// agents); Rebuild() builds it again from the scene as it is. It does not follow ground that
// moves or appears later.
//
// Update runs the crowd after the scripts' Update: agents read their designer fields, move,
// and write their objects' transforms. Frames longer than 50 ms are run in 50 ms steps.
#include <memory>
#include <string>
#include <vector>

#include "Crowd.h"
#include "NavMeshBake.h"
#include "NavMeshBuilder.h"
#include "NavMeshCache.h"
#include "platform/core/Core.h"

namespace horde {

class NavMesh;
class NavMeshAgent;
class NavMeshArea;

class NavMeshWorld : public SceneSystem {
  public:
    NavMeshWorld();
    ~NavMeshWorld() override;

    // Before the systems that read transforms later in the frame (animation, sound).
    int order() const override { return -100; }
    void Update(float dt) override;
    void OnSceneLoaded() override;

    // Settings for the next build (Rebuild applies them now).
    NavMeshBuildSettings buildSettings;
    // How the crowd steers; applies from the next update (maxCorridor from the next build).
    const CrowdSettings& crowdSettings() const { return crowdSettings_; }
    void SetCrowdSettings(const CrowdSettings& s);

    // Builds the navmesh from the scene now and puts every agent back on it, still heading for
    // its destination. False, leaving the scene without a navmesh, when nothing is walkable.
    bool Rebuild();
    // The navmesh, built first if it never was (a failed build is tried again only once the
    // walkable ground differs from the ground it failed on).
    const NavMesh* EnsureNavMesh();
    const NavMesh* navMesh() const { return mesh_.get(); }
    const std::string& buildError() const { return buildError_; }
    float lastBuildMilliseconds() const { return buildMs_; }
    int buildCount() const { return builds_; }  // builds tried, failed ones included
    // Builds of ground met before (with the same settings), served from the navmeshes kept.
    int cachedBuildCount() const { return cachedBuilds_; }
    const NavMeshCache& cache() const { return cache_; }
    // Navmeshes baked into the content, looked up (by ground key) when the ground is not among
    // those kept; null for none, and at first the run's (RunBakedNavMeshes). Data that Detour
    // refuses is said in one log line and built.
    void UseBaked(std::shared_ptr<const BakedNavMeshes> baked) { baked_ = std::move(baked); }
    // Builds served from the baked navmeshes.
    int bakedBuildCount() const { return bakedBuilds_; }
    // The navmesh in use as `horde bake` writes it: the key of its ground and Detour's data
    // (empty data when there is no navmesh).
    const BakedNavMesh& current() const { return current_; }

    // The navmesh point nearest to `position` within maxDistance, for spawning on the mesh.
    bool SamplePosition(Vec3 position, float maxDistance, Vec3* out);

    int agentCount() const { return static_cast<int>(agents_.size()); }
    const Crowd* crowd() const { return crowd_.get(); }

  private:
    friend class NavMeshAgent;
    friend class NavMeshArea;
    void Register(NavMeshAgent& a);
    void Unregister(NavMeshAgent& a);
    void Register(NavMeshArea& a);
    void Unregister(NavMeshArea& a);
    bool Place(NavMeshAgent& a, Vec3 at);
    void SyncIn(NavMeshAgent& a);
    void SyncOut(NavMeshAgent& a, float dt);
    bool SetDestination(NavMeshAgent& a, Vec3 target);
    bool Warp(NavMeshAgent& a, Vec3 position);
    void ResetPath(NavMeshAgent& a);
    void SetStopped(NavMeshAgent& a, bool stopped);
    std::vector<WalkableBox> CollectWalkable() const;
    bool Build(std::vector<WalkableBox> boxes);
    void ReportFailure();

    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
    CrowdSettings crowdSettings_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents; each removes itself when disabled
    std::vector<NavMeshArea*> areas_;    // enabled areas, likewise
    std::string buildError_;
    float buildMs_ = 0;
    int builds_ = 0;
    int cachedBuilds_ = 0;
    int bakedBuilds_ = 0;
    NavMeshCache cache_;
    std::shared_ptr<const BakedNavMeshes> baked_;
    BakedNavMesh current_;
    std::vector<WalkableBox> failedOn_;  // the ground of the last build, when it failed
    bool failed_ = false;
    bool failureLogged_ = false;
};

}  // namespace horde
