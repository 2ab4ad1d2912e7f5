// On the endless ground every member plays: with a horde of 500 (the deepest grid the level
// check keeps on ground), the ground behind the start is taken away only once the whole horde
// has left it, so every member leaves the start line and none is left standing there, cut off
// from the road.
#include <gtest/gtest.h>

#include <map>

#include "app/Types.h"
#include "level/Level.h"
#include "level/LevelListCheck.h"
#include "platform/content/Library.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";

class EndlessGround : public GameTest, public testing::WithParamInterface<const char*> {};

TEST_P(EndlessGround, EveryMemberOfABigHordeLeavesTheStart) {
    RegisterAllTypes();
    const ContentLibrary library(kContent);
    scene.SetSceneSource(library.SceneSource());
    ProFile::iQuestState = {};
    ProFile::iQuestState[NPC_ZOMBIE_DRINKER] = kGroundCheckedHorde;
    ASSERT_TRUE(scene.LoadNow(GetParam()));
    LevelHandler* l = LevelHandler::instace.get();
    ASSERT_TRUE(l);
    ASSERT_FALSE(scene.FindObjectsOfType<LandScapeHandler>().empty()) << "an endless level";
    Frame();
    ASSERT_EQ(l->m_NpcList.size(), static_cast<size_t>(kGroundCheckedHorde));
    const float start = l->f_StartGrid_Z;
    std::map<const Object*, float> furthest;
    l->en_LevelHandlerState = LEVEL_START;
    RunUntil(
        [&] {
            for (const Ref<Object>& ref : l->m_NpcList)
                if (const Object* o = ref.get()) {
                    float& z = furthest.try_emplace(o, o->transform().position().z).first->second;
                    z = std::max(z, o->transform().position().z);
                }
            return l->b_ShowResults;
        },
        60);
    int behind = 0, living = 0;
    for (const Ref<Object>& ref : l->m_NpcList) {
        const Object* o = ref.get();
        ASSERT_TRUE(o);
        const Npc_AI* npc = o->GetComponent<Npc_AI>();
        living += npc && !npc->bDead;
        behind += furthest[o] <= start;
    }
    EXPECT_EQ(behind, 0) << "of " << kGroundCheckedHorde << " members (" << living
                         << " living) never passed the start line";
}

// The first endless level and the last, whose horde is the campaign's largest.
INSTANTIATE_TEST_SUITE_P(Levels, EndlessGround, testing::Values("Level_03", "Level_24"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param);
                         });

}  // namespace
