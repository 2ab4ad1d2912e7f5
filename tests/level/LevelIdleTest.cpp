// Every level of the level list waits for the tap: left on its main menu for a minute, nothing
// of it acts (no coins paid, nothing broken, taken, released or set off, nothing sliding or
// flying, no tip of play shown, no shot fired, nobody hurt); then play is pressed and the level
// plays to its results, paying its distance and what its pieces paid.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "WorldPayouts.h"
#include "app/SimRowChecks.h"
#include "app/Types.h"
#include "defenders/Defenders.h"
#include "level/Level.h"
#include "level/LevelListCheck.h"
#include "platform/animation/Animation.h"
#include "platform/content/Library.h"
#include "support/GameFixture.h"
#include "ui/Widgets.h"
#include "world/World.h"

using namespace horde;
using namespace horde::test;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";
constexpr float kIdleSeconds = 60;

std::vector<std::string> Levels() {
    RegisterAllTypes();
    return LevelScenes(ContentLibrary(kContent));
}

// Where the things that may move stand, and what the level holds, as it loads.
struct Still {
    std::map<const Object*, Vec3> at;  // pieces that must not move before play
    std::map<const ObstacleHandler*, float> life;
    size_t members = 0;  // characters with the member behaviour (buried included)
    size_t cans = 0;
    size_t bullets = 0;
};

class LevelIdle : public GameTest, public testing::WithParamInterface<std::string> {
  protected:
    Still Note() const {
        Still s;
        for (const WallTrigers* w : scene.FindObjectsOfType<WallTrigers>())
            s.at[&w->gameObject()] = w->transform().position();
        for (const FirstRabbitStage* r : scene.FindObjectsOfType<FirstRabbitStage>())
            s.at[&r->gameObject()] = r->transform().position();
        for (const GunTurret_AI* g : scene.FindObjectsOfType<GunTurret_AI>())
            s.at[&g->gameObject()] = g->transform().position();
        for (const Npc_AI* n : scene.FindObjectsOfType<Npc_AI>())
            s.at[&n->gameObject()] = n->transform().position();
        for (const ObstacleHandler* o : scene.FindObjectsOfType<ObstacleHandler>())
            s.life[o] = o->fLifePoints;
        s.members = scene.FindObjectsOfType<Npc_AI>().size();
        s.cans = scene.FindObjectsOfType<LootNitro>().size();
        s.bullets = scene.FindObjectsOfType<Npc_EnemyBullet>().size();
        return s;
    }

    // Everything that acted since `before`, one line each.
    std::vector<std::string> Acted(const Still& before, const WorldPayouts& payouts) const {
        std::vector<std::string> acted;
        const auto say = [&](bool happened, const std::string& what) {
            if (happened)
                acted.push_back(what);
        };
        const GameParameter* gp = GameParameter::instace.get();
        say(gp && gp->iCurentCoins != 0, "coins paid: " + std::to_string(gp->iCurentCoins));
        say(payouts.BagsTaken() > 0, "a coin bag taken");
        say(gp && gp->iDeathEnemyCounter != 0, "a member fell");
        for (const WallTrigers* w : scene.FindObjectsOfType<WallTrigers>())
            say(w->b_EnterTriger, "wall collapsed: " + w->gameObject().name());
        for (const ComplexDestroyable* c : scene.FindObjectsOfType<ComplexDestroyable>())
            say(c->b_EnterTriger, "structure fell apart: " + c->gameObject().name());
        for (const Destroyable* d : scene.FindObjectsOfType<Destroyable>())
            say(d->b_EnterTriger, "breakable broken: " + d->gameObject().name());
        for (const auto& [o, life] : before.life)
            say(o->bDead || o->fLifePoints != life, "obstacle struck: " + o->gameObject().name());
        for (const BonusJackPod* j : scene.FindObjectsOfType<BonusJackPod>())
            say(j->b_EnterTriger, "jackpot lit: " + j->gameObject().name());
        say(scene.FindObjectsOfType<LootNitro>().size() != before.cans, "a nitro can taken");
        for (const SpringBoardTrigger* b : scene.FindObjectsOfType<SpringBoardTrigger>())
            say(b->b_TriggerEnter, "springboard set: " + b->gameObject().name());
        for (const FirstRabbitStage* r : scene.FindObjectsOfType<FirstRabbitStage>())
            say(r->b_RabbitRelease, "payload released: " + r->gameObject().name());
        for (const Npc_Enemy_Trigger* t : scene.FindObjectsOfType<Npc_Enemy_Trigger>())
            say(t->b_TriggerOn, "trigger raised: " + t->gameObject().name());
        for (const Npc_Enemy_Generator* g : scene.FindObjectsOfType<Npc_Enemy_Generator>())
            say(g->b_TriggerOn, "generator started: " + g->gameObject().name());
        for (const EventTrigger* e : scene.FindObjectsOfType<EventTrigger>())
            say(e->i_Fired > 0, "event fired: " + e->gameObject().name());
        // The music's timer counts from the load, on purpose: the menu has its music.
        for (const EventTimer* e : scene.FindObjectsOfType<EventTimer>())
            say(e->b_FromPlay && e->b_Fired, "timer fired: " + e->gameObject().name());
        for (const Npc_EnemyCutScenes* c : scene.FindObjectsOfType<Npc_EnemyCutScenes>()) {
            Animation* anim = c->m_Animation.get();
            const AnimationState* first =
                anim ? anim->State(c->cut_scene_01.s_AnimationName) : nullptr;
            say(!anim || anim->isPlaying() || (first && first->normalizedTime() > 0),
                "cut scene played: " + c->gameObject().name());
        }
        for (const GunTurret_AI* g : scene.FindObjectsOfType<GunTurret_AI>())
            say(g->en_GunTurretState != GUN_TURRET_PATROL &&
                    g->en_GunTurretState != GUN_TURRET_WAIT,
                "defender took aim: " + g->gameObject().name());
        for (const ef_MuzzleFlash* f : scene.FindObjectsOfType<ef_MuzzleFlash>())
            say(f->b_Flash, "a gun flashed: " + f->gameObject().name());
        say(scene.FindObjectsOfType<Npc_EnemyBullet>().size() != before.bullets, "a shot fired");
        say(scene.FindObjectsOfType<Npc_AI>().size() != before.members, "characters spawned");
        for (const Npc_AI* n : scene.FindObjectsOfType<Npc_AI>())
            say(n->m_DigOutTrigger && n->en_NpcAiState != NPC_AI_TOMB_TRIGGER,
                "buried dug out: " + n->gameObject().name());
        for (const WallTrigers* w : scene.FindObjectsOfType<WallTrigers>())
            Moved(before, w->gameObject(), acted);
        for (const FirstRabbitStage* r : scene.FindObjectsOfType<FirstRabbitStage>())
            Moved(before, r->gameObject(), acted);
        for (const GunTurret_AI* g : scene.FindObjectsOfType<GunTurret_AI>())
            Moved(before, g->gameObject(), acted);
        for (const Npc_AI* n : scene.FindObjectsOfType<Npc_AI>())
            Moved(before, n->gameObject(), acted);
        // The tips of play (the horde off, a crate, a wall, a shot, an obstacle, nitro, the
        // results); the menu's own (a card or a unit within reach) may show on a menu.
        for (int tip = 0; tip <= 6; ++tip)
            say(*HelpfulFlag(tip) != 0, "tip of play shown: " + std::to_string(tip + 1));
        return acted;
    }
    static void Moved(const Still& before, const Object& o, std::vector<std::string>& acted) {
        const auto it = before.at.find(&o);
        if (it == before.at.end())
            return;
        const Vec3 d = o.transform().position() - it->second;
        // Bobbing saucers and bags go up and down in place; along the ground nothing goes.
        if (d.x * d.x + d.z * d.z > 0.05f * 0.05f)
            acted.push_back("moved " + std::to_string(std::sqrt(d.x * d.x + d.z * d.z)) +
                            " m: " + o.name());
    }
};

TEST_P(LevelIdle, WaitsForTheTapThenPlays) {
    RegisterAllTypes();
    const ContentLibrary library(kContent);
    scene.SetSceneSource(library.SceneSource());
    // A player past the first levels: the level opens on its main menu, tips on.
    ProFile::str_PlayerData.i_TotalLevelCount = 5;
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow(GetParam(), &errors)) << (errors.empty() ? "" : errors[0]);
    LevelHandler* l = LevelHandler::instace.get();
    ASSERT_TRUE(l);
    WorldPayouts payouts;
    payouts.Loaded(scene);
    Frame();  // the horde is spawned before the level's first frame
    const Still before = Note();

    RunForSeconds(kIdleSeconds);
    EXPECT_EQ(l->en_LevelHandlerState, LEVEL_IDLE);
    const std::vector<std::string> acted = Acted(before, payouts);
    std::string all;
    for (const std::string& a : acted)
        all += "\n  " + a;
    EXPECT_TRUE(acted.empty()) << "before play:" << all;

    l->en_LevelHandlerState = LEVEL_START;
    ASSERT_TRUE(RunUntil([&] { return l->b_ShowResults; }, kMaxLevelSeconds));
    const GameParameter* gp = GameParameter::instace.get();
    ASSERT_TRUE(gp);
    EXPECT_GT(l->i_Distance, 0);
    EXPECT_EQ(gp->iCurentCoins, 2 * l->i_Distance + payouts.Total(scene)) << l->i_Distance << " m";
}

INSTANTIATE_TEST_SUITE_P(LevelList, LevelIdle, testing::ValuesIn(Levels()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
