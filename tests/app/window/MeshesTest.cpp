// The primitive meshes: the sizes MeshRenderer promises, normals that point out of the shape,
// and triangles wound the same way all round (so culling keeps the outside).
#include <gtest/gtest.h>

#include "app/window/Meshes.h"

using namespace horde;

TEST(Meshes, SizesNormalsAndWinding) {
    struct Case {
        PrimitiveMesh mesh;
        Vec3 min, max;
    } cases[] = {
        {PrimitiveMesh::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        const MeshData m = BuildPrimitive(c.mesh);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
            // Nothing lies outside the culling sphere.
            EXPECT_LE(glm::length(v.position), PrimitiveRadius(c.mesh) + 1e-4f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], c.min[k], 1e-4f);
            EXPECT_NEAR(hi[k], c.max[k], 1e-4f);
        }
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(face) < 1e-7f)
                continue;  // a sliver at a pole
            // Counter-clockwise seen from outside: the face turns the way its normals point,
            // and (the shapes being convex, the flat ones facing one way) away from the centre.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
            if (c.mesh != PrimitiveMesh::Plane && c.mesh != PrimitiveMesh::Quad) {
                EXPECT_GT(glm::dot(face, a.position + b.position + d.position), 0)
                    << "triangle " << i / 3;
            }
        }
    }
}
