// The body parts of a character: hit boxes that burst a member, the bite volume, and rag
// dolls with their landing sounds and their removal once fallen off the world.
#include "sfx/SoundManager.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

// A template that builds one empty object (an effect) named as the template.
class EffectTemplate : public Template {
  public:
    explicit EffectTemplate(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& scene, Object* parent) const override {
        return {&scene.CreateUnborn(name_, parent)};
    }

  private:
    std::string name_;
};

class HitBoxTest : public HordeTest {
  protected:
    // A member whose head carries a hit box of `kind`, on the main body unless told otherwise.
    Npc_EnemyHitBoxes& Boxed(enum_EnemyHitBoxesType kind, bool main = true,
                             bool withExplosion = true) {
        member = Spawn({0, 0, 0}, [&](Member& m) {
            if (withExplosion)
                m.ai->m_CoreExplosion = std::make_shared<EffectTemplate>("burst");
        });
        Object& part = scene.CreateObject("Part", member.root);
        part.transform().localPosition = {0, 1.6f, 0};
        Npc_EnemyHitBoxes& box = part.AddComponent<Npc_EnemyHitBoxes>();
        box.en_EnemyHitBoxesType = kind;
        box.bMainBody = main;
        box.fScaleFactor = 2;
        Frame();
        root = Ref<Object>(member.root);
        return box;
    }
    // The bursts so far: effects in the scene.
    std::vector<Object*> Bursts() const {
        std::vector<Object*> out;
        for (Object* o : scene.FindGameObjectsWithTag("Untagged"))
            if (o->name() == "burst")
                out.push_back(o);
        return out;
    }
    Member member;
    Ref<Object> root;
};

// The factors: body 1, head 1.5, leg 0.5; a living member bursts above 100.
TEST_F(HitBoxTest, OneHitBurstsALivingMemberOnlyWhenItsScaledDamageIsAboveTheThreshold) {
    const struct {
        const char* what;
        enum_EnemyHitBoxesType kind;
        float damage;
        bool main, explosion, bursts;
    } cases[] = {
        {"head 70 (105)", ENEMY_HEAD, 70, true, true, true},
        {"body 70", ENEMY_BOODY, 70, true, true, false},
        {"body 101", ENEMY_BOODY, 101, true, true, true},
        {"body exactly 100", ENEMY_BOODY, 100, true, true, false},
        {"leg 150 (75)", ENEMY_LEG, 150, true, true, false},
        {"leg 210 (105)", ENEMY_LEG, 210, true, true, true},
        {"head 70, not the main body", ENEMY_HEAD, 70, false, true, false},
        {"head 70, no explosion template", ENEMY_HEAD, 70, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Npc_EnemyHitBoxes& box = Boxed(c.kind, c.main, c.explosion);
        const float life = member.ai->fLifePoints;
        box.GetDamage(c.damage, false);
        EXPECT_EQ(root.get()->destroyRequested(), c.bursts);
        ASSERT_EQ(Bursts().size(), c.bursts ? 1u : 0u);
        if (c.bursts) {
            // Where the box is, at the box's scale; the member counted dead and removed.
            EXPECT_NEAR(Bursts().front()->transform().position().y, 1.6f, 1e-5f);
            EXPECT_EQ(Bursts().front()->transform().localScale, Vec3(2));
            EXPECT_TRUE(member.ai->bDead);
        }
        EXPECT_FLOAT_EQ(member.ai->fLifePoints, life);  // a box never takes life points
        for (Object* b : Bursts())
            scene.Destroy(*b);
        if (Object* o = root.get())
            scene.Destroy(*o);
        Frame();
    }
}

TEST_F(HitBoxTest, ADeadBodyBurstsAtHalfTheDamage) {
    Npc_EnemyHitBoxes& box = Boxed(ENEMY_BOODY);
    box.GetDamage(60, false);
    EXPECT_TRUE(Bursts().empty());
    member.ai->GetDamage(1000, false);
    ASSERT_TRUE(RunUntil([&] { return member.ai->en_NpcAiState == NPC_AI_DISABLE; }, 3));
    EXPECT_FLOAT_EQ(member.ai->fCoreExplosion, 50);
    box.GetDamage(60, false);
    EXPECT_EQ(Bursts().size(), 1u);
    EXPECT_TRUE(root.get()->destroyRequested());
}

// Summed, the unscaled hits of one frame of the member add up; the member's frame clears them.
TEST_F(HitBoxTest, SummedHitsAddUpWithinOneFrameOnly) {
    Npc_EnemyHitBoxes& box = Boxed(ENEMY_LEG);
    box.GetDamage(60, true);
    Frame();
    box.GetDamage(60, true);
    EXPECT_TRUE(Bursts().empty());
    Frame();
    box.GetDamage(60, true);
    box.GetDamage(60, true);  // 120 within one frame, unscaled although a leg
    EXPECT_EQ(Bursts().size(), 1u);
    // A third hit in the same frame does not burst again.
    box.GetDamage(60, true);
    EXPECT_EQ(Bursts().size(), 1u);
}

TEST_F(HitBoxTest, ABoxWithoutAMemberIgnoresDamage) {
    Object& loose = scene.CreateObject("Loose");
    Npc_EnemyHitBoxes& box = loose.AddComponent<Npc_EnemyHitBoxes>();
    box.bMainBody = true;
    box.en_EnemyHitBoxesType = ENEMY_HEAD;
    Frame();
    EXPECT_FALSE(box.m_Npc_AI);
    box.GetDamage(1e6f, false);
    EXPECT_TRUE(Bursts().empty());
    EXPECT_FLOAT_EQ(box.Scaled(10), 15);
}

// ---------------------------------------------------------------- the bite volume

class HarmTest : public HordeTest {
  protected:
    void SetUp() override {
        HordeTest::SetUp();
        Object& jaw = scene.CreateObject("Jaw");
        jaw.transform().SetPosition({0, 1, 0});
        sphere = &jaw.AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.5f;
        jaw.AddComponent<Rigidbody>().isKinematic = true;
        harm = &jaw.AddComponent<Npc_HarmCollider>();
        harm->f_ActionTime = 0.5f;
        Frame();
    }
    // A defender's body stepping into the volume and out again.
    void Touch(const std::string& tag) {
        Object& d = scene.CreateObject("Defender");
        d.SetTag(tag);
        d.transform().SetPosition({0, 1, 0});
        d.AddComponent<BoxCollider>();
        Frame();
        Frame();
        scene.Destroy(d);
        Frame();
    }
    SphereCollider* sphere = nullptr;
    Npc_HarmCollider* harm = nullptr;
};

TEST_F(HarmTest, AnOpeningTouchesOnceAndClosesOnTimeOrAtTheTouch) {
    EXPECT_FALSE(sphere->enabled());  // closed at start
    harm->SetActive();
    EXPECT_TRUE(sphere->enabled() && harm->b_Active);
    Touch("Enemy");  // not a defender: ignored
    EXPECT_TRUE(harm->b_Active);
    EXPECT_FALSE(harm->b_EnterTriger);
    Touch("Player");
    EXPECT_TRUE(harm->b_EnterTriger);
    EXPECT_FALSE(harm->b_Active);
    EXPECT_FALSE(sphere->enabled());
    // The next opening counts again, and closes by itself after f_ActionTime.
    harm->SetActive();
    EXPECT_FALSE(harm->b_EnterTriger);
    RunForSeconds(0.4f);
    EXPECT_TRUE(harm->b_Active);
    RunForSeconds(0.2f);
    EXPECT_FALSE(harm->b_Active);
    EXPECT_FALSE(sphere->enabled());
}

// ---------------------------------------------------------------- rag dolls

class RagdollTest : public HordeTest {
  protected:
    void SetUp() override {
        HordeTest::SetUp();
        // The sound pool, one source, says which effect it played last.
        SoundManager::b_SoundManager = false;
        SoundManager::instance.reset();
        Object& pool = scene.CreateUnborn("SoundManager", nullptr);
        sound = &pool.AddComponent<SoundManager>();
        sound->a_SfxSound = {Ref<AudioSource>(&pool.AddComponent<AudioSource>())};
        for (int i = 0; i < 27; ++i)
            sound->SoundClip.push_back(MakeSound("sfx"));
        scene.Birth({&pool});
        Object& ground = scene.CreateObject("Land");
        ground.SetTag("Land");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {20, 1, 20};
        groundRef = Ref<Object>(&ground);

        Object& doll = scene.CreateObject("Doll");
        doll.transform().SetPosition({0, 2, 0});
        doll.SetTag("RagDol");
        doll.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        body = &doll.AddComponent<Rigidbody>();
        SphereCollider& ear = doll.AddComponent<SphereCollider>();
        ear.isTrigger = true;
        ear.radius = 0.35f;
        Object& arm = scene.CreateObject("Arm", &doll);
        arm.transform().localPosition = {0.5f, 0, 0};
        arm.AddComponent<BoxCollider>().size = {0.3f, 0.1f, 0.1f};
        armBody = &arm.AddComponent<Rigidbody>();
        handler = &doll.AddComponent<RagdollHandler>();
        handler->PelvisRigidbodies = Ref<Rigidbody>(body);
        handler->m_SoundEventCollider = Ref<SphereCollider>(&ear);
        dollRef = Ref<Object>(&doll);
        Frame();
    }
    // Whether a landing sound was the last effect played.
    bool Landed() const {
        const int e = sound->iCurentSound;
        return e == IMPACT_LAND_01 || e == IMPACT_LAND_02 || e == IMPACT_LAND_03;
    }
    SoundManager* sound = nullptr;
    Rigidbody* body = nullptr;
    Rigidbody* armBody = nullptr;
    RagdollHandler* handler = nullptr;
    Ref<Object> dollRef, groundRef;
};

TEST_F(RagdollTest, HeldUntilSetFreeThenThrownTheLandingSoundingEachTime) {
    ASSERT_EQ(handler->rigColliders.size(), 3u);
    ASSERT_EQ(handler->rigRigidbodies.size(), 2u);
    for (const auto& c : handler->rigColliders)
        EXPECT_FALSE(c.get()->enabled());
    EXPECT_TRUE(body->isKinematic && armBody->isKinematic);
    RunForSeconds(1);
    EXPECT_NEAR(body->position().y, 2, 1e-4f);  // held up while kinematic

    handler->SetRagdoll_State(true, {0, 0, -2});
    EXPECT_FLOAT_EQ(body->mass, 0.3f);
    EXPECT_FLOAT_EQ(armBody->drag, 0.2f);
    Frame();
    EXPECT_NEAR(body->velocity().z, -2.2f, 0.05f);
    EXPECT_NEAR(armBody->velocity().z, -2.0f, 0.05f);
    sound->iCurentSound = -1;
    ASSERT_TRUE(RunUntil([&] { return handler->b_Landing; }, 3));
    EXPECT_LT(body->position().y, 0.6f);
    EXPECT_TRUE(Landed());
    // Lifted off and dropped again: a second landing sound.
    RunForSeconds(0.5f);
    body->SetPosition({0, 3, 0});
    body->SetVelocity({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return !handler->b_Landing; }, 1));
    sound->iCurentSound = -1;
    RunForSeconds(0.1f);
    EXPECT_FALSE(Landed());  // in the air: silent
    ASSERT_TRUE(RunUntil([&] { return handler->b_Landing; }, 3));
    EXPECT_TRUE(Landed());
}

// Off the edge of the world: the bodies that fall kFallenDepth below go, the doll with its own.
TEST_F(RagdollTest, ADollFallenFarBelowTheGroundIsRemoved) {
    scene.Destroy(*groundRef.get());
    Frame();
    handler->SetRagdoll_State(true, {0, 0, 0});
    Ref<Object> arm(&armBody->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !dollRef.get(); }, 10));
    EXPECT_FALSE(arm.get());
}

// A doll that is never set free stays, however low it stands.
TEST_F(RagdollTest, AHeldDollIsNeverRemoved) {
    dollRef.get()->transform().SetPosition({0, -500, 0});
    RunForSeconds(1);
    EXPECT_TRUE(dollRef.get());
}

}  // namespace
