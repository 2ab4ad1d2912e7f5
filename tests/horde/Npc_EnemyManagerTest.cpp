#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Library.h"
#include "support/GameFixture.h"

namespace horde::test {
namespace {

// The animation state on its own: the member's state machine is kept out of the way (the
// member object only carries the model).
class ManagerTest : public HordeTest {
  protected:
    void SetUp() override {
        HordeTest::SetUp();
        m = Spawn({0, 0, 0});
        m.ai->SetEnabled(false);
        Frame();
        out().Update();
    }
    static AudioOutput& out() { return AudioOutput::Get(); }
    size_t Sounds(const char* clip) {
        size_t n = 0;
        for (const VoiceInfo& v : out().Voices())
            n += v.clip && v.clip->name == clip;
        return n;
    }
    AnimationState& State(const char* clip) { return *m.anim->State(clip); }
    Member m;
};

TEST_F(ManagerTest, AnActionThatIsNotFreeChangesNothing) {
    Npc_EnemyManager& s = *m.manager;
    s.SetNpcAiAnimState(NPC_AI_HUNT_RUN, true);
    s.bFreeForAttack = false;
    s.SetNpcAiAnimState(NPC_AI_ATTACK, true);
    EXPECT_TRUE(s.animationState == &Npc_EnemyManager::Run);
    EXPECT_FALSE(State("attack_a").enabled() || State("attack_b").enabled());
    EXPECT_EQ(Sounds("attack"), 0u);

    // States without an animation of their own leave the running one alone.
    for (auto state : {NPC_AI_WIN, NPC_AI_DISABLE, NPC_AI_TOMB_TRIGGER, NPC_AI_DISAPPEAR}) {
        s.SetNpcAiAnimState(state, true);
        EXPECT_TRUE(s.animationState == &Npc_EnemyManager::Run);
    }
    RunForSeconds(0.3f);
    EXPECT_TRUE(m.anim->IsPlaying("run"));
}

TEST_F(ManagerTest, WatchersRaiseTheFreeFlagsNearTheEndOfTheirClips) {
    struct Case {
        enum_NpcAiState state;
        float length;
        bool Npc_EnemyManager::*flag;
        const char* sound;
    };
    for (const Case& c :
         {Case{NPC_AI_ATTACK, kAttackLength, &Npc_EnemyManager::bFreeForAttack, "attack"},
          Case{NPC_AI_GET_DAMAGE, kHitLength, &Npc_EnemyManager::bFreeForGetDemage, "hit"},
          Case{NPC_AI_FAR_ATTACK, kFarAttackLength, &Npc_EnemyManager::bFreeForFarAttack, "shot"},
          Case{NPC_AI_DEATH, kDieLength, &Npc_EnemyManager::bFreeForDeath, "death"}}) {
        SCOPED_TRACE(c.sound);
        Npc_EnemyManager& s = *m.manager;
        const size_t sounds = Sounds(c.sound);
        s.SetNpcAiAnimState(c.state, true);
        if (c.state == NPC_AI_FAR_ATTACK)
            s.bFreeForFarAttack = false;  // the member clears it as it starts the far attack
        EXPECT_FALSE(s.*c.flag);
        EXPECT_EQ(Sounds(c.sound), sounds + 1);
        RunForSeconds(c.length * 0.9f);
        EXPECT_FALSE(s.*c.flag) << "not yet at 90 %";
        RunForSeconds(c.length * 0.1f + 0.05f);
        EXPECT_TRUE(s.*c.flag) << "raised past 95 %";
    }
    // The far attack's end frees the turret's fire too, and a death stops the animation.
    EXPECT_TRUE(m.manager->bFreeForAttack);
    EXPECT_FALSE(m.anim->isPlaying());
}

TEST_F(ManagerTest, TheHitReactionCrossFadesInHalfTheTime) {
    Npc_EnemyManager& s = *m.manager;
    s.f_CrossFadeTime = 0.3f;
    s.SetNpcAiAnimState(NPC_AI_HUNT_RUN, true);
    RunForSeconds(0.5f);
    s.SetNpcAiAnimState(NPC_AI_GET_DAMAGE, true);
    const char* hit = s.animationState == &Npc_EnemyManager::Get_demage_01 ? "hit_a" : "hit_b";
    RunForSeconds(0.16f);
    EXPECT_FLOAT_EQ(State(hit).weight, 1) << "fully in after half of 0.3 s";

    s.bFreeForAttack = true;
    s.SetNpcAiAnimState(NPC_AI_ATTACK, false);
    const char* attack = s.animationState == &Npc_EnemyManager::Attack_01 ? "attack_a" : "attack_b";
    RunForSeconds(0.16f);
    EXPECT_LT(State(attack).weight, 0.9f) << "an attack takes the whole 0.3 s";
    EXPECT_EQ(Sounds("attack"), 0u) << "no sound asked for";
}

TEST_F(ManagerTest, IdlesChainAndASwitchedOffDigOutNeverCompletes) {
    Npc_EnemyManager& s = *m.manager;
    s.SetNpcAiAnimState(NPC_AI_WAIT, true);
    for (int i = 0; i < 3; ++i) {
        RunForSeconds(kIdleLength);
        EXPECT_TRUE(s.animationState == &Npc_EnemyManager::Idle_01 ||
                    s.animationState == &Npc_EnemyManager::Idle_02);
        EXPECT_TRUE(m.anim->IsPlaying("idle_a") || m.anim->IsPlaying("idle_b"))
            << "a new idle starts as the last one ends";
    }

    s.dig_out.bUseCurentAnimation = false;
    s.SetNpcAiAnimState(NPC_AI_DIG_OUT, true);
    EXPECT_EQ(Sounds("dig"), 0u);
    RunForSeconds(2);
    EXPECT_FALSE(s.bDigOutComplite);

    s.dig_out.bUseCurentAnimation = true;
    s.SetNpcAiAnimState(NPC_AI_DIG_OUT, false);
    EXPECT_EQ(Sounds("dig"), 1u) << "digging out always sounds";
    RunForSeconds(1.1f);
    EXPECT_TRUE(s.bDigOutComplite);
    EXPECT_TRUE(s.animationState == &Npc_EnemyManager::Idle_01 ||
                s.animationState == &Npc_EnemyManager::Idle_02);
}

// An action cut short (play starting, a death) frees what the end of its clip would have
// freed: the next action that needs the flag does not wait for a watcher that is gone.
TEST_F(ManagerTest, AnActionCutShortFreesWhatItsEndWould) {
    struct Case {
        enum_NpcAiState state;
        bool Npc_EnemyManager::*flag;
    };
    for (const Case& c : {Case{NPC_AI_ATTACK, &Npc_EnemyManager::bFreeForAttack},
                          Case{NPC_AI_FAR_ATTACK, &Npc_EnemyManager::bFreeForFarAttack},
                          Case{NPC_AI_GET_DAMAGE, &Npc_EnemyManager::bFreeForGetDemage},
                          Case{NPC_AI_DEATH, &Npc_EnemyManager::bFreeForDeath},
                          Case{NPC_AI_DIG_OUT, &Npc_EnemyManager::bDigOutComplite}}) {
        SCOPED_TRACE(c.state);
        Npc_EnemyManager& s = *m.manager;
        s.SetNpcAiAnimState(c.state, false);
        if (c.state == NPC_AI_FAR_ATTACK)
            s.bFreeForFarAttack = false;  // the member clears it as it starts the far attack
        RunForSeconds(0.1f);
        ASSERT_FALSE(s.*c.flag);
        s.SetNpcAiAnimState(NPC_AI_HUNT_RUN, false);
        EXPECT_TRUE(s.*c.flag);
        EXPECT_TRUE(s.animationState == &Npc_EnemyManager::Run);
    }
}

// An animation set as content writes it: a speed past the range of a float is an error where
// it stands (file and pointer), never an infinite speed; a speed within the range loads as it
// is written.
TEST(AnimationSetContent, ASpeedPastTheRangeOfAFloatIsAContentError) {
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterHordeTypes();
    TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    const struct {
        const char* speed;
        const char* error;  // part of the message; empty: it loads
    } cases[] = {
        {"1e39", "out of range of a 32-bit float"},
        {"-1e39", "out of range of a 32-bit float"},
        {"3.4e38", ""},
        {"1.25", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        std::ofstream(dir / "scenes/S.json")
            << R"({"objects": [{"name": "M", "components": [{"type": "Npc_EnemyManager",
                   "run": {"s_AnimationName": "run", "speedAnimation": )"
            << c.speed << "}}]}]}";
        ContentLibrary lib(dir.path());
        ContentErrors errors;
        const auto scene = lib.SceneByName("S", errors);
        if (*c.error) {
            EXPECT_EQ(scene, nullptr);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].file, dir / "scenes/S.json");
            EXPECT_EQ(errors[0].pointer, "/objects/0/components/0/run/speedAnimation");
            EXPECT_NE(errors[0].message.find(c.error), std::string::npos) << errors[0].message;
            continue;
        }
        ASSERT_TRUE(errors.empty()) << errors.front().ToString();
        Scene s;
        s.SetSceneSource(lib.SceneSource());
        ASSERT_TRUE(s.LoadNow("S"));
        const Object* o = s.Find("M");
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetComponent<Npc_EnemyManager>()->run.speedAnimation, std::stof(c.speed));
    }
}

}  // namespace
}  // namespace horde::test
