// Ground the navmesh cannot be built on: refused with one line saying why, tried once, never
// a crash; a mirrored ground is ground like any other.
#include <gtest/gtest.h>

#include <limits>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"

namespace horde::test {
namespace {

// Gives a scene ground that no navmesh can be built on and watches NavMeshWorld fail: no navmesh,
// a reason in buildError, one logged line and a build count that stands still over further frames.
// A build starts when an agent needs the navmesh, through SetDestination or a frame, and a failed
// one is tried again once the ground has changed. The mirror test instead builds in short-lived
// scenes and compares what comes out with the result for plain ground.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Inside this fixture the name Ground means the class and hides the Ground method of NavTestScene,
// so its tests lay ground with Road or by hand.
class Ground : public NavTestScene {
  protected:
    // A 14 m x 40 m road of ground tagged "Land", like a level's.
    Object& Road(Vec3 position = {0, -0.5f, 0}, Vec3 scale = {14, 1, 40},
                 Vec3 colliderSize = {1, 1, 1}) {
        Object& land = scene.CreateObject("Land");
        land.SetTag("Land");
        land.transform().localPosition = position;
        land.transform().localScale = scale;
        // Size and scale multiply: by default 1 x 1 x 1 becomes 14 x 1 x 40 m, and with the centre
        // at y -0.5 the top lies at y 0.
        land.AddComponent<BoxCollider>().size = colliderSize;
        return land;
    }
    // A search with rfind from position 0 can match only at the very front of a line, so a line
    // that has the prefix further in is not counted.
    size_t NavigationLines(const LogCapture& log) const {
        size_t n = 0;
        for (const std::string& l : log.lines())
            n += l.rfind("navigation: ", 0) == 0;
        return n;
    }
};

TEST_F(Ground, BadGroundIsRefusedOnceWithItsReason) {
    // The cases tell the limits apart. A width of 10000 m reaches 5000 m to each side, past 4096,
    // while 300 x 1000 m reaches only 500 m and is refused for its extent as a whole. A NaN
    // compares false with every bound, so it needs a reason of its own.
    const struct {
        const char* what;
        Vec3 position, scale, size;
        const char* reason;
    } cases[] = {
        {"far on x", {1e7f, -0.5f, 0}, {14, 1, 40}, {1, 1, 1}, "beyond the 4096 m"},
        {"far on z", {0, -0.5f, -1e7f}, {14, 1, 40}, {1, 1, 1}, "beyond the 4096 m"},
        {"too high", {0, 1e4f, 0}, {14, 1, 40}, {1, 1, 1}, "(400 m on y)"},
        {"huge", {0, -0.5f, 0}, {10000, 1, 40}, {1, 1, 1}, "beyond the 4096 m"},
        {"too broad for one grid", {0, -0.5f, 0}, {300, 1, 1000}, {1, 1, 1}, "too large"},
        {"zero scale on x", {0, -0.5f, 0}, {0, 1, 40}, {1, 1, 1}, "no area seen from above"},
        {"zero scale on z", {0, -0.5f, 0}, {14, 1, 0}, {1, 1, 1}, "no area seen from above"},
        {"collider of zero extent", {0, -0.5f, 0}, {14, 1, 40}, {1, 1, 0}, "no area"},
        {"NaN position", {0, kNaN, 0}, {14, 1, 40}, {1, 1, 1}, "not finite"},
        {"infinite scale", {0, -0.5f, 0}, {kInf, 1, 40}, {1, 1, 1}, "not finite"},
        {"NaN collider", {0, -0.5f, 0}, {14, 1, 40}, {1, kNaN, 1}, "not finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, so the build count starts from zero and no earlier ground
        // is left in it.
        Scene s;
        Object& land = s.CreateObject("Land");
        land.SetTag("Land");
        land.transform().localPosition = c.position;
        land.transform().localScale = c.scale;
        land.AddComponent<BoxCollider>().size = c.size;
        Object& zombie = s.CreateObject("Zombie");
        NavMeshAgent& a = zombie.AddComponent<NavMeshAgent>();
        // Capturing has to begin before SetDestination asks for the navmesh, or the line logged by
        // the failure could be missed. The 30 frames that follow would bring out a repeated
        // attempt.
        LogCapture log;
        EXPECT_FALSE(a.SetDestination({0, 0, 10}));
        for (int i = 0; i < 30; ++i)
            s.Frame(kDt);
        NavMeshWorld& w = s.GetSystem<NavMeshWorld>();
        EXPECT_EQ(w.navMesh(), nullptr);
        EXPECT_NE(w.buildError().find(c.reason), std::string::npos) << w.buildError();
        EXPECT_EQ(NavigationLines(log), 1u);
        EXPECT_TRUE(log.Contains(w.buildError()));
        EXPECT_EQ(w.buildCount(), 1) << "the same ground is not built again";
        EXPECT_FALSE(a.isOnNavMesh());
    }
}

TEST_F(Ground, FailedBuildIsTriedAgainOnlyOnOtherGround) {
    // Mirrored and 1 m wide: nothing is left once agents keep their 0.5 m clear of the edges.
    Object& land = Road({0, -0.5f, 0}, {-1, 1, 40});
    NavMeshAgent& a = Agent({0, 0, -10});
    LogCapture log;
    // Sixty frames pass with an agent still waiting for a navmesh, yet the unchanged ground is
    // tried only once.
    Run(1);
    EXPECT_EQ(nav().navMesh(), nullptr);
    EXPECT_EQ(nav().buildCount(), 1) << "not once a frame";
    EXPECT_EQ(NavigationLines(log), 1u);
    EXPECT_TRUE(log.Contains("no walkable area left"));

    // Still mirrored, only wider, so it is the width and not the sign that decided the first
    // failure. A single frame is enough to notice the change, build again and place the waiting
    // agent.
    land.transform().localScale = {-14, 1, 40};
    Run(kDt);
    EXPECT_EQ(nav().buildCount(), 2);
    ASSERT_NE(nav().navMesh(), nullptr);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.SetDestination({0, 0, 10}));
}

TEST_F(Ground, MirroredGroundBuildsLikeTheUnmirrored) {
    // Returns plain values because the scene, and the navmesh with it, is gone when the lambda
    // ends. A missing navmesh gives a polygon count of -1. ASSERT cannot be used in a function
    // that returns a value, so the code after the EXPECT has to cope with null.
    const auto build = [](Vec3 scale, Vec3 size) {
        Scene s;
        Object& land = s.CreateObject("Land");
        land.SetTag("Land");
        land.transform().localPosition = {3, -0.5f, 20};
        land.transform().localScale = scale;
        land.AddComponent<BoxCollider>().size = size;
        NavMeshWorld& w = s.GetSystem<NavMeshWorld>();
        const NavMesh* mesh = w.EnsureNavMesh();
        EXPECT_NE(mesh, nullptr) << w.buildError();
        Vec3 p;
        // The ground spans x -4 to 10 and z 0 to 40. The point lies 2 m inside two of its edges
        // and away from the centre, so ground shifted by mirroring would show.
        const bool onTop = mesh && w.SamplePosition({8, 0, 38}, 0.1f, &p);
        return std::make_tuple(mesh ? mesh->polygonCount() : -1, mesh ? mesh->boundsMin() : Vec3(0),
                               mesh ? mesh->boundsMax() : Vec3(0), onTop, p.y);
    };
    const auto plain = build({14, 1, 40}, {1, 1, 1});
    // The plain build has to succeed first, or the mirrored ones could match it by failing the
    // same way.
    ASSERT_TRUE(std::get<3>(plain));
    EXPECT_NEAR(std::get<4>(plain), 0, 1e-3f);
    const Vec3 mirrors[] = {{-1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {-1, -1, -1}};
    for (const Vec3& m : mirrors)
        for (bool inCollider : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mirrored by " << m.x << " " << m.y << " " << m.z
                                            << (inCollider ? " in the collider" : " in the scale"));
            // The sign goes in by either of two ways: mirrored on x, it is a collider size of -1
            // under a scale of 14, or a size of 1 under a scale of -14.
            const auto r =
                inCollider ? build({14, 1, 40}, m) : build(Vec3(14, 1, 40) * m, {1, 1, 1});
            EXPECT_EQ(std::get<0>(r), std::get<0>(plain));
            // Bounds must match exactly; only the sampled height is given a small tolerance.
            EXPECT_EQ(std::get<1>(r), std::get<1>(plain));
            EXPECT_EQ(std::get<2>(r), std::get<2>(plain));
            EXPECT_EQ(std::get<3>(r), std::get<3>(plain));
            EXPECT_NEAR(std::get<4>(r), std::get<4>(plain), 1e-4f);
        }
}

}  // namespace
}  // namespace horde::test
