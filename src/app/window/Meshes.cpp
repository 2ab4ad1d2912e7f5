#include "Meshes.h"

#include <cmath>
#include <numbers>

namespace horde {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void AddQuad(MeshData& m, Vec3 corner, Vec3 u, Vec3 v, Vec3 normal) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({corner, normal});
    m.vertices.push_back({corner + u, normal});
    m.vertices.push_back({corner + u + v, normal});
    m.vertices.push_back({corner + v, normal});
    // u x v points along the normal, so 0-1-2 turns counter-clockwise seen from outside.
    for (uint16_t i : {0, 1, 2, 0, 2, 3})
        m.indices.push_back(static_cast<uint16_t>(base + i));
}

MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    // Each face: corner, u, v with u x v = the face normal.
    AddQuad(m, {h, -h, -h}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    AddQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    return m;
}

// A surface of revolution about y: `ring(i)` gives the radius and height of ring i (bottom to
// top) and the normal's (radial, y) parts.
template <class Ring>
MeshData Revolve(int rings, int segments, Ring ring) {
    MeshData m;
    for (int i = 0; i <= rings; ++i) {
        float radius, y, nr, ny;
        ring(i, radius, y, nr, ny);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back(
                {{radius * c, y, radius * sn}, glm::normalize(Vec3{nr * c, ny, nr * sn})});
        }
    }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<uint16_t>(i * row + s), b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + row), d = static_cast<uint16_t>(c + 1);
            // Angle grows from +x towards +z: seen from outside, a-c-b is counter-clockwise.
            for (uint16_t k : {a, c, b, b, c, d})
                m.indices.push_back(k);
        }
    return m;
}

MeshData Sphere() {
    const int rings = 12;
    return Revolve(rings, 20, [&](int i, float& r, float& y, float& nr, float& ny) {
        const float t = kPi * (static_cast<float>(i) / rings - 0.5f);  // -pi/2 .. pi/2
        r = 0.5f * std::cos(t);
        y = 0.5f * std::sin(t);
        nr = std::cos(t);
        ny = std::sin(t);
    });
}

MeshData Capsule() {
    // Two half spheres of radius 0.5 joined by a 1-high cylinder: 2 high in all.
    const int cap = 6;
    return Revolve(2 * cap + 1, 20, [&](int i, float& r, float& y, float& nr, float& ny) {
        const bool top = i > cap;
        const int k = top ? i - 1 : i;  // 0..2cap, the equator twice
        const float t = kPi * (static_cast<float>(k) / (2 * cap) - 0.5f);
        r = 0.5f * std::cos(t);
        y = 0.5f * std::sin(t) + (top ? 0.5f : -0.5f);
        nr = std::cos(t);
        ny = std::sin(t);
    });
}

MeshData Cylinder() {
    MeshData m = Revolve(1, 20, [](int i, float& r, float& y, float& nr, float& ny) {
        r = 0.5f;
        y = i == 0 ? -1.0f : 1.0f;
        nr = 1;
        ny = 0;
    });
    // The two caps as fans.
    for (float y : {-1.0f, 1.0f}) {
        const auto centre = static_cast<uint16_t>(m.vertices.size());
        const Vec3 n{0, y, 0};
        m.vertices.push_back({{0, y, 0}, n});
        const int segments = 20;
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / segments;
            m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n});
        }
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<uint16_t>(centre + 1 + s), b = static_cast<uint16_t>(a + 1);
            // Top seen from above: +x to +z is clockwise, so go centre-b-a; the bottom the
            // other way round.
            if (y > 0)
                for (uint16_t k : {centre, b, a})
                    m.indices.push_back(k);
            else
                for (uint16_t k : {centre, a, b})
                    m.indices.push_back(k);
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Cube();
        case PrimitiveMesh::Sphere:
            return Sphere();
        case PrimitiveMesh::Capsule:
            return Capsule();
        case PrimitiveMesh::Cylinder:
            return Cylinder();
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Quad:
            return Quad();
    }
    return Cube();
}

float PrimitiveRadius(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return 0.8661f;  // half the diagonal
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cylinder:
            return 1.1181f;  // sqrt(1 + 0.25)
        case PrimitiveMesh::Plane:
            return 7.0711f;
        case PrimitiveMesh::Quad:
            return 0.7072f;
    }
    return 1;
}

float LargestPrimitiveRadius() {
    static const float largest = [] {
        float r = 0;
        for (const auto& m : kPrimitiveMeshMembers)
            r = std::max(r, PrimitiveRadius(m.value));
        return r;
    }();
    return largest;
}

}  // namespace horde
