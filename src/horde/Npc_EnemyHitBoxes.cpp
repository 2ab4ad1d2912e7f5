/*
 * Decides whether a hit on one body part bursts the whole member, then spawns the effect and has
 * the member removed. The damage sum and the threshold live in Npc_AI.
 */
#include "Npc_EnemyHitBoxes.h"

#include "Npc_AI.h"

namespace horde {

void Npc_EnemyHitBoxes::Start() {
    m_Npc_AI = Ref<Npc_AI>(GetComponentInParent<Npc_AI>());
}

float Npc_EnemyHitBoxes::Scaled(float fDamage) const {
    switch (en_EnemyHitBoxesType) {
        case ENEMY_BOODY:
            return fDamage * fBoodyFactor;
        case ENEMY_HEAD:
            return fDamage * fHeadFactor;
        case ENEMY_LEG:
            return fDamage * fLegFactor;
    }
    return fDamage;  // a kind outside the three leaves the damage as it is
}

void Npc_EnemyHitBoxes::GetDamage(float fDamage, bool b_UseDemageSum) {
    const float scaled = Scaled(fDamage);
    Npc_AI* npc = m_Npc_AI.get();
    if (!npc || !bMainBody)
        return;
    // With a threshold of 40, a head hit of 30 at factor 1.5 scales to 45 and bursts alone.
    // Summed, it adds only 30, and a second such hit is needed.
    if (b_UseDemageSum) {
        npc->fGetDamageSum += fDamage;
        if (npc->fGetDamageSum > npc->fCoreExplosion && npc->m_CoreExplosion) {
            // No second burst from the rest of this frame's hits.
            npc->fGetDamageSum = -10000;
            Burst(*npc);
        }
    } else if (scaled > npc->fCoreExplosion && npc->m_CoreExplosion) {
        Burst(*npc);
    }
}

void Npc_EnemyHitBoxes::Burst(Npc_AI& npc) {
    if (Object* fx =
            scene().Instantiate(*npc.m_CoreExplosion, transform().position(), Identity())) {
        fx->transform().localScale = Vec3(fScaleFactor);
        scene().Destroy(*fx, kEffectLifetime);
    }
    // Runs even if no effect could be created.
    npc.TryDestroy();
}

}  // namespace horde
