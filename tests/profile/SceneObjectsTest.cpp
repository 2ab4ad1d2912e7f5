/*
 * Loads small scenes from JSON and runs frames to check two components: the one that carries an
 * object through scene loads, and the one that holds the level list. Both have static state,
 * b_GlobalObject and QuestHandler::instance, that is shared between objects. What a component does
 * at its start shows only after Frame(), so a test that drops that call would see the state from
 * before it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SceneFixture.h"
#include "profile/DontDestroyOnLoadThis.h"
#include "profile/ProFile.h"
#include "profile/QuestHandler.h"

using namespace horde;

namespace {

using DontDestroyOnLoadThisTest = test::SceneTest;

TEST_F(DontDestroyOnLoadThisTest, OnlyTheFirstObjectCarryingItLivesThroughSceneLoads) {
    WriteScene("First", R"({"objects": [
        {"name": "KeepA", "components": [{"type": "DontDestroyOnLoadThis"}],
         "children": [{"name": "Child"}]},
        {"name": "KeepB", "components": [{"type": "DontDestroyOnLoadThis"}]},
        {"name": "Level"}]})");
    WriteScene("Second", R"({"objects": [
        {"name": "KeepC", "components": [{"type": "DontDestroyOnLoadThis"}]},
        {"name": "Level"}]})");
    ASSERT_TRUE(Load("First"));
    Frame();
    // Kept to compare the address after the next load: an equal path alone could also be a new
    // object of the same name.
    Object* keep = scene.FindByPath("/KeepA");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(scene.FindByPath("/KeepB"), nullptr);
    EXPECT_TRUE(DontDestroyOnLoadThis::b_GlobalObject);

    ASSERT_TRUE(Load("Second"));
    Frame();
    EXPECT_EQ(scene.FindByPath("/KeepA"), keep);
    EXPECT_NE(scene.FindByPath("/KeepA/Child"), nullptr);
    // The second scene's own carrier goes, since KeepA came first; KeepA's child, which has no
    // such component, stays along with its parent.
    EXPECT_EQ(scene.FindByPath("/KeepC"), nullptr);
    EXPECT_EQ(scene.roots().size(), 2u) << "KeepA and the second scene's Level";
}

using QuestHandlerTest = test::SceneTest;

TEST_F(QuestHandlerTest, TheLevelListLoadsAndTheNewestHandlerCopiesTheProfileAtItsStart) {
    // Loads the profile first, because the first ProFile operation would otherwise load over the
    // two values set next.
    ProFile::Initialise();
    ProFile::str_PlayerData.i_TotalLevelCount = 1;
    ProFile::str_PlayerData.i_CurentSubLevel = 0;
    WriteScene("Levels", R"({"objects": [{"name": "Quests", "components": [{"type": "QuestHandler",
        "m_QuestList": [{"s_Level": "Level_01", "ID_InQuestList": 0},
                        {"s_Level": "Level_02", "f_TimeLimit": 30, "sKey_In": "in"}]}]}]})");
    ASSERT_TRUE(Load("Levels"));
    auto* q = scene.FindObjectOfType<QuestHandler>();
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->m_QuestList.size(), 2u);
    EXPECT_EQ(q->m_QuestList[1].s_Level.value, "Level_02");
    EXPECT_EQ(q->m_QuestList[1].f_TimeLimit, 30);
    EXPECT_EQ(q->m_QuestList[1].sKey_In, "in");
    EXPECT_EQ(q->iUnfinishedQuest, -1) << "copied before the first frame, not at creation";
    EXPECT_EQ(QuestHandler::instance.get(), nullptr);
    Frame();
    EXPECT_EQ(QuestHandler::instance.get(), q);
    EXPECT_EQ(q->iUnfinishedQuest, 1);
    EXPECT_EQ(q->iLastSelectQuest, 0);

    ProFile::str_PlayerData.i_TotalLevelCount = 4;
    ProFile::str_PlayerData.i_CurentSubLevel = 2;
    auto& newer = scene.CreateObject("More").AddComponent<QuestHandler>();
    Frame();
    EXPECT_EQ(QuestHandler::instance.get(), &newer);
    EXPECT_EQ(newer.iUnfinishedQuest, 4);
    EXPECT_EQ(newer.iLastSelectQuest, 2);
    // The older handler keeps its 1: the copy is made once and does not follow the profile.
    EXPECT_EQ(q->iUnfinishedQuest, 1);
}

TEST_F(QuestHandlerTest, AnyStoredLevelIndexReadsAnEntryOfTheList) {
    Object& o = scene.CreateObject("Quests");
    auto& q = o.AddComponent<QuestHandler>();
    EXPECT_EQ(q.GetQuest(0), nullptr) << "an empty list has no entry";
    for (const char* name : {"L0", "L1", "L2"})
        q.m_QuestList.emplace_back().s_Level.value = name;
    // The index wraps round the 3 entries, downwards too: 7 gives 7 - 6 = 1, -1 gives 2, and
    // INT_MIN gives 1, as its remainder in C++ is -2 and -2 + 3 = 1.
    const std::pair<int, int> cases[] = {{0, 0},  {2, 2},       {3, 0},      {7, 1},
                                         {-1, 2}, {INT_MAX, 1}, {INT_MIN, 1}};
    for (auto [index, entry] : cases) {
        const Quest* got = q.GetQuest(index);
        ASSERT_NE(got, nullptr) << index;
        EXPECT_EQ(got, &q.m_QuestList[entry]) << index;
    }
}

TEST_F(QuestHandlerTest, BrokenLevelEntriesAreContentErrors) {
    WriteScene("Broken", R"({"objects": [{"name": "Quests", "components": [{"type": "QuestHandler",
        "m_QuestList": [{"s_Level": "../etc"}, {"ID_InQuestList": 1}, {"s_Level": "L", "sKey": 1}, 4]}]}]})");
    // Goes to the library directly to get its error list. One load must report all four entries: a
    // name with a path in it, a missing level, a number for a string, and a value that is no
    // object.
    ContentLibrary lib(dir / "content");
    ContentErrors errors;
    EXPECT_EQ(lib.SceneByName("Broken", errors), nullptr);
    std::string all;
    for (auto& e : errors)
        all += e.ToString() + "\n";
    EXPECT_NE(all.find("m_QuestList/0/s_Level"), std::string::npos) << all;
    EXPECT_NE(all.find("m_QuestList/1: a level entry needs its s_Level"), std::string::npos) << all;
    EXPECT_NE(all.find("m_QuestList/2/sKey"), std::string::npos) << all;
    EXPECT_NE(all.find("m_QuestList/3"), std::string::npos) << all;
}

}  // namespace
