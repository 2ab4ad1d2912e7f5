#pragma once
// Plans polygon corridors with Detour's A* and remembers the corridor between each pair of
// polygons. The navmesh does not change while a scene runs, and any point of a convex polygon
// reaches any point of the next one in a straight line, so agents that start in the same
// polygon and head for the same polygon can share one corridor: a horde of thousands sent to
// one point from a handful of polygons costs a handful of searches.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "NavMesh.h"

namespace horde {

struct PolyPath {
    std::vector<PolyRef> polys;  // from the start polygon on; never empty
    bool complete = false;       // ends at the asked-for polygon (else: as near as it gets)
};

class PathPlanner {
  public:
    // Corridors hold at most maxPath polygons; a longer way is planned in parts.
    PathPlanner(const NavMesh& mesh, int maxPath) : mesh_(mesh), maxPath_(std::max(1, maxPath)) {}
    int maxPath() const { return maxPath_; }
    // The corridor from `start` (holding startPos) towards `end` (holding endPos).
    const PolyPath& Plan(PolyRef start, Vec3 startPos, PolyRef end, Vec3 endPos);
    size_t cachedPaths() const { return cache_.size(); }

  private:
    const NavMesh& mesh_;
    int maxPath_;
    std::unordered_map<uint64_t, PolyPath> cache_;
    std::vector<PolyRef> scratch_;
};

}  // namespace horde
