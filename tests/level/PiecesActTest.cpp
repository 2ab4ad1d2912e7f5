// The pieces placed in the shipped levels do what they are for, in play: a gunner's shot bursts
// on the defender it is lobbed at, a grave pit raises every character its waves are laid out for,
// a launch stage throws its payload upwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ShippedLevel.h"
#include "app/Types.h"
#include "defenders/Defenders.h"
#include "horde/Npc_AI.h"
#include "level/Level.h"
#include "platform/content/Library.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"
#include "world/World.h"

using namespace horde;
using namespace horde::test;

namespace {

// The path of an object from its scene root.
std::string PathOf(const Object& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Notes what a shot bursts on, and what it was lobbed at.
struct ShotWitness : Component {
    struct Burst {
        std::string met, aimedAt;
    };
    std::vector<Burst>* bursts = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        const Npc_EnemyBullet* shot = GetComponent<Npc_EnemyBullet>();
        const Transform* target = shot ? shot->t_GunTarget.get() : nullptr;
        if (const Object* o = c.gameObject.get())
            bursts->push_back({PathOf(*o), target ? PathOf(target->gameObject()) : ""});
    }
};

class PiecesAct : public GameTest {
  protected:
    // Loads a shipped level and presses play before its first frame.
    LevelHandler* Start(const std::string& name) {
        LevelHandler* l = LoadShippedLevel(scene, library, name);
        if (l)
            l->en_LevelHandlerState = LEVEL_START;
        return l;
    }
    // Plays until the results are asked for, `watch` after every frame.
    void PlayToTheResults(const LevelHandler& l, const std::function<void()>& watch) {
        EXPECT_TRUE(RunUntil(
            [&] {
                watch();
                return l.b_ShowResults;
            },
            600));
    }
    std::unique_ptr<ContentLibrary> library;
};

// Level_02's buried gunner digs out beside the crates and lobs its shots at the first gun: each
// shot it fires bursts on that gun's body, none on the ground short of it or below the floor.
TEST_F(PiecesAct, TheGunnersShotsBurstOnTheGunTheyAreLobbedAt) {
    const LevelHandler* l = Start("Level_02");
    ASSERT_TRUE(l);
    std::vector<ShotWitness::Burst> bursts;
    int fired = 0;
    PlayToTheResults(*l, [&] {
        for (Npc_EnemyBullet* b : scene.FindObjectsOfType<Npc_EnemyBullet>())
            if (!b->GetComponent<ShotWitness>()) {
                b->gameObject().AddComponent<ShotWitness>().bursts = &bursts;
                ++fired;
            }
    });
    ASSERT_GE(fired, 1) << "the gunner fires";
    EXPECT_EQ(bursts.size(), static_cast<size_t>(fired)) << "every shot bursts on something";
    for (const ShotWitness::Burst& b : bursts) {
        EXPECT_FALSE(b.aimedAt.empty());
        EXPECT_EQ(b.met.rfind(b.aimedAt + "/", 0), 0u)
            << "a shot at " << b.aimedAt << " burst on " << b.met;
    }
}

std::vector<std::string> LevelsWith(const char* prefab) {
    std::vector<std::string> levels;
    for (const auto& e : std::filesystem::directory_iterator(kShippedContent / "scenes")) {
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find("\"prefab\": \"" + std::string(prefab) + "\"") != std::string::npos)
            levels.push_back(e.path().stem().string());
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

class GravePit : public PiecesAct, public testing::WithParamInterface<std::string> {};

// The pit's waves are laid out for 9 risen: 2 at once and 4 timed from one spawn area, 3 timed
// from the other, all before its generation time runs out and before the level's results. The
// horde is one of 40, as a player brings to these levels (five drinkers fall within seconds).
TEST_P(GravePit, RaisesAllNineItsWavesAreLaidOutFor) {
    ProFile::iQuestState[NPC_ZOMBIE_DRINKER] = 40;
    const LevelHandler* l = Start(GetParam());
    ASSERT_TRUE(l);
    const std::vector<Npc_Enemy_Generator*> pits = scene.FindObjectsOfType<Npc_Enemy_Generator>();
    ASSERT_EQ(pits.size(), 1u);
    const Ref<Npc_Enemy_Generator> pit(pits.front());
    PlayToTheResults(*l, [] {});
    ASSERT_TRUE(pit.get());
    EXPECT_TRUE(pit.get()->b_TriggerOn) << "the horde reached the pit";
    int risen = 0;
    for (const Npc_AI* npc : scene.FindObjectsOfType<Npc_AI>())
        risen += npc->fFullDetectionDist == Npc_Enemy_Generator::kSpawnDetectionDist;
    EXPECT_EQ(risen, 9);
}

INSTANTIATE_TEST_SUITE_P(Levels, GravePit, testing::ValuesIn(LevelsWith("grave_pit")),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

class LaunchStage : public PiecesAct, public testing::WithParamInterface<std::string> {};

// The stage stands pitched up, so its thrust climbs; its jump doubles the climb it lets the
// payload go with, and the payload rises from the stage before it falls.
TEST_P(LaunchStage, ThrowsItsPayloadUpwards) {
    const LevelHandler* l = Start(GetParam());
    ASSERT_TRUE(l);
    const std::vector<FirstRabbitStage*> stages = scene.FindObjectsOfType<FirstRabbitStage>();
    ASSERT_FALSE(stages.empty());
    for (FirstRabbitStage* s : stages) {
        SCOPED_TRACE(PathOf(s->gameObject()));
        const Ref<FirstRabbitStage> stage(s);
        const Ref<Object> payload(s->m_RabbitHandler.get());
        ASSERT_TRUE(payload.get());
        float released = 0, highest = 0, startY = s->transform().position().y;
        ASSERT_TRUE(RunUntil(
            [&] {
                const FirstRabbitStage* st = stage.get();
                return st && st->b_RabbitRelease;
            },
            20))
            << "released";
        ASSERT_TRUE(payload.get());
        const Rigidbody* body = payload.get()->GetComponent<Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_GT(stage.get()->transform().position().y, startY + 1) << "the stage climbed";
        EXPECT_GT(body->velocity().y, 1) << "the payload leaves climbing";
        released = highest = payload.get()->transform().position().y;
        RunUntil(
            [&] {
                if (const Object* p = payload.get())
                    highest = std::max(highest, p->transform().position().y);
                return false;
            },
            1);
        EXPECT_GT(highest, released + 0.5f) << "the payload rose after its release";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LaunchStage, testing::ValuesIn(LevelsWith("launch_stage")),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

class SaucerBall : public PiecesAct, public testing::WithParamInterface<const char*> {};

// The saucer tows its wrecking ball down the road's left lane faster than the sliding wall comes
// at the horde, and the wall reaches across the lane: the ball knocks at least one of its
// bricks loose before the horde breaks the wall. The horde is one of 40: five drinkers stop at
// the barricade across the road and the level ends before the saucer gets there.
TEST_P(SaucerBall, KnocksABrickOfTheSlidingWallLoose) {
    ProFile::iQuestState[NPC_ZOMBIE_DRINKER] = 40;
    const LevelHandler* l = Start(GetParam());
    ASSERT_TRUE(l);
    std::vector<Ref<WallBrick>> bricks;
    for (WallBrick* b : scene.FindObjectsOfType<WallBrick>())
        bricks.emplace_back(b);
    ASSERT_FALSE(bricks.empty());
    Ref<WallTrigers> wall;
    for (WallTrigers* w : scene.FindObjectsOfType<WallTrigers>())
        if (w->gameObject().name() == "SlidingWall1")
            wall = Ref<WallTrigers>(w);
    ASSERT_TRUE(wall.get());
    bool knocked = false, brokenFirst = false;
    PlayToTheResults(*l, [&] {
        const bool was = knocked;
        for (const Ref<WallBrick>& r : bricks)
            if (const WallBrick* b = r.get())
                knocked |= b->b_EnterTriger;
        if (const WallTrigers* w = wall.get(); w && w->b_EnterTriger && !was && !knocked)
            brokenFirst = true;
    });
    EXPECT_TRUE(knocked);
    EXPECT_FALSE(brokenFirst) << "the horde broke the wall before the ball reached it";
}

INSTANTIATE_TEST_SUITE_P(Levels, SaucerBall,
                         testing::Values("Level_01", "Level_06", "Level_10", "Level_16", "Level_18",
                                         "Level_21", "Level_23", "Level_24"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param);
                         });

}  // namespace
