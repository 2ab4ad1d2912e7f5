// One agent at a time: arriving, stopping, being disabled, turning, warping, path length.
#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"

namespace horde::test {
namespace {

using Agents = NavTestScene;

// Runs one walker towards a goal 30 units away for several mixes of stopping distance, speed and
// acceleration, and checks both that it reaches full speed and that it brakes to rest in the right
// place.
TEST_F(Agents, ComesToRestWithinItsStoppingDistance) {
    struct Case {
        float stoppingDistance, speed, acceleration;
    };
    // Braking distance is speed squared over twice the acceleration: 16 / 40 = 0.4 for the first
    // case but 36 / 6 = 6 for the last, which must begin to slow long before its goal.
    for (const Case c : {Case{0, 4, 20}, Case{1, 4, 20}, Case{2.5f, 10, 100}, Case{0.5f, 6, 3}}) {
        SCOPED_TRACE(testing::Message() << "stop " << c.stoppingDistance << " speed " << c.speed
                                        << " accel " << c.acceleration);
        Scene s;
        Object& g = s.CreateObject("Ground");
        g.AddComponent<NavMeshArea>().size = {10, 0, 40};
        Object& o = s.CreateObject("Walker");
        o.transform().localPosition = {0, 0, -15};
        auto& a = o.AddComponent<NavMeshAgent>();
        a.stoppingDistance = c.stoppingDistance;
        a.speed = c.speed;
        a.acceleration = c.acceleration;
        const Vec3 goal{0, 0, 15};
        ASSERT_TRUE(a.SetDestination(goal));
        float fastest = 0;
        for (int i = 0; i < 60 * 15; ++i) {
            s.Frame(kDt);
            fastest = std::max(fastest, glm::length(a.velocity()));
        }
        const float left = FlatDistance(o.transform().position(), goal);
        EXPECT_LE(left, c.stoppingDistance + 0.01f);
        EXPECT_GE(left, c.stoppingDistance - 0.3f)
            << "stops at its stopping distance, not short of it";
        EXPECT_LT(glm::length(a.velocity()), 1e-3f);
        EXPECT_LE(fastest, c.speed + 1e-3f);
        // The way is long enough for full speed: even the last case needs 6 units to speed up and
        // 6 to brake.
        EXPECT_GT(fastest, c.speed * 0.99f);
        EXPECT_TRUE(a.hasPath()) << "an arrived agent keeps its destination";
        // The remaining distance is measured to the goal itself, so it ends near the stopping
        // distance, not at 0.
        EXPECT_NEAR(a.remainingDistance(), left, 1e-3f);
    }
}

// Checks that stopping freezes an agent without dropping its path, and that others steer around it
// instead of shoving it.
TEST_F(Agents, StoppedAgentStandsStillKeepsItsDestinationAndIsNotPushed) {
    Ground(-5, 5, -20, 20);
    NavMeshAgent& a = Agent({0, 0, -10});
    const Vec3 goal{0, 0, 10};
    ASSERT_TRUE(a.SetDestination(goal));
    Run(1);
    a.SetStopped(true);
    EXPECT_EQ(a.velocity(), Vec3(0)) << "stands still at once";
    const Vec3 held = a.transform().position();
    // Another agent walks right through where the stopped one stands.
    NavMeshAgent& b = Agent({0, 0, held.z + 5});
    ASSERT_TRUE(b.SetDestination({0, 0, held.z - 5}));
    for (int i = 0; i < 180; ++i) {
        scene.Frame(kDt);
        ASSERT_EQ(a.transform().position(), held) << "frame " << i;
        // A straight walk would bring the centres together, so this gap shows that b goes around.
        ASSERT_GE(FlatDistance(b.transform().position(), held), 0.85f) << "frame " << i;
    }
    EXPECT_TRUE(a.isStopped);
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(FlatDistance(a.destination(), goal), 0, 1e-3f);
    EXPECT_LT(FlatDistance(b.transform().position(), {0, 0, held.z - 5}), 0.1f) << "went around it";

    a.SetStopped(false);
    Run(8);
    EXPECT_LT(FlatDistance(a.transform().position(), goal), 0.05f);
}

// Unlike SetStopped, a plain write acts in the next frame, so the resting position is read after
// that frame.
TEST_F(Agents, StoppedFieldWrittenDirectlyTakesEffectAtTheNextUpdate) {
    Ground(-5, 5, -20, 20);
    NavMeshAgent& a = Agent({0, 0, -10});
    ASSERT_TRUE(a.SetDestination({0, 0, 10}));
    Run(0.5f);
    a.isStopped = true;
    scene.Frame(kDt);
    const Vec3 held = a.transform().position();
    Run(1);
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_EQ(a.velocity(), Vec3(0));
}

// A disabled agent must refuse destinations and count as off the mesh; the walker's path runs
// straight through its place.
TEST_F(Agents, DisabledAgentNeitherMovesNorBlocks) {
    Ground(-5, 5, -20, 20);
    NavMeshAgent& blocker = Agent({0, 0, 0});
    NavMeshAgent& walker = Agent({0, 0, -8});
    Run(0.1f);
    blocker.SetEnabled(false);
    const Vec3 there = blocker.transform().position();
    EXPECT_FALSE(blocker.SetDestination({0, 0, 10}));
    EXPECT_FALSE(blocker.isOnNavMesh());
    ASSERT_TRUE(walker.SetDestination({0, 0, 8}));
    float widest = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        scene.Frame(kDt);
        // Start and goal both lie at x = 0, so any detour shows up as a sideways offset.
        widest = std::max(widest, std::abs(walker.transform().position().x));
    }
    EXPECT_EQ(blocker.transform().position(), there);
    EXPECT_LT(widest, 1e-3f) << "walked straight through the disabled agent's place";
    EXPECT_LT(FlatDistance(walker.transform().position(), {0, 0, 8}), 0.05f);

    // Enabled again it joins the crowd where it stands, with no path.
    blocker.SetEnabled(true);
    EXPECT_TRUE(blocker.isOnNavMesh());
    EXPECT_FALSE(blocker.hasPath());
}

TEST_F(Agents, TurnsUprightTowardsItsHeadingAtItsAngularSpeed) {
    Ground(-20, 20, -20, 20);
    NavMeshAgent& a = Agent({0, 0, 0});
    // Degrees per second: the quarter turn from -z to +x takes about one second.
    a.angularSpeed = 90;
    // Tilted and facing -z; it is sent along +x.
    a.transform().SetEulerAngles({20, 180, 30});
    ASSERT_TRUE(a.SetDestination({15, 0, 0}));
    Vec3 lastForward = a.transform().forward();
    for (int i = 0; i < 120; ++i) {
        scene.Frame(kDt);
        const Transform& t = a.transform();
        ASSERT_NEAR(glm::dot(t.up(), kUp), 1, 1e-4f)
            << "upright from the first update, frame " << i;
        // Frame 0 is left out because standing upright changes the forward vector by itself, on
        // top of the turn.
        if (i > 0) {
            ASSERT_LE(AngleBetween(lastForward, t.forward()), 90 * kDt + 0.05f) << "frame " << i;
        }
        lastForward = t.forward();
    }
    const Vec3 v = glm::normalize(a.velocity());
    EXPECT_GT(glm::dot(a.transform().forward(), v), 0.999f) << "faces where it goes";

    // Rotation updates off: the agent leaves the object's rotation alone.
    a.updateRotation = false;
    a.transform().SetEulerAngles({0, 45, 10});
    const Quat set = a.transform().rotation();
    ASSERT_TRUE(a.SetDestination({-15, 0, 0}));
    Run(1);
    EXPECT_EQ(a.transform().rotation(), set);
}

// Measures distance along the path, not through the air, and checks that it shrinks as the agent
// walks.
TEST_F(Agents, RemainingDistanceFollowsThePathAroundCorners) {
    // An L of ground: along +z, then along +x. The path turns the inner corner.
    Ground(-1, 1, -1, 20);
    Ground(-1, 20, 18, 20);
    // With no margin the mesh reaches the inner corner exactly, so the bend lies at (1, 18).
    nav().buildSettings.agentRadius = 0;
    NavMeshAgent& a = Agent({0, 0, 0}, 0.3f);
    EXPECT_EQ(a.remainingDistance(), 0) << "no path";
    const Vec3 goal{18, 0, 19};
    ASSERT_TRUE(a.SetDestination(goal));
    // The shortest way bends at the inner corner (1, 18).
    const float expected =
        glm::distance(Vec3(0, 0, 0), Vec3(1, 0, 18)) + glm::distance(Vec3(1, 0, 18), goal);
    // About 18.03 + 17.03 = 35.06, against 26.17 for the straight line.
    EXPECT_NEAR(a.remainingDistance(), expected, 0.3f);
    EXPECT_GT(a.remainingDistance(), glm::distance(Vec3(0), goal) + 1)
        << "longer than the straight line";
    float last = a.remainingDistance();
    for (int i = 0; i < 60 * 10; ++i) {
        scene.Frame(kDt);
        ASSERT_LE(a.remainingDistance(), last + 1e-3f) << "frame " << i;
        last = a.remainingDistance();
        Vec3 p;
        ASSERT_TRUE(nav().SamplePosition(a.transform().position(), 0.01f, &p))
            << "stays on the ground, frame " << i;
    }
    EXPECT_LT(a.remainingDistance(), 0.02f);
    a.ResetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0);
}

// Checks that a long path planned in pieces is walked as one, at full speed and with the whole
// length reported.
TEST_F(Agents, FollowsAPathTooLongToPlanAtOnce) {
    // A corridor that narrows and widens every metre, many polygons end to end, and corridors
    // of at most 8 of them.
    CrowdSettings settings = nav().crowdSettings();
    settings.maxCorridor = 8;
    nav().SetCrowdSettings(settings);
    nav().buildSettings.agentRadius = 0.25f;
    for (int i = 0; i < 40; ++i) {
        // Half-widths of 2 and 1 take turns, so neighbouring strips can't merge into one long
        // polygon.
        const float w = i % 2 ? 1.0f : 2.0f;
        Ground(-w, w, float(i), float(i + 1));
    }
    NavMeshAgent& a = Agent({0, 0, 0.5f}, 0.25f, 10);
    a.acceleration = 100;
    ASSERT_TRUE(a.SetDestination({0, 0, 39.5f}));
    ASSERT_GT(nav().navMesh()->polygonCount(), 30);
    EXPECT_FALSE(a.pathComplete()) << "more polygons than one corridor holds";
    // From z = 0.5 to 39.5 is 39 units, though the corridor covers just the first part.
    EXPECT_NEAR(a.remainingDistance(), 39, 0.5f);
    float slowest = 1e9f;
    for (int i = 0; i < 60 * 6; ++i) {
        scene.Frame(kDt);
        const float z = a.transform().position().z;
        // The window leaves out the start and the final braking, which each take about 10 * 10 /
        // 200 = 0.5 units.
        if (z > 5 && z < 30)
            slowest = std::min(slowest, glm::length(a.velocity()));
    }
    EXPECT_GT(slowest, 9.0f) << "no braking at the end of each part";
    EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 39.5f}), 0.05f);
    EXPECT_TRUE(a.pathComplete()) << "the rest was planned on the way";
}

// A warp snaps to the mesh and clears speed and path at once; a failed one leaves the agent in
// place.
TEST_F(Agents, WarpMovesToTheNavMeshAndDropsThePath) {
    Ground(-10, 10, -10, 10);
    NavMeshAgent& a = Agent({0, 0, 0});
    ASSERT_TRUE(a.SetDestination({0, 0, 9}));
    Run(0.5f);
    ASSERT_GT(glm::length(a.velocity()), 1);

    EXPECT_TRUE(a.Warp({5, 1.5f, -5}));  // above the ground: lands on it
    EXPECT_EQ(a.transform().position(), Vec3(5, 0, -5));
    EXPECT_EQ(a.nextPosition(), Vec3(5, 0, -5));
    EXPECT_EQ(a.velocity(), Vec3(0));
    EXPECT_FALSE(a.hasPath());
    // Leftover speed or an old path would carry the agent away during this run.
    Run(0.5f);
    EXPECT_EQ(a.transform().position(), Vec3(5, 0, -5)) << "stays where it was warped";

    EXPECT_FALSE(a.Warp({100, 0, 100})) << "too far from any ground";
    EXPECT_EQ(a.transform().position(), Vec3(5, 0, -5));
    EXPECT_TRUE(a.isOnNavMesh());
}

// An outside write to the transform is taken up in the next frame, and the destination survives
// it, unlike with Warp.
TEST_F(Agents, MovingTheObjectPutsTheAgentThereStillHeadingForItsDestination) {
    Ground(-10, 10, -10, 10);
    NavMeshAgent& a = Agent({0, 0, -8});
    ASSERT_TRUE(a.SetDestination({0, 0, 8}));
    Run(0.5f);
    a.transform().SetPosition({6, 0, 0});
    scene.Frame(kDt);
    EXPECT_LT(FlatDistance(a.nextPosition(), {6, 0, 0}), 0.2f);
    Run(5);
    EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 8}), 0.05f);
}

// With position updates off the simulation walks on while the object stays; nextPosition gives the
// simulated place.
TEST_F(Agents, WithoutPositionUpdatesOnlyTheSimulatedPositionMoves) {
    Ground(-10, 10, -10, 10);
    NavMeshAgent& a = Agent({0, 0, -5});
    a.updatePosition = false;
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    Run(5);
    EXPECT_EQ(a.transform().position(), Vec3(0, 0, -5));
    EXPECT_LT(FlatDistance(a.nextPosition(), {0, 0, 5}), 0.05f);
}

// Covers a goal above the mesh, one on separate ground and one too far away; the first two are
// accepted, the third refused.
TEST_F(Agents, DestinationOffTheMeshOrOutOfReach) {
    Ground(-5, 5, -5, 5);
    Ground(20, 30, -5, 5);  // an island nobody can walk to
    NavMeshAgent& a = Agent({0, 0, 0});
    // Above the ground: heads for the point below it.
    ASSERT_TRUE(a.SetDestination({3, 4, 3}));
    EXPECT_LT(glm::distance(a.destination(), Vec3(3, 0, 3)), 1e-3f);
    EXPECT_TRUE(a.pathComplete());
    // On the island: walks to the nearest reachable point and rests there.
    ASSERT_TRUE(a.SetDestination({25, 0, 0}));
    // The call succeeds even for an unreachable goal, so this flag is what tells a partial path
    // apart.
    EXPECT_FALSE(a.pathComplete());
    Run(6);
    // The ground ends at x = 5 and the agent halts about half a unit inside it.
    EXPECT_NEAR(a.transform().position().x, 4.5f, 0.3f) << "the edge facing the island";
    EXPECT_LT(glm::length(a.velocity()), 1e-3f);
    // Nowhere near any ground: refused, the path stays.
    EXPECT_FALSE(a.SetDestination({0, 0, 300}));
    EXPECT_TRUE(a.hasPath());
}

}  // namespace
}  // namespace horde::test
