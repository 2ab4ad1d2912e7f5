/*
 * Runs an armed defender as a state machine stepped once per frame: patrol or wait, aim, attack,
 * shoot, then back to aim until the target is dead or gone. A single clock, f_TimeEvent, is shared
 * by the target search, the delay after aim lock and the gaps between shots, so a state that sets
 * it also delays the next one. The volley's end comes from the animation side through
 * bFreeForAttack. Damage arrives outside this cycle in GetDemage, which just marks the turret dead
 * and leaves the teardown to the next Update.
 */
#include "GunTurret_AI.h"

#include <algorithm>

#include "ef_MuzzleFlash.h"
#include "game/GameEvents.h"
#include "game/LevelView.h"
#include "horde/Npc_AI.h"
#include "horde/Npc_EnemyHitBoxes.h"
#include "horde/Npc_EnemyManager.h"
#include "horde/RagdollHandler.h"
#include "horde/Waypoint.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace horde {

namespace {
// The zombies strike defenders as targets of this kind.
const bool kTargetKind = RegisterDamageTarget<GunTurret_AI>(TARGET_TYPE_AI);
}  // namespace

// ---------------------------------------------------------------- set-up

void GunTurret_AI::Start() {
    if (const Waypoint_Union* path = m_Waypoint_Union.get()) {
        b_UseWait = false;
        iTotalWayPoint = path->count();
    }
    if (!m_NavMeshAgent)
        m_NavMeshAgent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    if (!m_EnemyManager)
        m_EnemyManager = Ref<Npc_EnemyManager>(GetComponentInChildren<Npc_EnemyManager>());
    // Runs last because it reads the path length, b_UseWait and the agent filled in above.
    SpawnGunTurret();
}

void GunTurret_AI::SpawnGunTurret() {
    // Arrival is judged with the agent's own stopping distance: an agent that halts 0.5 m short
    // with a 0.5 m radius counts as arrived within 1 m. Without an agent the designer's value
    // stays.
    if (const NavMeshAgent* agent = m_NavMeshAgent.get())
        fWayPointDistBreak = agent->stoppingDistance + agent->radius;
    fStartLifePoints = fLifePoints;
    vStartPosition = transform().position();
    // A path without a node gives nothing to walk to: the turret stands guard instead.
    if (m_Waypoint_Union && !b_UseWait && iTotalWayPoint > 0)
        SetPatrol();
    else
        en_GunTurretState = GUN_TURRET_WAIT;
}

void GunTurret_AI::SetPatrol() {
    en_GunTurretState = GUN_TURRET_PATROL;
    iCurWayPoint = FirstWaypoint(iFirstWaypoint, iTotalWayPoint);
    // Writes the index actually used back to the field, so both agree from here on.
    if (iCurWayPoint != iFirstWaypoint)
        iFirstWaypoint = iCurWayPoint;
    HeadForWaypoint();
    AnimState(NPC_AI_PATROL, true);
}

// ---------------------------------------------------------------- the state machine

void GunTurret_AI::Update() {
    switch (en_GunTurretState) {
        case GUN_TURRET_PATROL:
            StepPatrol();
            break;
        case GUN_TURRET_WAIT:
            // Cheap to call each frame, since SearchTarget returns false until f_TimeEvent has
            // passed.
            if (SearchTarget())
                en_GunTurretState = GUN_TURRET_AIM;
            break;
        case GUN_TURRET_AIM:
            StepAim();
            break;
        case GUN_TURRET_ATTACK:
            StepAttack();
            break;
        case GUN_TURRET_SHOOT:
            StepShoot();
            break;
        case GUN_TURRET_DEATH:
            CompliteDeath();
            // Set right after the teardown so that it runs once; DISABLE has no case and falls to
            // the default, which does nothing.
            en_GunTurretState = GUN_TURRET_DISABLE;
            break;
        default:
            break;
    }
}

void GunTurret_AI::StepPatrol() {
    // A guard's beat begins with play: walking it on the menu would take the bags, break the
    // crates and set off the triggers on its way before the horde has set off.
    if (!LevelPlayBegun()) {
        HoldBeat(true);
        return;
    }
    HoldBeat(false);
    // The direction in iWaypointCountDirect matters just for the back-and-forth path; the looping
    // one needs the index and the count.
    if (glm::distance(transform().position(), vCurWayPoint) < fWayPointDistBreak) {
        iCurWayPoint = bLoopWayPoint ? NextWaypointLoop(iCurWayPoint, iTotalWayPoint)
                                     : NextWaypointBackAndForth(iCurWayPoint, iWaypointCountDirect,
                                                                iTotalWayPoint);
        HeadForWaypoint();
    }
    if (SearchTarget()) {
        // The agent is never released again: a guard that has seen the horde holds its ground.
        en_GunTurretState = GUN_TURRET_AIM;
        SetFreezeAgentState(true);
    }
    if (b_UseFootSteps)
        UpdateFootSteps();
}

void GunTurret_AI::StepAim() {
    const Object* target = m_CurrentTarget.get();
    // Turns before testing, so the cone check below sees this frame's heading.
    if (target)
        RotateTowards(target->transform());
    const Npc_AI* npc = TargetNpc();
    // A null npc covers both a vanished target and one without Npc_AI, which is why target can be
    // dereferenced in the next branch. The way out is WAIT even for a guard that came from PATROL.
    if (!npc || npc->bDead) {
        en_GunTurretState = GUN_TURRET_WAIT;
    } else if (AimСheck(f_AimPrecision, target->transform())) {
        en_GunTurretState = GUN_TURRET_ATTACK;
        f_TimeEvent = Time::time + f_ShootDelay;
    }
}

void GunTurret_AI::StepAttack() {
    // Holds the volley until the delay set at aim lock has run out; the target is not checked
    // again here.
    if (!(f_TimeEvent < Time::time))
        return;
    i_AutomaticShootCount = 1;
    b_UseAutomaticFireMode = false;
    // The integer range excludes its upper end, so the draw is 0 or 1 and a burst comes up half
    // the time.
    if (b_AutomaticFire && Random::Range(0, 2) == 0) {
        b_UseAutomaticFireMode = true;
        i_AutomaticShootCount = i_AutomaticFireNum;
    }
    AnimState(b_UseAutomaticFireMode ? NPC_AI_FAR_ATTACK : NPC_AI_ATTACK, false);
    // Lowered at the start of a volley because VolleyOver reads it: a flag still raised from the
    // previous volley would end this one in its first StepShoot.
    if (Npc_EnemyManager* m = m_EnemyManager.get())
        m->bFreeForAttack = false;
    // f_TimeEvent is already past: the first shot leaves on the next frame.
    en_GunTurretState = GUN_TURRET_SHOOT;
}

void GunTurret_AI::StepShoot() {
    // With i_AutomaticFireNum at 3 and a 0.1 s delay, shots leave at about 0, 0.1 and 0.2 s. Once
    // the count is 0 the state stays here without firing until the animation ends.
    if (f_TimeEvent < Time::time && i_AutomaticShootCount >= 1) {
        --i_AutomaticShootCount;
        if (ef_MuzzleFlash* flash = m_EffectMuzzleFlash.get())
            flash->Shoot();
        if (Npc_EnemyManager* m = m_EnemyManager.get())
            m->SetAttackFx();
        f_TimeEvent = Time::time + f_AutomaticFireDelay;
        GameEvents::Of(*this).Post(TipReached{HELPFUL_04});
        // Shots at a zombie that died during the volley still leave, harmlessly.
        if (Npc_AI* npc = TargetNpc(); npc && !npc->bDead) {
            // The body takes the damage first, then one hit box is struck with the same amount.
            npc->GetDamage(fDemagePoints, false);
            StrikeBodyPart(*npc);
        }
    }
    // Tested each frame, whether or not a shot left. An animation that ends early cuts the burst
    // short, and the shots left over are dropped when StepAttack sets the count anew.
    if (VolleyOver()) {
        en_GunTurretState = GUN_TURRET_AIM;
        // Also postpones the next search: if the target died, AIM falls back to WAIT, where
        // SearchTarget waits out this delay.
        f_TimeEvent = Time::time + f_ShootDelay;
        AnimState(NPC_AI_AFTER_ATTACK, false);
    }
}

void GunTurret_AI::StrikeBodyPart(Npc_AI& npc) {
    // The shot lands on one of the member's parts, each as likely: a head shot counts half as
    // much again, a leg half, and a main-body box weighed above the member's threshold bursts it.
    std::vector<Npc_EnemyHitBoxes*> boxes;
    npc.gameObject().GetComponentsInChildren(boxes);
    // Keeps the draw below from indexing an empty list. With 5 boxes the index runs from 0 to 4.
    if (boxes.empty())
        return;
    Npc_EnemyHitBoxes* box =
        boxes[static_cast<size_t>(Random::Range(0, static_cast<int>(boxes.size())))];
    box->GetDamage(fDemagePoints, false);
}

bool GunTurret_AI::SearchTarget() {
    if (!(f_TimeEvent < Time::time))
        return false;
    // Rearmed before the search, so a search that finds nobody also waits; at 0.1 s that is at
    // most about ten searches a second.
    f_TimeEvent = Time::time + f_DeltaTimeEvent;
    const LevelView* level = LevelView::Current();
    if (!level)
        return false;
    i_CurrentTargetId = level->GetPlayerNearby(transform().position(), fFullDetectionDist);
    // -1 means nobody is in range; m_CurrentTarget then keeps its former value.
    if (i_CurrentTargetId == -1)
        return false;
    m_CurrentTarget = level->Member(i_CurrentTargetId);
    return true;
}

Npc_AI* GunTurret_AI::TargetNpc() const {
    const Object* target = m_CurrentTarget.get();
    return target ? target->GetComponent<Npc_AI>() : nullptr;
}

bool GunTurret_AI::VolleyOver() const {
    const Npc_EnemyManager* m = m_EnemyManager.get();
    return !m || m->bFreeForAttack;
}

// ---------------------------------------------------------------- movement and aim

void GunTurret_AI::HeadForWaypoint() {
    const Waypoint_Union* path = m_Waypoint_Union.get();
    // An entry without a node is where the turret stands, so it moves on past it.
    const std::optional<Vec3> node = path ? path->NodePosition(iCurWayPoint) : std::nullopt;
    vCurWayPoint = node ? *node : transform().position();
    MoveToward(vCurWayPoint);
    if (NavMeshAgent* agent = m_NavMeshAgent.get())
        agent->speed = f_PatrolSpeed;
}

void GunTurret_AI::MoveToward(Vec3 vPosition) {
    if (NavMeshAgent* agent = m_NavMeshAgent.get())
        agent->SetDestination(vPosition);
}

void GunTurret_AI::RotateTowards(const Transform& target) {
    // The step is a share of the angle left: at speed 1 and a 0.02 s frame, 2 percent of it. The
    // turn slows as it closes in, so aiming is settled by a cone and not by an exact heading.
    transform().TurnTowards(target.position() - transform().position(),
                            Time::deltaTime * f_AimRotSpeed);
}

bool GunTurret_AI::AimСheck(float fFieldOfView, const Transform& target) const {
    const Vec3 to = target.position() - transform().position();
    // A zero vector cannot be normalized; the result would be NaN and the comparison below would
    // fail.
    if (glm::length2(to) <= 0)
        return true;  // standing on the target: every direction is on it
    // Despite its name, fFieldOfView is a cosine, so a larger value narrows the cone: 0.5 allows
    // 60 degrees either side, 0.1 about 84.
    return glm::dot(glm::normalize(to), transform().forward()) > fFieldOfView;
}

void GunTurret_AI::HoldBeat(bool hold) {
    // StepPatrol calls this each frame; just the changes get through, so the agent and the
    // animation are not set again every time.
    if (hold == b_BeatHeld)
        return;
    b_BeatHeld = hold;
    SetFreezeAgentState(hold);
    AnimState(hold ? NPC_AI_WAIT : NPC_AI_PATROL, !hold);
}

void GunTurret_AI::SetFreezeAgentState(bool bCurentFreeze) {
    // A disabled agent, as CompliteDeath leaves it, is not touched.
    if (NavMeshAgent* agent = m_NavMeshAgent.get(); agent && agent->isActiveAndEnabled())
        agent->SetStopped(bCurentFreeze);
}

void GunTurret_AI::UpdateFootSteps() {
    if (!(f_CurentFootStepsTime < Time::time))
        return;
    f_CurentFootStepsTime = Time::time + f_WalkFootStepsTime;
    if (Npc_EnemyManager* m = m_EnemyManager.get())
        m->SetStepFx();
}

void GunTurret_AI::AnimState(enum_NpcAiState state, bool playSound) {
    if (Npc_EnemyManager* m = m_EnemyManager.get())
        m->SetNpcAiAnimState(state, playSound);
}

// ---------------------------------------------------------------- contact, damage, death

void GunTurret_AI::OnTriggerEnter(Collider& col) {
    // The tag is checked on the collider's own object, while the zombie's Npc_AI may sit on a
    // parent.
    if (bDead || !col.gameObject().CompareTag("Enemy"))
        return;
    Npc_AI* npc = col.gameObject().GetComponentInParent<Npc_AI>();
    // A zombie already in its attack state is not redirected.
    if (npc && !npc->bDead && npc->en_NpcAiState != NPC_AI_ATTACK)
        npc->SetObstacleAttack(gameObject(), TARGET_TYPE_AI);
}

float GunTurret_AI::GetDemage(float fDemage) {
    // Strikes after death must not put the state back to DEATH, which would run the teardown a
    // second time.
    if (bDead)
        return 0;
    fLifePoints -= fDemage;
    if (fDemage > 0 && hitFxPacer_.Due(0.12f))
        SpawnEffect(scene(), m_HitFx, transform().position() + Vec3(0, 1.2f, 0));
    // Exactly 0 is still alive: at 100 life points, ten strikes of 10 leave the turret standing
    // and the eleventh kills it. IsDead answers true from this moment, ahead of the teardown.
    if (fLifePoints < 0) {
        bDead = true;
        en_GunTurretState = GUN_TURRET_DEATH;
    }
    return 0;
}

void GunTurret_AI::CompliteDeath() {
    if (NavMeshAgent* agent = m_NavMeshAgent.get(); agent && agent->isActiveAndEnabled()) {
        // Stopped before it is disabled, while it still accepts the call.
        agent->SetStopped(true);
        agent->SetEnabled(false);
    }
    if (Collider* c = c_BoundCollider.get())
        c->SetEnabled(false);
    if (Collider* c = c_TriggerCollider.get())
        c->SetEnabled(false);
    Object* doll = m_RagdollHandler.get();
    RagdollHandler* ragdoll = doll ? doll->GetComponent<RagdollHandler>() : nullptr;
    // Without a rag doll the agent and the colliders are off, but the animation is left running.
    if (!ragdoll)
        return;
    if (Npc_EnemyManager* m = m_EnemyManager.get())
        m->AnimationStop();
    // Detached first, so the falling doll no longer follows the turret's transform.
    doll->transform().SetParent(nullptr);
    // Backwards: away from where the gun pointed.
    ragdoll->SetRagdoll_State(true, -transform().forward());
}

}  // namespace horde
