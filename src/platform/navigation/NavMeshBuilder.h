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

// A box, in the local space of `localToWorld`, whose upward faces are ground.
struct WalkableBox {
    Mat4 localToWorld{1.0f};
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
};

// Null, with the reason in `error`, when nothing walkable comes out of the boxes.
std::unique_ptr<NavMesh> BuildNavMesh(const std::vector<WalkableBox>& boxes,
                                      const NavMeshBuildSettings& settings, std::string* error);

}  // namespace horde
