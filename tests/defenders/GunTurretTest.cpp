// Gun turrets: finding, aiming, volleys, patrols and their death.
#include <cmath>

#include "defenders/ef_MuzzleFlash.h"
#include "horde/Npc_EnemyHitBoxes.h"
#include "horde/Npc_EnemyManager.h"
#include "horde/RagdollHandler.h"
#include "horde/Waypoint.h"
#include "platform/animation/Animation.h"
#include "platform/navigation/Navigation.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class GunTurretTest : public GameTest {
  protected:
    // A level in play with one member on its list and a turret at the origin facing +z.
    // With `animated`, single shots last 0.3 s and bursts 0.25 s; otherwise the test ends
    // each volley itself (EndVolley).
    void Arm(Vec3 target, float life = 1000, bool animated = false) {
        Params();
        level = &Level();
        turret = &Turret({0, 0, 0});
        turret->f_TimeEvent = 0;  // look at once
        manager = animated ? &Animate(turret->gameObject(), 0.3f, 0.25f)
                           : &turret->gameObject().AddComponent<Npc_EnemyManager>();
        Frame();
        zombie = &Zombie(target, life);
        level->m_NpcList.emplace_back(&zombie->gameObject());
        level->en_LevelHandlerState = LEVEL_PLAY;
    }
    // Frames until the turret is in `state`; false after `seconds`.
    bool RunTo(enum_GunTurretState state, float seconds = 5) {
        return RunUntil([&] { return turret->en_GunTurretState == state; }, seconds);
    }
    // The volley's animation ends, as the animation state would report it.
    void EndVolley() {
        manager->bFreeForAttack = true;
        Frame();
    }
    LevelHandler* level = nullptr;
    GunTurret_AI* turret = nullptr;
    Npc_EnemyManager* manager = nullptr;
    Npc_AI* zombie = nullptr;
};

Vec3 AtAngle(float degrees, float distance = 5) {
    const float r = glm::radians(degrees);
    return {distance * std::sin(r), 0, distance * std::cos(r)};
}

// A template that builds one empty object (a burst) named as the template.
class BurstTemplate : public Template {
  public:
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& scene, Object* parent) const override {
        return {&scene.CreateUnborn(name_, parent)};
    }

  private:
    std::string name_ = "burst";
};

// A shot that hits also strikes the member's hit box with its damage: a head shot of 70 on
// the main body's box bursts a living member (105 after the head's factor, above 100), a body
// shot of 70 does not; a member with no box only loses life points.
TEST_F(GunTurretTest, AShotAlsoStrikesAHitBoxOfTheMember) {
    const struct {
        const char* what;
        bool box;
        enum_EnemyHitBoxesType kind;
        bool bursts;
    } cases[] = {
        {"head box", true, ENEMY_HEAD, true},
        {"body box", true, ENEMY_BOODY, false},
        {"no box", false, ENEMY_BOODY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arm({0, 0, 5});
        turret->fDemagePoints = 70;
        zombie->m_CoreExplosion = std::make_shared<BurstTemplate>();
        if (c.box) {
            Object& part = scene.CreateObject("Part", &zombie->gameObject());
            auto& box = part.AddComponent<Npc_EnemyHitBoxes>();
            box.en_EnemyHitBoxesType = c.kind;
            box.bMainBody = true;
        }
        const Ref<Object> member(&zombie->gameObject());
        ASSERT_TRUE(RunTo(GUN_TURRET_SHOOT));
        Frame();  // the shot
        Frame();  // removals take effect at the end of a frame
        EXPECT_EQ(member.get() == nullptr, c.bursts);
        EXPECT_EQ(scene.FindByPath("/burst") != nullptr, c.bursts);
        if (Object* m = member.get()) {
            EXPECT_FLOAT_EQ(m->GetComponent<Npc_AI>()->fLifePoints, 930);
            scene.Destroy(*m);
        }
        if (Object* b = scene.FindByPath("/burst"))
            scene.Destroy(*b);
        scene.Destroy(turret->gameObject());
        scene.Destroy(level->gameObject());
        Frame();
    }
}

// About 84 degrees either side lock at once; a target further round is turned to first.
TEST_F(GunTurretTest, ATargetInTheAimConeLocksAtOnceOneBehindIsTurnedTo) {
    for (const auto& [angle, atOnce] :
         {std::pair{0.0f, true}, {80.0f, true}, {-83.0f, true}, {86.0f, false}, {180.0f, false}}) {
        SCOPED_TRACE(angle);
        FreshProcess();
        Arm(AtAngle(angle));
        ASSERT_TRUE(RunTo(GUN_TURRET_AIM, 1));
        EXPECT_EQ(turret->i_CurrentTargetId, 0);
        Frame();
        EXPECT_EQ(turret->en_GunTurretState == GUN_TURRET_ATTACK, atOnce);
        const Vec3 to = glm::normalize(zombie->transform().position());
        const float before = glm::dot(to, turret->transform().forward());
        if (!atOnce) {
            ASSERT_TRUE(RunTo(GUN_TURRET_ATTACK, 10));
            EXPECT_GT(glm::dot(to, turret->transform().forward()), 0.1f);
            EXPECT_GT(glm::dot(to, turret->transform().forward()), before);
        }
    }
}

TEST_F(GunTurretTest, ASingleShotLeavesOneFrameAfterTheDelayThenWaitsForItsAnimation) {
    Arm({0, 0, 5});
    ASSERT_TRUE(RunTo(GUN_TURRET_ATTACK));
    const float locked = Time::time;
    ASSERT_TRUE(RunTo(GUN_TURRET_SHOOT));
    EXPECT_GT(Time::time, locked + 0.2f);
    EXPECT_LT(Time::time, locked + 0.2f + 1.5f / 60);
    EXPECT_FLOAT_EQ(zombie->fLifePoints, 1000);  // not yet
    EXPECT_FALSE(manager->bFreeForAttack);
    Frame();
    EXPECT_FLOAT_EQ(zombie->fLifePoints, 990);
    RunFrames(60);  // the animation has not ended: no second shot, no new aim
    EXPECT_FLOAT_EQ(zombie->fLifePoints, 990);
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_SHOOT);
    EndVolley();
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_AIM);
    EXPECT_NEAR(turret->f_TimeEvent, Time::time + 0.2f, 1e-4);
}

TEST_F(GunTurretTest, ABurstGunDrawsBurstOrSingleShotAnewForEveryVolley) {
    Arm({0, 0, 5}, 1e6f);
    turret->b_AutomaticFire = true;
    turret->i_AutomaticFireNum = 3;
    int bursts = 0;
    const int volleys = 60;
    for (int v = 0; v < volleys; ++v) {
        ASSERT_TRUE(RunTo(GUN_TURRET_SHOOT));
        const bool burst = turret->b_UseAutomaticFireMode;
        bursts += burst;
        const float before = zombie->fLifePoints;
        ASSERT_TRUE(RunUntil([&] { return turret->i_AutomaticShootCount == 0; }, 2));
        RunFrames(12);  // well past the shot interval: nothing more leaves
        EXPECT_FLOAT_EQ(before - zombie->fLifePoints, burst ? 30 : 10);
        EndVolley();
    }
    EXPECT_GT(bursts, volleys / 4);
    EXPECT_LT(bursts, volleys * 3 / 4);
}

TEST_F(GunTurretTest, ShotsAtATargetThatDiedDuringTheVolleyDoNoDamage) {
    Arm({0, 0, 5}, 100);
    turret->b_AutomaticFire = true;
    turret->i_AutomaticFireNum = 4;
    // Single-shot volleys until a burst comes up.
    while (true) {
        ASSERT_TRUE(RunTo(GUN_TURRET_SHOOT));
        if (turret->b_UseAutomaticFireMode)
            break;
        Frame();
        EndVolley();
    }
    Frame();  // the burst's first shot
    ASSERT_EQ(turret->i_AutomaticShootCount, 3);
    zombie->GetDamage(500, false);  // something else kills it
    const float life = zombie->fLifePoints;
    ASSERT_TRUE(zombie->bDead);
    ASSERT_TRUE(RunUntil([&] { return turret->i_AutomaticShootCount == 0; }, 2));
    EXPECT_FLOAT_EQ(zombie->fLifePoints, life);
    EndVolley();
    Frame();
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_WAIT);
}

TEST_F(GunTurretTest, AVolleyEndsWithItsAnimationEvenWithShotsLeft) {
    Arm({0, 0, 5}, 1e6f, true);  // shots leave every 0.1 s
    turret->b_AutomaticFire = true;
    turret->i_AutomaticFireNum = 10;
    for (int volleys = 0; volleys < 40; ++volleys) {
        ASSERT_TRUE(RunTo(GUN_TURRET_SHOOT));
        const bool burst = turret->b_UseAutomaticFireMode;
        const float before = zombie->fLifePoints;
        const float started = Time::time;
        ASSERT_TRUE(RunTo(GUN_TURRET_AIM));
        const float shots = (before - zombie->fLifePoints) / 10;
        // The clip passes 95 % of its length before the burst runs dry.
        EXPECT_GE(Time::time - started, (burst ? 0.25f : 0.3f) * 0.95f);
        if (burst) {
            EXPECT_GE(shots, 2);
            EXPECT_LE(shots, 3);
            EXPECT_GT(turret->i_AutomaticShootCount, 0);
            return;
        }
        EXPECT_EQ(shots, 1);
    }
    FAIL() << "no burst in 40 volleys";
}

TEST_F(GunTurretTest, NoTargetWhileTheLevelIsIdleNorADeadOne) {
    Arm({0, 0, 5});
    level->en_LevelHandlerState = LEVEL_IDLE;
    RunFrames(30);
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_WAIT);
    level->en_LevelHandlerState = LEVEL_PLAY;
    zombie->bDead = true;
    RunFrames(30);
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_WAIT);
    EXPECT_EQ(turret->i_CurrentTargetId, -1);
}

// Two zombies strike a turret of 100 life points for 10 each: it stands ten strikes and falls
// on the eleventh; neither zombie loses life points.
TEST_F(GunTurretTest, TwoZombiesBeatATurretDownOnTheEleventhStrikeAndTakeNothingBack) {
    Params();
    GunTurret_AI& t = Turret({0, 0, 0});
    BoxCollider& bound = t.gameObject().AddComponent<BoxCollider>();
    t.c_BoundCollider = Ref<Collider>(&bound);
    Npc_AI& a = Zombie({1, 0, 0});
    Npc_AI& b = Zombie({-1, 0, 0});
    Animate(a.gameObject());
    Animate(b.gameObject());
    Frame();
    int strikes = 0;
    float last = t.fLifePoints;
    // Out of step, so no two strikes land in one frame.
    a.SetObstacleAttack(t.gameObject(), TARGET_TYPE_AI);
    RunFrames(6);
    b.SetObstacleAttack(t.gameObject(), TARGET_TYPE_AI);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (t.fLifePoints != last) {
                ++strikes;
                last = t.fLifePoints;
                EXPECT_EQ(t.bDead, strikes > 10) << strikes;
            }
            return t.bDead;
        },
        10));
    EXPECT_EQ(strikes, 11);
    EXPECT_FLOAT_EQ(t.fLifePoints, -10);
    EXPECT_FLOAT_EQ(a.fLifePoints, 100);
    EXPECT_FLOAT_EQ(b.fLifePoints, 100);
    EXPECT_EQ(t.en_GunTurretState, GUN_TURRET_DEATH);
    EXPECT_EQ(t.GetDemage(10), 0);
    EXPECT_FLOAT_EQ(t.fLifePoints, -10);  // a dead turret takes nothing more
    Frame();
    EXPECT_EQ(t.en_GunTurretState, GUN_TURRET_DISABLE);
    EXPECT_FALSE(bound.enabled());
    RunFrames(30);  // the zombies gave up on it
    EXPECT_NE(a.en_NpcAiState, NPC_AI_ATTACK);
    EXPECT_NE(b.en_NpcAiState, NPC_AI_ATTACK);
}

TEST_F(GunTurretTest, ItsTriggerInvitesLivingZombiesThatAreNotAttackingAlready) {
    Params();
    GunTurret_AI& t = Turret({0, 0, 0});
    Npc_AI& z = Zombie({0, 0, 1});
    Npc_AI& dead = Zombie({0, 0, 1});
    dead.bDead = true;
    Npc_AI& busy = Zombie({0, 0, 1});
    Object& crate = Make("Crate", {0, 0, 3});
    crate.AddComponent<ObstacleHandler>();
    Object& prop = Make("Prop", {0, 0, 1});
    for (Object* o : {&z.gameObject(), &dead.gameObject(), &busy.gameObject(), &prop})
        o->AddComponent<CapsuleCollider>();
    Frame();
    busy.SetObstacleAttack(crate, TARGET_TYPE_OBSATCLE);
    t.OnTriggerEnter(*prop.GetComponent<CapsuleCollider>());
    for (Npc_AI* n : {&z, &dead, &busy})
        t.OnTriggerEnter(*n->GetComponent<CapsuleCollider>());
    EXPECT_EQ(z.en_NpcAiState, NPC_AI_ATTACK);
    EXPECT_EQ(z.m_Obstacle.get(), &t.gameObject());
    EXPECT_EQ(z.en_TargetType, TARGET_TYPE_AI);
    EXPECT_NE(dead.en_NpcAiState, NPC_AI_ATTACK);
    EXPECT_EQ(busy.m_Obstacle.get(), &crate);
}

class PatrolTest : public GunTurretTest {
  protected:
    // A guard with an agent on flat ground and a path of `nodes` along x.
    void Guard(std::vector<Vec3> nodes, bool loop) {
        Params();
        Object& ground = Make("Ground", {0, 0, 0});
        NavMeshArea& area = ground.AddComponent<NavMeshArea>();
        area.center = {0, -0.5f, 0};
        area.size = {60, 1, 60};
        level = &Level();
        Object& path = Make("Path", {0, 0, 0});
        for (size_t i = 0; i < nodes.size(); ++i)
            scene.CreateObject("Node" + std::to_string(i), &path)
                .AddComponent<Waypoint_Node>()
                .transform()
                .SetPosition(nodes[i]);
        union_ = &path.AddComponent<Waypoint_Union>();
        union_->Rebuild();
        turret = &Turret({0, 0, 0});
        turret->f_TimeEvent = 0;
        agent = &turret->gameObject().AddComponent<NavMeshAgent>();
        agent->speed = 4;
        turret->m_Waypoint_Union = Ref<Waypoint_Union>(union_);
        turret->bLoopWayPoint = loop;
        turret->f_PatrolSpeed = 3;
        Frame();
        level->en_LevelHandlerState = LEVEL_PLAY;
    }
    Waypoint_Union* union_ = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(PatrolTest, AGuardWalksItsPathAndStopsForGoodAtItsFirstFind) {
    Guard({{-10, 0, 0}, {10, 0, 0}}, false);
    ASSERT_EQ(turret->en_GunTurretState, GUN_TURRET_PATROL);
    EXPECT_FALSE(turret->b_UseWait);
    EXPECT_FLOAT_EQ(agent->speed, 3);
    EXPECT_EQ(turret->iCurWayPoint, 0);
    ASSERT_TRUE(RunUntil([&] { return turret->iCurWayPoint == 1; }, 10));
    ASSERT_TRUE(RunUntil([&] { return turret->iCurWayPoint == 0; }, 15));
    // A zombie comes into range: the guard stops where it is.
    zombie = &Zombie({turret->transform().position().x, 0, 12}, 5);
    level->m_NpcList.emplace_back(&zombie->gameObject());
    ASSERT_TRUE(RunTo(GUN_TURRET_AIM, 1));
    EXPECT_TRUE(agent->isStopped);
    ASSERT_TRUE(RunUntil([&] { return zombie->bDead; }, 5));
    const Vec3 stood = turret->transform().position();
    RunFrames(120);
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_WAIT);
    EXPECT_LT(glm::distance(turret->transform().position(), stood), 0.05f);
}

TEST_F(PatrolTest, APathWithoutNodesMeansStandingGuard) {
    Guard({}, true);
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_WAIT);
}

TEST_F(PatrolTest, ALoopOfOneNodeKeepsReturningToIt) {
    Guard({{5, 0, 0}}, true);
    ASSERT_EQ(turret->en_GunTurretState, GUN_TURRET_PATROL);
    RunFrames(300);
    EXPECT_EQ(turret->iCurWayPoint, 0);
    EXPECT_LT(glm::distance(turret->transform().position(), Vec3(5, 0, 0)), 1.5f);
    EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_PATROL);
}

// Every shot of a volley flashes the muzzle.
TEST_F(GunTurretTest, EveryShotFlashesTheMuzzle) {
    Arm({0, 0, 5});
    Object& muzzle = Make("Flash", {0, 1, 1});
    muzzle.transform().SetParent(&turret->transform());
    ef_MuzzleFlash& flash = muzzle.AddComponent<ef_MuzzleFlash>();
    turret->m_EffectMuzzleFlash = Ref<ef_MuzzleFlash>(&flash);
    // A flash shows as a rise of its opacity; count them over three volleys of one shot.
    int flashes = 0;
    for (int volley = 0; volley < 3; ++volley) {
        ASSERT_TRUE(RunTo(GUN_TURRET_SHOOT));
        for (int i = 0; i < 10; ++i) {
            const float before = flash.m_Color.a;
            Frame();
            flashes += flash.m_Color.a > before;
        }
        EndVolley();
    }
    EXPECT_EQ(flashes, 3);
}

// A dead turret lets its rag doll go: out of its hierarchy, simulated, thrown backwards (the
// pelvis a tenth harder), with its colliders on. Without a rag doll it simply stays.
TEST_F(GunTurretTest, ADeadTurretDropsItsRagDollBackwards) {
    for (const bool withDoll : {true, false}) {
        SCOPED_TRACE(withDoll);
        FreshProcess();
        Arm({0, 0, 30});
        turret->transform().SetRotation(FromEuler({0, 90, 0}));  // facing +x
        Object& head = Make("Head", {0, 1.2f, 0});
        head.transform().SetParent(&turret->transform());
        BoxCollider& box = head.AddComponent<BoxCollider>();
        Rigidbody& body = head.AddComponent<Rigidbody>();
        RagdollHandler& doll = head.AddComponent<RagdollHandler>();
        doll.PelvisRigidbodies = Ref<Rigidbody>(&body);
        if (withDoll)
            turret->m_RagdollHandler = Ref<Object>(&head);
        Frame();
        EXPECT_TRUE(body.isKinematic);  // held while the turret lives
        EXPECT_FALSE(box.enabled());
        turret->GetDemage(1e6f);
        Frame();
        EXPECT_EQ(turret->en_GunTurretState, GUN_TURRET_DISABLE);
        EXPECT_EQ(head.transform().parent() == nullptr, withDoll);
        EXPECT_EQ(body.isKinematic, !withDoll);
        EXPECT_EQ(box.enabled(), withDoll);
        if (withDoll) {
            EXPECT_TRUE(doll.released());
            Frame();
            const Vec3 v = body.velocity();
            EXPECT_LT(v.x, -1.0f);  // backwards: -x, about 1.1 m/s
            EXPECT_NEAR(v.x, -1.1f, 0.1f);
            EXPECT_NEAR(v.z, 0, 0.05f);
        }
    }
}

}  // namespace
