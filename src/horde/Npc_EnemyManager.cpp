/*
 * Turns the states of the member's AI into clips and sounds, and tells the AI through flags when
 * an action has ended. A request enters through SetNpcAiAnimState, which starts a clip and
 * installs its watcher; Update then runs that watcher every frame until its clip is over. Only one
 * watcher exists at a time, so ReleaseWatcher raises the flag of the one being replaced. Awake
 * must come first, because without an Animation nothing plays and no watcher finishes.
 */
#include "Npc_EnemyManager.h"

#include "Npc_AI.h"
#include "Npc_EnemyAudioFX.h"

namespace horde {

void Npc_EnemyManager::Awake() {
    // Links that are already set are kept; only empty ones are searched for, the sounds below this
    // object and the AI above it.
    if (!m_EnemyAudioFX)
        m_EnemyAudioFX = Ref<Npc_EnemyAudioFX>(GetComponentInChildren<Npc_EnemyAudioFX>());
    if (!m_Npc_AI)
        m_Npc_AI = Ref<Npc_AI>(GetComponentInParent<Npc_AI>());
    m_Animation = Ref<Animation>(GetComponent<Animation>());
}

void Npc_EnemyManager::Update() {
    if (animationState)
        (this->*animationState)();
}

Npc_EnemyAudioFX* Npc_EnemyManager::Audio() const {
    return m_EnemyAudioFX.get();
}

void Npc_EnemyManager::Play(const AnimationSet& set, float fade) {
    Animation* anim = m_Animation.get();
    if (!anim)
        return;
    anim->CrossFade(set.s_AnimationName, fade);
    if (AnimationState* s = anim->State(set.s_AnimationName))
        s->speed = set.speedAnimation;
}

// Asks the Animation for each set's clip once and remembers the answer, since the watchers need it
// every frame. A clip added after the first lookup is not noticed until the Animation itself
// changes.
AnimationState* Npc_EnemyManager::StateOf(SetIndex i, const AnimationSet& set) {
    Animation* anim = m_Animation.get();
    if (!anim)
        return nullptr;
    // The cached pointers belong to one Animation, so a different one empties the cache before
    // anything is read from it.
    if (anim != statesOf_) {
        states_.fill(nullptr);
        looked_ = 0;
        statesOf_ = anim;
    }
    // The bit tells a clip that was looked up and not found from one not yet looked up, as both
    // are null in states_. Index 3 uses bit value 8; an index has to stay below the number of bits
    // in the mask.
    if (!(looked_ & (1u << i))) {
        looked_ |= 1u << i;
        states_[i] = anim->State(set.s_AnimationName);
    }
    return states_[i];
}

bool Npc_EnemyManager::Finished(SetIndex i, const AnimationSet& set) {
    if (const AnimationState* s = StateOf(i, set))
        return s->normalizedTime() > fMainIdleLenghtTime_01;
    // An Animation without the clip never plays it, so there is nothing to wait for: the action
    // ends at once instead of holding its flag down for ever. Without any Animation the flags
    // are the caller's to raise.
    return m_Animation.get() != nullptr;
}

void Npc_EnemyManager::SetAnimation(const AnimationSet& CurAnimSet) {
    Play(CurAnimSet, f_CrossFadeTime);
    // Leaves no watcher installed, so callers set animationState after this call.
    ReleaseWatcher();
}

void Npc_EnemyManager::SetAnimatioHandle(AnimationHandle CurentAnimationState) {
    // Must precede the assignment, or the flag raised would be that of the new watcher and not of
    // the one it replaces.
    ReleaseWatcher();
    animationState = CurentAnimationState;
}

void Npc_EnemyManager::ReleaseWatcher() {
    // The state machine that cleared the flag has been sent elsewhere, and the next action
    // that needs the flag up would otherwise wait for a watcher that no longer runs.
    const AnimationHandle w = animationState;
    // Cleared first but compared through the copy. Idle, walk and run watchers match no branch
    // because they hold no flag down.
    animationState = nullptr;
    if (w == &Npc_EnemyManager::Attack_01 || w == &Npc_EnemyManager::Attack_02) {
        bFreeForAttack = true;
    } else if (w == &Npc_EnemyManager::Far_attack_01) {
        bFreeForAttack = true;
        bFreeForFarAttack = true;
    } else if (w == &Npc_EnemyManager::Get_demage_01 || w == &Npc_EnemyManager::Get_demage_02) {
        bFreeForGetDemage = true;
    } else if (w == &Npc_EnemyManager::Die_01 || w == &Npc_EnemyManager::Die_02) {
        bFreeForDeath = true;
    } else if (w == &Npc_EnemyManager::Dig_out) {
        bDigOutComplite = true;
    }
}

// Sounds for digging out, being hit and dying play whatever b_PlaySound says; it governs the two
// attack sounds only.
void Npc_EnemyManager::SetNpcAiAnimState(enum_NpcAiState state, bool b_PlaySound) {
    switch (state) {
        case NPC_AI_PATROL:
        case NPC_AI_HUNT_WALK:
            // If the set is not in use, the clip and watcher already running simply carry on. The
            // digging and running cases work the same way.
            if (walk.bUseCurentAnimation) {
                SetAnimation(walk);
                animationState = &Npc_EnemyManager::Walk;
            }
            break;
        case NPC_AI_WAIT:
        case NPC_AI_AFTER_ATTACK:
            SetRandomIdle();
            break;
        case NPC_AI_DIG_OUT:
            if (dig_out.bUseCurentAnimation) {
                SetAnimation(dig_out);
                animationState = &Npc_EnemyManager::Dig_out;
                if (auto* fx = Audio())
                    fx->PlayDigOut_FX();
            }
            break;
        case NPC_AI_HUNT_RUN:
            if (run.bUseCurentAnimation) {
                SetAnimation(run);
                animationState = &Npc_EnemyManager::Run;
            }
            break;
        case NPC_AI_ATTACK:
            // While an attack is still playing the request is dropped, so neither the clip nor its
            // sound starts over.
            if (bFreeForAttack) {
                SetRandomAttack();
                if (b_PlaySound)
                    if (auto* fx = Audio())
                        fx->PlayAtack_FX();
            }
            break;
        case NPC_AI_FAR_ATTACK:
            if (bFreeForFarAttack) {
                // Unlike SetRandomAttack, this does not lower the flag. Npc_AI::SetFarAttack
                // lowers bFreeForFarAttack itself, after its call to AnimState.
                SetAnimation(far_attack_01);
                animationState = &Npc_EnemyManager::Far_attack_01;
                if (b_PlaySound)
                    if (auto* fx = Audio())
                        fx->PlayFarShot_FX();
            }
            break;
        case NPC_AI_GET_DAMAGE:
            if (bFreeForGetDemage) {
                SetGetDemage();
                if (auto* fx = Audio())
                    fx->PlayHit_FX();
            }
            break;
        case NPC_AI_DEATH:
            // A second request during the death clip is ignored, so the clip and the death sound
            // are not restarted.
            if (bFreeForDeath) {
                SetRandomDeath();
                if (auto* fx = Audio())
                    fx->PlayDeat_FX();
            }
            break;
        // Other states, such as NPC_AI_DISABLE and NPC_AI_DISAPPEAR, leave the current clip and
        // watcher alone.
        default:
            break;
    }
}

void Npc_EnemyManager::SetRandomIdle() {
    ReleaseWatcher();
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Idle_01;
        Play(idle_01, f_CrossFadeTime);
    } else {
        animationState = &Npc_EnemyManager::Idle_02;
        Play(idle_02, f_CrossFadeTime);
    }
}

void Npc_EnemyManager::SetRandomAttack() {
    // Has to come before the flag is lowered: if an attack watcher was still installed, releasing
    // it raises bFreeForAttack, which would undo the line below.
    ReleaseWatcher();
    bFreeForAttack = false;
    bEmptyAttackCount = false;
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Attack_01;
        Play(attack_01, f_CrossFadeTime);
    } else {
        animationState = &Npc_EnemyManager::Attack_02;
        Play(attack_02, f_CrossFadeTime);
    }
}

void Npc_EnemyManager::SetGetDemage() {
    ReleaseWatcher();
    bFreeForGetDemage = false;
    // A hit reaction snaps in faster than any other change.
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Get_demage_01;
        // With f_CrossFadeTime at 0.2 the reaction blends in over 0.1 s.
        Play(get_demage_01, f_CrossFadeTime * 0.5f);
    } else {
        animationState = &Npc_EnemyManager::Get_demage_02;
        Play(get_demage_02, f_CrossFadeTime * 0.5f);
    }
}

void Npc_EnemyManager::SetRandomDeath() {
    ReleaseWatcher();
    bFreeForDeath = false;
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Die_01;
        Play(die_01, f_CrossFadeTime);
    } else {
        animationState = &Npc_EnemyManager::Die_02;
        Play(die_02, f_CrossFadeTime);
    }
}

void Npc_EnemyManager::ResetDigOut() {
    if (!reset_dig_out.bUseCurentAnimation)
        return;
    // Played without a fade, and the watcher in place is not released.
    if (Animation* anim = m_Animation.get())
        anim->Play(reset_dig_out.s_AnimationName);
}

void Npc_EnemyManager::SetStepFx() {
    if (auto* fx = Audio())
        fx->PlayFootSteps_FX();
}

void Npc_EnemyManager::SetAttackFx() {
    if (auto* fx = Audio())
        fx->PlayAtack_FX();
}

void Npc_EnemyManager::SetAngryFx() {
    if (auto* fx = Audio())
        fx->PlayAngry_FX();
}

void Npc_EnemyManager::AnimationStop() {
    if (Animation* anim = m_Animation.get())
        anim->Stop();
    // With the reference gone, Play, StateOf and Finished all do nothing more, even if they are
    // called before the component is removed.
    m_Animation.reset();
    // Whoever waits for the interrupted action gets its flag now, since no watcher will run after
    // the component is destroyed.
    ReleaseWatcher();
    scene().Destroy(*this);
}

// ---- watchers

void Npc_EnemyManager::Idle_01() {
    // The new draw also replaces the watcher, so idles follow one another until another state is
    // set.
    if (Finished(kIdle01, idle_01))
        SetRandomIdle();
}

void Npc_EnemyManager::Idle_02() {
    if (Finished(kIdle02, idle_02))
        SetRandomIdle();
}

// The watcher stays installed after raising the flag, until the next state replaces it.
void Npc_EnemyManager::Attack_01() {
    if (Finished(kAttack01, attack_01))
        bFreeForAttack = true;
}

void Npc_EnemyManager::Attack_02() {
    if (Finished(kAttack02, attack_02))
        bFreeForAttack = true;
}

void Npc_EnemyManager::Far_attack_01() {
    // The turret's automatic fire waits for bFreeForAttack, a gunner's far attack for
    // bFreeForFarAttack: the end of the clip frees both.
    if (Finished(kFarAttack01, far_attack_01)) {
        bFreeForAttack = true;
        bFreeForFarAttack = true;
    }
}

void Npc_EnemyManager::Get_demage_01() {
    if (Finished(kGetDemage01, get_demage_01))
        bFreeForGetDemage = true;
}

void Npc_EnemyManager::Get_demage_02() {
    if (Finished(kGetDemage02, get_demage_02))
        bFreeForGetDemage = true;
}

void Npc_EnemyManager::Die_01() {
    if (Finished(kDie01, die_01)) {
        bFreeForDeath = true;
        // The clip is stopped as soon as it passes the threshold, so its last part is not played.
        if (Animation* anim = m_Animation.get())
            anim->Stop();
    }
}

void Npc_EnemyManager::Die_02() {
    if (Finished(kDie02, die_02)) {
        bFreeForDeath = true;
        if (Animation* anim = m_Animation.get())
            anim->Stop();
    }
}

void Npc_EnemyManager::Dig_out() {
    if (Finished(kDigOut, dig_out)) {
        bDigOutComplite = true;
        // Installs an idle watcher in place of this one, so the member goes from digging out
        // straight into its idles.
        SetRandomIdle();
    }
}

}  // namespace horde
