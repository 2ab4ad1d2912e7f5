#include <gtest/gtest.h>

#include "defenders/GunTurret_AI.h"
#include "defenders/Npc_Enemy_Trigger.h"
#include "level/LevelHandler.h"
#include "support/EventLog.h"
#include "support/GameFixture.h"
#include "world/ObstacleHandler.h"

namespace horde::test {
namespace {

class MemberTest : public HordeTest {
  protected:
    // ---- the level's side of a fight
    GunTurret_AI& MakeDefender(Vec3 at) {
        Object& o = scene.CreateObject("Turret");
        o.SetTag("Player");
        o.transform().SetPosition(at);
        return o.AddComponent<GunTurret_AI>();
    }
    // A level in play with one member still standing: it lists the "Player" objects there
    // are when it starts and answers the defender scan.
    LevelHandler& MakeLevel() {
        auto& level = scene.CreateObject("LevelHandler").AddComponent<LevelHandler>();
        Frame();
        params->iTotalEnemy = params->iLeftEnemy = 1;
        level.en_LevelHandlerState = LEVEL_PLAY;
        return level;
    }
    ObstacleHandler& MakeObstacle(Vec3 at, float life, float damage) {
        Object& o = scene.CreateUnborn("Crate", nullptr);
        o.SetTag("Obstacles");
        o.transform().SetPosition(at);
        auto& trigger = o.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {3, 2, 1};
        trigger.center = {0, 1, 0};
        auto& obstacle = o.AddComponent<ObstacleHandler>();
        obstacle.fLifePoints = life;
        obstacle.fDemagePoints = damage;
        scene.Birth({&o});
        return obstacle;
    }

    static Vec3 Destination(const Member& m) { return m.agent->destination(); }
};

TEST_F(MemberTest, WaitsUntilSentThenRunsAtTheMainTarget) {
    Member m = Spawn({0, 0, 0}, [](Member& s) { s.ai->fRunSpeed = 6; });
    RunForSeconds(1);
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_WAIT);
    EXPECT_TRUE(m.agent->isStopped);
    EXPECT_NEAR(glm::length(m.root->transform().position()), 0, 0.01f);
    EXPECT_TRUE(m.manager->animationState == &Npc_EnemyManager::Idle_01 ||
                m.manager->animationState == &Npc_EnemyManager::Idle_02);

    m.ai->GoToTarget(NPC_AI_HUNT_RUN);
    RunForSeconds(1);
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_HUNT_RUN);
    EXPECT_EQ(m.ai->en_CurrentTarget, TARGET_MAIN);
    EXPECT_FALSE(m.agent->isStopped);
    EXPECT_FLOAT_EQ(m.agent->speed, 6);
    EXPECT_TRUE(m.anim->IsPlaying("run"));
    EXPECT_NEAR(Destination(m).z, 60, 0.5f);
    EXPECT_GT(m.root->transform().position().z, 4.0f);
}

TEST_F(MemberTest, SwitchesToADefenderInRangeAndBackWhenItDies) {
    GunTurret_AI& turret = MakeDefender({6, 0, 30});
    MakeLevel();
    Member m = Spawn({0, 0, 0}, [](Member& s) {
        s.ai->fRunSpeed = 6;
        s.ai->fLifePoints = 1e6f;  // the turret shoots back
    });
    Frame();
    m.ai->GoToTarget(NPC_AI_HUNT_RUN);
    RunForSeconds(0.5f);
    EXPECT_EQ(m.ai->en_CurrentTarget, TARGET_MAIN) << "the defender is 30 m away, out of range";

    ASSERT_TRUE(RunUntil([&] { return m.ai->en_CurrentTarget == TARGET_SECOND; }, 5));
    const float z = m.root->transform().position().z;
    EXPECT_LT(glm::distance(m.root->transform().position(), Vec3(6, 0, 30)), 20.5f);
    EXPECT_GT(z, 8.0f);
    EXPECT_EQ(m.ai->i_CurrentTargetID, 0);
    EXPECT_EQ(m.ai->m_SecondTarget.get(), &turret.gameObject());
    EXPECT_NEAR(Destination(m).x, 6, 0.5f);
    EXPECT_NEAR(Destination(m).z, 30, 0.5f);

    turret.GetDemage(1000);
    RunForSeconds(0.12f);  // the next scan, at most 0.1 s and a frame later
    EXPECT_EQ(m.ai->en_CurrentTarget, TARGET_MAIN);
    EXPECT_EQ(m.ai->i_CurrentTargetID, -1);
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_HUNT_RUN);
    EXPECT_NEAR(Destination(m).z, 60, 0.5f);
}

// Each strike takes the member's damage off the obstacle and the obstacle's damage, scaled by
// the game's damage factor, off the member.
TEST_F(MemberTest, BeatsDownAnObstacleTakingCounterDamageOnEveryStrike) {
    struct Case {
        float factor;
        float lifeLeft;
    };
    for (const Case c : {Case{1, 90}, Case{0.5f, 145}, Case{0, 200}}) {
        SCOPED_TRACE(c.factor);
        params->fAdjustment_Damage = c.factor;
        ObstacleHandler& crate = MakeObstacle({0, 0, 8}, 100, 10);
        Member m = Spawn({0, 0, 0}, [](Member& s) {
            s.ai->fLifePoints = 200;
            s.ai->fDemagePoints = 10;
            s.ai->fRunSpeed = 6;
        });
        Frame();
        m.ai->GoToTarget(NPC_AI_HUNT_RUN);
        ASSERT_TRUE(RunUntil([&] { return m.ai->en_NpcAiState == NPC_AI_ATTACK; }, 3));
        EXPECT_TRUE(m.agent->isStopped);
        EXPECT_EQ(m.ai->m_Obstacle.get(), &crate.gameObject());

        // Watch every strike land.
        std::vector<float> crateLife, memberLife;
        for (int f = 0; f < 20 * 60 && !crate.bDead; ++f) {
            Frame();
            if (crateLife.empty() ? crate.fLifePoints < 100
                                  : crate.fLifePoints < crateLife.back()) {
                crateLife.push_back(crate.fLifePoints);
                memberLife.push_back(m.ai->fLifePoints);
                if (crateLife.size() == 10) {
                    EXPECT_EQ(crate.fLifePoints, 0);
                    EXPECT_FALSE(crate.bDead) << "survives the tenth strike";
                }
            }
        }
        ASSERT_TRUE(crate.bDead);
        ASSERT_EQ(crateLife.size(), 11u) << "breaks on the eleventh strike";
        for (size_t i = 0; i < memberLife.size(); ++i)
            EXPECT_FLOAT_EQ(memberLife[i], 200 - 10 * c.factor * (i + 1));
        EXPECT_FLOAT_EQ(m.ai->fLifePoints, c.lifeLeft);

        // With its target broken the member runs on at the main target.
        ASSERT_TRUE(RunUntil([&] { return m.ai->en_NpcAiState == NPC_AI_HUNT_RUN; }, 2));
        EXPECT_EQ(m.ai->en_CurrentTarget, TARGET_MAIN);
        EXPECT_FALSE(m.agent->isStopped);
        EXPECT_NEAR(Destination(m).z, 60, 0.5f);
        scene.Destroy(*m.root);
        scene.Destroy(crate.gameObject());
        Frame();
    }
}

TEST_F(MemberTest, StrikesOnADefenderCostNothing) {
    GunTurret_AI& turret = MakeDefender({0, 0, 2});
    turret.fDemagePoints = 0;  // its shots would hurt; only what the strikes cost counts here
    Member m = Spawn({0, 0, 0});
    Frame();
    m.ai->SetObstacleAttack(turret.gameObject(), TARGET_TYPE_AI);
    RunForSeconds(1);
    EXPECT_LT(turret.fLifePoints, 100);
    EXPECT_FLOAT_EQ(m.ai->fLifePoints, 100);
}

// Set on something that is no target of the kind it was told (a crate as a defender, a turret
// as an obstacle), a member strikes nothing, takes nothing and runs on at the main target.
TEST_F(MemberTest, AnAttackOnWhatIsNoTargetOfItsKindHitsNothingAndRunsOn) {
    ObstacleHandler& crate = MakeObstacle({-3, 0, 2}, 100, 10);
    GunTurret_AI& turret = MakeDefender({3, 0, 2});
    turret.fDemagePoints = 0;
    struct Case {
        const char* what;
        Object& target;
        enum_TargetType kind;
    };
    for (const Case c :
         {Case{"a crate as a defender", crate.gameObject(), TARGET_TYPE_AI},
          Case{"a turret as an obstacle", turret.gameObject(), TARGET_TYPE_OBSATCLE}}) {
        SCOPED_TRACE(c.what);
        Member m = Spawn({0, 0, 0});
        Frame();
        m.ai->SetObstacleAttack(c.target, c.kind);
        ASSERT_EQ(m.ai->en_NpcAiState, NPC_AI_ATTACK);
        ASSERT_TRUE(RunUntil([&] { return m.ai->en_NpcAiState == NPC_AI_HUNT_RUN; }, 2));
        EXPECT_EQ(m.ai->en_CurrentTarget, TARGET_MAIN);
        EXPECT_FLOAT_EQ(m.ai->fLifePoints, 100);
        scene.Destroy(*m.root);
        Frame();
    }
    EXPECT_FLOAT_EQ(crate.fLifePoints, 100);
    EXPECT_FLOAT_EQ(turret.fLifePoints, 100);
}

TEST_F(MemberTest, MissingTargetsSkipTheStepsThatNeedThem) {
    scene.Destroy(*goal);  // no "MainTarget" and no "Player" in this level
    Frame();
    ObstacleHandler& crate = MakeObstacle({0, 0, 2}, 5, 1);
    Member runner = Spawn({0, 0, 0});
    Member gunner = Spawn({4, 0, 0}, [](Member& s) {
        s.ai->bUseFarAttack = true;
        s.ai->m_Shot = nullptr;
    });
    Frame();
    EXPECT_FALSE(runner.ai->m_MainTarget || runner.ai->m_SecondTarget ||
                 runner.ai->t_CurrentTarget);

    // Sent running with nowhere to go, it stays put; it still beats down what it is set on,
    // and afterwards runs on at nothing.
    runner.ai->GoToTarget(NPC_AI_HUNT_RUN);
    RunForSeconds(0.5f);
    EXPECT_EQ(runner.ai->en_NpcAiState, NPC_AI_HUNT_RUN);
    EXPECT_FALSE(runner.agent->hasPath());
    runner.ai->SetObstacleAttack(crate.gameObject(), TARGET_TYPE_OBSATCLE);
    ASSERT_TRUE(RunUntil([&] { return crate.bDead; }, 5));
    ASSERT_TRUE(RunUntil([&] { return runner.ai->en_NpcAiState == NPC_AI_HUNT_RUN; }, 2));

    // Walking after a second target that does not exist: the far attack comes and goes without
    // a shot, and the member walks on.
    gunner.ai->en_NpcAiState = NPC_AI_HUNT_WALK;
    ASSERT_TRUE(RunUntil([&] { return gunner.ai->en_NpcAiState == NPC_AI_FAR_ATTACK; }, 3.2f));
    ASSERT_TRUE(RunUntil([&] { return gunner.ai->en_NpcAiState == NPC_AI_HUNT_WALK; }, 1));
    EXPECT_FALSE(gunner.ai->bDead || runner.ai->bDead);
}

TEST_F(MemberTest, EachDeathIsCountedOnceAndOnlyForCountedMembers) {
    params->iTotalEnemy = params->iLeftEnemy = 3;
    auto counted = [](Member& s) { s.ai->bSpawnedByLevel = true; };
    Member a = Spawn({0, 0, 0}, counted);
    Member b = Spawn({2, 0, 0}, counted);
    Member stray = Spawn({4, 0, 0});  // placed by hand, not spawned by the level
    Frame();
    const EventLog& events = Make("Events", {}).AddComponent<EventLog>();

    // Within one frame: three killing hits on one member, one on another.
    for (int i = 0; i < 3; ++i)
        a.ai->GetDamage(150, false);
    b.ai->GetDamage(150, false);
    stray.ai->GetDamage(150, false);
    EXPECT_EQ(params->iDeathEnemyCounter, 2);
    EXPECT_EQ(params->iLeftEnemy, 1);
    EXPECT_EQ(events.Count<HudRefresh>(), 2u) << "each counted death asks the HUD once";
    EXPECT_TRUE(a.ai->bDead && b.ai->bDead && stray.ai->bDead);
    EXPECT_EQ(a.ai->en_NpcAiState, NPC_AI_DEATH);

    // The death completes on the next frame.
    Frame();
    EXPECT_EQ(a.ai->en_NpcAiState, NPC_AI_DISABLE);
    EXPECT_FALSE(a.agent->enabled());
    EXPECT_FALSE(a.body->useGravity);
    EXPECT_TRUE(a.body->IsSleeping());
    EXPECT_FLOAT_EQ(a.ai->fCoreExplosion, 50);
    a.ai->GetDamage(150, false);
    EXPECT_EQ(params->iDeathEnemyCounter, 2) << "a hit on the dead adds nothing";

    // Removing a living counted member counts it first; removing the dead counts nothing.
    Member c = Spawn({6, 0, 0}, counted);
    Frame();
    c.ai->TryDestroy();
    c.ai->TryDestroy();
    a.ai->TryDestroy();
    EXPECT_EQ(params->iDeathEnemyCounter, 3);
    EXPECT_EQ(params->iLeftEnemy, 0);
    const Ref<Object> removed(c.root);
    Frame();
    EXPECT_FALSE(removed);
}

TEST_F(MemberTest, LifeAtExactlyZeroStandsAndAFactorOfZeroNeverKills) {
    struct Case {
        float factor;
        std::vector<float> hits;
        bool dead;
    };
    for (const Case& c :
         {Case{1, {100}, false}, Case{1, {100, 0.01f}, true}, Case{2, {50}, false},
          Case{2, {50, 0.01f}, true}, Case{0, {1e6f, 1e6f}, false}, Case{1, {-50, 140}, false}}) {
        params->fAdjustment_Damage = c.factor;
        Member m = Spawn({0, 0, 0}, [](Member& s) { s.ai->bSpawnedByLevel = true; });
        Frame();
        const int deaths = params->iDeathEnemyCounter;
        for (float h : c.hits)
            m.ai->GetDamage(h, false);
        EXPECT_EQ(m.ai->bDead, c.dead) << "factor " << c.factor << ", life " << m.ai->fLifePoints;
        EXPECT_EQ(params->iDeathEnemyCounter, deaths + (c.dead ? 1 : 0));
        scene.Destroy(*m.root);
        Frame();
    }
}

TEST_F(MemberTest, AHitFromAfarPlaysAReactionThenRunsOn) {
    Member m = Spawn({0, 0, 0}, [](Member& s) {
        s.ai->fRunSpeed = 6;
        s.ai->fHitWalkSpeed = 0.5f;
    });
    Frame();
    m.ai->GoToTarget(NPC_AI_HUNT_RUN);
    RunForSeconds(0.5f);
    m.ai->GetDamage(10, true);
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_GET_DAMAGE);
    EXPECT_FLOAT_EQ(m.agent->speed, 0.5f);
    EXPECT_FALSE(m.manager->bFreeForGetDemage);
    ASSERT_TRUE(
        RunUntil([&] { return m.ai->en_NpcAiState == NPC_AI_HUNT_RUN; }, kHitLength + 0.2f));
    EXPECT_FLOAT_EQ(m.agent->speed, 6);
    EXPECT_TRUE(m.anim->IsPlaying("run"));
}

// A template of one empty object, standing in for a projectile.
class ShotTemplate : public Template {
  public:
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& s, Object* parent) const override {
        return {&s.CreateUnborn("Shot", parent)};
    }

  private:
    std::string name_ = "shot";
};

TEST_F(MemberTest, AFarAttackFiresOneShotThenWalksOn) {
    GunTurret_AI& turret = MakeDefender({0, 0, 40});
    Member m = Spawn({0, 0, 0}, [&](Member& s) {
        Object& muzzle = scene.CreateUnborn("Muzzle", s.root);
        muzzle.transform().localPosition = {0, 1.5f, 0.5f};
        s.ai->bUseFarAttack = true;
        s.ai->m_Shot = std::make_shared<ShotTemplate>();
        s.ai->t_Shot = Ref<Transform>(&muzzle.transform());
        s.ai->m_SecondTarget = Ref<Object>(&turret.gameObject());
    });
    Frame();
    // As after digging out: walking after the second target.
    m.ai->en_NpcAiState = NPC_AI_HUNT_WALK;
    auto shotCount = [&] {
        int n = 0;
        for (Object* o : scene.roots())
            n += o->name() == "Shot";
        return n;
    };

    ASSERT_TRUE(RunUntil([&] { return m.ai->en_NpcAiState == NPC_AI_FAR_ATTACK; }, 3.2f));
    EXPECT_TRUE(m.agent->isStopped);
    EXPECT_EQ(shotCount(), 0);
    RunForSeconds(0.25f);
    EXPECT_EQ(shotCount(), 1) << "the shot leaves fShootTimeDelay after the start";

    // The end of the far-attack clip sends the member walking again.
    ASSERT_TRUE(
        RunUntil([&] { return m.ai->en_NpcAiState == NPC_AI_HUNT_WALK; }, kFarAttackLength));
    EXPECT_EQ(shotCount(), 1) << "one far attack, one shot";
    EXPECT_FALSE(m.agent->isStopped);
    EXPECT_TRUE(m.manager->bFreeForFarAttack);
    const float next = m.ai->fNextShootTime - Time::time;
    EXPECT_GE(next, 1.9f);
    EXPECT_LE(next, 4.1f);
    ASSERT_TRUE(RunUntil([&] { return shotCount() == 2; }, 4.5f)) << "and shoots again later";
}

// A member with a dig-out trigger lies buried, its agent off and its collider as the designer
// left it, until a defender enters the trigger; then it digs out (its effect where it lies),
// and once the dig-out clip is over it walks after the defender.
TEST_F(MemberTest, ABuriedMemberDigsOutWhenADefenderEntersItsTrigger) {
    GunTurret_AI& turret = MakeDefender({0, 0, 20});
    Object& t = scene.CreateObject("DigTrigger");
    Npc_Enemy_Trigger& trigger = t.AddComponent<Npc_Enemy_Trigger>();
    auto dust = std::make_shared<ShotTemplate>();
    Member m = Spawn({0, 0, 0}, [&](Member& s) {
        s.ai->m_DigOutTrigger = Ref<TriggerFlag>(&trigger);
        s.ai->m_DigOut_Sfx = dust;  // an empty object named "Shot" stands in for the dust
        s.ai->m_SecondTarget = Ref<Object>(&turret.gameObject());
        s.capsule->SetEnabled(false);
    });
    auto dustCount = [&] {
        int n = 0;
        for (Object* o : scene.roots())
            n += o->name() == "Shot";
        return n;
    };
    RunForSeconds(0.5f);
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_TOMB_TRIGGER);
    EXPECT_FALSE(m.agent->enabled());
    EXPECT_FALSE(m.capsule->enabled()) << "the designer's setting, until it has dug out";
    EXPECT_FALSE(m.fx->Enemy_Activity_FX.get()->isPlaying());
    // A task flag leaves the buried where they are.
    params->bTaskComplite = true;
    Frame();
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_TOMB_TRIGGER);
    params->bTaskComplite = false;

    trigger.OnTriggerEnter(turret.gameObject().AddComponent<CapsuleCollider>());
    Frame();
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_DIG_OUT);
    EXPECT_TRUE(m.agent->enabled());
    EXPECT_TRUE(m.anim->IsPlaying("dig"));
    EXPECT_EQ(dustCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return m.ai->en_NpcAiState == NPC_AI_HUNT_WALK; }, 1.2f));
    EXPECT_TRUE(m.capsule->enabled());
    EXPECT_FALSE(m.agent->isStopped);
    EXPECT_EQ(dustCount(), 1);
    RunForSeconds(0.3f);
    EXPECT_GT(m.root->transform().position().z, 0.1f) << "walking after the defender";
}

TEST_F(MemberTest, WhenTheTaskEndsTheLivingWalkHomeAndTheDeadStay) {
    Member runner = Spawn({0, 0, 0}, [](Member& s) {
        s.ai->fRunSpeed = 6;
        s.ai->fWalkSpeed = 4;
    });
    Member fallen = Spawn({3, 0, 0});
    Frame();
    runner.ai->GoToTarget(NPC_AI_HUNT_RUN);
    fallen.ai->GetDamage(500, false);
    RunForSeconds(1);
    ASSERT_GT(runner.root->transform().position().z, 3);

    params->bTaskComplite = true;
    Frame();
    EXPECT_EQ(runner.ai->en_NpcAiState, NPC_AI_WIN);
    EXPECT_FLOAT_EQ(runner.agent->speed, 4);
    EXPECT_NEAR(Destination(runner).z, 0, 0.5f);
    EXPECT_EQ(fallen.ai->en_NpcAiState, NPC_AI_DISABLE);

    ASSERT_TRUE(RunUntil([&] { return runner.ai->en_NpcAiState == NPC_AI_DISABLE; }, 5));
    EXPECT_LT(glm::length(runner.root->transform().position()), 1.0f);
    EXPECT_FALSE(runner.ai->bDead);
}

// A contact in the very frame a member appears (physics runs before the frame's Starts)
// reaches it after its start-up, so the start-up does not send it back to waiting.
TEST_F(MemberTest, AMemberBornInsideAnObstacleAttacksIt) {
    ObstacleHandler& crate = MakeObstacle({0, 0, 0}, 100, 0);
    Frame();  // the next frame has a physics step
    Member m = Spawn({0, 0, 0});
    Frame();
    EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_ATTACK);
    EXPECT_EQ(m.ai->m_Obstacle.get(), &crate.gameObject());
}

// An attack cut short by play starting does not leave the member unable to attack again.
TEST_F(MemberTest, AnAttackCutShortByPlayStartingLeavesTheNextObstacleBeatable) {
    Member m = Spawn({0, 0, 0}, [](Member& s) { s.ai->fRunSpeed = 6; });
    ObstacleHandler& before = MakeObstacle({0, 0, 40}, 1000, 0);
    Frame();
    m.ai->SetObstacleAttack(before.gameObject(), TARGET_TYPE_OBSATCLE);  // touched before play
    RunForSeconds(0.1f);                                                 // mid-swing, no hit yet
    m.ai->GoToTarget(NPC_AI_HUNT_RUN);
    ObstacleHandler& next = MakeObstacle({0, 0, 8}, 25, 0);  // three strikes of 10
    EXPECT_TRUE(RunUntil([&] { return next.bDead; }, 6))
        << "life left " << next.fLifePoints << ", state " << m.ai->en_NpcAiState;
}

// A living member sent to disappear sinks and is removed, and the level counts it.
TEST_F(MemberTest, ALivingMemberSentToDisappearSinksAndIsCounted) {
    params->iTotalEnemy = params->iLeftEnemy = 1;
    Member m = Spawn({0, 0, 0}, [](Member& s) { s.ai->bSpawnedByLevel = true; });
    Frame();
    m.ai->SetDisappear();
    RunForSeconds(2);
    EXPECT_LT(m.root->transform().position().y, -1.5f);
    const Ref<Object> member(m.root);
    EXPECT_TRUE(RunUntil([&] { return !member.get(); }, 5));
    EXPECT_EQ(params->iDeathEnemyCounter, 1);
    EXPECT_EQ(params->iLeftEnemy, 0);
}

}  // namespace
}  // namespace horde::test
