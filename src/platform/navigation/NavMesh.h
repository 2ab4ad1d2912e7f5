#pragma once
// A built navmesh: Detour's polygon graph of the walkable surface and a query object for
// main-thread look-ups. Made by BuildNavMesh; the crowd and the agents plan and move on it.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace horde {

// Detour's polygon reference (32 bits as packaged); 0 is "no polygon".
using PolyRef = uint32_t;

class NavMesh {
  public:
    // Takes ownership of a Detour mesh made by the builder.
    explicit NavMesh(dtNavMesh* mesh);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The polygon nearest to `p` among those overlapping the box p ± halfExtents, and the
    // nearest point on it; 0 when the box holds no polygon.
    PolyRef FindNearest(Vec3 p, Vec3 halfExtents, Vec3* nearest) const;
    // The nearest point of the mesh no further than maxDistance from p.
    bool SamplePosition(Vec3 p, float maxDistance, Vec3* out) const;
    // Height of the surface of `ref` below or above p (p.y when p is outside the polygon).
    float Height(PolyRef ref, Vec3 p) const;

    int polygonCount() const;
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

    dtNavMesh& detour() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

  private:
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    std::unique_ptr<dtQueryFilter> filter_;
    Vec3 boundsMin_{0}, boundsMax_{0};
};

}  // namespace horde
