#pragma once
// The animation and sound state of a character: turns state changes of a horde member (or a
// turret) into cross-faded clips and sounds, and tells the state machine when an action it
// waits for is over.
//
// The hand-shake: a state machine clears one of the free flags (bFreeForAttack, ...) when it
// starts an action and waits until the completion watcher of the running clip raises it
// again, once the clip has played fMainIdleLenghtTime_01 of its length. One watcher is
// installed at a time and runs every frame until replaced; replacing it raises its flag, so
// an action cut short (play starting, a death) never leaves its flag down.
#include <array>
#include <string>

#include "ClipWatcher.h"
#include "HordeEnums.h"
#include "platform/animation/Animation.h"
#include "platform/core/Core.h"

namespace horde {

class Npc_AI;
class Npc_EnemyAudioFX;

class Npc_EnemyManager : public Component {
  public:
    // One named clip of the character, as the designer sets it.
    struct AnimationSet {
        std::string s_AnimationName;
        float speedAnimation = 1;  // playback rate, 1 as authored
        // Tested only for walk, run, dig_out and reset_dig_out: a character without them.
        bool bUseCurentAnimation = false;
        friend bool operator==(const AnimationSet&, const AnimationSet&) = default;
    };
    // A completion watcher: one of the watcher operations below.
    using AnimationHandle = void (Npc_EnemyManager::*)();

    // What every frame reads comes first, next to the component's own fields.
    AnimationHandle animationState = nullptr;
    Ref<Animation> m_Animation;  // the animation on the same object
    // 0..1 of its clip's length after which a watched action counts as over.
    float fMainIdleLenghtTime_01 = 0.95f;
    bool bFreeForGetDemage = true;
    bool bFreeForAttack = true;
    bool bFreeForFarAttack = true;
    bool bFreeForDeath = true;
    bool bDigOutComplite = false;          // raised once, never cleared
    Ref<Npc_EnemyAudioFX> m_EnemyAudioFX;  // found on the object or below when unset
    float f_CrossFadeTime = 0.2f;          // s from one clip to the next (half for a hit)
    AnimationSet idle_01, idle_02;
    AnimationSet walk;
    AnimationSet run;
    AnimationSet attack_01, attack_02;
    AnimationSet far_attack_01;  // a turret's automatic fire
    AnimationSet get_demage_01, get_demage_02;
    AnimationSet die_01, die_02;
    AnimationSet dig_out;
    AnimationSet reset_dig_out;  // the pose of a buried member

    // ---- kept for the designer; no behaviour reads them
    bool bUseEmptyAttack = false;
    bool bEmptyAttackCount = false;  // cleared by each attack
    Ref<Npc_AI> m_Npc_AI;            // found on the object or above when unset

    void Awake() override;
    void Update() override;

    // Starts the animation (and, where the action has one, the sound) of a state.
    void SetNpcAiAnimState(enum_NpcAiState en_CurentNpcAiState, bool b_PlaySound);
    void SetAnimation(const AnimationSet& CurAnimSet);
    void SetRandomIdle();
    void SetRandomAttack();
    void SetGetDemage();
    void SetRandomDeath();
    void ResetDigOut();
    void SetStepFx();
    void SetAttackFx();
    void SetAngryFx();
    // Installs a watcher in place of the running one (see ReleaseWatcher).
    void SetAnimatioHandle(AnimationHandle CurentAnimationState);
    // Stops every clip and removes this component: the character's rag doll takes over.
    void AnimationStop();

    // Watchers.
    void Idle_01();
    void Idle_02();
    void Walk() {}
    void Run() {}
    void Attack_01();
    void Attack_02();
    void Far_attack_01();
    void Get_demage_01();
    void Get_demage_02();
    void Die_01();
    void Die_02();
    void Dig_out();
    void Reset_dig_out() {}

  private:
    // Every transition that replaces the running watcher goes through here: the flag that
    // watcher would have raised at the end of its clip goes up now.
    void ReleaseWatcher();
    void Watch(AnimationHandle self);
    Npc_EnemyAudioFX* Audio() const;

    ClipWatcher<Npc_EnemyManager, AnimationSet> watcher_;

  public:
    Npc_EnemyManager();
};

}  // namespace horde
