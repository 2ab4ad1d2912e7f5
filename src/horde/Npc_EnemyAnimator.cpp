/*
 * Runs one character's clips and tells callers, through free flags, when an action is over. An
 * operation releases the running watcher, lowers its own flag where it has one, then starts a clip
 * and stores the matching method in animationState. Update calls that method each frame, and it
 * passes itself to the shared ClipWatcher, whose row in the table says which set, flag and
 * follow-up belong to it.
 */
#include "Npc_EnemyAnimator.h"

namespace horde {

namespace {
using A = Npc_EnemyAnimator;
using Row = ClipWatch<A, A::AnimationSet>;
// An idle without its clip stays; an action without its clip is over.
constexpr Row kWatchers[] = {
    {&A::Default},
    {&A::Idle_01, &A::idle_01, {}, false, AfterClip::NextIdle},
    {&A::Idle_02, &A::idle_02, {}, false, AfterClip::NextIdle},
    {&A::Ability_special_01, &A::ability_special_01, {}, false, AfterClip::NextIdle},
    {&A::Look_around},
    {&A::Eat_01, &A::eat_01, {}, false, AfterClip::NextIdle},
    {&A::Walk_silent},
    {&A::Walk},
    {&A::Walk_maimed},
    {&A::Run},
    {&A::Run_fast},
    {&A::Jump},
    {&A::ShowUp, &A::show_up, {&A::bFreeForShowUp}, true, AfterClip::NextIdle},
    {&A::Attack_01, &A::attack_01, {&A::bFreeForAttack}},
    {&A::Attack_02, &A::attack_02, {&A::bFreeForAttack}},
    {&A::Far_attack_01, &A::far_attack_01, {&A::bFreeForFarAttack}},
    {&A::Far_attack_02, &A::far_attack_02, {&A::bFreeForFarAttack}},
    {&A::Hit_01, &A::hit_01, {&A::bFreeForGetDemage}},
    {&A::Hit_02, &A::hit_02, {&A::bFreeForGetDemage}},
    {&A::Death_walk_01, &A::death_walk_01, {&A::bFreeForDeath}, true, AfterClip::StopAnimation},
    {&A::Death_walk_02, &A::death_walk_02, {&A::bFreeForDeath}, true, AfterClip::StopAnimation},
};
}  // namespace

Npc_EnemyAnimator::Npc_EnemyAnimator() : watcher_(kWatchers) {}

// Looked up once and overwrites any reference set earlier; an Animation added to the object later
// is not picked up.
void Npc_EnemyAnimator::Awake() {
    m_Animation = Ref<Animation>(GetComponent<Animation>());
}

void Npc_EnemyAnimator::Update() {
    // Null until an operation installs a watcher, and again once SetAnimation has removed it.
    if (animationState)
        (this->*animationState)();
}

void Npc_EnemyAnimator::ReleaseWatcher() {
    watcher_.Release(*this, animationState);
}

// self must be the method that calls this, since it selects the table row; another handle would
// test the wrong clip and raise the wrong flag. With the default share of 0.95, a 2 s clip counts
// as over at 1.9 s.
void Npc_EnemyAnimator::Watch(AnimationHandle self) {
    watcher_.Step(*this, self, m_Animation.get(), fMainIdleLenghtTime_01);
}

void Npc_EnemyAnimator::PlayOneOf(const AnimationSet& a, AnimationHandle wa, const AnimationSet& b,
                                  AnimationHandle wb, float fade) {
    // The range yields 0 or 1, so one toss picks both watcher and set and the two stay paired.
    const bool first = Random::Range(0, 2) == 0;
    animationState = first ? wa : wb;
    watcher_.Play(m_Animation.get(), first ? a : b, fade);
}

// Lowers no flag, as the idle rows have none: nothing can wait for an idle to end.
void Npc_EnemyAnimator::SetRandomIdle() {
    ReleaseWatcher();
    const bool first = Random::Range(0, 2) == 0;
    const AnimationSet& set = first ? idle_01 : idle_02;
    animationState = first ? &Npc_EnemyAnimator::Idle_01 : &Npc_EnemyAnimator::Idle_02;
    Log::Write(set.s_AnimationName);
    watcher_.Play(m_Animation.get(), set, kFade);
}

void Npc_EnemyAnimator::SetRandomHit() {
    ReleaseWatcher();
    bFreeForGetDemage = false;
    PlayOneOf(hit_01, &Npc_EnemyAnimator::Hit_01, hit_02, &Npc_EnemyAnimator::Hit_02, kHitFade);
}

void Npc_EnemyAnimator::SetRandomAttack() {
    ReleaseWatcher();
    // Must follow the release. If Attack_01 is still running, the release raises this same flag;
    // lowered before that, it would be up again and the new attack would look finished from its
    // start.
    bFreeForAttack = false;
    PlayOneOf(attack_01, &Npc_EnemyAnimator::Attack_01, attack_02, &Npc_EnemyAnimator::Attack_02,
              kFade);
}

void Npc_EnemyAnimator::SetRandomFarAttack() {
    ReleaseWatcher();
    bFreeForFarAttack = false;
    PlayOneOf(far_attack_01, &Npc_EnemyAnimator::Far_attack_01, far_attack_02,
              &Npc_EnemyAnimator::Far_attack_02, kFarAttackFade);
}

// Unlike the idles, the rows of these two end in StopAnimation, so no idle follows the walk.
void Npc_EnemyAnimator::SetRandomDeathWalk() {
    ReleaseWatcher();
    bFreeForDeath = false;
    PlayOneOf(death_walk_01, &Npc_EnemyAnimator::Death_walk_01, death_walk_02,
              &Npc_EnemyAnimator::Death_walk_02, kFade);
}

// With no watcher left, the end of this clip raises no flag and chains nothing.
void Npc_EnemyAnimator::SetAnimation(const AnimationSet& CurAnimSet) {
    Log::Write(CurAnimSet.s_AnimationName);
    watcher_.Play(m_Animation.get(), CurAnimSet, kFade);
    ReleaseWatcher();
}

// Swaps the watcher without playing a clip, so the caller starts the clip itself. Call it after
// SetAnimation, which would otherwise remove the handle just installed.
void Npc_EnemyAnimator::SetAnimatioHandle(AnimationHandle CurentAnimationState) {
    watcher_.Replace(*this, animationState, CurentAnimationState);
}

void Npc_EnemyAnimator::ResetShowUp() {
    Log::Write("ResetShowUp");
    if (!reset_show_up.bUseCurentAnimation)
        return;
    // Played without a cross-fade; animationState and the flags stay as they were, so a running
    // watcher goes on being called.
    if (Animation* anim = m_Animation.get())
        anim->Play(reset_show_up.s_AnimationName);
}

// ---- watchers: each one a row of kWatchers

void Npc_EnemyAnimator::Idle_01() {
    Watch(&Npc_EnemyAnimator::Idle_01);
}
void Npc_EnemyAnimator::Idle_02() {
    Watch(&Npc_EnemyAnimator::Idle_02);
}
void Npc_EnemyAnimator::Ability_special_01() {
    Watch(&Npc_EnemyAnimator::Ability_special_01);
}
void Npc_EnemyAnimator::Eat_01() {
    Watch(&Npc_EnemyAnimator::Eat_01);
}
void Npc_EnemyAnimator::ShowUp() {
    Watch(&Npc_EnemyAnimator::ShowUp);
}
void Npc_EnemyAnimator::Attack_01() {
    Watch(&Npc_EnemyAnimator::Attack_01);
}
void Npc_EnemyAnimator::Attack_02() {
    Watch(&Npc_EnemyAnimator::Attack_02);
}
void Npc_EnemyAnimator::Far_attack_01() {
    Watch(&Npc_EnemyAnimator::Far_attack_01);
}
void Npc_EnemyAnimator::Far_attack_02() {
    Watch(&Npc_EnemyAnimator::Far_attack_02);
}
void Npc_EnemyAnimator::Hit_01() {
    Watch(&Npc_EnemyAnimator::Hit_01);
}
void Npc_EnemyAnimator::Hit_02() {
    Watch(&Npc_EnemyAnimator::Hit_02);
}
void Npc_EnemyAnimator::Death_walk_01() {
    Watch(&Npc_EnemyAnimator::Death_walk_01);
}
void Npc_EnemyAnimator::Death_walk_02() {
    Watch(&Npc_EnemyAnimator::Death_walk_02);
}

}  // namespace horde
