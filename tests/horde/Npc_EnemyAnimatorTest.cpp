// The figure animator: its random pairs, fixed fades, watchers and flags.
#include <functional>
#include <string>
#include <vector>

#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class AnimatorTest : public HordeTest {
  protected:
    void SetUp() override {
        HordeTest::SetUp();
        Object& figure = scene.CreateUnborn("Figure", nullptr);
        scene.CreateUnborn("Body", &figure);
        anim = &figure.AddComponent<Animation>();
        anim->playAutomatically = false;
        a = &figure.AddComponent<Npc_EnemyAnimator>();
        // Every set has its own clip: loops for gaits and idles, the rest played once.
        const std::pair<Npc_EnemyAnimator::AnimationSet*, const char*> sets[] = {
            {&a->idle_01, "idle_01"},
            {&a->idle_02, "idle_02"},
            {&a->ability_special_01, "ability"},
            {&a->look_around, "look"},
            {&a->eat_01, "eat"},
            {&a->walk_silent, "walk_silent"},
            {&a->walk, "walk"},
            {&a->walk_maimed, "walk_maimed"},
            {&a->run, "run"},
            {&a->run_fast, "run_fast"},
            {&a->jump, "jump"},
            {&a->attack_01, "attack_01"},
            {&a->attack_02, "attack_02"},
            {&a->far_attack_01, "far_01"},
            {&a->far_attack_02, "far_02"},
            {&a->hit_01, "hit_01"},
            {&a->hit_02, "hit_02"},
            {&a->death_walk_01, "death_01"},
            {&a->death_walk_02, "death_02"},
            {&a->show_up, "show_up"},
            {&a->reset_show_up, "buried"}};
        for (const auto& [set, clip] : sets) {
            const std::string n = clip;
            const bool loop = n.starts_with("walk") || n.starts_with("run");
            anim->AddClip(MakeClip(clip, 0.5f, loop ? WrapMode::Loop : WrapMode::Once));
            *set = {clip, 1.0f, false};
        }
        scene.Birth({&figure});
        sink = Log::AddSink([this](std::string_view line) { log.emplace_back(line); });
        Frame();
    }
    void TearDown() override { Log::RemoveSink(sink); }
    float Weight(const char* clip) { return anim->State(clip)->weight; }

    Animation* anim = nullptr;
    Npc_EnemyAnimator* a = nullptr;
    std::vector<std::string> log;
    int sink = 0;
};

// Each random choice picks either of its pair, clears its flag (the idle has none), fades by
// its own time, and the end of the clip raises the flag again.
TEST_F(AnimatorTest, EachRandomChoiceClearsItsFlagUntilItsClipEnds) {
    struct Case {
        const char* what;
        std::function<void()> choose;
        std::function<bool()> flag;
        const char *first, *second;
        float fade;
    };
    const Case cases[] = {
        {"hit", [&] { a->SetRandomHit(); }, [&] { return a->bFreeForGetDemage; }, "hit_01",
         "hit_02", 0.1f},
        {"attack", [&] { a->SetRandomAttack(); }, [&] { return a->bFreeForAttack; }, "attack_01",
         "attack_02", 0.2f},
        {"far attack", [&] { a->SetRandomFarAttack(); }, [&] { return a->bFreeForFarAttack; },
         "far_01", "far_02", 0.25f},
        {"death walk", [&] { a->SetRandomDeathWalk(); }, [&] { return a->bFreeForDeath; },
         "death_01", "death_02", 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool sawFirst = false, sawSecond = false;
        for (int draw = 0; draw < 16; ++draw) {
            // From a walk, so the fade has something to fade from.
            a->SetAnimation(a->walk);
            RunForSeconds(0.3f);
            c.choose();
            const float start = Time::time;
            EXPECT_FALSE(c.flag());
            const bool first = anim->IsPlaying(c.first);
            sawFirst |= first;
            sawSecond |= !first;
            const char* clip = first ? c.first : c.second;
            // Half the fade in, half the weight (within a frame).
            RunForSeconds(c.fade / 2);
            EXPECT_NEAR(Weight(clip), 0.5f, 1 / 60.0f / c.fade + 0.02f);
            ASSERT_TRUE(RunUntil(c.flag, 1));
            // 95 % of the 0.5 s clip, to within a frame.
            EXPECT_NEAR(Time::time - start, 0.475f, 1 / 30.0f);
        }
        EXPECT_TRUE(sawFirst && sawSecond);
    }
}

// An action cut short by any other set or watcher leaves no flag down: the replacement raises
// the flag the running watcher would have raised at the end of its clip.
TEST_F(AnimatorTest, ReplacingAnActionRaisesItsFlagAtOnce) {
    struct Action {
        const char* what;
        std::function<void()> start;
        bool Npc_EnemyAnimator::*flag;
    };
    const Action actions[] = {
        {"hit", [&] { a->SetRandomHit(); }, &Npc_EnemyAnimator::bFreeForGetDemage},
        {"attack", [&] { a->SetRandomAttack(); }, &Npc_EnemyAnimator::bFreeForAttack},
        {"far attack", [&] { a->SetRandomFarAttack(); }, &Npc_EnemyAnimator::bFreeForFarAttack},
        {"death walk", [&] { a->SetRandomDeathWalk(); }, &Npc_EnemyAnimator::bFreeForDeath},
    };
    const std::pair<const char*, std::function<void()>> replacements[] = {
        {"a set", [&] { a->SetAnimation(a->walk); }},
        {"a watcher", [&] { a->SetAnimatioHandle(&Npc_EnemyAnimator::Walk); }},
        {"an idle", [&] { a->SetRandomIdle(); }},
        {"the same action", nullptr},
    };
    for (const Action& act : actions)
        for (const auto& [how, replace] : replacements) {
            SCOPED_TRACE(std::string(act.what) + " replaced by " + how);
            act.start();
            Frame();
            ASSERT_FALSE(a->*act.flag);
            if (replace) {
                replace();
                EXPECT_TRUE(a->*act.flag);
            } else {
                act.start();  // starting it again clears the flag again
                EXPECT_FALSE(a->*act.flag);
            }
            a->SetAnimation(a->walk);
        }
}

// The walking death stops the figure once it has played.
TEST_F(AnimatorTest, AWalkingDeathStopsAllAnimationAtItsEnd) {
    a->SetRandomDeathWalk();
    ASSERT_TRUE(RunUntil([&] { return a->bFreeForDeath; }, 1));
    EXPECT_FALSE(anim->isPlaying());
}

// Idles chain one into the next, each named in the log; other sets run until replaced.
TEST_F(AnimatorTest, IdlesChainAndAWalkKeepsWalking) {
    a->SetRandomIdle();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back() == "idle_01" || log.back() == "idle_02");
    const size_t before = log.size();
    RunForSeconds(1.2f);  // a 0.5 s idle: at least two more picked
    EXPECT_GE(log.size(), before + 2);

    a->SetAnimation(a->walk);
    EXPECT_EQ(log.back(), "walk");
    EXPECT_EQ(a->animationState, nullptr);
    a->SetAnimatioHandle(&Npc_EnemyAnimator::Walk);
    RunForSeconds(2);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_EQ(a->animationState, &Npc_EnemyAnimator::Walk);
}

// The entrance: once played, the figure idles and its show-up flag goes up.
TEST_F(AnimatorTest, TheEntranceEndsInAnIdleAndRaisesItsFlag) {
    EXPECT_FALSE(a->bFreeForShowUp);
    a->SetAnimation(a->show_up);
    a->SetAnimatioHandle(&Npc_EnemyAnimator::ShowUp);
    ASSERT_TRUE(RunUntil([&] { return a->bFreeForShowUp; }, 1));
    EXPECT_TRUE(a->animationState == &Npc_EnemyAnimator::Idle_01 ||
                a->animationState == &Npc_EnemyAnimator::Idle_02);
}

TEST_F(AnimatorTest, ResetShowUpSnapsToItsPoseOnlyWhenTheSetIsUsed) {
    a->SetAnimation(a->walk);
    a->ResetShowUp();
    EXPECT_EQ(log.back(), "ResetShowUp");
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_FALSE(anim->IsPlaying("buried"));
    a->reset_show_up.bUseCurentAnimation = true;
    a->ResetShowUp();
    EXPECT_TRUE(anim->IsPlaying("buried"));
    EXPECT_FLOAT_EQ(Weight("buried"), 1);  // at once, no fade
}

// An action whose clip the figure lacks ends at once; a missing idle just stays.
TEST_F(AnimatorTest, AMissingClipNeverHoldsAFlagDown) {
    a->hit_01.s_AnimationName = a->hit_02.s_AnimationName = "nothing";
    a->SetRandomHit();
    Frame();
    EXPECT_TRUE(a->bFreeForGetDemage);
    a->idle_01.s_AnimationName = a->idle_02.s_AnimationName = "nothing";
    a->SetRandomIdle();
    const size_t lines = log.size();
    RunForSeconds(1);
    EXPECT_EQ(log.size(), lines);  // no idle picked again and again
}

}  // namespace
