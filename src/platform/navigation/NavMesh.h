#pragma once
// A built navmesh: Detour's polygon graph of the walkable surface and a query object for
// main-thread look-ups. Made by BuildNavMesh; the crowd and the agents plan and move on it.
#include <cstdint>
#include <memory>
#include <vector>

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
    // The same as Detour's query, to the bit: the height of `ref`'s surface at p when p lies
    // within the polygon seen from above, false (and *h unchanged) when it does not.
    bool PolyHeight(PolyRef ref, Vec3 p, float* h) const;
    // Detour's straight path from `start` to `end` along the corridor `path` (its vertices,
    // flags and count, at most `max`), to the bit; a corridor of one polygon holding both ends,
    // open ground where most of a horde runs, is answered without Detour's search.
    int StraightPath(Vec3 start, Vec3 end, const PolyRef* path, int count, float* verts,
                     unsigned char* flags, int max) const;

    int polygonCount() const;
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

    dtNavMesh& detour() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

  private:
    static constexpr int kMaxPolyVerts = 6;
    // A ground polygon's outline, kept beside Detour's data so that the look-ups every agent
    // makes every update read one record. A level polygon has every vertex of its outline and
    // of its height detail at one height: above a point inside it the surface is at that
    // height, with no triangle of the detail searched (most ground is level).
    struct Outline {
        PolyRef ref = 0;  // 0: not a ground polygon
        int count = 0;
        bool level = false;
        float y = 0;
        float verts[kMaxPolyVerts * 3];
        // An outline of four edges along the axes (a plain stretch of road) keeps its box:
        // strictly inside it Detour's test crosses exactly one edge, the far one, and says
        // inside; on or beyond its edges the test itself is made.
        bool box = false;
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    };
    const Outline* Find(PolyRef ref) const;
    static bool Inside(const Outline& o, Vec3 p);
    static void FindBox(Outline& o);
    // Whether p lies within the ground polygon `ref` seen from above, by Detour's own test (the
    // one its queries make); false for what is not a ground polygon of this mesh.
    bool Contains(PolyRef ref, Vec3 p) const;

    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    std::unique_ptr<dtQueryFilter> filter_;
    Vec3 boundsMin_{0}, boundsMax_{0};
    std::vector<uint32_t> tileFirst_;  // each tile's first polygon in outlines_
    std::vector<Outline> outlines_;
};

}  // namespace horde
