// The proximity queries: the first entry in list order within range (not the nearest), -1
// while the level is idle, living turrets and members only; and the grid behind them, which
// must give the answer of a plain scan in list order.
#include "level/ProximityGrid.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class NearbyTest : public GameTest {
  protected:
    // A level whose horde is put on its list by hand (its own spawner found no templates).
    LevelHandler& Started() {
        LevelHandler& l = Level();
        Frame();
        l.en_LevelHandlerState = LEVEL_PLAY;
        return l;
    }
};

TEST_F(NearbyTest, BothQueriesAnswerMinusOneWhileTheLevelIsIdle) {
    Turret({0, 0, 1});
    LevelHandler& l = Level();
    Frame();
    l.m_NpcList.emplace_back(&Zombie({0, 0, 1}).gameObject());
    ASSERT_EQ(l.i_EnemyNum, 1);
    EXPECT_EQ(l.GetEnemyNearby({0, 0, 0}, 10), -1);
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 10), -1);
    l.en_LevelHandlerState = LEVEL_PLAY;
    EXPECT_EQ(l.GetEnemyNearby({0, 0, 0}, 10), 0);
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 10), 0);
}

TEST_F(NearbyTest, TheFirstLivingMemberInListOrderIsChosenNotTheNearest) {
    LevelHandler& l = Started();
    Npc_AI& near = Zombie({0, 0, 1});
    Npc_AI& far = Zombie({0, 0, 9});
    Npc_AI& dead = Zombie({0, 0, 0.5f});
    dead.bDead = true;
    for (Npc_AI* z : {&dead, &far, &near})
        l.m_NpcList.emplace_back(&z->gameObject());
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 10), 1);
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 9), 2);  // strictly nearer than the distance
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 0.9f), -1);
    far.bDead = true;  // during the frame: seen at once
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 10), 2);
    EXPECT_EQ(l.GetPlayerNearby({0, 9, 0}, 9), -1);  // the distance is in 3D
}

TEST_F(NearbyTest, OnlyLivingTurretsAreDefendersToFind) {
    Make("Guard", {0, 0, 1}, "Player");  // tagged, but no turret
    GunTurret_AI& dead = Turret({0, 0, 2});
    dead.bDead = true;
    GunTurret_AI& far = Turret({0, 0, 8});
    Turret({0, 0, 3});
    LevelHandler& l = Started();
    ASSERT_EQ(l.i_EnemyNum, 4);
    EXPECT_EQ(l.GetEnemyNearby({0, 0, 0}, 10), 2);
    EXPECT_EQ(l.GetEnemyNearby({0, 0, 0}, 5), 3);
    far.GetDemage(1000);
    EXPECT_EQ(l.GetEnemyNearby({0, 0, 0}, 10), 3);
    EXPECT_EQ(l.GetEnemyNearby({0, 0, 0}, 1.5f), -1);
}

TEST_F(NearbyTest, MembersAreFoundWhereTheyStandEachFrame) {
    LevelHandler& l = Started();
    Npc_AI& z = Zombie({0, 0, 50});
    l.m_NpcList.emplace_back(&z.gameObject());
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 10), -1);
    z.transform().SetPosition({0, 0, 5});
    Frame();
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 0}, 10), 0);
    EXPECT_EQ(l.GetPlayerNearby({0, 0, 50}, 10), -1);
}

// The grid against the definition: the lowest index that passes, scanning the whole list.
TEST(ProximityGridTest, GivesTheAnswerOfAScanInListOrder) {
    Random::InitState(7);
    ProximityGrid grid;
    for (int round = 0; round < 40; ++round) {
        const int n = Random::Range(0, 400);
        // A corridor with some far outliers, clusters at cell borders and repeated points.
        std::vector<Vec3> points;
        std::vector<int> indices;
        std::vector<bool> accepted;
        for (int i = 0; i < n; ++i) {
            Vec3 p{Random::Range(-6.0f, 6.0f), Random::Range(-1.0f, 1.0f),
                   Random::Range(-20.0f, 300.0f)};
            const int kind = Random::Range(0, 20);
            if (kind == 0)
                p *= 40.0f;
            else if (kind == 1)
                p.z = std::round(p.z / 8) * 8;
            else if (kind == 2 && !points.empty())
                p = points.back();
            points.push_back(p);
            indices.push_back(3 * i + 1);
            accepted.push_back(Random::Range(0, 4) != 0);
        }
        if (n > 0 && round % 5 == 0)
            points[0] = Vec3(NAN, 0, 0);
        grid.Build(points, indices, round % 2 ? 8.0f : 2.5f);
        auto accept = [&](int index) { return accepted[(index - 1) / 3]; };
        for (int q = 0; q < 200; ++q) {
            const Vec3 p{Random::Range(-30.0f, 30.0f), Random::Range(-2.0f, 2.0f),
                         Random::Range(-50.0f, 350.0f)};
            float r = Random::Range(0.0f, 40.0f);
            if (q % 50 == 0)
                r = INFINITY;
            // Exactly at the distance of a point: strictly nearer only.
            if (q % 7 == 0 && n > 1)
                r = glm::distance(p, points[Random::Range(1, n)]);
            int expected = -1;
            for (int i = 0; i < n && expected < 0; ++i)
                if (glm::distance(points[i], p) < r && accepted[i])
                    expected = indices[i];
            ASSERT_EQ(grid.FirstWithin(p, r, accept), expected)
                << "round " << round << " query " << q << " r " << r;
        }
    }
}

TEST(ProximityGridTest, NoDistanceOrNoPointFindsNothing) {
    ProximityGrid grid;
    EXPECT_EQ(grid.FirstWithin({0, 0, 0}, 10, [](int) { return true; }), -1);
    grid.Build({{0, 0, 0}, {1, 0, 0}}, {0, 1}, 8);
    for (float r : {0.0f, -1.0f, NAN})
        EXPECT_EQ(grid.FirstWithin({0, 0, 0}, r, [](int) { return true; }), -1) << r;
    EXPECT_EQ(grid.FirstWithin({NAN, 0, 0}, 10, [](int) { return true; }), -1);
    EXPECT_EQ(grid.FirstWithin({0, 0, 0}, INFINITY, [](int i) { return i == 1; }), 1);
}

}  // namespace
