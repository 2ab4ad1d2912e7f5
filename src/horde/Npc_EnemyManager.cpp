/*
 * Plays a character's clips and sounds and raises a flag once the action under way is over.
 * SetNpcAiAnimState picks the clip for a state, starts it and leaves the matching member function
 * in animationState; Update calls that function every frame, and it steps watcher_ against its row
 * of kWatchers. The free flags are the shared state: the attack, hit and death starters lower
 * theirs, and the end of the clip or the replacement of its watcher raises it. A starter therefore
 * releases the outgoing watcher before it lowers a flag or installs the next one.
 */
#include "Npc_EnemyManager.h"

#include "Npc_AI.h"
#include "Npc_EnemyAudioFX.h"

namespace horde {

namespace {
using M = Npc_EnemyManager;
using Row = ClipWatch<M, M::AnimationSet>;
// An idle, and an action without its clip, is over at once: nothing waits for a clip that
// cannot play.
constexpr Row kWatchers[] = {
    {&M::Idle_01, &M::idle_01, {}, true, AfterClip::NextIdle},
    {&M::Idle_02, &M::idle_02, {}, true, AfterClip::NextIdle},
    {&M::Walk},
    {&M::Run},
    {&M::Attack_01, &M::attack_01, {&M::bFreeForAttack}},
    {&M::Attack_02, &M::attack_02, {&M::bFreeForAttack}},
    // The turret's automatic fire waits for bFreeForAttack, a gunner's far attack for
    // bFreeForFarAttack: the end of the clip frees both.
    {&M::Far_attack_01, &M::far_attack_01, {&M::bFreeForAttack, &M::bFreeForFarAttack}},
    {&M::Get_demage_01, &M::get_demage_01, {&M::bFreeForGetDemage}},
    {&M::Get_demage_02, &M::get_demage_02, {&M::bFreeForGetDemage}},
    {&M::Die_01, &M::die_01, {&M::bFreeForDeath}, true, AfterClip::StopAnimation},
    {&M::Die_02, &M::die_02, {&M::bFreeForDeath}, true, AfterClip::StopAnimation},
    {&M::Dig_out, &M::dig_out, {&M::bDigOutComplite}, true, AfterClip::NextIdle},
    {&M::Reset_dig_out},
};
}  // namespace

Npc_EnemyManager::Npc_EnemyManager() : watcher_(kWatchers) {}

// An audio component or AI set in content is kept, but m_Animation is looked up regardless, so a
// value set for it in content is replaced here.
void Npc_EnemyManager::Awake() {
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

// Installs no watcher of its own. The release applies to the watcher of the outgoing clip; the
// caller then sets animationState to the one that fits the new clip.
void Npc_EnemyManager::SetAnimation(const AnimationSet& CurAnimSet) {
    watcher_.Play(m_Animation.get(), CurAnimSet, f_CrossFadeTime);
    ReleaseWatcher();
}

void Npc_EnemyManager::SetAnimatioHandle(AnimationHandle CurentAnimationState) {
    watcher_.Replace(*this, animationState, CurentAnimationState);
}

void Npc_EnemyManager::ReleaseWatcher() {
    watcher_.Release(*this, animationState);
}

// self must be the calling function's own address, the one its row in kWatchers starts with;
// another address would watch the wrong clip and raise the wrong flag. At 0.95, a 2 s clip played
// at rate 1 counts as over after 1.9 s.
void Npc_EnemyManager::Watch(AnimationHandle self) {
    watcher_.Step(*this, self, m_Animation.get(), fMainIdleLenghtTime_01);
}

// A state whose clip is switched off or whose flag is down changes nothing: the running clip and
// its watcher carry on, and no sound plays. b_PlaySound matters to the two attacks; dig-out, hit
// and death sound whenever they start.
void Npc_EnemyManager::SetNpcAiAnimState(enum_NpcAiState state, bool b_PlaySound) {
    switch (state) {
        case NPC_AI_PATROL:
        case NPC_AI_HUNT_WALK:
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
                // Must follow SetAnimation: were Dig_out installed first, the release inside would
                // take it for the outgoing watcher and raise bDigOutComplite just as the clip
                // begins.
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
            if (bFreeForAttack) {
                SetRandomAttack();
                if (b_PlaySound)
                    if (auto* fx = Audio())
                        fx->PlayAtack_FX();
            }
            break;
        case NPC_AI_FAR_ATTACK:
            // The flag is tested here but not lowered. A caller that waits for the shot lowers it
            // after this call, because with the flag already down the call does nothing.
            if (bFreeForFarAttack) {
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
            if (bFreeForDeath) {
                SetRandomDeath();
                if (auto* fx = Audio())
                    fx->PlayDeat_FX();
            }
            break;
        default:
            break;
    }
}

// An action cut short by an idle gets its flag back here: NPC_AI_WAIT in the middle of Attack_01
// raises bFreeForAttack at once.
void Npc_EnemyManager::SetRandomIdle() {
    ReleaseWatcher();
    // The upper bound is exclusive, so the draw is 0 or 1.
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Idle_01;
        watcher_.Play(m_Animation.get(), idle_01, f_CrossFadeTime);
    } else {
        animationState = &Npc_EnemyManager::Idle_02;
        watcher_.Play(m_Animation.get(), idle_02, f_CrossFadeTime);
    }
}

// The release comes before the flag is lowered because the outgoing watcher may carry the same
// flag, as Far_attack_01 does: in the other order bFreeForAttack would be up during the new
// attack.
void Npc_EnemyManager::SetRandomAttack() {
    ReleaseWatcher();
    bFreeForAttack = false;
    bEmptyAttackCount = false;
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Attack_01;
        watcher_.Play(m_Animation.get(), attack_01, f_CrossFadeTime);
    } else {
        animationState = &Npc_EnemyManager::Attack_02;
        watcher_.Play(m_Animation.get(), attack_02, f_CrossFadeTime);
    }
}

// A hit cuts into a running attack and so frees bFreeForAttack. Its own flag stays down until the
// reaction is over, so further hits through SetNpcAiAnimState do not restart it.
void Npc_EnemyManager::SetGetDemage() {
    ReleaseWatcher();
    bFreeForGetDemage = false;
    // A hit reaction snaps in faster than any other change.
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Get_demage_01;
        // With f_CrossFadeTime at 0.2 the blend takes 0.1 s.
        watcher_.Play(m_Animation.get(), get_demage_01, f_CrossFadeTime * 0.5f);
    } else {
        animationState = &Npc_EnemyManager::Get_demage_02;
        watcher_.Play(m_Animation.get(), get_demage_02, f_CrossFadeTime * 0.5f);
    }
}

// The lowered flag keeps a second NPC_AI_DEATH from restarting the fall while it plays. It rises
// at the end of the clip, so repeating the state after that plays a death again.
void Npc_EnemyManager::SetRandomDeath() {
    ReleaseWatcher();
    bFreeForDeath = false;
    if (Random::Range(0, 2) == 0) {
        animationState = &Npc_EnemyManager::Die_01;
        watcher_.Play(m_Animation.get(), die_01, f_CrossFadeTime);
    } else {
        animationState = &Npc_EnemyManager::Die_02;
        watcher_.Play(m_Animation.get(), die_02, f_CrossFadeTime);
    }
}

// Goes into the pose without a cross-fade and leaves animationState alone, so a running watcher
// stays installed.
void Npc_EnemyManager::ResetDigOut() {
    if (!reset_dig_out.bUseCurentAnimation)
        return;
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
    // From here on ResetDigOut finds no animation and does nothing. The release then frees whoever
    // waits for the running action, and comes before this component is given up for destruction.
    m_Animation.reset();
    ReleaseWatcher();
    scene().Destroy(*this);
}

// ---- watchers: each one a row of kWatchers

void Npc_EnemyManager::Idle_01() {
    Watch(&Npc_EnemyManager::Idle_01);
}
void Npc_EnemyManager::Idle_02() {
    Watch(&Npc_EnemyManager::Idle_02);
}
void Npc_EnemyManager::Attack_01() {
    Watch(&Npc_EnemyManager::Attack_01);
}
void Npc_EnemyManager::Attack_02() {
    Watch(&Npc_EnemyManager::Attack_02);
}
void Npc_EnemyManager::Far_attack_01() {
    Watch(&Npc_EnemyManager::Far_attack_01);
}
void Npc_EnemyManager::Get_demage_01() {
    Watch(&Npc_EnemyManager::Get_demage_01);
}
void Npc_EnemyManager::Get_demage_02() {
    Watch(&Npc_EnemyManager::Get_demage_02);
}
void Npc_EnemyManager::Die_01() {
    Watch(&Npc_EnemyManager::Die_01);
}
void Npc_EnemyManager::Die_02() {
    Watch(&Npc_EnemyManager::Die_02);
}
void Npc_EnemyManager::Dig_out() {
    Watch(&Npc_EnemyManager::Dig_out);
}

}  // namespace horde
