#include "ObstacleHandler.h"

#include "Pieces.h"
#include "game/GameEvents.h"
#include "horde/Npc_AI.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/Haptics.h"
#include "profile/GameParameter.h"

namespace horde {

namespace {
// The zombies strike obstacles as targets of this kind.
const bool kTargetKind = RegisterDamageTarget<ObstacleHandler>(TARGET_TYPE_OBSATCLE);

// More than any obstacle's life points: a self-destructing obstacle breaks at the first touch.
constexpr float kSelfDestructionDamage = 10000000;
}  // namespace

void ObstacleHandler::OnTriggerEnter(Collider& col) {
    if (bDead || !col.gameObject().CompareTag("Enemy"))
        return;
    if (b_SelfDestruction) {
        // The zombie is not stopped: it runs on through the wreck.
        GetDemage(kSelfDestructionDamage);
        return;
    }
    Npc_AI* npc = col.gameObject().GetComponentInParent<Npc_AI>();
    if (npc && !npc->bDead && npc->en_NpcAiState != NPC_AI_ATTACK)
        npc->SetObstacleAttack(gameObject(), TARGET_TYPE_OBSATCLE);
}

float ObstacleHandler::GetDemage(float f_GetDemage) {
    const bool wasDead = bDead;
    fLifePoints -= f_GetDemage;
    if (!wasDead && f_GetDemage > 0 && hitFxPacer_.Due(0.12f))
        SpawnEffect(scene(), m_HitFx, transform().position() + Vec3(0, 1, 0));
    // 0 counts as alive; strikes on the wreck change nothing but the life points.
    if (!wasDead && fLifePoints < 0)
        Break();
    return fDemagePoints;
}

void ObstacleHandler::Break() {
    bDead = true;
    if (b_MissionGoal)
        if (GameParameter* gp = GameParameter::instace.get())
            gp->iDeathEnemyCounter = gp->iTotalEnemy;
    if (Collider* c = c_BoundCollider.get())
        c->SetEnabled(false);
    if (Collider* c = c_TriggerCollider.get())
        c->SetEnabled(false);
    ReleasePieces(m_Rigidbody);
    if (Object* o = m_DeleteObject.get())
        scene().Destroy(*o);
    Haptics::MediumImpact();
    if (en_CoinsReward != COINS_0)
        CoinsReward();
    b_EnterTriger = true;
    PlayCrashSound(en_CrashSound);
    SpawnEffect(scene(), m_BreakFx, transform().position());
    if (fBreakShake > 0)
        scene().GetSystem<RenderWorld>().Shake(fBreakShake, 0.8f);
    GameEvents::Of(*this).Post(TipReached{HELPFUL_05});
}

void ObstacleHandler::CoinsReward() {
    ShowPopUpNumber(scene(), PayCoinsReward(scene(), CoinTable::Obstacle, en_CoinsReward));
}

}  // namespace horde
