#pragma once
// A breakable thing in the horde's way (crate, fence, barrel, cactus, body pile, a big
// structure): zombies that touch its trigger volume stop and beat it down, and every strike
// costs the striker the obstacle's own damage. When its life points fall below zero it breaks:
// its pieces fall free, its intact model goes, the player earns its coins and a crash sounds.
//
// A self-destructing obstacle breaks at the first touch instead; breaking a mission goal wins
// the level for the horde.
#include <vector>

#include "CoinsReward.h"
#include "CrashSound.h"
#include "game/DamageTarget.h"
#include "platform/core/Core.h"
#include "platform/render/Effects.h"

namespace horde {

class Collider;
class Rigidbody;

class ObstacleHandler : public DamageTarget {
  public:
    // ---- designer values
    bool b_SelfDestruction = false;  // breaks at the first zombie contact
    enum_CoinsReward en_CoinsReward = COINS_0;
    std::vector<Ref<Rigidbody>> m_Rigidbody;  // the pieces, kinematic until it breaks
    Ref<Object> m_DeleteObject;               // removed when it breaks (the intact model)
    enum_CrashSound en_CrashSound = CRASH_NONE;
    float fLifePoints = 100;   // life points; it breaks when they fall below 0
    float fDemagePoints = 10;  // life points dealt back to a zombie for each of its strikes
    bool bDead = false;
    bool b_MissionGoal = false;  // breaking it wins the level
    Ref<Collider> c_BoundCollider;
    Ref<Collider> c_TriggerCollider;

    // ---- kept for the designer; no behaviour reads them
    bool b_EnterTriger = false;  // set when it breaks
    float fExplosionPower = 1;
    float fExplosionRadius = 1;  // m
    Ref<Object> m_Destroyfx;
    float fStartLifePoints = 100;  // life points

    // The look of a strike and of the break (cosmetic: particles only), and how hard the
    // view shakes when it comes down (metres; 0 for none): the big structures.
    TemplateRef m_HitFx;
    TemplateRef m_BreakFx;
    float fBreakShake = 0;

    // Invites a zombie that touches the trigger volume to attack (or breaks at once when
    // self-destructing).
    void OnTriggerEnter(Collider& col) override;
    // One strike of `f_GetDemage`; returns the damage the striker takes back, the same on
    // every strike, the breaking one and later ones included. The zombies strike it as the
    // target of kind TARGET_TYPE_OBSATCLE.
    float GetDemage(float f_GetDemage) override;
    bool IsDead() const override { return bDead; }
    // Pays the obstacle's reward from the obstacle table.
    void CoinsReward();

  private:
    void Break();

  private:
    EffectPacer hitFxPacer_;
};

}  // namespace horde
