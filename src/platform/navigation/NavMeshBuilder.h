#pragma once
// Turns the walkable boxes of a scene into a navmesh with Recast (voxelise, find the surfaces
// an agent can stand on, trace them into convex polygons) and hands the result to Detour.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace horde {

class NavMesh;

// How the walkable surface is sampled and how far it keeps agents from its edges.
struct NavMeshBuildSettings {
    float cellSize = 0.25f;    // horizontal voxel size, metres
    float cellHeight = 0.1f;   // vertical voxel size, metres
    float agentRadius = 0.5f;  // the mesh keeps this far from every edge (0: up to the edge)
    float agentHeight = 2.0f;  // clearance an agent needs under anything above it
    float maxClimb = 0.4f;     // highest step an agent walks up
    float maxSlope = 45.0f;    // steepest walkable slope, degrees
};

// Bumped whenever BuildNavMeshData makes other data from the same boxes and settings (a Recast
// parameter of its own changed, a step added): navmeshes baked by another version are then
// never found, and built anew.
constexpr int kNavMeshBuilderVersion = 1;

// A box, in the local space of `localToWorld`, whose upward faces are ground.
struct WalkableBox {
    Mat4 localToWorld{1.0f};
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
};

// How far from the scene origin a level's ground may reach, in metres: x and z, and y. Within
// 4,096 m a float tells positions apart to 0.5 mm, far finer than a 0.25 m cell, and 8,192 m is
// 32,768 cells, half the 16-bit cell coordinates of Recast's polygons; 800 m of height is
// within the 8,191 layers (13 bits) of 0.1 m a heightfield column holds. (The builder further
// limits the grid of the whole ground to 2^22 cells, by its cost.)
constexpr float kGroundReach = 4096.0f;
constexpr float kGroundHeightReach = 400.0f;

// Why a box cannot be ground, or empty when it can: a placement or size that is not finite,
// no area seen from above (a size or scale of 0 on x or z), or a corner beyond the reach
// above. A mirrored box (a negative size or scale) is a box like any other. The builder
// refuses such boxes and `horde check` reports them, by this one rule.
std::string GroundBoxProblem(const WalkableBox& box);

// Null, with the reason in `error`, when nothing walkable comes out of the boxes or a box is
// refused by GroundBoxProblem.
std::unique_ptr<NavMesh> BuildNavMesh(const std::vector<WalkableBox>& boxes,
                                      const NavMeshBuildSettings& settings, std::string* error);

// The two halves of BuildNavMesh. The first gives Detour's data of the navmesh (the bytes
// dtCreateNavMeshData makes), or nothing, with the reason in `error`, where BuildNavMesh would
// give null. The second makes a navmesh over a copy of such data (null, with the reason, when
// Detour refuses it), so that kept data gives the navmesh its build gave.
std::vector<unsigned char> BuildNavMeshData(const std::vector<WalkableBox>& boxes,
                                            const NavMeshBuildSettings& settings,
                                            std::string* error);
std::unique_ptr<NavMesh> LoadNavMesh(const std::vector<unsigned char>& data, std::string* error);

}  // namespace horde
