// Whom a member goes for and what happens when it hits or is hit.
#include "Npc_AI.h"
#include "Npc_EnemyAudioFX.h"
#include "Npc_EnemyManager.h"
#include "game/AimedShot.h"
#include "game/DamageTarget.h"
#include "game/GameEvents.h"
#include "game/LevelView.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "profile/GameParameter.h"

namespace horde {

namespace {
// s added to the next shot's time once a far attack has fired: far longer than any far attack
// lasts, so each attack fires once and the next sets its own time when it starts.
constexpr float kOneShotOnly = 100;
}  // namespace

// ---------------------------------------------------------------- the defender scan

void Npc_AI::GetEnemyNearby() {
    const LevelView* level = LevelView::Current();
    if (!level)
        return;
    const int i = level->GetEnemyNearby(transform().position(), fFullDetectionDist);
    Object* defender = nullptr;
    if (i >= 0)
        if (Ref<Object> o = level->Defender(i); !TargetDown(o, TARGET_TYPE_AI))
            defender = o.get();
    if (defender) {
        if (en_CurrentTarget == TARGET_MAIN)
            en_CurrentTarget = TARGET_SECOND;
        // The same defender again: the destination is not planned anew.
        if (i != i_CurrentTargetID) {
            m_SecondTarget = Ref<Object>(defender);
            t_CurrentTarget = Ref<Transform>(&defender->transform());
            i_CurrentTargetID = i;
            GoToTarget(NPC_AI_HUNT_RUN);
        }
    } else if (en_CurrentTarget == TARGET_SECOND) {
        en_CurrentTarget = TARGET_MAIN;
        Object* main = m_MainTarget.get();
        t_CurrentTarget = main ? Ref<Transform>(&main->transform()) : Ref<Transform>();
        GoToTarget(NPC_AI_HUNT_RUN);
        i_CurrentTargetID = -1;
    }
}

// Measures to m_SecondTarget, not to t_CurrentTarget. Without a second target the last
// fCurentDistance stays, and SetFlyFalling goes on using it.
void Npc_AI::GetPlayerDistance() {
    if (const Object* target = m_SecondTarget.get())
        fCurentDistance = glm::distance(target->transform().position(), transform().position());
}

bool Npc_AI::CheckPlayerDistance(float fChekDistance) const {
    const Object* target = m_SecondTarget.get();
    return target &&
           glm::distance(target->transform().position(), transform().position()) < fChekDistance;
}

float Npc_AI::GetDistanceFromTo(Vec3 v_PositionFrom, Vec3 v_PositionTo) {
    return glm::distance(v_PositionFrom, v_PositionTo);
}

bool Npc_AI::CheckFarAttack() const {
    return fNextShootTime < Time::time;
}

// ---------------------------------------------------------------- close attack

void Npc_AI::SetObstacleAttack(Object& m_Go, enum_TargetType en_CurentTargetType) {
    // A member still under the ground strikes nothing: a grave dug beside a crate would
    // otherwise have it fight on the menu, before its trigger has called it out.
    if (en_NpcAiState == NPC_AI_TOMB_TRIGGER)
        return;
    m_Obstacle = Ref<Object>(&m_Go);
    en_TargetType = en_CurentTargetType;
    bFreezeAgent = true;
    SetFreezeAgentState(true);
    en_NpcAiState = NPC_AI_ATTACK;
    SetNavMeshSpeed(NPC_AI_ATTACK);
    AnimState(NPC_AI_ATTACK);
    if (auto* manager = m_EnemyManager.get())
        manager->bFreeForAttack = false;
    bUseAttack = true;
    fNextShootTime = Time::time + fShootTimeDelay;
}

void Npc_AI::StepAttack() {
    if (Time::time > fNextShootTime && bUseAttack) {
        bUseAttack = false;
        if (auto* manager = m_EnemyManager.get())
            if (auto* fx = manager->m_EnemyAudioFX.get())
                fx->PlayAtack_FX();
        // The struck thing answers with the damage it deals back: an obstacle its own damage
        // points, a turret nothing.
        if (const std::optional<float> counter =
                StrikeTarget(m_Obstacle, en_TargetType, fDemagePoints)) {
            fLastBlowTime = Time::time;
            GetDamage(*counter, false);
        }
    }
    if (FreeForAttack() && !bDead) {
        en_NpcAiState = NPC_AI_AFTER_ATTACK;
        AnimState(NPC_AI_AFTER_ATTACK);
    }
    if (const Object* target = m_Obstacle.get())
        RotateTowards(target->transform());
}

bool Npc_AI::TargetDestroyed() const {
    // A target that no longer exists is as good as destroyed.
    return TargetDown(m_Obstacle, en_TargetType);
}

// Closes the attack loop: each pass either returns to the main target or arms another blow at the
// same object.
void Npc_AI::StepAfterAttack() {
    if (TargetDestroyed() || bDead) {
        SetTargetDestroyed();
        return;
    }
    // TargetDestroyed has just returned false, so m_Obstacle still resolves and can be
    // dereferenced.
    SetObstacleAttack(*m_Obstacle.get(), en_TargetType);
}

void Npc_AI::SetTargetDestroyed() {
    en_CurrentTarget = TARGET_MAIN;
    Object* main = m_MainTarget.get();
    t_CurrentTarget = main ? Ref<Transform>(&main->transform()) : Ref<Transform>();
    GoToTarget(NPC_AI_HUNT_RUN);
    i_CurrentTargetID = -1;
}

// ---------------------------------------------------------------- far attack

void Npc_AI::SetFarAttack() {
    // en_PreviousNpcAiState is not written here, yet StepFarAttack returns to it, so it must
    // already hold the state to resume.
    SetFreezeAgentState(true);
    en_NpcAiState = NPC_AI_FAR_ATTACK;
    SetNavMeshSpeed(NPC_AI_FAR_ATTACK);
    AnimState(NPC_AI_FAR_ATTACK);
    if (auto* manager = m_EnemyManager.get())
        manager->bFreeForFarAttack = false;
    fNextShootTime = Time::time + fShootTimeDelay;
}

void Npc_AI::StepFarAttack() {
    if (Time::time > fNextShootTime) {
        if (m_Shot && m_SecondTarget)
            if (Transform* muzzle = t_Shot.get())
                if (Object* shot = scene().Instantiate(*m_Shot, muzzle->position(), Identity()))
                    if (AimedShot* bullet = shot->GetComponent<AimedShot>())
                        bullet->Aim(Ref<Transform>(muzzle),
                                    Ref<Transform>(&m_SecondTarget.get()->transform()));
        // One far attack, one shot: the next is pushed past any far attack's length.
        fNextShootTime += kOneShotOnly;
    }
    if (FreeForFarAttack()) {
        en_NpcAiState = en_PreviousNpcAiState;
        AnimState(en_NpcAiState);
        SetNavMeshSpeed(en_NpcAiState);
        SetFreezeAgentState(false);
        fNextShootTime = Time::time + Random::Range(2.0f, 4.0f);
    }
    if (const Object* target = m_SecondTarget.get())
        RotateTowards(target->transform());
}

// ---------------------------------------------------------------- damage and death

void Npc_AI::GetDamage(float fCurentDamage, bool b_FromAfarDamage) {
    // Without a GameParameter damage counts in full. With a factor of 0.5, a hit of 30 takes 15
    // life points.
    const GameParameter* gp = GameParameter::instace.get();
    const float factor = gp ? gp->fAdjustment_Damage : 1.0f;
    fLifePoints -= factor * fCurentDamage;
    fLastBlowTime = Time::time;
    // Exactly 0 is still alive; several hits in one frame kill (and count) once.
    if (fLifePoints < 0 && !bDead) {
        bDead = true;
        SetDeath();
        CountDeath();
    }
    // Only a survivor of a hit from afar reacts. A close attack is not interrupted, and a reaction
    // already running is not restarted.
    if (b_FromAfarDamage && !bDead && FreeForGetDemage() && en_NpcAiState != NPC_AI_ATTACK &&
        en_NpcAiState != NPC_AI_GET_DAMAGE) {
        bFreezeAgent = false;
        SetFreezeAgentState(false);
        bArriveNavMeshHeight = false;
        en_NpcAiState = NPC_AI_GET_DAMAGE;
        // Whatever resumes the previous state will make the member run on, not return to what the
        // hit interrupted.
        en_PreviousNpcAiState = NPC_AI_HUNT_RUN;
        SetNavMeshSpeed(NPC_AI_GET_DAMAGE);
        AnimState(NPC_AI_GET_DAMAGE);
        GetPlayerDistance();
    }
}

void Npc_AI::CountDeath() {
    if (!bSpawnedByLevel)
        return;
    if (GameParameter* gp = GameParameter::instace.get()) {
        gp->iDeathEnemyCounter += 1;
        gp->iLeftEnemy -= 1;
        GameEvents::Of(*this).Post(HudRefresh{});
    }
}

void Npc_AI::SetDeath() {
    bDead = true;
    en_NpcAiState = NPC_AI_DEATH;
    if (m_DeathFx)
        scene().Instantiate(*m_DeathFx, transform().position(), Identity());
    SetNavMeshSpeed(NPC_AI_DEATH);
    AnimState(NPC_AI_DEATH);
}

void Npc_AI::CompliteDeath() {
    // To be run once per death: every call halves fCoreExplosion again, so 40 becomes 20 and then
    // 10.
    en_NpcAiState = NPC_AI_DISABLE;
    if (NavMeshAgent* agent = m_NavMeshAgent.get()) {
        if (agent->enabled())
            agent->SetStopped(true);
        agent->SetEnabled(false);
    }
    // A dead body bursts at half the damage.
    fCoreExplosion *= 0.5f;
    if (CapsuleCollider* c = m_CurentCollider.get(); c && c->enabled())
        if (Rigidbody* body = c->attachedRigidbody()) {
            // Without gravity and put to sleep, the body stays where it fell instead of being
            // simulated further.
            body->useGravity = false;
            body->Sleep();
        }
    if (Object* after = mAfterDeath.get())
        after->SetActive(true);
    // A body left lying where the ground later goes would fall for the rest of the level.
    FallLimit::On(gameObject());
}

void Npc_AI::TryDestroy() {
    // Several hits may ask for removal before the object is gone; only the first request goes
    // through.
    if (gameObject().destroyRequested())
        return;
    // A removed member can no longer die, so the level would wait for it for ever.
    if (!bDead) {
        bDead = true;
        CountDeath();
    }
    scene().Destroy(gameObject());
}

void Npc_AI::SetDisappear() {
    en_NpcAiState = NPC_AI_DISAPPEAR;
}

void Npc_AI::SetFlyFalling() {
    // Both divisors must be non-zero: the distance over the speed gives the travel time, and the
    // height is divided by that time.
    const Npc_EnemyManager* manager = m_EnemyManager.get();
    if (!manager || fCurentMoveSpeed == 0 || fCurentDistance == 0)
        return;
    // The factor 1.2 brings the member down before it arrives. At height 6, distance 30 and speed
    // 5 the trip takes 6 s; the result is 1.2 per second, which uses up the height in 5 s.
    f_ChangeHeightSpeed =
        manager->transform().localPosition.y / (fCurentDistance / fCurentMoveSpeed) * 1.2f;
}

}  // namespace horde
