// The nine member templates of the game's content, in kind order: each builds, resolves
// every clip its animation state names, and runs and falls with visible motion.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "defenders/Defenders.h"
#include "platform/content/Library.h"
#include "platform/render/Render.h"
#include "platform/render/RenderContent.h"
#include "support/GameFixture.h"

namespace horde::test {
namespace {

// The order is a contract: Build and the traces use an Npc_Type value as the index, so reordering
// either side would pair a kind with another's template. Too many names fail to compile, but a
// missing one at the end would just leave a null pointer.
constexpr std::array<const char*, kNpcTypeCount> kTemplates = {
    "zombie_drinker", "zombie_medic",   "zombie_soldier", "zombie_chicken", "zombie_mask",
    "zombie_fat",     "zombie_monster", "zombie_gunner",  "zombie_tank"};

// Builds members from the shipped content rather than from code, so a broken template or clip
// shows up here. The library is a member and so is constructed before SetUp registers the
// component types; what matters is that registration precedes the first Build.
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
        // Content errors become non-fatal failures, so a template that did not load still returns,
        // as a Member whose pointers are unset. Callers test m.root before they use the rest.
        for (const auto& e : errors)
            ADD_FAILURE() << e.ToString();
        Member m;
        if (!t)
            return m;
        // The behaviour, agent, body and capsule must sit on the root itself, while the animation
        // state, sounds and animation are searched for down the hierarchy.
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
        // Kinds stand 2 apart along x, from -8 for the first to 8 for the ninth, so they do not
        // share a spot.
        Member m = Build(static_cast<Npc_Type>(k), {2.0f * k - 8, 0, 0});
        ASSERT_TRUE(m.root && m.ai && m.agent && m.body && m.capsule && m.manager && m.fx &&
                    m.anim);
        EXPECT_EQ(m.root->tag(), "Enemy");
        EXPECT_TRUE(m.body->isKinematic);
        const Npc_EnemyManager& s = *m.manager;
        // Both variants of idle, attack, hit and death are looked up, since the animation state
        // may pick either; a name without a clip might otherwise show only on some runs.
        for (const auto* set : {&s.idle_01, &s.idle_02, &s.walk, &s.run, &s.attack_01, &s.attack_02,
                                &s.far_attack_01, &s.get_demage_01, &s.get_demage_02, &s.die_01,
                                &s.die_02, &s.dig_out, &s.reset_dig_out})
            EXPECT_NE(m.anim->State(set->s_AnimationName), nullptr) << set->s_AnimationName;
        // A switched-off dig-out never raises bDigOutComplite, so this flag is as necessary as the
        // clip itself.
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
    // The reference outlives the temporary Member because the component belongs to the scene, not
    // to the Member, which only holds pointers.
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
    // All kinds share one scene, spaced 2.5 apart from x = -10 to 10, so a single run of frames
    // exercises the nine together.
    for (int k = 0; k < kNpcTypeCount; ++k)
        horde.push_back(Build(static_cast<Npc_Type>(k), {2.5f * k - 10, 0, 0}));
    Frame();
    for (Member& m : horde)
        m.ai->GoToTarget(NPC_AI_HUNT_RUN);

    auto legAngle = [](const Member& m) {
        return m.anim->gameObject().transform().Find("LegL")->localEulerAngles().x;
    };
    // Angles are cut to whole degrees and kept as a set, so a frozen leg leaves one entry however
    // many frames pass, and tiny jitter adds hardly any. More than ten entries means a real swing.
    std::vector<std::set<int>> legPoses(horde.size());
    for (int f = 0; f < 120; ++f) {
        Frame();
        for (size_t i = 0; i < horde.size(); ++i)
            legPoses[i].insert(static_cast<int>(legAngle(horde[i])));
    }
    for (size_t i = 0; i < horde.size(); ++i) {
        SCOPED_TRACE(kTemplates[i]);
        // Members start at z = 0 and run towards +z, so this measures distance covered, apart from
        // the leg motion checked below.
        EXPECT_GT(horde[i].root->transform().position().z, 2.5f);
        EXPECT_TRUE(horde[i].anim->IsPlaying(horde[i].manager->run.s_AnimationName));
        EXPECT_GT(legPoses[i].size(), 10u) << "the legs swing while running";
    }

    for (Member& m : horde)
        m.ai->GetDamage(1e6f, false);
    // Long enough for the death clip to pass the point near its end where bFreeForDeath is raised;
    // checking sooner would find the flag still down.
    RunForSeconds(1.5f);
    for (size_t i = 0; i < horde.size(); ++i) {
        SCOPED_TRACE(kTemplates[i]);
        const Member& m = horde[i];
        EXPECT_EQ(m.ai->en_NpcAiState, NPC_AI_DISABLE);
        EXPECT_TRUE(m.manager->bFreeForDeath) << "the death clip played to its end";
        // The fall is read from the animated model's local rotation, where upright is the
        // identity; the root's own rotation plays no part.
        const Quat model = m.anim->gameObject().transform().localRotation;
        EXPECT_GT(Angle(model, Identity()), 60.0f) << "the body lies on the ground";
    }
}

// Every part of every kind weighs what it is struck with by its factor and bursts the member
// above its threshold: a blow of 70 bursts a living member only on the head (105 of 100); a
// dead one (threshold 50) bursts from 60 on the body but not on a leg (30), from 40 on the head
// (60) but not on the body.
TEST_F(TemplatesTest, EveryPartWeighsItsBlowAndTheHeadBurstsFirst) {
    struct Case {
        enum_EnemyHitBoxesType part;
        float blow;
        bool dead, bursts;
    };
    // Blows are given before weighting. The head multiplies by 1.5 (70 becomes 105, 40 becomes 60)
    // and the leg by 0.5 (60 becomes 30), so a leg struck with 70 takes 35, well under a living
    // member's 100.
    const Case cases[] = {
        {ENEMY_HEAD, 70, false, true},  {ENEMY_BOODY, 70, false, false},
        {ENEMY_LEG, 70, false, false},  {ENEMY_BOODY, 60, true, true},
        {ENEMY_LEG, 60, true, false},   {ENEMY_HEAD, 40, true, true},
        {ENEMY_BOODY, 40, true, false},
    };
    for (int k = 0; k < kNpcTypeCount; ++k)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kTemplates[k]) + " part " + std::to_string(c.part) + " blow " +
                         std::to_string(c.blow) + (c.dead ? " dead" : " living"));
            // Each case needs a new member, since a burst destroys it and a death lowers its
            // threshold for good.
            Member m = Build(static_cast<Npc_Type>(k), {0, 0, 0});
            ASSERT_TRUE(m.root && m.ai);
            Frame();
            // The blows in the table are chosen around this starting threshold and its half, 50,
            // after death; a template with another value would make the cases meaningless.
            ASSERT_EQ(m.ai->fCoreExplosion, 100);
            if (c.dead) {
                m.ai->GetDamage(1e6f, false);
                RunForSeconds(1.5f);  // the death completes and halves the threshold
            }
            std::vector<Npc_EnemyHitBoxes*> boxes;
            m.root->GetComponentsInChildren(boxes);
            Npc_EnemyHitBoxes* box = nullptr;
            for (Npc_EnemyHitBoxes* b : boxes)
                if (b->en_EnemyHitBoxesType == c.part)
                    box = b;
            ASSERT_TRUE(box);
            // The raw pointer would dangle once a burst destroys the member, whereas the Ref then
            // reads as null, which is how the burst is detected.
            const Ref<Object> root(m.root);
            box->GetDamage(c.blow, false);
            Frame();
            EXPECT_EQ(root.get() == nullptr, c.bursts);
            // A survivor is removed by hand, and one more frame runs, so that the next case starts
            // alone at the same spot.
            if (Object* o = root.get())
                scene.Destroy(*o);
            Frame();
        }
}

// The attack clips open the bite volume on the head as the blow falls, and the gunner's
// far-attack clip flashes its gun as the shot leaves: data of the clips, no script asks.
TEST_F(TemplatesTest, AttackClipsOpenTheBiteAndTheFarAttackFlashesTheGun) {
    std::vector<Member> horde;
    for (int k = 0; k < kNpcTypeCount; ++k)
        horde.push_back(Build(static_cast<Npc_Type>(k), {2.5f * k - 10, 0, 0}));
    Frame();
    for (int attack = 0; attack < 2; ++attack) {
        for (Member& m : horde) {
            // An attack that is not free is ignored, so the flag is raised by hand before each
            // round. The second round also shows that the bite opens again after it has closed.
            m.manager->bFreeForAttack = true;
            m.manager->SetNpcAiAnimState(NPC_AI_ATTACK, false);
        }
        // -1 stands for "not seen yet". Only the first opening and the first closing after it are
        // recorded, and a bite that never opens or never closes fails the range checks below
        // because its -1 remains.
        std::vector<float> opened(horde.size(), -1), closed(horde.size(), -1);
        for (int f = 1; f <= 60; ++f) {
            Frame();
            for (size_t i = 0; i < horde.size(); ++i) {
                auto* jaw = horde[i].root->GetComponentInChildren<Npc_HarmCollider>();
                ASSERT_NE(jaw, nullptr) << kTemplates[i];
                Collider* c = jaw->m_CyrentCollider.get();
                ASSERT_NE(c, nullptr);
                // Checked on every frame, so the collider may not lag behind the active flag even
                // for one.
                EXPECT_EQ(c->enabled(), jaw->b_Active) << "the volume is open while active";
                if (jaw->b_Active && opened[i] < 0)
                    opened[i] = f * kFrameTime;
                if (!jaw->b_Active && opened[i] >= 0 && closed[i] < 0)
                    closed[i] = f * kFrameTime;
            }
        }
        for (size_t i = 0; i < horde.size(); ++i) {
            SCOPED_TRACE(kTemplates[i]);
            EXPECT_GT(opened[i], 0.1f) << "opens as the blow falls, not at its start";
            EXPECT_LT(opened[i], 0.35f);
            // A bite that opens at 0.2 s should close near 0.5 s; the tolerance of 0.05 s absorbs
            // the rounding to whole frames.
            EXPECT_NEAR(closed[i] - opened[i], 0.3f, 0.05f) << "open for its action time";
        }
    }

    Member& gunner = horde[NPC_ZOMBIE_GUNNER];
    auto* flash = gunner.root->GetComponentInChildren<ef_MuzzleFlash>();
    ASSERT_NE(flash, nullptr) << "the gunner's gun has a flash";
    EXPECT_FALSE(flash->b_Flash);
    // The state is set on the manager directly, without the member starting a far attack, so a
    // flash can only come from the clip.
    gunner.manager->SetNpcAiAnimState(NPC_AI_FAR_ATTACK, false);
    float flashed = -1;
    for (int f = 1; f <= 60 && flashed < 0; ++f) {
        Frame();
        if (flash->b_Flash)
            flashed = f * kFrameTime;
    }
    // Ties the clip's flash to the delay the member's behaviour uses for its shot: changing one
    // without the other fails here. No flash within 60 frames leaves -1, which fails too.
    EXPECT_NEAR(flashed, gunner.ai->fShootTimeDelay, 0.05f) << "as the shot leaves";
    const MeshRenderer* quad = flash->m_Renderer.get();
    ASSERT_NE(quad, nullptr);
    // The loop stopped on the first flashing frame, so the quad must already be visible in that
    // same frame.
    EXPECT_TRUE(quad->enabled());
}

}  // namespace
}  // namespace horde::test
