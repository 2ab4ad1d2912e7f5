/*
 * Answers questions about a Detour navmesh: nearest point, height, containment and corner path.
 * The constructor copies each ground polygon's outline into a flat array, which Find indexes by
 * polygon reference. PolyHeight, Contains and StraightPath try that copy first; PolyHeight and
 * StraightPath hand what it cannot settle to the Detour query, so both routes must give the same
 * answers. The copy is taken once, so it describes the mesh as it was at construction.
 */
#include "NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace horde {
namespace {
static_assert(sizeof(dtPolyRef) == sizeof(PolyRef), "Detour must use 32-bit polygon references");
// Bounds the corners copied per outline: 6 corners, 18 floats.
static_assert(DT_VERTS_PER_POLYGON == 6);
// Node pool of the main-thread query: plenty for the path searches of a level-sized mesh.
constexpr int kQueryNodes = 4096;
}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()) {
    query_->init(mesh_, kQueryNodes);
    // The first tile sets the bounds instead of widening them, so their earlier values never mix
    // in.
    bool first = true;
    for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
        // The cast picks Detour's public const getTile; the non-const overload is private.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
        if (!tile || !tile->header)
            continue;
        const Vec3 lo(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        const Vec3 hi(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
        boundsMin_ = first ? lo : glm::min(boundsMin_, lo);
        boundsMax_ = first ? hi : glm::max(boundsMax_, hi);
        first = false;
    }

    const dtNavMesh* detour = mesh_;
    for (int i = 0; i < detour->getMaxTiles(); ++i) {
        // Pushed for empty tile slots too, so that the index here equals Detour's tile index.
        tileFirst_.push_back(static_cast<uint32_t>(outlines_.size()));
        const dtMeshTile* tile = detour->getTile(i);
        if (!tile || !tile->header)
            continue;
        const dtPolyRef base = detour->getPolyRefBase(tile);
        for (int ip = 0; ip < tile->header->polyCount; ++ip) {
            const dtPoly& poly = tile->polys[ip];
            // Added before the polygon is judged: a skipped one still takes its place, which keeps
            // first index plus polygon index correct in Find.
            Outline& outline = outlines_.emplace_back();
            if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3)
                continue;
            outline.ref = base | static_cast<dtPolyRef>(ip);
            outline.count = poly.vertCount;
            const float y = tile->verts[poly.verts[0] * 3 + 1];
            bool level = true;
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* v = &tile->verts[poly.verts[k] * 3];
                level = level && v[1] == y;
                std::copy(v, v + 3, &outline.verts[k * 3]);
            }
            FindBox(outline);
            // Without detail triangles the outline is never marked level, and PolyHeight leaves it
            // to Detour.
            if (!tile->detailMeshes || tile->detailMeshes[ip].triCount == 0)
                continue;
            const dtPolyDetail& detail = tile->detailMeshes[ip];
            // Level corners are not enough: a detail vertex may raise or lower the surface between
            // them.
            for (unsigned k = 0; k < detail.vertCount; ++k)
                level = level && tile->detailVerts[(detail.vertBase + k) * 3 + 1] == y;
            outline.level = level;
            outline.y = y;
        }
    }
}

// Marks an axis-aligned rectangle so that Inside can use four comparisons. Corners (x, z) of
// (0,0), (0,2), (3,2), (3,0) run along z, x, z, x and give x 0..3, z 0..2. A zero-length edge
// counts as neither direction and rules the box out.
void NavMesh::FindBox(Outline& o) {
    if (o.count != 4)
        return;
    // Edges along z and along x by turns: a rectangle.
    bool firstAlongZ = false;
    for (int k = 0; k < 4; ++k) {
        const float* a = &o.verts[k * 3];
        const float* b = &o.verts[(k + 1) % 4 * 3];
        const bool alongZ = a[0] == b[0] && a[2] != b[2];
        const bool alongX = a[2] == b[2] && a[0] != b[0];
        if (!alongZ && !alongX)
            return;  // an edge off the axes
        if (k == 0)
            firstAlongZ = alongZ;
        else if (alongZ != (firstAlongZ == (k % 2 == 0)))
            return;  // two edges in a row along one axis
    }
    o.minX = std::min({o.verts[0], o.verts[3], o.verts[6], o.verts[9]});
    o.maxX = std::max({o.verts[0], o.verts[3], o.verts[6], o.verts[9]});
    o.minZ = std::min({o.verts[2], o.verts[5], o.verts[8], o.verts[11]});
    o.maxZ = std::max({o.verts[2], o.verts[5], o.verts[8], o.verts[11]});
    o.box = true;
}

// Looks at x and z only. The comparisons are strict, so a point on the border is still decided by
// Detour's own test.
bool NavMesh::Inside(const Outline& o, Vec3 p) {
    if (o.box && p.x > o.minX && p.x < o.maxX && p.z > o.minZ && p.z < o.maxZ)
        return true;
    return dtPointInPolygon(&p.x, o.verts, o.count);
}

const NavMesh::Outline* NavMesh::Find(PolyRef ref) const {
    if (!ref)
        return nullptr;
    unsigned salt = 0, it = 0, ip = 0;
    mesh_->decodePolyId(ref, salt, it, ip);
    if (it >= tileFirst_.size())
        return nullptr;
    // Keeps a polygon index from running into the next tile's outlines: with first indices 0 and
    // 5, polygon 7 of tile 0 is refused.
    const size_t end = it + 1 < tileFirst_.size() ? tileFirst_[it + 1] : outlines_.size();
    const size_t at = tileFirst_[it] + static_cast<size_t>(ip);
    // Comparing the whole reference also rejects one whose salt is out of date.
    if (at >= end || outlines_[at].ref != ref)
        return nullptr;
    return &outlines_[at];
}

bool NavMesh::PolyHeight(PolyRef ref, Vec3 p, float* h) const {
    const Outline* outline = Find(ref);
    if (outline && outline->level) {
        // Detour interpolates the detail triangle's heights: from a level one that is its
        // first vertex's height plus nothing, which is what this gives.
        if (!Inside(*outline, p))
            return false;
        *h = outline->y + 0.0f;
        return true;
    }
    return dtStatusSucceed(query_->getPolyHeight(ref, &p.x, h));
}

bool NavMesh::Contains(PolyRef ref, Vec3 p) const {
    const Outline* outline = Find(ref);
    return outline && Inside(*outline, p);
}

int NavMesh::StraightPath(Vec3 start, Vec3 end, const PolyRef* path, int count, float* verts,
                          unsigned char* flags, int max) const {
    // The shortcut may write two points, so a smaller buffer goes to Detour.
    if (count == 1 && max >= 2 && Contains(path[0], start) && Contains(path[0], end)) {
        // Detour clamps both ends to the polygon (inside it, by this same test, they stay as
        // they are), and with no polygon after the first, its path is the two ends: one, flagged
        // the end, when they are the same point to its tolerance.
        std::copy(&start.x, &start.x + 3, verts);
        if (dtVequal(&start.x, &end.x)) {
            flags[0] = DT_STRAIGHTPATH_END;
            return 1;
        }
        flags[0] = DT_STRAIGHTPATH_START;
        std::copy(&end.x, &end.x + 3, verts + 3);
        flags[1] = DT_STRAIGHTPATH_END;
        return 2;
    }
    // Stays 0, meaning no corners, if Detour rejects the input.
    int n = 0;
    query_->findStraightPath(&start.x, &end.x, path, count, verts, flags, nullptr, &n, max);
    return n;
}

// The mesh given to the constructor is owned here and freed with the query.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Returns 0 and leaves `nearest` untouched when no polygon lies within the box.
PolyRef NavMesh::FindNearest(Vec3 p, Vec3 halfExtents, Vec3* nearest) const {
    dtPolyRef ref = 0;
    Vec3 q = p;
    query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &ref, &q.x);
    if (ref && nearest)
        *nearest = q;
    return ref;
}

bool NavMesh::SamplePosition(Vec3 p, float maxDistance, Vec3* out) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0))
        return false;
    Vec3 q;
    // Detour's search box is the tightest box around the sphere; the sphere test follows.
    if (!FindNearest(p, Vec3(maxDistance), &q))
        return false;
    // The box reaches past the sphere at its corners: with maxDistance 1, a point off by (0.9,
    // 0.9, 0) has squared distance 1.62 and is refused.
    if (glm::distance2(p, q) > maxDistance * maxDistance)
        return false;
    if (out)
        *out = q;
    return true;
}

// Falls back to p's own height when the polygon gives none there.
float NavMesh::Height(PolyRef ref, Vec3 p) const {
    float h = p.y;
    PolyHeight(ref, p, &h);
    return h;
}

// Counts polygons of every type, including those whose outline was left unfilled.
int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* mesh = mesh_;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header)
            n += tile->header->polyCount;
    return n;
}

}  // namespace horde
