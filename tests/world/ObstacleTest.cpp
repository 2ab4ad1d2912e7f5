// Obstacles: strikes and counter-damage, breaking, payouts by table, crash sounds, the two
// designer switches and the invitation to attack.
#include <set>

#include "platform/services/Haptics.h"
#include "support/EventLog.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

// The same key can pay differently by table: keys 1 and 3 pay only for obstacles, and the complex
// table stops at key 8. Keys outside the list, such as 12, -1 and 1000, must pay 0 instead of
// reading past a table.
TEST(CoinTablesTest, EveryKeyPaysItsAmountInEachTable) {
    struct Row {
        int key, obstacle, wall, complex;
    };
    const Row rows[] = {{0, 0, 0, 0},       {1, 5, 0, 0},     {2, 10, 10, 10},   {3, 15, 0, 0},
                        {4, 25, 25, 25},    {5, 50, 50, 50},  {6, 75, 75, 75},   {7, 100, 100, 100},
                        {8, 150, 150, 150}, {9, 200, 200, 0}, {10, 250, 250, 0}, {11, 300, 300, 0},
                        {12, 0, 0, 0},      {-1, 0, 0, 0},    {1000, 0, 0, 0}};
    for (const Row& r : rows) {
        const auto key = static_cast<enum_CoinsReward>(r.key);
        EXPECT_EQ(CoinsAmount(CoinTable::Obstacle, key), r.obstacle) << r.key;
        EXPECT_EQ(CoinsAmount(CoinTable::Wall, key), r.wall) << r.key;
        EXPECT_EQ(CoinsAmount(CoinTable::ComplexBreakable, key), r.complex) << r.key;
    }
}

// PayCoinsReward returns the amount and adds it to the scene's GameParameter: 3 + 50 = 53 after
// the wall, then 53 + 15 = 68 after the obstacle. Only the second of these raises a HudRefresh.
TEST(CoinTablesTest, OnlyObstaclePayoutsAskTheHudToRedrawAtOnce) {
    // There is no fixture here, so state left by an earlier test has to be cleared by hand.
    ProcessState::ResetAll();
    TempDir data;  // the parameters load the profile: never the player's own
    AppData::SetFolder(data.path());
    Scene s;
    GameParameter& gp = s.CreateObject("GameParameter").AddComponent<GameParameter>();
    const EventLog& log = s.CreateObject("Events").AddComponent<EventLog>();
    gp.iCurentCoins = 3;
    EXPECT_EQ(PayCoinsReward(s, CoinTable::Wall, COINS_50), 50);
    // The complex table has no payout of 300, so the coins stay as they were.
    EXPECT_EQ(PayCoinsReward(s, CoinTable::ComplexBreakable, COINS_300), 0);
    EXPECT_EQ(gp.iCurentCoins, 53);
    EXPECT_EQ(log.Count<HudRefresh>(), 0u);
    EXPECT_EQ(PayCoinsReward(s, CoinTable::Obstacle, COINS_15), 15);
    EXPECT_EQ(gp.iCurentCoins, 68);
    EXPECT_EQ(log.Count<HudRefresh>(), 1u);
    // Counts events of every kind, so a PopUpNumber sent by the payment would show up here.
    EXPECT_EQ(log.heard.size(), 1u) << "paying shows nothing by itself";
}

// The result is an optional: empty for CRASH_NONE and for a value that names no category. Body
// hits share the cactus sounds. ComplexCrashSound gives one fixed sound, the first variant, for
// wood and metal and nothing for a barrel.
TEST(CrashSoundTest, EachCategoryHasItsThreeVariants) {
    using V = std::array<enumSoundType, 3>;
    EXPECT_EQ(CrashVariants(CRASH_WOOD), (V{IMPACT_WOOD_01, IMPACT_WOOD_02, IMPACT_WOOD_03}));
    EXPECT_EQ(CrashVariants(CRASH_METAL), (V{IMPACT_METAL_01, IMPACT_METAL_02, IMPACT_METAL_03}));
    EXPECT_EQ(CrashVariants(CRASH_CACTUS),
              (V{IMPACT_CACTUS_01, IMPACT_CACTUS_02, IMPACT_CACTUS_03}));
    EXPECT_EQ(CrashVariants(CRASH_BARREL),
              (V{IMPACT_BARREL_01, IMPACT_BARREL_02, IMPACT_BARREL_03}));
    EXPECT_EQ(CrashVariants(CRASH_BODY), CrashVariants(CRASH_CACTUS));
    EXPECT_EQ(CrashVariants(CRASH_BIG_CRASH),
              (V{IMPACT_BIG_CRUSH_01, IMPACT_BIG_CRUSH_02, IMPACT_BIG_CRUSH_03}));
    EXPECT_FALSE(CrashVariants(CRASH_NONE));
    EXPECT_FALSE(CrashVariants(static_cast<enum_CrashSound>(7)));
    EXPECT_EQ(ComplexCrashSound(CRASH_WOOD), IMPACT_WOOD_01);
    EXPECT_EQ(ComplexCrashSound(CRASH_METAL), IMPACT_METAL_01);
    EXPECT_FALSE(ComplexCrashSound(CRASH_BARREL));
}

// Fixture with an event log and a sound manager in the scene, so that a test can break an obstacle
// and then read its coins, events and sound. The three pointers are borrowed from components of
// the scene and are set again for each test.
class ObstacleTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gp = &Params();
        events = &Make("Events", {}).AddComponent<EventLog>();
        Object& o = Make("SoundManager", {});
        sound = &o.AddComponent<SoundManager>();
        // One slot for each sound type, so that any enumSoundType is a valid index; the slots hold
        // no clips, and tests read iCurentSound instead of listening.
        sound->SoundClip.resize(kSoundTypeCount);
        // A pool of a single source, so the index of the last used source returns to 0 after each
        // effect.
        sound->a_SfxSound.emplace_back(&scene.CreateObject("Sfx", &o).AddComponent<AudioSource>());
    }
    // Life points are left at their default of 100, so the tests' strikes of 1000 break it at
    // once.
    ObstacleHandler& Obstacle(Vec3 at = {0, 0, 10}) {
        Object& o = Make("Crate", at, "Obstacles");
        return o.AddComponent<ObstacleHandler>();
    }
    // A zombie whose body collider can touch trigger volumes.
    Npc_AI& Runner(Vec3 at) {
        Npc_AI& z = Zombie(at);
        z.gameObject().AddComponent<CapsuleCollider>();
        return z;
    }
    // Dereferences without a check, so the zombie has to come from Runner, which adds the capsule.
    Collider& BodyOf(Npc_AI& z) { return *z.GetComponent<CapsuleCollider>(); }
    GameParameter* gp = nullptr;
    EventLog* events = nullptr;
    SoundManager* sound = nullptr;
};

// 100 life points struck for 10 survive the tenth strike (0 is alive) and break on the
// eleventh; every strike, the breaking one and later ones included, costs the striker the
// obstacle's damage, while only the breaking one pays, sounds and pulses.
TEST_F(ObstacleTest, ItBreaksOnTheEleventhStrikeAndDealsItsDamageBackEveryTime) {
    ObstacleHandler& o = Obstacle();
    o.fDemagePoints = 7;
    o.en_CoinsReward = COINS_25;
    o.en_CrashSound = CRASH_METAL;
    Frame();
    for (int strike = 1; strike <= 10; ++strike) {
        // The value returned is the damage dealt back to the striker, not the life taken from the
        // obstacle.
        EXPECT_FLOAT_EQ(o.GetDemage(10), 7);
        EXPECT_FALSE(o.bDead) << strike;
    }
    EXPECT_FLOAT_EQ(o.fLifePoints, 0);
    // Pulses are counted from here, since the check is on the one added by the breaking strike and
    // not on the total.
    const size_t pulses = Haptics::playCount();
    // Life goes from 0 to -10; only a value below zero breaks it.
    EXPECT_FLOAT_EQ(o.GetDemage(10), 7);
    EXPECT_TRUE(o.bDead);
    EXPECT_TRUE(o.b_EnterTriger);
    EXPECT_EQ(gp->iCurentCoins, 25);
    EXPECT_EQ(events->Count<HudRefresh>(), 1u);
    ASSERT_EQ(events->Count<PopUpNumber>(), 1u);
    EXPECT_EQ(events->Of<PopUpNumber>()[0].amount, 25);
    EXPECT_EQ(Haptics::playCount(), pulses + 1);
    EXPECT_EQ(Haptics::played().back().pattern, HapticPattern::MediumImpact);
    EXPECT_EQ(sound->i_LastSfxSound, 0);  // one effect on a pool of one: the ring came round
    // The variant is drawn at random, so the check accepts the range from the first metal sound to
    // the third.
    const int crash = sound->iCurentSound;
    EXPECT_GE(crash, IMPACT_METAL_01);
    EXPECT_LE(crash, IMPACT_METAL_03);

    // A marker that is no sound type: if the wreck played anything, it would be overwritten.
    sound->iCurentSound = -1;
    EXPECT_FLOAT_EQ(o.GetDemage(10), 7);  // a strike on the wreck
    // Life keeps falling after the break, -10 - 10 = -20, so it is bDead and not the life value
    // that keeps the payout single.
    EXPECT_FLOAT_EQ(o.fLifePoints, -20);
    EXPECT_EQ(gp->iCurentCoins, 25);
    EXPECT_EQ(Haptics::playCount(), pulses + 1);
    EXPECT_EQ(sound->iCurentSound, -1);
}

// Breaking switches off both of the obstacle's own colliders, hands the pieces over to physics and
// deletes the intact model.
TEST_F(ObstacleTest, BreakingFreesThePiecesAndRemovesTheIntactModel) {
    ObstacleHandler& o = Obstacle();
    Object& root = o.gameObject();
    BoxCollider& bound = root.AddComponent<BoxCollider>();
    BoxCollider& trigger = root.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    o.c_BoundCollider = Ref<Collider>(&bound);
    o.c_TriggerCollider = Ref<Collider>(&trigger);
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 3; ++i) {
        Object& p = scene.CreateObject("Piece" + std::to_string(i), &root);
        p.AddComponent<BoxCollider>();
        Rigidbody& body = p.AddComponent<Rigidbody>();
        // The pieces start frozen and without collisions, so the checks after the strike prove
        // that breaking changed both settings.
        body.isKinematic = true;
        body.detectCollisions = false;
        pieces.push_back(&body);
        o.m_Rigidbody.emplace_back(&body);
    }
    const Ref<Object> model(&scene.CreateObject("Model", &root));
    o.m_DeleteObject = model;
    Frame();
    o.GetDemage(1000);
    EXPECT_FALSE(bound.enabled());
    EXPECT_FALSE(trigger.enabled());
    for (Rigidbody* b : pieces) {
        EXPECT_FALSE(b->isKinematic);
        EXPECT_TRUE(b->detectCollisions);
    }
    EXPECT_EQ(gp->iCurentCoins, 0);  // COINS_0 pays nothing
    EXPECT_EQ(events->Count<HudRefresh>(), 0u);
    EXPECT_EQ(events->Count<PopUpNumber>(), 0u);
    const float y = pieces[0]->transform().position().y;
    // Half a second or so of play gives the pieces time to drop and the model time to be removed;
    // its Ref tests false once the object is gone.
    RunFrames(30);
    EXPECT_FALSE(model);
    EXPECT_LT(pieces[0]->transform().position().y, y);  // the pieces fall
}

TEST_F(ObstacleTest, ItsCrashSoundIsOneOfItsCategorysVariants) {
    Frame();  // the pool takes its size
    // Runs from no category at all to one past the last, so both values without variants are
    // covered.
    for (int category = CRASH_NONE; category <= CRASH_BIG_CRASH + 1; ++category) {
        SCOPED_TRACE(category);
        std::set<int> heard;
        const auto variants = CrashVariants(static_cast<enum_CrashSound>(category));
        // With even odds, the chance of missing a given variant in 60 draws is (2/3)^60, less than
        // one in ten billion, so a failure points to the code and not to luck.
        for (int i = 0; i < 60; ++i) {
            // A new obstacle for each draw, because a broken one makes no further crash sound.
            ObstacleHandler& o = Obstacle();
            o.en_CrashSound = static_cast<enum_CrashSound>(category);
            sound->iCurentSound = -1;
            o.GetDemage(1000);
            heard.insert(sound->iCurentSound);
        }
        if (!variants) {
            EXPECT_EQ(heard, std::set<int>{-1});
            continue;
        }
        // Equal sets mean that all three variants were heard and no sound from another category.
        EXPECT_EQ(heard, (std::set<int>{(*variants)[0], (*variants)[1], (*variants)[2]}));
    }
}

// The handler is called directly, without physics, so each zombie's state alone decides the
// outcome. Only the fresh one may take this obstacle as its target; the busy one must keep the
// target it already has.
TEST_F(ObstacleTest, AZombieTouchingItIsInvitedToAttackUnlessBusyOrDead) {
    ObstacleHandler& o = Obstacle();
    ObstacleHandler& other = Obstacle({0, 0, 20});
    Npc_AI& fresh = Runner({0, 0, 9});
    Npc_AI& busy = Runner({0, 0, 9});
    Npc_AI& dead = Runner({0, 0, 9});
    Object& stray = Make("Stray", {0, 0, 9}, "Enemy");  // tagged, but not a member
    Object& prop = Make("Prop", {0, 0, 9});
    for (Object* x : {&stray, &prop})
        x->AddComponent<CapsuleCollider>();
    Frame();
    dead.bDead = true;
    busy.SetObstacleAttack(other.gameObject(), TARGET_TYPE_OBSATCLE);
    for (Npc_AI* z : {&fresh, &busy, &dead})
        o.OnTriggerEnter(BodyOf(*z));
    o.OnTriggerEnter(*stray.GetComponent<CapsuleCollider>());
    o.OnTriggerEnter(*prop.GetComponent<CapsuleCollider>());
    EXPECT_EQ(fresh.en_NpcAiState, NPC_AI_ATTACK);
    EXPECT_EQ(fresh.m_Obstacle.get(), &o.gameObject());
    EXPECT_EQ(fresh.en_TargetType, TARGET_TYPE_OBSATCLE);
    EXPECT_EQ(busy.m_Obstacle.get(), &other.gameObject());
    EXPECT_NE(dead.en_NpcAiState, NPC_AI_ATTACK);
    // The touch only invites: damage comes from the strikes that follow.
    EXPECT_FALSE(o.bDead);
}

// With b_SelfDestruction set, a zombie's touch breaks the obstacle directly and the zombie never
// enters the attack state. A prop's touch leaves it whole, so what touches it still matters.
TEST_F(ObstacleTest, ASelfDestructingObstacleBreaksAtTheFirstTouchAndLetsTheZombieRunOn) {
    ObstacleHandler& o = Obstacle();
    o.b_SelfDestruction = true;
    o.en_CoinsReward = COINS_10;
    Npc_AI& z = Runner({0, 0, 9});
    Object& prop = Make("Prop", {0, 0, 9});
    prop.AddComponent<CapsuleCollider>();
    Frame();
    z.GoToTarget(NPC_AI_HUNT_RUN);
    o.OnTriggerEnter(*prop.GetComponent<CapsuleCollider>());
    EXPECT_FALSE(o.bDead);
    o.OnTriggerEnter(BodyOf(z));
    EXPECT_TRUE(o.bDead);
    EXPECT_EQ(z.en_NpcAiState, NPC_AI_HUNT_RUN);
    // A second touch of the wreck must not pay again: the coins stay at 10.
    o.OnTriggerEnter(BodyOf(z));
    EXPECT_EQ(gp->iCurentCoins, 10);
}

// The whole exchange through physics: a zombie runs into the trigger volume, beats the
// obstacle down taking its damage at every strike, and runs on.
TEST_F(ObstacleTest, AZombieRunningIntoItBeatsItDownAndRunsOn) {
    ObstacleHandler& o = Obstacle({0, 0, 3});
    // Life goes 25, 15, 5, -5, so the third strike is the one that breaks it.
    o.fLifePoints = 25;  // three strikes of 10
    o.fDemagePoints = 6;
    o.en_CoinsReward = COINS_50;
    BoxCollider& trigger = o.gameObject().AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {3, 2, 1};
    o.c_TriggerCollider = Ref<Collider>(&trigger);
    Npc_AI& z = Runner({0, 0, 0});
    // Kinematic, so the zombie moves by the Translate below and is not pushed or dropped by
    // physics.
    z.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Animate(z.gameObject());
    Frame();
    z.GoToTarget(NPC_AI_HUNT_RUN);
    // Walk it forward until the volume stops it.
    ASSERT_TRUE(RunUntil(
        [&] {
            // The zombie is moved only while it runs; once the trigger turns it to attack, it
            // stands still and strikes until the obstacle is dead.
            if (z.en_NpcAiState == NPC_AI_HUNT_RUN)
                z.transform().Translate({0, 0, 0.05f});
            return o.bDead;
        },
        10));
    // Three strikes at 6 damage each leave 82, which shows that the breaking strike costs the
    // zombie as well.
    EXPECT_FLOAT_EQ(z.fLifePoints, 100 - 3 * 6);
    EXPECT_EQ(gp->iCurentCoins, 50);
    ASSERT_TRUE(RunUntil([&] { return z.en_NpcAiState == NPC_AI_HUNT_RUN; }, 2));
}

// Breaking the goal raises the death counter to the full enemy total instead of killing anyone,
// and the level handler then takes the win from the counter on its next frame.
TEST_F(ObstacleTest, BreakingAMissionGoalWinsTheLevelWithZombiesStillStanding) {
    LevelHandler& l = Level({MemberTemplate("drinker")});
    ObstacleHandler& goal = Obstacle();
    goal.b_MissionGoal = true;
    Frame();
    // The state is set by hand and a frame follows, so the level has started and counted its five
    // enemies before the goal breaks.
    l.en_LevelHandlerState = LEVEL_START;
    Frame();
    ASSERT_EQ(gp->iTotalEnemy, 5);
    goal.GetDemage(1000);
    EXPECT_EQ(gp->iDeathEnemyCounter, 5);
    // A member that dies in the same frame must not keep the level from ending.
    l.m_NpcList[0].get()->GetComponent<Npc_AI>()->GetDamage(1000, false);
    Frame();
    EXPECT_EQ(l.en_LevelHandlerState, LEVEL_WIN);
    int standing = 0;
    for (const Ref<Object>& m : l.m_NpcList)
        standing += !m.get()->GetComponent<Npc_AI>()->bDead;
    // Of the five members only the one struck above is dead; the win left the other four alive.
    EXPECT_EQ(standing, 4);
}

}  // namespace
