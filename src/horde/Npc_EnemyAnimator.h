#pragma once
// A richer animation state for a character that no state machine drives: idles, looking
// around, eating, a special ability, silent, maimed and fast gaits, a jump, two close and two
// far attacks, two hit reactions, walking deaths and a show-up entrance. Level data (a cut
// scene, a binding) calls its operations; one completion watcher at a time runs every frame
// and, once its clip has played fMainIdleLenghtTime_01 of its length, raises the matching free
// flag or chains the next idle; replacing it raises its flag, so an action cut short never
// leaves its flag down. It plays no sounds.
//
// Cross-fades are fixed: 0.2 s, a hit reaction 0.1 s, a far attack 0.25 s. A set whose clip
// the Animation lacks ends at once (its flag goes up at the next frame), so nothing waits for
// a clip that cannot play; an idle without its clip simply stays.
#include "ClipWatcher.h"
#include "Npc_EnemyManager.h"
#include "platform/animation/Animation.h"
#include "platform/core/Core.h"

namespace horde {

class Npc_EnemyAnimator : public Component {
  public:
    using AnimationSet = Npc_EnemyManager::AnimationSet;
    using AnimationHandle = void (Npc_EnemyAnimator::*)();

    AnimationSet idle_01, idle_02;
    AnimationSet ability_special_01;
    AnimationSet look_around;
    AnimationSet eat_01;
    AnimationSet walk_silent, walk, walk_maimed;
    AnimationSet run, run_fast;
    AnimationSet jump;
    AnimationSet attack_01, attack_02;
    AnimationSet far_attack_01, far_attack_02;
    AnimationSet hit_01, hit_02;
    AnimationSet death_walk_01, death_walk_02;
    AnimationSet show_up;
    AnimationSet reset_show_up;  // a pose played at once by ResetShowUp

    AnimationHandle animationState = nullptr;  // the watcher running; none at first
    Ref<Animation> m_Animation;                // the Animation on the same object
    float fMainIdleLenghtTime_01 = 0.95f;      // share of a clip after which it counts as over
    bool bFreeForGetDemage = true;
    bool bFreeForAttack = true;
    bool bFreeForFarAttack = true;
    bool bFreeForDeath = true;
    bool bFreeForShowUp = false;  // raised once the entrance has played
    bool bEat_01 = false;         // kept for the designer; no behaviour reads it

    static constexpr float kFade = 0.2f;
    static constexpr float kHitFade = 0.1f;
    static constexpr float kFarAttackFade = 0.25f;

    void Awake() override;
    void Update() override;

    // Each picks one of its two sets with even chance, installs its watcher and plays it; all
    // but the idle clear their flag.
    void SetRandomIdle();
    void SetRandomHit();
    void SetRandomAttack();
    void SetRandomFarAttack();
    void SetRandomDeathWalk();
    // Plays a set with the usual fade and removes the watcher (raising its flag).
    void SetAnimation(const AnimationSet& CurAnimSet);
    void SetAnimatioHandle(AnimationHandle CurentAnimationState);
    // Snaps to the reset_show_up pose when that set is in use.
    void ResetShowUp();

    // Watchers.
    void Default() {}
    void Idle_01();
    void Idle_02();
    void Ability_special_01();
    void Look_around() {}
    void Eat_01();
    void Walk_silent() {}
    void Walk() {}
    void Walk_maimed() {}
    void Run() {}
    void Run_fast() {}
    void Jump() {}
    void ShowUp();
    void Attack_01();
    void Attack_02();
    void Far_attack_01();
    void Far_attack_02();
    void Hit_01();
    void Hit_02();
    void Death_walk_01();
    void Death_walk_02();

    Npc_EnemyAnimator();

  private:
    // Every transition that replaces the running watcher goes through here: the flag that
    // watcher would have raised at the end of its clip goes up now.
    void ReleaseWatcher();
    void Watch(AnimationHandle self);
    // Two sets, one watcher each: installs and plays the one a coin toss picks.
    void PlayOneOf(const AnimationSet& a, AnimationHandle wa, const AnimationSet& b,
                   AnimationHandle wb, float fade);

    ClipWatcher<Npc_EnemyAnimator, AnimationSet> watcher_;
};

}  // namespace horde
