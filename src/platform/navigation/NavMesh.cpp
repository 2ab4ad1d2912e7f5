/*
 * Owns one Detour mesh and the query that searches it, measuring the mesh's bounds once at
 * construction. Look-ups share that query and a default filter: SamplePosition narrows
 * FindNearest's box result to a sphere, while Height reads one known polygon.
 */
#include "NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace horde {
namespace {
static_assert(sizeof(dtPolyRef) == sizeof(PolyRef), "Detour must use 32-bit polygon references");
// Node pool of the main-thread query: plenty for the path searches of a level-sized mesh.
constexpr int kQueryNodes = 4096;
}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()) {
    query_->init(mesh_, kQueryNodes);
    bool first = true;
    for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
        // Detour's non-const getTile is private, hence the cast; unused tile slots have no header.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
        if (!tile || !tile->header)
            continue;
        const Vec3 lo(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        const Vec3 hi(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
        // The first tile replaces the zero defaults; merging with them would stretch a mesh
        // spanning x 10 to 20 into 0 to 20.
        boundsMin_ = first ? lo : glm::min(boundsMin_, lo);
        boundsMax_ = first ? hi : glm::max(boundsMax_, hi);
        first = false;
    }
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

PolyRef NavMesh::FindNearest(Vec3 p, Vec3 halfExtents, Vec3* nearest) const {
    dtPolyRef ref = 0;
    Vec3 q = p;
    query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &ref, &q.x);
    // Finding no polygon is no error to Detour, so ref decides, and nearest stays untouched on a
    // miss.
    if (ref && nearest)
        *nearest = q;
    return ref;
}

bool NavMesh::SamplePosition(Vec3 p, float maxDistance, Vec3* out) const {
    // Negated so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0))
        return false;
    Vec3 q;
    // Detour's search box is the tightest box around the sphere; the sphere test follows.
    if (!FindNearest(p, Vec3(maxDistance), &q))
        return false;
    // With maxDistance 1, an offset of (0.9, 0, 0.9) fits the box, but its squared length 1.62
    // exceeds 1.
    if (glm::distance2(p, q) > maxDistance * maxDistance)
        return false;
    if (out)
        *out = q;
    return true;
}

float NavMesh::Height(PolyRef ref, Vec3 p) const {
    float h = p.y;
    query_->getPolyHeight(ref, &p.x, &h);
    return h;
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* mesh = mesh_;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header)
            n += tile->header->polyCount;
    return n;
}

}  // namespace horde
