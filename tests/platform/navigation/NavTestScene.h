#pragma once
// A tiny world for navigation tests: flat ground boxes and agents made in code.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"

namespace horde::test {

inline float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class NavTestScene : public testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    NavMeshWorld& nav() { return scene.GetSystem<NavMeshWorld>(); }

    // Walkable ground over [x0, x1] x [z0, z1] with its top at height y.
    Object& Ground(float x0, float x1, float z0, float z1, float y = 0) {
        Object& o = scene.CreateObject("Ground");
        o.transform().localPosition = {(x0 + x1) / 2, y, (z0 + z1) / 2};
        auto& area = o.AddComponent<NavMeshArea>();
        area.center = {0, -0.5f, 0};
        area.size = {x1 - x0, 1, z1 - z0};
        return o;
    }

    NavMeshAgent& Agent(Vec3 at, float radius = 0.5f, float speed = 4.0f) {
        Object& o = scene.CreateObject("Agent");
        o.transform().localPosition = at;
        auto& a = o.AddComponent<NavMeshAgent>();
        a.radius = radius;
        a.speed = speed;
        a.acceleration = 20;
        return a;
    }

    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::round(seconds / kDt)); i < n; ++i)
            scene.Frame(kDt);
    }

    Scene scene;
};

}  // namespace horde::test
