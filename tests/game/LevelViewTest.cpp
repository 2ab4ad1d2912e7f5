// The level as its pieces see it: no level counts as playing, the newest level handler is the
// level, play begins with the play button, and the lists answer only inside their bounds.
#include "game/LevelView.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class LevelViewTest : public GameTest {};

TEST_F(LevelViewTest, TheNewestHandlerIsTheLevelAndPlayBeginsWithThePlayButton) {
    EXPECT_EQ(LevelView::Current(), nullptr);
    EXPECT_TRUE(LevelPlayBegun()) << "a scene without a level plays";

    Params();
    LevelHandler& first = Level();
    Frame();
    EXPECT_EQ(LevelView::Current(), &first);
    EXPECT_FALSE(LevelPlayBegun()) << "the level waits on its menu";

    LevelHandler& second = Level();
    Frame();
    EXPECT_EQ(LevelView::Current(), &second);
    second.en_LevelHandlerState = LEVEL_START;
    EXPECT_TRUE(LevelPlayBegun());
    first.en_LevelHandlerState = LEVEL_PLAY;
    second.en_LevelHandlerState = LEVEL_IDLE;
    EXPECT_FALSE(LevelPlayBegun()) << "an older handler is not the level";

    scene.Destroy(second.gameObject());
    Frame();
    EXPECT_EQ(LevelView::Current(), nullptr) << "a removed handler leaves no level behind";
    EXPECT_TRUE(LevelPlayBegun());
}

TEST_F(LevelViewTest, TheListsAnswerOnlyInsideTheirBoundsAndForgetRemovedEntries) {
    Params();
    LevelHandler& level = Level();
    Frame();
    Npc_AI& zombie = Zombie({0, 0, 3});
    GunTurret_AI& turret = Turret({0, 0, 6});
    Object& gone = Make("Gone", {});
    level.m_NpcList = {Ref<Object>(&zombie.gameObject()), Ref<Object>(&gone)};
    level.m_EnemyList = {Ref<Object>(&turret.gameObject())};
    scene.Destroy(gone);
    Frame();

    const LevelView& view = *LevelView::Current();
    EXPECT_EQ(view.Member(0).get(), &zombie.gameObject());
    EXPECT_EQ(view.Defender(0).get(), &turret.gameObject());
    EXPECT_FALSE(view.Member(1)) << "a member removed from the scene";
    for (const int i : {-1, 2, 1000})
        EXPECT_FALSE(view.Member(i)) << i;
    for (const int i : {-1, 1})
        EXPECT_FALSE(view.Defender(i)) << i;

    // The queries are the handler's: nothing before play, then the first living entry in range.
    EXPECT_EQ(view.GetPlayerNearby({0, 0, 0}, 10), -1);
    EXPECT_EQ(view.GetEnemyNearby({0, 0, 0}, 10), -1);
    level.en_LevelHandlerState = LEVEL_PLAY;
    EXPECT_EQ(view.GetPlayerNearby({0, 0, 0}, 10), 0);
    EXPECT_EQ(view.GetEnemyNearby({0, 0, 0}, 10), 0);
    EXPECT_EQ(view.GetEnemyNearby({0, 0, 0}, 5), -1) << "the turret stands 6 m away";
}

}  // namespace
