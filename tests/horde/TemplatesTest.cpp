// The nine member templates of the game's content, in kind order: each builds, resolves
// every clip its animation state names, and runs and falls with visible motion.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "defenders/Defenders.h"
#include "platform/content/Library.h"
#include "platform/render/RenderContent.h"
#include "support/GameFixture.h"

namespace horde::test {
namespace {

constexpr std::array<const char*, kNpcTypeCount> kTemplates = {
    "zombie_drinker", "zombie_medic",   "zombie_soldier", "zombie_chicken", "zombie_mask",
    "zombie_fat",     "zombie_monster", "zombie_gunner",  "zombie_tank"};

class TemplatesTest : public HordeTest {
  protected:
    void SetUp() override {
        HordeTest::SetUp();
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
        RegisterAnimationTypes();
        RegisterAudioTypes();
        RegisterRenderTypes();
        RegisterHordeTypes();
        RegisterDefendersTypes();  // the gunner's shot
    }
    // The kind's member, built from its template at `at`.
    Member Build(Npc_Type kind, Vec3 at) {
        ContentErrors errors;
        TemplateRef t = library.Template(kTemplates[kind], errors);
        for (const auto& e : errors)
            ADD_FAILURE() << e.ToString();
        Member m;
        if (!t)
            return m;
        m.root = scene.Instantiate(*t, at, Identity());
        m.ai = m.root->GetComponent<Npc_AI>();
        m.agent = m.root->GetComponent<NavMeshAgent>();
        m.body = m.root->GetComponent<Rigidbody>();
        m.capsule = m.root->GetComponent<CapsuleCollider>();
        m.manager = m.root->GetComponentInChildren<Npc_EnemyManager>();
        m.fx = m.root->GetComponentInChildren<Npc_EnemyAudioFX>();
        m.anim = m.root->GetComponentInChildren<Animation>();
        return m;
    }
    ContentLibrary library{std::string(HORDE_SOURCE_DIR) + "/content"};
};

TEST_F(TemplatesTest, EveryKindIsACompleteMember) {
    for (int k = 0; k < kNpcTypeCount; ++k) {
        SCOPED_TRACE(kTemplates[k]);
        Member m = Build(static_cast<Npc_Type>(k), {2.0f * k - 8, 0, 0});
        ASSERT_TRUE(m.root && m.ai && m.agent && m.body && m.capsule && m.manager && m.fx &&
                    m.anim);
        EXPECT_EQ(m.root->tag(), "Enemy");
        EXPECT_TRUE(m.body->isKinematic);
        const Npc_EnemyManager& s = *m.manager;
        for (const auto* set : {&s.idle_01, &s.idle_02, &s.walk, &s.run, &s.attack_01, &s.attack_02,
                                &s.far_attack_01, &s.get_demage_01, &s.get_demage_02, &s.die_01,
                                &s.die_02, &s.dig_out, &s.reset_dig_out})
            EXPECT_NE(m.anim->State(set->s_AnimationName), nullptr) << set->s_AnimationName;
        EXPECT_TRUE(s.walk.bUseCurentAnimation && s.run.bUseCurentAnimation &&
                    s.dig_out.bUseCurentAnimation);
        const Npc_EnemyAudioFX& fx = *m.fx;
        EXPECT_TRUE(fx.Enemy_Hit_FX && fx.Enemy_Activity_FX);
        for (const auto* family : {&fx.s_Hit_FX, &fx.s_FootSteps_FX, &fx.s_Idle_FX, &fx.s_DigOut_FX,
                                   &fx.s_Angry_FX, &fx.s_Attack_FX, &fx.s_Death_FX})
            EXPECT_FALSE(family->empty());
    }
}

TEST_F(TemplatesTest, TheTankIsSlowAndToughTheChickenFastAndFrail) {
    const Npc_AI& drinker = *Build(NPC_ZOMBIE_DRINKER, {-3, 0, 0}).ai;
    const Member tank = Build(NPC_ZOMBIE_TANK, {0, 0, 0});
    const Member chicken = Build(NPC_ZOMBIE_CHICKEN, {3, 0, 0});
    const Member gunner = Build(NPC_ZOMBIE_GUNNER, {6, 0, 0});
    EXPECT_GT(tank.ai->fLifePoints, 3 * drinker.fLifePoints);
    EXPECT_LT(tank.ai->fRunSpeed, drinker.fRunSpeed);
    EXPECT_LT(chicken.ai->fLifePoints, drinker.fLifePoints);
    EXPECT_GT(chicken.ai->fRunSpeed, drinker.fRunSpeed);
    EXPECT_TRUE(gunner.ai->t_Shot) << "the gunner carries a muzzle for its far attack";
    EXPECT_TRUE(gunner.ai->bUseFarAttack && gunner.ai->m_Shot);
    EXPECT_FALSE(gunner.fx->s_FarShot_FX.empty());
}

TEST_F(TemplatesTest, EveryKindRunsAndFallsVisibly) {
    std::vector<Member> horde;
    for (int k = 0; k < kNpcTypeCount; ++k)
        horde.push_back(Build(static_cast<Npc_Type>(k), {2.5f * k - 10, 0, 0}));
    Frame();
    for (Member& m : horde)
        m.ai->GoToTarget(NPC_AI_HUNT_RUN);

    auto legAngle = [](const Member& m) {
        return m.anim->gameObject().transform().Find("LegL")->localEulerAngles().x;
    };
    std::vector<std::set<int>> legPoses(horde.size());
    for (int f = 0; f < 120; ++f) {
        Frame();
        for (size_t i = 0; i < horde.size(); ++i)
            legPoses[i].insert(static_cast<int>(legAngle(horde[i])));
    }
    for (size_t i = 0; i < horde.size(); ++i) {
        SCOPED_TRACE(kTemplates[i]);
        EXPECT_GT(horde[i].root->transform().position().z, 2.5f);
        EXPECT_TRUE(horde[i].anim->IsPlaying(horde[i].manager->run.s_AnimationName));
        EXPECT_GT(legPoses[i].size(), 10u) << "the legs swing while running";
    }

    for (Member& m : horde)
        m.ai->GetDamage(1e6f, false);
    RunForSeconds(1.5f);
    for (size_t i = 0; i < horde.size(); ++i) {
        SCOPED_TRACE(kTemplates[i]);
        const Member& m = horde[i];
        EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_DISABLE);
        EXPECT_TRUE(m.manager->bFreeForDeath) << "the death clip played to its end";
        const Quat model = m.anim->gameObject().transform().localRotation;
        EXPECT_GT(Angle(model, Identity()), 60.0f) << "the body lies on the ground";
    }
}

}  // namespace
}  // namespace horde::test
