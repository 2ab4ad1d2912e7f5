// Many agents together: the neighbour grid and how a group shares the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "NavTestScene.h"
#include "platform/core/WorkerPool.h"
#include "platform/navigation/NeighbourGrid.h"

namespace horde::test {
namespace {

TEST(NeighbourGrid, FindsExactlyWhatABruteForceSearchFinds) {
    struct Layout {
        const char* what;
        float boundsZ0, boundsZ1;  // the bounds leave some points outside, as if off the mesh
        float atZ, spreadZ;        // where the points stand along z, and how far they spread
    } layouts[] = {
        {"across the ground", -3, 3, 0, 0.1f},
        // Only the rows the points stand on are kept; queries come from everywhere.
        {"on a stretch of a long road", -3, 300, 100, 0.2f},
        {"past the end of the ground", -3, 300, 305, 0.2f},
    };
    for (const Layout& l : layouts) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-40, 40);
        std::vector<Vec3> positions;
        std::vector<float> radii, heights;
        std::vector<int> ids;
        for (int i = 0; i < 2000; ++i) {
            // Dense along z, like a corridor, and on two floors.
            positions.push_back({coord(rng), i % 2 ? 0.0f : 3.0f, l.atZ + coord(rng) * l.spreadZ});
            radii.push_back(0.001f * float(i));
            heights.push_back(2 + 0.001f * float(i));
            if (i % 3)
                ids.push_back(i);  // not every slot is in use
        }
        const float cell = 1.5f;
        NeighbourGrid grid;
        // Built over a wider spread first: nothing of it may linger.
        grid.Build({0, 1, 2}, {{0, 0, l.boundsZ0}, {0, 0, l.boundsZ1}, {0, 0, 0}}, {1, 1, 1},
                   {1, 1, 1}, cell, {-35, 0, l.boundsZ0}, {35, 3, l.boundsZ1});
        grid.Build(ids, positions, radii, heights, cell, {-35, 0, l.boundsZ0}, {35, 3, l.boundsZ1});
        for (int q = 0; q < 300; ++q) {
            const float z = q % 7 ? l.atZ + coord(rng) * 1.5f * l.spreadZ
                                  : std::uniform_real_distribution<float>(-10, 310)(rng);
            const Vec3 p{coord(rng), 0, z};
            const float range = cell * float(q % 5 + 1) / 5;
            std::vector<int> found, expected;
            grid.ForEachNear(p, range, [&](int id, float x, float y, float z, float r, float h) {
                EXPECT_EQ(Vec3(x, y, z), positions[id]);
                EXPECT_EQ(r, radii[id]);
                EXPECT_EQ(h, heights[id]);
                if (glm::length(Vec2(x - p.x, z - p.z)) <= range)
                    found.push_back(id);
            });
            for (int id : ids)
                if (glm::length(Vec2(positions[id].x - p.x, positions[id].z - p.z)) <= range)
                    expected.push_back(id);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << l.what << ", query " << q;  // nobody twice, too
        }
    }
}

using Crowds = NavTestScene;

// Looks at each pair once, 3160 distances for 80 agents. With fewer than two agents the result
// stays 1e9, which passes a "greater than" check without showing anything.
float MinPairwiseDistance(const std::vector<NavMeshAgent*>& agents) {
    float best = 1e9f;
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
            best = std::min(best, FlatDistance(agents[i]->transform().position(),
                                               agents[j]->transform().position()));
    return best;
}

TEST_F(Crowds, AGroupSentToOnePointSpreadsAroundItInsteadOfCollapsing) {
    Ground(-20, 20, -20, 20);
    const float radius = 0.5f;
    std::vector<NavMeshAgent*> agents;
    // Five rows of eight, 1.2 m apart, which is more than the 1 m two radii take, so the group
    // does not start out squeezed.
    for (int i = 0; i < 40; ++i)
        agents.push_back(&Agent({-15.0f + (i % 8) * 1.2f, 0, -15.0f + (i / 8) * 1.2f}, radius));
    const Vec3 goal{8, 0, 8};
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->SetDestination(goal));
    float closest = 1e9f;
    for (int i = 0; i < 60 * 15; ++i) {
        scene.Frame(kDt);
        closest = std::min(closest, MinPairwiseDistance(agents));
    }
    // The bound is 0.6 m where two agents just touching would be 1 m apart: some overlap in the
    // press is accepted, collapse is not.
    EXPECT_GT(closest, radius * 1.2f) << "never squeezed much closer than their radii allow";
    float farthest = 0;
    for (NavMeshAgent* a : agents)
        farthest = std::max(farthest, FlatDistance(a->transform().position(), goal));
    // Packed without gaps, 40 discs of 0.5 m fill a circle of radius 3.16 m (40 x 0.25 = 10 =
    // 3.16²), which puts the outermost centres about 2.66 m out, just above this bound.
    EXPECT_GT(farthest, 2.5f) << "a crowd of 40 takes room around the goal";
    EXPECT_LT(farthest, 8.0f) << "and yet gathers at it (they set out 25 to 32 m away)";
    int resting = 0;
    for (NavMeshAgent* a : agents)
        resting += glm::length(a->velocity()) < 0.05f;
    EXPECT_EQ(resting, 40) << "and settles there";
}

TEST_F(Crowds, AHordeRunsDownACorridorWithoutPilingUp) {
    Ground(-5, 5, -10, 200);
    std::vector<NavMeshAgent*> agents;
    // Rows of seven, 1.2 m apart: eleven full rows and a last one of three, from z -8 to z 5.2.
    for (int i = 0; i < 80; ++i) {
        NavMeshAgent& a = Agent({-3.6f + (i % 7) * 1.2f, 0, -8.0f + (i / 7) * 1.2f}, 0.45f, 8);
        a.acceleration = 100;
        agents.push_back(&a);
    }
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->SetDestination({0, 0, 195}));
    float closest = 1e9f;
    // In 5 s at 8 m/s an agent covers at most 40 m, far short of z 195. So all should still be
    // running at the end, and the slowest one's speed is a fair check for anyone stuck.
    for (int i = 0; i < 60 * 5; ++i) {
        scene.Frame(kDt);
        closest = std::min(closest, MinPairwiseDistance(agents));
    }
    EXPECT_GT(closest, 0.45f * 1.2f);
    float slowest = 1e9f, minZ = 1e9f;
    for (NavMeshAgent* a : agents) {
        slowest = std::min(slowest, glm::length(a->velocity()));
        minZ = std::min(minZ, a->transform().position().z);
        Vec3 p;
        EXPECT_TRUE(nav().SamplePosition(a->transform().position(), 0.01f, &p)) << "on the ground";
    }
    EXPECT_GT(slowest, 6.0f) << "the whole horde is running, nobody is stuck";
    EXPECT_GT(minZ, 20.0f);
}

TEST_F(Crowds, StoppedAgentsAcrossTheWayHoldBackTheCrowdBehind) {
    // A corridor about 4 m wide for the agents' centres, closed by five stopped agents side by
    // side (the outer ones land on the edges of the navmesh).
    Ground(-2.5f, 2.5f, -20, 20);
    ASSERT_NE(nav().EnsureNavMesh(), nullptr);  // agents are put on it as they are made
    std::vector<NavMeshAgent*> wall, crowd;
    std::vector<Vec3> held;
    for (int i = 0; i < 5; ++i) {
        NavMeshAgent& a = Agent({-2.2f + 1.1f * i, 0, 5});
        a.SetStopped(true);
        wall.push_back(&a);
        // Recorded after placement, not taken from the numbers above: an outer agent asked for at
        // x -2.2 is moved to the edge of the navmesh, about x -2.
        held.push_back(a.transform().position());
    }
    for (int i = 0; i < 24; ++i) {
        NavMeshAgent& a = Agent({-1.8f + (i % 4) * 1.2f, 0, -15.0f + (i / 4) * 1.2f}, 0.5f, 8);
        a.acceleration = 100;
        crowd.push_back(&a);
    }
    for (NavMeshAgent* a : crowd)
        ASSERT_TRUE(a->SetDestination({0, 0, 15}));
    float closest = 1e9f;
    for (int f = 0; f < 60 * 8; ++f) {
        scene.Frame(kDt);
        for (NavMeshAgent* w : wall)
            for (NavMeshAgent* a : crowd)
                closest = std::min(
                    closest, FlatDistance(w->transform().position(), a->transform().position()));
    }
    for (NavMeshAgent* a : crowd)
        EXPECT_LT(a->transform().position().z, 5.0f) << "nobody got through";
    // Two radii of 0.5 m make 1 m, so an overlap of up to 0.1 m with a stopped agent is tolerated.
    EXPECT_GT(closest, 0.9f) << "nor pressed into the stopped ones";
    // Exact equality on purpose: the crowd must not push a stopped agent even slightly.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wall[i]->transform().position(), held[i]);
    EXPECT_GT(MinPairwiseDistance(crowd), 0.5f)
        << "the crowd behind waits rather than piles into itself";
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// One big horde on a road with blocks in the way: half of it sent to a point it gathers at,
// half to the far end down corridors too long to plan at once; some stopped a while, some
// re-sent on the way. Every agent's position and velocity after every update, as bits.
std::vector<uint32_t> RunBigHorde(int threads) {
    Scene scene;
    Object& road = scene.CreateObject("Road");
    road.transform().localPosition = {0, -0.5f, 90};
    auto& area = road.AddComponent<NavMeshArea>();
    area.size = {30, 1, 220};
    for (int b = 0; b < 18; ++b) {
        Object& block = scene.CreateObject("Block");
        block.SetTag("Land");
        block.transform().localPosition = {float(b % 4) * 5 - 7.5f, 1, 25 + 8 * float(b)};
        block.transform().localScale = {1.5f, 2, 1.5f};
    }
    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    CrowdSettings settings = nav.crowdSettings();
    settings.threads = threads;
    settings.minAgentsToThread = 1;
    settings.maxCorridor = 4;
    nav.SetCrowdSettings(settings);
    constexpr int kAgents = 2000, kPerRow = 24;
    // Made in a shuffled order, so that the agents next to each other on the ground are far
    // apart in the crowd's order and fall to different threads.
    std::vector<int> slots(kAgents);
    for (int i = 0; i < kAgents; ++i)
        slots[i] = i;
    std::shuffle(slots.begin(), slots.end(), std::mt19937(5));
    std::vector<NavMeshAgent*> horde;
    for (int i = 0; i < kAgents; ++i) {
        Object& o = scene.CreateObject("Agent");
        o.transform().localPosition = {-13.8f + 1.2f * float(slots[i] % kPerRow), 0,
                                       -10 + 1.2f * float(slots[i] / kPerRow)};
        auto& a = o.AddComponent<NavMeshAgent>();
        a.radius = i % 5 ? 0.5f : 0.6f;
        a.speed = 5 + float(i % 4);
        a.acceleration = 60;
        a.stoppingDistance = i % 3 ? 0.0f : 0.4f;
        horde.push_back(&a);
    }
    for (int i = 0; i < kAgents; ++i)
        EXPECT_TRUE(horde[i]->SetDestination(i % 2 ? Vec3(2, 0, 40) : Vec3(-3, 0, 190)));
    std::vector<uint32_t> bits;
    for (int u = 0; u < 300; ++u) {
        if (u == 40 || u == 160)
            for (int i = 0; i < kAgents; i += 9)
                horde[i]->isStopped = u == 40;
        if (u == 120)
            for (int i = 0; i < kAgents; i += 7)
                horde[i]->SetDestination({4, 0, 120});
        nav.Update(1.0f / 60);
        for (NavMeshAgent* a : horde)
            for (const Vec3 v : {a->transform().position(), a->velocity()})
                for (int k = 0; k < 3; ++k)
                    bits.push_back(std::bit_cast<uint32_t>(v[k]));
    }
    return bits;
}

TEST(CrowdThreads, ABigHordeMovesTheSameToTheBitOnOneThreadAndOnSeveral) {
    if (WorkerPool::Shared().threads() < 2)
        GTEST_SKIP() << "this machine reports a single core";
    const std::vector<uint32_t> alone = RunBigHorde(1);
    const uint64_t before = WorkerPool::Shared().loopsShared();
    const std::vector<uint32_t> wide = RunBigHorde(0);
    EXPECT_GT(WorkerPool::Shared().loopsShared(), before) << "the second run went wide";
    ASSERT_EQ(alone.size(), wide.size());
    const size_t perUpdate = alone.size() / 300;
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ(alone[i], wide[i])
            << "update " << i / perUpdate << ", agent " << i % perUpdate / 6;
}

}  // namespace
}  // namespace horde::test
