// Every level of the level list, played headless from a new start of the game with the default
// horde and with a large one, comes to its results within the campaign's time and pays what
// its pieces and its distance say. The levels come from the content's level list, so a level
// added to it is played here without a change.
#include <gtest/gtest.h>

#include "WorldPayouts.h"
#include "app/SimRowChecks.h"
#include "app/Types.h"
#include "level/LevelListCheck.h"
#include "platform/content/Library.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";

struct Play {
    std::string level;
    bool large = false;  // the large horde, else the default profile's
    friend void PrintTo(const Play& p, std::ostream* os) {
        *os << p.level << (p.large ? ", large horde" : ", default horde");
    }
};

std::vector<Play> Plays() {
    RegisterAllTypes();
    std::vector<Play> plays;
    for (const std::string& scene : LevelScenes(ContentLibrary(kContent)))
        for (bool large : {false, true})
            plays.push_back({scene, large});
    return plays;
}

// A large horde, every kind of member in it: 16 of each of the nine kinds, 16 full rows of the
// widest grid. It stands well inside the grid the level check makes sure stands on ground; a
// deeper horde would make every level's play slower under the sanitizers without reaching code
// that 144 members do not.
constexpr int kLargeHordePerKind = 16;
constexpr int kLargeHorde = 9 * kLargeHordePerKind;
static_assert(kLargeHorde <= kGroundCheckedHorde);

class LevelListPlay : public GameTest, public testing::WithParamInterface<Play> {};

TEST_P(LevelListPlay, EndsInTimeAndPaysItsDistanceAndEveryPayout) {
    RegisterAllTypes();
    const ContentLibrary library(kContent);
    scene.SetSceneSource(library.SceneSource());
    if (GetParam().large) {
        ProFile::iQuestState = {};
        for (int k = 0; k < 9; ++k)
            ProFile::iQuestState[static_cast<size_t>(k)] = kLargeHordePerKind;
    }
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow(GetParam().level, &errors)) << (errors.empty() ? "" : errors[0]);
    LevelHandler* l = LevelHandler::instace.get();
    ASSERT_TRUE(l) << "a listed level has its handler";
    WorldPayouts payouts;
    payouts.Loaded(scene);
    const GameParameter* gp = GameParameter::instace.get();
    ASSERT_TRUE(gp);

    l->en_LevelHandlerState = LEVEL_START;
    const double start = Time::time;
    ASSERT_TRUE(RunUntil([&] { return l->b_ShowResults; }, kMaxLevelSeconds))
        << "no results " << kMaxLevelSeconds << " s after play; " << gp->iDeathEnemyCounter
        << " of " << gp->iTotalEnemy << " fell";
    EXPECT_LE(Time::time - start, kMaxLevelSeconds);
    EXPECT_EQ(gp->iTotalEnemy, GetParam().large ? kLargeHorde : 5);
    EXPECT_GT(l->i_Distance, 0);
    EXPECT_EQ(gp->iScores, l->i_Distance);
    EXPECT_TRUE(l->b_NewRecord) << "a new profile has no record";
    // The distance twice for the first record, and every payout of the level's pieces.
    EXPECT_EQ(gp->iCurentCoins, 2 * l->i_Distance + payouts.Total(scene)) << l->i_Distance << " m";
}

INSTANTIATE_TEST_SUITE_P(LevelList, LevelListPlay, testing::ValuesIn(Plays()),
                         [](const testing::TestParamInfo<Play>& p) {
                             return p.param.level + (p.param.large ? "_LargeHorde" : "_Default");
                         });

// The list the plays above come from holds the shipped levels, first to last: an empty or
// unreadable list would leave nothing to play and nothing to fail.
TEST(LevelList, HoldsTheShippedLevelsInOrder) {
    RegisterAllTypes();
    const std::vector<std::string> scenes = LevelScenes(ContentLibrary(kContent));
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 3),
              (std::vector<std::string>{"Level_01", "Level_02", "Level_03"}));
}

}  // namespace
