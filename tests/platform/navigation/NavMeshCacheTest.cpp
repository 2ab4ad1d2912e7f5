// Ground met again is served from the navmeshes a scene kept: the same navmesh as a build,
// and only for the same ground and settings, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"

namespace horde::test {
namespace {

using NavMeshKept = NavTestScene;

// What a test can see of a navmesh: its polygons, bounds and the points it snaps to.
std::vector<float> Fingerprint(const NavMesh& m) {
    // Holds 21 numbers: five for the polygon count and the bounds on x and z, then a hit flag and
    // three coordinates for each of four points. Tests compare them exactly, without a tolerance.
    std::vector<float> f = {static_cast<float>(m.polygonCount()), m.boundsMin().x, m.boundsMin().z,
                            m.boundsMax().x, m.boundsMax().z};
    // The points try different answers: the middle of the ground, a spot in the margin at its
    // corner, one on the yard, and one 2 m outside the edge at x -5 that has to be drawn in.
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(4.9f, 0, 29.9f), Vec3(25, 0, 4), Vec3(-7, 0, 12)}) {
        // Set to zero so that a miss cannot bring uninitialised numbers into an exact comparison.
        Vec3 at(0);
        f.push_back(m.SamplePosition(p, 3, &at) ? 1.0f : 0.0f);
        f.insert(f.end(), {at.x, at.y, at.z});
    }
    return f;
}

TEST_F(NavMeshKept, GroundThatComesBackIsServedAsBuilt) {
    Ground(-5, 5, -5, 30);
    Object& yard = Ground(20, 30, -5, 5);
    NavMeshAgent& a = Agent({0, 0, 0});
    ASSERT_TRUE(a.SetDestination({0, 0, 25}));
    // Keeps values and not the navmesh itself, so the later comparison does not depend on the
    // first navmesh outliving Rebuild.
    const std::vector<float> built = Fingerprint(*nav().navMesh());
    yard.SetActive(false);
    ASSERT_TRUE(nav().Rebuild());
    EXPECT_NE(Fingerprint(*nav().navMesh()), built) << "other ground, another navmesh";
    yard.SetActive(true);
    ASSERT_TRUE(nav().Rebuild());
    // SetDestination caused the first build and the two Rebuild calls the others. One served from
    // the cache counts in buildCount as well, hence 3 in all with 1 of them cached, and two
    // entries for the two different grounds.
    EXPECT_EQ(nav().buildCount(), 3);
    EXPECT_EQ(nav().cachedBuildCount(), 1);
    EXPECT_EQ(nav().cache().size(), 2u);
    EXPECT_EQ(Fingerprint(*nav().navMesh()), built);
    EXPECT_TRUE(a.isOnNavMesh()) << "agents are put back on a kept navmesh as on a built one";
    EXPECT_TRUE(a.hasPath());
    // 25 m at 4 m/s take a little over 6 s, so 8 s leave time to settle.
    Run(8);
    EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 25}), 0.05f);
}

TEST_F(NavMeshKept, OnlyTheSameGroundAndSettingsBitForBit) {
    struct Case {
        const char* change;
        std::function<void(Object& yard, NavMeshWorld& nav)> apply;
    };
    const Case cases[] = {
        {"the yard one float step further",
         [](Object& yard, NavMeshWorld&) {
             Vec3 p = yard.transform().localPosition;
             // At 25 the next float is only about 0.000002 m away, far less than a cell, so this
             // fails if the cache compares ground with a tolerance.
             p.x = std::nextafter(p.x, 100.0f);
             yard.transform().localPosition = p;
         }},
        {"the yard's box one float step wider",
         [](Object& yard, NavMeshWorld&) {
             auto* area = yard.GetComponent<NavMeshArea>();
             area->size.z = std::nextafter(area->size.z, 100.0f);
         }},
        {"a wider agent radius",
         [](Object&, NavMeshWorld& nav) { nav.buildSettings.agentRadius = 0.75f; }},
        {"a finer cell", [](Object&, NavMeshWorld& nav) { nav.buildSettings.cellSize = 0.2f; }},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so the cache and its counters start empty and a changed
        // setting does not reach the next case.
        Scene s;
        NavMeshWorld& w = s.GetSystem<NavMeshWorld>();
        Object& g = s.CreateObject("Ground");
        g.AddComponent<NavMeshArea>().size = {10, 1, 40};
        Object& yard = s.CreateObject("Yard");
        yard.transform().localPosition = {25, 0, 0};
        yard.AddComponent<NavMeshArea>().size = {10, 1, 10};
        ASSERT_TRUE(w.Rebuild()) << c.change;
        c.apply(yard, w);
        ASSERT_TRUE(w.Rebuild()) << c.change;
        EXPECT_EQ(w.cachedBuildCount(), 0) << c.change;
        EXPECT_EQ(w.cache().size(), 2u) << c.change;
        // The rebuild after the change had to miss. This one, with nothing changed since, has to
        // hit, which shows that the miss came from the change and not from a cache that never
        // matches.
        ASSERT_TRUE(w.Rebuild()) << c.change;
        EXPECT_EQ(w.cachedBuildCount(), 1) << c.change << ": unchanged since, it is kept";
    }
}

TEST(NavMeshCache, KeepsAtMostItsLimitDroppingTheOneUsedLongestAgo) {
    NavMeshCache cache;
    const NavMeshBuildSettings settings;
    // The boxes differ only in the x of their centre, which is enough to make each number a ground
    // of its own.
    auto ground = [](int i) {
        WalkableBox b;
        b.center = {static_cast<float>(i), 0, 0};
        return std::vector<WalkableBox>{b};
    };
    // Fills the cache exactly to its limit. Each entry holds ten bytes of its own number, so the
    // test can check the byte total and also tell whose entry Find returns.
    for (int i = 0; i < static_cast<int>(NavMeshCache::kMaxEntries); ++i)
        cache.Add(ground(i), settings,
                  std::vector<unsigned char>(10, static_cast<unsigned char>(i)));
    ASSERT_NE(cache.Find(ground(0), settings), nullptr);  // 0 is now the latest used, 1 the oldest
    cache.Add(ground(1000), settings, std::vector<unsigned char>(10, 7));
    EXPECT_EQ(cache.size(), NavMeshCache::kMaxEntries);
    // The dropped entry must also leave the byte total: ten bytes went out and ten came in.
    EXPECT_EQ(cache.bytes(), 10 * NavMeshCache::kMaxEntries);
    EXPECT_EQ(cache.Find(ground(1), settings), nullptr);
    const std::vector<unsigned char>* first = cache.Find(ground(0), settings);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->front(), 0);
    ASSERT_NE(cache.Find(ground(1000), settings), nullptr);
    cache.Add(ground(2000), settings, {});
    EXPECT_EQ(cache.Find(ground(2000), settings), nullptr) << "a failed build is not kept";
}

}  // namespace
}  // namespace horde::test
