#include "NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "NavMesh.h"

namespace horde {
namespace {

// Recast's compact heightfield indexes its spans with 24 bits.
constexpr long long kMaxSpans = 1ll << 24;
// The most cells of one navmesh grid: a 1 km road 256 m wide at 0.25 m. A build this size
// takes about 2 s and 250 MB (release), and the cost grows faster than the area.
constexpr long long kMaxGridCells = 1ll << 22;

// Recast's intermediate products, freed whatever way the build ends.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Corner i has bit 0 set on the +x side, bit 1 on +y, bit 2 on +z.
void Corners(const WalkableBox& b, Vec3 (&corner)[8]) {
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        corner[i] = Vec3(b.localToWorld * Vec4(b.center + 0.5f * b.size * sign, 1));
    }
}

// The twelve triangles of each box, wound so that their normals point out of the box (Recast
// finds ground by the normal of each triangle) whatever the handedness of its transform, and
// also when the box is flat.
void Triangulate(const std::vector<WalkableBox>& boxes, std::vector<float>& verts,
                 std::vector<int>& tris) {
    // Each face is a cycle of corners, listed with its outward direction in the box's own space.
    struct Face {
        int corner[4];
        Vec3 out;
    };
    static constexpr Face kFaces[6] = {{{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},
                                       {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 3, 7, 6}, {0, 1, 0}},
                                       {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}}};
    for (const WalkableBox& b : boxes) {
        const int base = static_cast<int>(verts.size() / 3);
        Vec3 corner[8];
        Corners(b, corner);
        for (const Vec3& c : corner)
            verts.insert(verts.end(), {c.x, c.y, c.z});
        const glm::mat3 linear(b.localToWorld);
        // A negative size mirrors the box as a negative scale does: its "+" corners lie on the
        // minus side.
        const Vec3 mirror(b.size.x < 0 ? -1 : 1, b.size.y < 0 ? -1 : 1, b.size.z < 0 ? -1 : 1);
        for (const Face& f : kFaces) {
            const int* c = f.corner;
            // Whatever the transform, the true normal of a face and the transformed outward
            // direction of its side of the box point the same way.
            const Vec3 n = glm::cross(corner[c[1]] - corner[c[0]], corner[c[2]] - corner[c[0]]);
            const bool outward = glm::dot(n, linear * (f.out * mirror)) > 0;
            const int b1 = outward ? c[1] : c[3], d = outward ? c[3] : c[1];
            tris.insert(tris.end(),
                        {base + c[0], base + b1, base + c[2], base + c[0], base + c[2], base + d});
        }
    }
}

bool Finite(const float* v, int n) {
    return std::all_of(v, v + n, [](float x) { return std::isfinite(x); });
}

}  // namespace

std::string GroundBoxProblem(const WalkableBox& b) {
    Vec3 corner[8];
    Corners(b, corner);
    if (!Finite(&b.localToWorld[0][0], 16) || !Finite(&b.center.x, 3) || !Finite(&b.size.x, 3) ||
        !Finite(&corner[0].x, 3 * 8))
        return "ground is not finite (a position, rotation, scale or size that is NaN or "
               "infinite)";
    // The area the box covers seen from above: the sum over its three pairs of faces of the
    // vertical part of their normals. Zero when a size or scale flattens it on x or z; a flat
    // box (no height) still covers its top.
    const glm::mat3 linear(b.localToWorld);
    const Vec3 ex = linear * Vec3(b.size.x, 0, 0), ey = linear * Vec3(0, b.size.y, 0),
               ez = linear * Vec3(0, 0, b.size.z);
    const float area = std::abs(glm::cross(ex, ey).y) + std::abs(glm::cross(ey, ez).y) +
                       std::abs(glm::cross(ez, ex).y);
    if (!(area > 0))
        return "ground covers no area seen from above (a size or scale of 0 on x or z)";
    for (const Vec3& c : corner)
        if (std::abs(c.x) > kGroundReach || std::abs(c.z) > kGroundReach ||
            std::abs(c.y) > kGroundHeightReach)
            return fmt::format(
                "ground reaches ({:g}, {:g}, {:g}), beyond the {:g} m from the origin a level's "
                "ground may reach on x and z ({:g} m on y)",
                c.x, c.y, c.z, kGroundReach, kGroundHeightReach);
    return {};
}

std::unique_ptr<NavMesh> BuildNavMesh(const std::vector<WalkableBox>& boxes,
                                      const NavMeshBuildSettings& settings, std::string* error) {
    const std::vector<unsigned char> data = BuildNavMeshData(boxes, settings, error);
    return data.empty() ? nullptr : LoadNavMesh(data, error);
}

std::vector<unsigned char> BuildNavMeshData(const std::vector<WalkableBox>& boxes,
                                            const NavMeshBuildSettings& s, std::string* error) {
    auto fail = [&](std::string why) -> std::vector<unsigned char> {
        if (error)
            *error = std::move(why);
        return {};
    };
    if (boxes.empty())
        return fail("no walkable area (no NavMeshArea and no ground tagged \"Land\")");
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0)
        return fail("navmesh settings: cell sizes and agent height must be positive");
    for (const WalkableBox& b : boxes)
        if (std::string why = GroundBoxProblem(b); !why.empty())
            return fail(std::move(why));

    std::vector<float> verts;
    std::vector<int> tris;
    Triangulate(boxes, verts, tris);
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = 0;  // no splitting of long edges: a plain corridor stays a few large polygons
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Voxel tops round up to the next layer boundary: start the layers just above a whole
    // number of cells below the highest ground, so flat ground at that height comes out exact.
    // (Recast keeps heights in layers above bmin; vertices are put back at base + layer.)
    const float top = cfg.bmax[1];
    const float base = top - cfg.ch * (std::ceil((top - cfg.bmin[1]) / cfg.ch) + 1);
    cfg.bmin[1] = base + cfg.ch * 1e-3f;
    cfg.bmax[1] = top + s.agentHeight + cfg.ch;
    cfg.borderSize = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // What Recast can hold: a grid of at least one cell, polygon vertices in 16-bit cell
    // coordinates, span heights in 13 bits, and (below) spans indexed with 24 bits.
    if (cfg.width < 1 || cfg.height < 1)
        return fail("walkable area narrower than one navmesh cell");
    if (cfg.width > 0xffff || cfg.height > 0xffff ||
        static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells)
        return fail(fmt::format("walkable area too large for one navmesh ({} x {} cells)",
                                cfg.width, cfg.height));
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > RC_SPAN_MAX_HEIGHT)
        return fail(fmt::format("walkable ground too tall for one navmesh ({:g} m)",
                                cfg.bmax[1] - cfg.bmin[1]));

    rcContext ctx(false);
    RecastParts r;
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        return fail("navmesh: out of memory for the heightfield");
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *r.solid,
                              cfg.walkableClimb))
        return fail("navmesh: rasterising the walkable boxes failed");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    if (rcGetHeightFieldSpanCount(&ctx, *r.solid) > kMaxSpans)
        return fail("walkable ground has too many layers for one navmesh");
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid,
                                   *r.compact))
        return fail("navmesh: building the compact heightfield failed");
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact))
        return fail("navmesh: eroding the walkable area failed");
    if (!rcBuildDistanceField(&ctx, *r.compact) ||
        !rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("navmesh: partitioning the walkable area failed");
    if (!rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return fail("navmesh: tracing contours failed");
    if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys))
        return fail("navmesh: building polygons failed");
    if (!rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *r.detail))
        return fail("navmesh: building the height detail failed");
    if (r.polys->npolys == 0)
        return fail("no walkable area left after keeping agents clear of the edges");
    if (r.polys->nverts >= 0xffff)
        return fail("navmesh: too many vertices for one tile");

    std::vector<unsigned short> flags(r.polys->npolys, 1);  // every polygon is plain ground
    for (int i = 0; i < r.polys->npolys; ++i)
        if (r.polys->areas[i] == RC_WALKABLE_AREA)
            r.polys->areas[i] = 0;

    dtNavMeshCreateParams p{};
    p.verts = r.polys->verts;
    p.vertCount = r.polys->nverts;
    p.polys = r.polys->polys;
    p.polyAreas = r.polys->areas;
    p.polyFlags = flags.data();
    p.polyCount = r.polys->npolys;
    p.nvp = r.polys->nvp;
    p.detailMeshes = r.detail->meshes;
    p.detailVerts = r.detail->verts;
    p.detailVertsCount = r.detail->nverts;
    p.detailTris = r.detail->tris;
    p.detailTriCount = r.detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, r.polys->bmin);
    p.bmin[1] = base;
    rcVcopy(p.bmax, r.polys->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size))
        return fail("navmesh: Detour refused the polygon mesh");
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

std::unique_ptr<NavMesh> LoadNavMesh(const std::vector<unsigned char>& data, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<NavMesh> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    if (data.empty())
        return fail("navmesh: no polygon mesh to load");
    // Detour writes its links into the bytes it is given and frees them with the mesh: it gets
    // a copy of its own, and the data stays as it was built.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy)
        return fail("navmesh: out of memory for the polygon mesh");
    std::memcpy(copy, data.data(), data.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh ||
        dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        dtFreeNavMesh(mesh);
        return fail("navmesh: Detour could not load the polygon mesh");
    }
    return std::make_unique<NavMesh>(mesh);
}

}  // namespace horde
