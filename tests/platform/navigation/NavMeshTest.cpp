// Building the navmesh from a scene's ground and looking points up on it.
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"

namespace horde::test {
namespace {

using NavMeshBuild = NavTestScene;

TEST_F(NavMeshBuild, FlatGroundComesOutAtItsOwnHeight) {
    for (float y : {0.0f, 2.0f, -3.7f}) {
        // A scene of its own for each height, so the grounds do not add up; the fixture's scene
        // stays unused.
        Scene s;
        Object& g = s.CreateObject("Ground");
        g.transform().localPosition = {0, y, 0};
        // A height of 0 is still ground, as the box covers 10 x 10 m seen from above. Its top is
        // then the object's own y.
        g.AddComponent<NavMeshArea>().size = {10, 0, 10};
        NavMeshWorld& w = s.GetSystem<NavMeshWorld>();
        Vec3 p;
        // Asked from 1 m above the ground with a reach of 2 m, so the point has to be brought
        // down: for ground at 2 it goes in at y 3 and comes out at 2.
        ASSERT_TRUE(w.SamplePosition({1, y + 1, 2}, 2, &p)) << "ground at " << y;
        EXPECT_NEAR(p.y, y, 1e-3f);
        EXPECT_NEAR(p.x, 1, 1e-4f);
        EXPECT_NEAR(p.z, 2, 1e-4f);
    }
}

// Level polygons answer the height from their own outline; everything else asks Detour. Either
// way the answer is Detour's to the bit, inside, on and outside the outlines, on level ground at
// several heights and on a ramp between them.
TEST_F(NavMeshBuild, HeightsAbovePolygonsAreDetoursToTheBit) {
    Ground(-5, 5, 0, 20);
    Ground(-5, 5, 20, 30, 1.3f);
    Ground(5, 15, 12, 18, -0.7f);
    Object& ramp = Ground(-5, 5, 30, 40, 1.3f);
    ramp.transform().localPosition = {0, 2.5f, 35};
    ramp.transform().localRotation = FromEuler({-12, 0, 0});
    Ground(20, 30, 0, 10, 0.4f);  // a plain rectangle on its own, looked up by its box
    const NavMesh* mesh = nav().EnsureNavMesh();
    ASSERT_NE(mesh, nullptr);
    int inside = 0, outside = 0;
    std::vector<Vec2> points;
    for (float x = -6; x <= 31; x += 0.37f)
        for (float z = -1; z <= 41; z += 0.29f)
            points.push_back({x, z});
    // Across the rectangle's edges (0.5 m or so in from the ground's) in steps of a centimetre.
    for (float d = -0.4f; d <= 0.4f; d += 0.01f)
        for (float along : {2.3f, 5.0f, 7.9f}) {
            for (float x : {20.5f, 29.5f})
                points.push_back({x + d, along});
            for (float z : {0.5f, 9.5f})
                points.push_back({20 + along, z + d});
        }
    for (const Vec2 xz : points) {
        const float x = xz.x, z = xz.y;
        Vec3 p{x, 1, z};
        const PolyRef ref = mesh->FindNearest(p, {1, 5, 1}, nullptr);
        if (!ref)
            continue;
        for (float y : {-1.0f, 0.0f, 1.3f, 3.0f}) {
            p.y = y;
            float want = -99, got = -99;
            const bool in = dtStatusSucceed(mesh->query().getPolyHeight(ref, &p.x, &want));
            ASSERT_EQ(mesh->PolyHeight(ref, p, &got), in) << x << " " << z;
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                << x << " " << z << ": " << got << " against " << want;
            ++(in ? inside : outside);
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 100);
    float h = 7;
    EXPECT_FALSE(mesh->PolyHeight(0, {0, 0, 5}, &h));
    EXPECT_EQ(h, 7);
}

// Straight paths within one polygon are answered without Detour's search, and are Detour's to
// the bit: both ends inside, one outside, ends on top of each other or a hair apart.
TEST_F(NavMeshBuild, StraightPathsAreDetoursToTheBit) {
    Ground(-5, 5, 0, 20);
    Ground(-5, 5, 20, 30, 0.3f);
    const NavMesh* mesh = nav().EnsureNavMesh();
    ASSERT_NE(mesh, nullptr);
    std::mt19937 random(3);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    int same = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vec3 start{uniform(-5, 5), 0, uniform(-1, 31)};
        Vec3 end{uniform(-5.5f, 5.5f), 0.2f, uniform(-1, 31)};
        if (i % 10 == 0)
            end = start + Vec3(i % 20 ? 3e-5f : 0, 0, 0);
        const PolyRef ref = mesh->FindNearest(start, {1, 2, 1}, nullptr);
        if (!ref)
            continue;
        const PolyRef path[] = {ref};
        float want[5 * 3] = {}, got[5 * 3] = {};
        unsigned char wantFlags[5] = {}, gotFlags[5] = {};
        int n = 0;
        mesh->query().findStraightPath(&start.x, &end.x, path, 1, want, wantFlags, nullptr, &n, 5);
        ASSERT_EQ(mesh->StraightPath(start, end, path, 1, got, gotFlags, 5), n) << i;
        EXPECT_EQ(std::memcmp(got, want, sizeof(float) * 3 * n), 0) << i;
        EXPECT_EQ(std::memcmp(gotFlags, wantFlags, n), 0) << i;
        same += n == 1;
    }
    EXPECT_GT(same, 50);
}

TEST_F(NavMeshBuild, KeepsTheAgentRadiusClearOfEdges) {
    Ground(0, 10, 0, 10);
    // Has to be set before the first SamplePosition, which builds the navmesh; after that it would
    // wait for a Rebuild.
    nav().buildSettings.agentRadius = 1.0f;
    Vec3 p;
    ASSERT_TRUE(nav().SamplePosition({-0.5f, 0, 5}, 3, &p));
    EXPECT_NEAR(p.x, 1.0f, 0.3f);  // within a voxel of the eroded edge
    EXPECT_NEAR(p.z, 5.0f, 1e-3f);
    // The ground's edge is only 2.5 m away, within reach, but the navmesh begins near x 1, about
    // 3.5 m away. The distance counts to the navmesh, not to the ground.
    EXPECT_FALSE(nav().SamplePosition({-2.5f, 0, 5}, 3, &p))
        << "further than maxDistance from the mesh";
}

TEST_F(NavMeshBuild, LandTaggedObjectsAreUnitBoxesOfGround) {
    Object& land = scene.CreateObject("Land");
    land.SetTag("Land");
    // With no component on it, the object's box comes from position and scale alone: z 0 to 100
    // with its top at y 0. So z 90 is on it, and z 105 is 5 m past its end with a reach of only 1
    // m.
    land.transform().localPosition = {0, -0.5f, 50};
    land.transform().localScale = {8, 1, 100};
    Vec3 p;
    ASSERT_TRUE(nav().SamplePosition({0, 0, 90}, 1, &p));
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_FALSE(nav().SamplePosition({0, 0, 105}, 1, &p));
}

TEST_F(NavMeshBuild, RotatedAndInactiveGround) {
    // A box turned 90 degrees about y spans x instead of z; an inactive one is no ground.
    Object& g = Ground(-1, 1, -10, 10);
    // Turning the object after Ground has made it still counts, because nothing is built before
    // the first query. The box then spans x -10 to 10 and z -1 to 1.
    g.transform().SetEulerAngles({0, 90, 0});
    Object& off = Ground(50, 60, 50, 60);
    off.SetActive(false);
    Vec3 p;
    EXPECT_TRUE(nav().SamplePosition({8, 0, 0}, 0.5f, &p));
    EXPECT_FALSE(nav().SamplePosition({0, 0, 8}, 0.5f, &p));
    EXPECT_FALSE(nav().SamplePosition({55, 0, 55}, 0.5f, &p));
}

TEST_F(NavMeshBuild, NoGroundMeansNoNavMeshAndAgentsStayPut) {
    // Capturing starts before the agent exists, so a line logged while it is being added is
    // counted too.
    LogCapture log;
    NavMeshAgent& a = Agent({0, 0, 0});
    EXPECT_FALSE(a.SetDestination({5, 0, 0}));
    // Twelve frames, each of them a chance to log the failure again.
    Run(0.2f);
    EXPECT_EQ(nav().navMesh(), nullptr);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(a.transform().position(), Vec3(0));
    EXPECT_TRUE(log.Contains("no walkable area"));
    EXPECT_EQ(log.lines().size(), 1u) << "the failure is said once, not every frame";
}

TEST_F(NavMeshBuild, AgentEnabledBeforeTheGroundIsPlacedOnceThereIsOne) {
    NavMeshAgent& a = Agent({2, 0, 2});
    Ground(0, 10, 0, 10);
    EXPECT_TRUE(a.SetDestination({8, 0, 8}));  // builds the navmesh on first need
    EXPECT_TRUE(a.isOnNavMesh());
    // The way is about 8.5 m, a little over 2 s at 4 m/s.
    Run(4);
    EXPECT_LT(FlatDistance(a.transform().position(), {8, 0, 8}), 0.05f);
}

TEST_F(NavMeshBuild, RebuildTakesTheGroundAsItIsAndKeepsAgentsGoing) {
    Ground(-5, 5, -5, 30);
    Object& yard = Ground(20, 30, -5, 5);
    NavMeshAgent& a = Agent({0, 0, 0});
    ASSERT_TRUE(a.SetDestination({0, 0, 25}));
    // Lets the agent get a few metres along, so that Rebuild meets it in the middle of its path.
    Run(1);
    Vec3 p;
    EXPECT_TRUE(nav().SamplePosition({25, 0, 0}, 0.1f, &p));
    // Disabling the area alone takes its ground away at the next build, while the object stays
    // active.
    yard.GetComponent<NavMeshArea>()->SetEnabled(false);
    EXPECT_TRUE(nav().SamplePosition({25, 0, 0}, 0.1f, &p)) << "built once, until asked again";
    ASSERT_TRUE(nav().Rebuild());
    EXPECT_FALSE(nav().SamplePosition({25, 0, 0}, 0.1f, &p));
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.hasPath());
    Run(8);
    EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 25}), 0.05f);
}

// A scene that arrives through loading is built at load, before any frame runs.
class GroundAndAgent : public Template {
  public:
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& s, Object* parent) const override {
        Object& g = s.CreateUnborn("Ground", parent);
        g.SetTag("Land");
        g.transform().localPosition = {0, -0.5f, 0};
        g.transform().localScale = {20, 1, 20};
        Object& z = s.CreateUnborn("Zombie", parent);
        // Starts 0.3 m above the top of the ground, so a height of 0 after loading shows that the
        // agent was put down and did not merely stay where it was.
        z.transform().localPosition = {3, 0.3f, 4};
        z.AddComponent<NavMeshAgent>();
        return {&g, &z};
    }

  private:
    std::string name_ = "Yard";
};

TEST_F(NavMeshBuild, SceneLoadBuildsTheNavMeshAndPlacesItsAgents) {
    Object& old = Ground(100, 110, 100, 110);
    // Builds for the old ground first, so loading has to replace a navmesh and not just make the
    // first one. The two grounds lie some 90 m apart, so neither can answer for the other.
    EXPECT_NE(nav().EnsureNavMesh(), nullptr);
    (void)old;
    scene.SetSceneSource([](std::string_view, std::vector<std::string>&) -> TemplateRef {
        return std::make_shared<GroundAndAgent>();
    });
    ASSERT_TRUE(scene.LoadNow("Yard"));
    ASSERT_NE(nav().navMesh(), nullptr);
    Vec3 p;
    EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 0.5f, &p)) << "the new scene's ground";
    EXPECT_FALSE(nav().SamplePosition({105, 0, 105}, 0.5f, &p)) << "the old scene's ground is gone";
    NavMeshAgent* z = scene.Find("Zombie")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(z->isOnNavMesh());
    // No frame has run since LoadNow, so the load itself must have set the height.
    EXPECT_NEAR(z->transform().position().y, 0, 1e-3f) << "put on the ground at once";
}

}  // namespace
}  // namespace horde::test
