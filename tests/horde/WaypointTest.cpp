/*
 * Checks the order in which patrol nodes are visited, first as plain index rules and then with
 * members walking in a scene. The rule cases feed the result of FirstWaypoint through one of the
 * two Next functions and compare the whole sequence. The scene tests build a path of child
 * objects, hand it to a member in the Spawn callback and follow its iCurWayPoint frame by frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/GameFixture.h"

namespace horde::test {
namespace {

// ---- the rules alone

struct RuleCase {
    const char* name;
    int count;
    bool loop;
    int first;
    std::vector<int> visits;  // the first node, then each advance
};

class PathRules : public testing::TestWithParam<RuleCase> {};

TEST_P(PathRules, VisitNodesInOrder) {
    const RuleCase& c = GetParam();
    // The index alone cannot tell the way: from node 1 of three the next is 2 going out and 0
    // coming back. The direction therefore has to live across the calls.
    int direction = 1;
    int i = FirstWaypoint(c.first, c.count);
    std::vector<int> visits{i};
    // The expected list also sets the number of steps: eight entries mean the first node and seven
    // advances.
    while (visits.size() < c.visits.size()) {
        i = c.loop ? NextWaypointLoop(i, c.count) : NextWaypointBackAndForth(i, direction, c.count);
        visits.push_back(i);
    }
    EXPECT_EQ(visits, c.visits);
}

// A first index outside the path falls back to 0, and so does a path with no nodes, so an index of
// 0 does not prove that a node exists. The case names become test names and must stay unique,
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Waypoints, PathRules,
    testing::Values(RuleCase{"ThreeBackAndForth", 3, false, 0, {0, 1, 2, 1, 0, 1, 2, 1}},
                    RuleCase{"ThreeLoop", 3, true, 0, {0, 1, 2, 0, 1, 2, 0}},
                    RuleCase{"TwoBackAndForth", 2, false, 0, {0, 1, 0, 1, 0}},
                    RuleCase{"TwoLoop", 2, true, 0, {0, 1, 0, 1, 0}},
                    RuleCase{"FromTheLastNodeTurnsBack", 4, false, 3, {3, 2, 1, 0, 1}},
                    RuleCase{"FirstBeyondThePathStartsAtZero", 5, true, 7, {0, 1, 2}},
                    RuleCase{"NegativeFirstStartsAtZero", 5, false, -2, {0, 1, 2}},
                    RuleCase{"OneNodeLoopStays", 1, true, 0, {0, 0, 0}},
                    RuleCase{"OneNodeBackAndForthStays", 1, false, 0, {0, 0, 0}},
                    RuleCase{"NoNodeLoop", 0, true, 0, {0, 0}},
                    RuleCase{"NoNodeBackAndForth", 0, false, 3, {0, 0}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// ---- paths in a scene and members walking them

class PathTest : public HordeTest {
  protected:
    // A path of nodes at the given positions, one child each; `bare` children get no node.
    Waypoint_Union& MakePath(const std::vector<Vec3>& nodes, const std::vector<bool>& bare = {}) {
        Object& root = scene.CreateUnborn("Path", nullptr);
        auto& path = root.AddComponent<Waypoint_Union>();
        for (size_t i = 0; i < nodes.size(); ++i) {
            Object& child = scene.CreateUnborn("Node" + std::to_string(i), &root);
            child.transform().SetPosition(nodes[i]);
            // `bare` may be shorter than `nodes`; children beyond its end get a node.
            if (i < bare.size() && bare[i])
                continue;
            // The node may sit below its child, as a marker model would hold it.
            Object& marker = scene.CreateUnborn("Marker", &child);
            marker.AddComponent<Waypoint_Node>();
        }
        // Birth comes last, so the path comes alive with all its children and markers in place.
        scene.Birth({&root});
        return path;
    }

    // The nodes a member heads for over `seconds`, each change recorded once.
    std::vector<int> Walk(Member& m, float seconds) {
        std::vector<int> seen;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Frame();
            // Compares with the last entry only, so a node headed for over many frames counts
            // once, while a later return to it is recorded again.
            if (seen.empty() || seen.back() != m.ai->iCurWayPoint)
                seen.push_back(m.ai->iCurWayPoint);
        }
        return seen;
    }
};

TEST_F(PathTest, ListsOneEntryPerChildInChildOrder) {
    // The bare child in the middle keeps its place, so node 2 is still found at index 2. An index
    // past the end reads as empty too.
    Waypoint_Union& path = MakePath({{0, 0, 0}, {0, 0, 4}, {3, 0, 4}}, {false, true, false});
    ASSERT_EQ(path.count(), 3);
    EXPECT_EQ(path.NodePosition(0), Vec3(0, 0, 0));
    EXPECT_FALSE(path.NodePosition(1)) << "a child without a node is an empty entry";
    EXPECT_EQ(path.NodePosition(2), Vec3(3, 0, 4));
    EXPECT_FALSE(path.NodePosition(3));
}

TEST_F(PathTest, MemberWalksBackAndForthOrLoops) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "back and forth");
        Waypoint_Union& path = MakePath({{0, 0, 2}, {0, 0, 6}, {4, 0, 6}});
        Member m = Spawn({0, 0, 0}, [&](Member& s) {
            s.ai->m_Waypoint_Union = Ref<Waypoint_Union>(&path);
            s.ai->bLoopWayPoint = loop;
            s.ai->fWalkSpeed = 6;
        });
        // At speed 6 the loop needs about 2 + 4 + 4 + 5.7 = 15.7 units before it heads for node 1
        // again, under 3 s at full speed. Seven seconds leave room for starting and turning.
        const std::vector<int> seen = Walk(m, 7);
        EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_PATROL);
        const std::vector<int> expected =
            loop ? std::vector<int>{0, 1, 2, 0, 1} : std::vector<int>{0, 1, 2, 1, 0};
        ASSERT_GE(seen.size(), expected.size());
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + expected.size()), expected);
        // Clears the member and its path away, so the second round runs without the first one's
        // objects.
        scene.Destroy(*m.root);
        scene.Destroy(path.gameObject());
        Frame();
    }
}

TEST_F(PathTest, EmptyEntriesAreSkipped) {
    Waypoint_Union& path = MakePath({{0, 0, 2}, {0, 0, 5}, {0, 0, 8}}, {false, true, false});
    Member m = Spawn({0, 0, 0}, [&](Member& s) {
        s.ai->m_Waypoint_Union = Ref<Waypoint_Union>(&path);
        s.ai->bLoopWayPoint = true;
    });
    float furthest = 0;
    std::vector<int> seen;
    for (int f = 0; f < 6 * 60; ++f) {
        Frame();
        furthest = std::max(furthest, m.root->transform().position().z);
        if (seen.empty() || seen.back() != m.ai->iCurWayPoint)
            seen.push_back(m.ai->iCurWayPoint);
    }
    ASSERT_GE(seen.size(), 4u);
    // The empty entry still shows up as a current index; the member steps over it and does not
    // drop it from the order.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_GT(furthest, 7.0f) << "walks from node 0 to node 2 past the empty entry";
}

TEST_F(PathTest, TooFewNodesStayOnNodeZeroAndNoNodesMeanWaiting) {
    Waypoint_Union& one = MakePath({{0, 0, 3}});
    Member single = Spawn({0, 0, 0}, [&](Member& s) {
        s.ai->m_Waypoint_Union = Ref<Waypoint_Union>(&one);  // back and forth on one node
    });
    Waypoint_Union& none = MakePath({});
    Member idle =
        Spawn({3, 0, 0}, [&](Member& s) { s.ai->m_Waypoint_Union = Ref<Waypoint_Union>(&none); });
    Waypoint_Union& ignored = MakePath({{0, 0, 3}, {0, 0, 6}});
    Member waiting = Spawn({-3, 0, 0}, [&](Member& s) {
        s.ai->m_Waypoint_Union = Ref<Waypoint_Union>(&ignored);
        s.ai->bUseWait = true;
    });
    // Walk runs frames for the whole scene, so the other two members have had the same three
    // seconds to move when they are checked below.
    const std::vector<int> seen = Walk(single, 3);
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(single.ai->en_NpcAiState, NPC_AI_PATROL);
    EXPECT_NEAR(single.root->transform().position().z, 3, 0.6f) << "stands at its one node";

    for (Member* m : {&idle, &waiting}) {
        EXPECT_EQ(m->ai->en_NpcAiState, NPC_AI_WAIT);
        EXPECT_TRUE(m->agent->isStopped);
        // Only one of the two was given this flag in its setup; the other gets it from having a
        // path without nodes.
        EXPECT_TRUE(m->ai->bUseWait);
        EXPECT_NEAR(m->root->transform().position().z, 0, 0.01f);
    }
}

}  // namespace
}  // namespace horde::test
