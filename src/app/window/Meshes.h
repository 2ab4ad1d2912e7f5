#pragma once
// The six primitive meshes as triangle lists with normals, in the sizes MeshRenderer
// documents. Built once on the CPU; the window uploads them.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

namespace horde {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData BuildPrimitive(PrimitiveMesh mesh);

// Radius of a sphere around the mesh's centre that holds all of it (unit scale), for culling.
float PrimitiveRadius(PrimitiveMesh mesh);
// The largest of them, for a bound that must hold whatever mesh a renderer is given.
float LargestPrimitiveRadius();

inline constexpr int kPrimitiveCount = 6;

}  // namespace horde
