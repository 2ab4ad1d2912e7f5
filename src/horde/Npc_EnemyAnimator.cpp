/*
 * Plays named clips on the object's Animation and reports through flags when an action is over.
 * The random setters install a watcher together with its clip, and Update calls that watcher until
 * another replaces it or SetAnimation removes it. Watchers that raise a flag for attacks, hits and
 * deaths stay installed afterwards, while the idle and entrance watchers hand over to a new idle.
 * Awake has to find the Animation first: without one, Play does nothing and Finished stays false.
 */
#include "Npc_EnemyAnimator.h"

namespace horde {

void Npc_EnemyAnimator::Awake() {
    m_Animation = Ref<Animation>(GetComponent<Animation>());
}

void Npc_EnemyAnimator::Update() {
    if (animationState)
        (this->*animationState)();
}

void Npc_EnemyAnimator::Play(const AnimationSet& set, float fade) {
    Animation* anim = m_Animation.get();
    if (!anim)
        return;
    anim->CrossFade(set.s_AnimationName, fade);
    // The speed belongs to the clip's state in the Animation, so it can only be set if the clip
    // exists.
    if (AnimationState* s = anim->State(set.s_AnimationName))
        s->speed = set.speedAnimation;
}

bool Npc_EnemyAnimator::Finished(const AnimationSet& set, bool missing) const {
    Animation* anim = m_Animation.get();
    if (!anim)
        return false;  // nothing plays: the flags are the caller's to raise
    // At the default 0.95, a clip of 2 s counts as over just after 1.9 s.
    if (const AnimationState* s = anim->State(set.s_AnimationName))
        return s->normalizedTime() > fMainIdleLenghtTime_01;
    return missing;
}

void Npc_EnemyAnimator::PlayOneOf(const AnimationSet& a, AnimationHandle wa, const AnimationSet& b,
                                  AnimationHandle wb, float fade) {
    // The range yields 0 or 1. One toss selects both the watcher and the set, so the watcher tests
    // the clip that is actually playing.
    const bool first = Random::Range(0, 2) == 0;
    animationState = first ? wa : wb;
    Play(first ? a : b, fade);
}

void Npc_EnemyAnimator::SetRandomIdle() {
    const bool first = Random::Range(0, 2) == 0;
    const AnimationSet& set = first ? idle_01 : idle_02;
    animationState = first ? &Npc_EnemyAnimator::Idle_01 : &Npc_EnemyAnimator::Idle_02;
    Log::Write(set.s_AnimationName);
    Play(set, kFade);
}

void Npc_EnemyAnimator::SetRandomHit() {
    bFreeForGetDemage = false;
    PlayOneOf(hit_01, &Npc_EnemyAnimator::Hit_01, hit_02, &Npc_EnemyAnimator::Hit_02, kHitFade);
}

void Npc_EnemyAnimator::SetRandomAttack() {
    bFreeForAttack = false;
    PlayOneOf(attack_01, &Npc_EnemyAnimator::Attack_01, attack_02, &Npc_EnemyAnimator::Attack_02,
              kFade);
}

void Npc_EnemyAnimator::SetRandomFarAttack() {
    bFreeForFarAttack = false;
    PlayOneOf(far_attack_01, &Npc_EnemyAnimator::Far_attack_01, far_attack_02,
              &Npc_EnemyAnimator::Far_attack_02, kFarAttackFade);
}

void Npc_EnemyAnimator::SetRandomDeathWalk() {
    bFreeForDeath = false;
    PlayOneOf(death_walk_01, &Npc_EnemyAnimator::Death_walk_01, death_walk_02,
              &Npc_EnemyAnimator::Death_walk_02, kFade);
}

void Npc_EnemyAnimator::SetAnimation(const AnimationSet& CurAnimSet) {
    Log::Write(CurAnimSet.s_AnimationName);
    Play(CurAnimSet, kFade);
    // Clearing comes last, so a caller who wants this clip watched must call SetAnimatioHandle
    // after SetAnimation, not before.
    animationState = nullptr;
}

// Changes only the watcher: no clip is started and no flag is touched, so the matching clip has to
// be played separately.
void Npc_EnemyAnimator::SetAnimatioHandle(AnimationHandle CurentAnimationState) {
    animationState = CurentAnimationState;
}

void Npc_EnemyAnimator::ResetShowUp() {
    Log::Write("ResetShowUp");
    if (!reset_show_up.bUseCurentAnimation)
        return;
    // Plays without a fade and leaves the current watcher installed.
    if (Animation* anim = m_Animation.get())
        anim->Play(reset_show_up.s_AnimationName);
}

// ---- watchers: an idle without its clip stays; an action without its clip is over

void Npc_EnemyAnimator::Idle_01() {
    // With true here, a missing clip would draw a new idle on every frame.
    if (Finished(idle_01, false))
        SetRandomIdle();
}

void Npc_EnemyAnimator::Idle_02() {
    if (Finished(idle_02, false))
        SetRandomIdle();
}

void Npc_EnemyAnimator::Ability_special_01() {
    if (Finished(ability_special_01, false))
        SetRandomIdle();
}

void Npc_EnemyAnimator::Eat_01() {
    if (Finished(eat_01, false))
        SetRandomIdle();
}

void Npc_EnemyAnimator::ShowUp() {
    if (Finished(show_up, true)) {
        // This replaces the ShowUp watcher, so the flag below is raised once per entrance.
        SetRandomIdle();
        bFreeForShowUp = true;
    }
}

void Npc_EnemyAnimator::Attack_01() {
    if (Finished(attack_01, true))
        bFreeForAttack = true;
}

void Npc_EnemyAnimator::Attack_02() {
    if (Finished(attack_02, true))
        bFreeForAttack = true;
}

void Npc_EnemyAnimator::Far_attack_01() {
    if (Finished(far_attack_01, true))
        bFreeForFarAttack = true;
}

void Npc_EnemyAnimator::Far_attack_02() {
    if (Finished(far_attack_02, true))
        bFreeForFarAttack = true;
}

void Npc_EnemyAnimator::Hit_01() {
    if (Finished(hit_01, true))
        bFreeForGetDemage = true;
}

void Npc_EnemyAnimator::Hit_02() {
    if (Finished(hit_02, true))
        bFreeForGetDemage = true;
}

void Npc_EnemyAnimator::Death_walk_01() {
    if (Finished(death_walk_01, true)) {
        bFreeForDeath = true;
        // Stopping here cuts off whatever remains of the clip past the threshold.
        if (Animation* anim = m_Animation.get())
            anim->Stop();
    }
}

void Npc_EnemyAnimator::Death_walk_02() {
    if (Finished(death_walk_02, true)) {
        bFreeForDeath = true;
        if (Animation* anim = m_Animation.get())
            anim->Stop();
    }
}

}  // namespace horde
