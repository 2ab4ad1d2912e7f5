// The horde spawner: the grid, the column table, the draws among kinds and the profile's odd
// counts.
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class SpawnerTest : public GameTest {
  protected:
    // Nine kinds, each template naming its copies after its kind.
    std::vector<TemplateRef> NineKinds() {
        std::vector<TemplateRef> kinds;
        for (int k = 0; k < 9; ++k)
            kinds.push_back(MemberTemplate("kind" + std::to_string(k)));
        return kinds;
    }
    void Counts(std::initializer_list<std::pair<int, int>> counts) {
        ProFile::iQuestState.fill(0);
        for (auto [k, n] : counts)
            ProFile::iQuestState[k] = n;
    }
    std::vector<Vec3> Positions(const LevelHandler& l) {
        std::vector<Vec3> out;
        for (const Ref<Object>& m : l.m_NpcList)
            out.push_back(m.get()->transform().position());
        return out;
    }
};

TEST_F(SpawnerTest, FiveDrinkersStandInThreeColumnsOnTwoRows) {
    GameParameter& gp = Params();
    LevelHandler& l = Level(NineKinds());
    l.f_StartGrid_Z = 4;
    Frame();
    const std::vector<Vec3> at = Positions(l);
    ASSERT_EQ(at.size(), 5u);
    const Vec3 expected[] = {
        {-1.1f, 0, 4}, {0, 0, 4}, {1.1f, 0, 4}, {-1.1f, 0, 2.9f}, {0, 0, 2.9f}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(at[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(at[i].y, expected[i].y, 1e-5) << i;
        EXPECT_NEAR(at[i].z, expected[i].z, 1e-5) << i;
        EXPECT_EQ(l.m_NpcList[i].get()->name(), "kind0");
        EXPECT_TRUE(l.m_NpcList[i].get()->GetComponent<Npc_AI>()->bSpawnedByLevel);
    }
    EXPECT_EQ(l.i_NpcNum, 5);
    EXPECT_EQ(gp.iTotalEnemy, 5);
    EXPECT_EQ(gp.iLeftEnemy, 5);
    EXPECT_EQ(gp.iDeathEnemyCounter, 0);
}

TEST_F(SpawnerTest, TheHordeSizeChoosesTheColumns) {
    struct Case {
        int members, columns, rows, lastRow;
    };
    const Case cases[] = {{3, 3, 1, 3},  {20, 3, 7, 2},   {21, 5, 5, 1},   {50, 5, 10, 5},
                          {51, 7, 8, 2}, {100, 7, 15, 2}, {101, 9, 12, 2}, {200, 9, 23, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        FreshProcess();
        Scene s;
        Counts({{0, c.members / 2}, {5, c.members - c.members / 2}});
        LevelHandler& l = s.CreateObject("LevelHandler").AddComponent<LevelHandler>();
        l.m_NpcPrefabsList = NineKinds();
        s.Frame(1 / 60.0f);
        std::set<float> xs;
        std::map<float, int> rows;  // z -> members
        for (const Vec3& p : Positions(l)) {
            xs.insert(std::round(p.x * 100));
            ++rows[std::round(p.z * 100)];
        }
        EXPECT_EQ(static_cast<int>(xs.size()), c.columns);
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
        EXPECT_EQ(rows.begin()->second, c.lastRow);  // the last row is the one furthest back
        EXPECT_EQ(l.i_NpcNum, c.members);
    }
}

// Each draw picks uniformly among the kinds that still have members, whatever their counts:
// with one member of one kind and 99 of another, the lone one comes first about half the time.
// A kind leaves the draws as soon as it is spent, so each kind gets exactly its count.
TEST_F(SpawnerTest, EveryKindLeftIsEquallyLikelyAndASpentKindLeavesAtOnce) {
    int loneFirst = 0;
    const int runs = 100;
    for (int seed = 1; seed <= runs; ++seed) {
        FreshProcess();
        Random::InitState(static_cast<uint32_t>(seed));
        Scene s;
        Counts({{2, 1}, {7, 99}});
        LevelHandler& l = s.CreateObject("LevelHandler").AddComponent<LevelHandler>();
        l.m_NpcPrefabsList = NineKinds();
        s.Frame(1 / 60.0f);
        std::map<std::string, int> made;
        for (const Ref<Object>& m : l.m_NpcList)
            ++made[m.get()->name()];
        ASSERT_EQ(made, (std::map<std::string, int>{{"kind2", 1}, {"kind7", 99}})) << seed;
        loneFirst += l.m_NpcList[0].get()->name() == "kind2";
        EXPECT_EQ(l.NpcAvailabilityNum, 0);
    }
    EXPECT_GT(loneFirst, runs * 3 / 10);
    EXPECT_LT(loneFirst, runs * 7 / 10);
}

TEST_F(SpawnerTest, MembersFaceRandomWholeDegreeHeadingsAndStandUpright) {
    Counts({{0, 20}});
    LevelHandler& l = Level(NineKinds());
    Frame();
    std::set<int> headings;
    for (const Ref<Object>& m : l.m_NpcList) {
        const Transform& t = m.get()->transform();
        EXPECT_NEAR(glm::dot(t.up(), kUp), 1, 1e-5);
        const Vec3 e = t.eulerAngles();
        const float yaw = std::round(e.y);
        EXPECT_NEAR(e.y, yaw, 1e-2);
        headings.insert(static_cast<int>(yaw) % 360);
    }
    EXPECT_GT(headings.size(), 10u);
}

// The profile may hold loot flags past the nine kinds, negative or enormous counts, and a kind
// may have no template: only kinds with a template and a positive count are spawned, and
// never more than a thousand rows.
TEST_F(SpawnerTest, OnlyKindsWithATemplateAndAPositiveCountAreSpawned) {
    GameParameter& gp = Params();
    Counts({{0, 2}, {1, 3}, {3, -5}, {4, std::numeric_limits<int32_t>::min()}});
    for (int k = 9; k < ProFile::NUM_QUEST_RECORD; ++k)
        ProFile::iQuestState[k] = 1;
    std::vector<TemplateRef> kinds = NineKinds();
    kinds[1] = nullptr;
    LevelHandler& l = Level(kinds);
    Frame();
    EXPECT_EQ(l.i_NpcNum, 2);
    EXPECT_EQ(l.m_NpcList.size(), 2u);
    EXPECT_EQ(gp.iTotalEnemy, 2);
    EXPECT_EQ(gp.iLeftEnemy, 2);
    for (const Ref<Object>& m : l.m_NpcList)
        EXPECT_EQ(m.get()->name(), "kind0");
}

TEST_F(SpawnerTest, AnEnormousHordeStopsAtAThousandRows) {
    GameParameter& gp = Params();
    Counts({{0, std::numeric_limits<int32_t>::max()}, {1, std::numeric_limits<int32_t>::max()}});
    LevelHandler& l = Level(NineKinds());
    l.f_StartGrid_Z = 0;
    Frame();
    EXPECT_EQ(l.i_NpcNum, 9 * 1000);
    EXPECT_EQ(gp.iTotalEnemy, 9 * 1000);
    EXPECT_EQ(gp.iLeftEnemy, 9 * 1000);
    EXPECT_NEAR(l.m_NpcList.back().get()->transform().position().z, -1.1f * 999, 1e-2);
}

TEST_F(SpawnerTest, WithoutTemplatesNobodyIsSpawned) {
    GameParameter& gp = Params();
    LevelHandler& l = Level();
    Frame();
    EXPECT_EQ(l.i_NpcNum, 0);
    EXPECT_EQ(gp.iTotalEnemy, 0);
}

TEST_F(SpawnerTest, ResetRespawnsTheHordeFromTheCurrentCounts) {
    GameParameter& gp = Params();
    LevelHandler& l = Level(NineKinds());
    Frame();
    const Ref<Object> old = l.m_NpcList[0];
    ProFile::iQuestState[3] = 2;  // a card bought
    l.ResetNps();
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(l.i_NpcNum, 7);
    EXPECT_EQ(gp.iTotalEnemy, 7);
    EXPECT_EQ(static_cast<int>(scene.FindGameObjectsWithTag("Enemy").size()), 7);
}

}  // namespace
