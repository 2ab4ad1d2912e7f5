/*
 * Drives one horde member through its states. Start fills the references the designer left empty
 * and takes the main target as current, then SpawnNpc chooses between patrolling, waiting and
 * lying buried. From then on Update runs the step of the current state once a frame; a step moves
 * the member on by writing en_NpcAiState and asking the animation state and the agent for what
 * goes with it. Actions that take time end by a flag in Npc_EnemyManager, which the steps poll.
 * After the step, CheckTaskEnd can override the state once the task is over.
 */
#include "Npc_AI.h"

#include <string>

#include "Npc_EnemyAudioFX.h"
#include "Npc_EnemyManager.h"
#include "Waypoint.h"
#include "game/TriggerFlag.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "profile/GameParameter.h"

namespace horde {

namespace {

// A whole horde starts in one frame and every member looks up the same tagged objects: one
// scene scan per frame and tag answers them all.
struct TagLookup {
    // Only compared by address, never followed.
    const Scene* scene = nullptr;
    int frame = -1;
    std::string tag;
    Ref<Object> found;
};
TagLookup gLookups[2];
// An entry matches by scene address, frame number and tag, so one kept across a reset could answer
// for a new scene that shares all three.
const bool gLookupsReset = ProcessState::RegisterReset([] {
    for (TagLookup& l : gLookups)
        l = TagLookup{};
});

// Give each tag its own slot: two tags taking turns in one would scan the scene on each call. With
// 50 members starting in one frame, the first call scans and the other 49 read the stored
// reference. A scan that finds nothing is remembered too, until the frame changes.
Object* FirstWithTag(Scene& scene, int slot, const char* tag) {
    TagLookup& l = gLookups[slot];
    if (l.scene != &scene || l.frame != Time::frameCount || l.tag != tag) {
        l.scene = &scene;
        l.frame = Time::frameCount;
        l.tag = tag;
        l.found = Ref<Object>(scene.FindWithTag(tag));
    }
    return l.found.get();
}

}  // namespace

// ---------------------------------------------------------------- start-up

void Npc_AI::Start() {
    if (!m_EnemyManager)
        m_EnemyManager = Ref<Npc_EnemyManager>(GetComponentInChildren<Npc_EnemyManager>());
    if (!m_SecondTarget)
        m_SecondTarget = Ref<Object>(FirstWithTag(scene(), 0, "Player"));
    if (!m_MainTarget)
        m_MainTarget = Ref<Object>(FirstWithTag(scene(), 1, "MainTarget"));
    if (!m_NavMeshAgent)
        m_NavMeshAgent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    if (!m_CurentCollider)
        m_CurentCollider = Ref<CapsuleCollider>(GetComponent<CapsuleCollider>());
    if (NavMeshAgent* agent = m_NavMeshAgent.get())
        agent->acceleration = 100;
    // Debris that has settled lets a member through (and never wakes for one).
    if (Rigidbody* body = GetComponent<Rigidbody>())
        body->crowd = true;
    // Must be known before SpawnNpc, which treats a count of 0 as having no path.
    if (const Waypoint_Union* path = m_Waypoint_Union.get())
        iTotalWayPoint = path->count();
    Object* main = m_MainTarget.get();
    t_CurrentTarget = main ? Ref<Transform>(&main->transform()) : Ref<Transform>();
    SpawnNpc();
}

void Npc_AI::SpawnNpc() {
    NavMeshAgent* agent = m_NavMeshAgent.get();
    // How near counts as arrived, for path nodes and for the way home: a stopping distance of 0.5
    // and a radius of 0.3 give 0.8.
    if (agent)
        fWayPointDistCorrect = agent->stoppingDistance + agent->radius;
    fStartLifePoints = fLifePoints;
    // Kept for the end of the task, when CheckTaskEnd makes it the destination and StepWin
    // measures against it.
    vStartPosition = transform().position();

    // A path without nodes is no path: the member waits.
    if (!m_Waypoint_Union || iTotalWayPoint <= 0 || bUseWait) {
        if (agent)
            agent->isStopped = true;
        bUseWait = true;
        en_NpcAiState = NPC_AI_WAIT;
        // The trigger is looked at only in this branch: a member with a usable path and no
        // bUseWait patrols, even if it has one.
        if (m_DigOutTrigger) {
            // Under the ground: no agent holds it on the navmesh until it digs out, and its
            // body collider keeps the designer's setting until then.
            en_NpcAiState = NPC_AI_TOMB_TRIGGER;
            if (agent)
                agent->SetEnabled(false);
        } else {
            EnableBodyCollider();
            if (auto* manager = m_EnemyManager.get())
                manager->SetRandomIdle();
        }
    } else {
        SetPatrol();
    }

    if (bUseFarAttack) {
        if (bSelectAttackPermission && Random::Range(0, 2) == 0)
            bUseFarAttack = false;
        // A random first delay of up to 3 s keeps members that spawn together from firing
        // together.
        fNextShootTime = Time::time + Random::Range(0.0f, 3.0f);
    }
}

void Npc_AI::SetPatrol() {
    EnableBodyCollider();
    en_NpcAiState = NPC_AI_PATROL;
    iCurWayPoint = FirstWaypoint(iFirstWaypoint, iTotalWayPoint);
    // The designer's first index is kept only if FirstWaypoint returns it unchanged.
    if (iCurWayPoint != iFirstWaypoint)
        iFirstWaypoint = 0;
    HeadForWaypoint();
    SetNavMeshSpeed(NPC_AI_PATROL);
    AnimState(NPC_AI_PATROL);
}

void Npc_AI::HeadForWaypoint() {
    const Waypoint_Union* path = m_Waypoint_Union.get();
    const std::optional<Vec3> node = path ? path->NodePosition(iCurWayPoint) : std::nullopt;
    // With no node to head for, the member's own position becomes the waypoint, so the next
    // StepPatrol finds it reached and moves on to the following index.
    if (!node) {
        vCurWayPoint = transform().position();
        return;
    }
    vCurWayPoint = *node;
    SetDestination(vCurWayPoint);
}

// ---------------------------------------------------------------- movement

void Npc_AI::GoToTarget(enum_NpcAiState en_MoveType) {
    // Also frees an agent that was stopped. Without a current target the agent keeps its earlier
    // destination, though state, animation and speed still change.
    en_NpcAiState = en_MoveType;
    bFreezeAgent = false;
    SetFreezeAgentState(false);
    AnimState(en_MoveType);
    SetNavMeshSpeed(en_MoveType);
    if (const Transform* target = t_CurrentTarget.get())
        SetDestination(target->position());
}

void Npc_AI::SetNavMeshSpeed(enum_NpcAiState state) {
    float speed = 0;
    switch (state) {
        case NPC_AI_PATROL:
        case NPC_AI_HUNT_WALK:
        case NPC_AI_WIN:
            speed = fWalkSpeed;
            break;
        case NPC_AI_HUNT_RUN:
            speed = fRunSpeed;
            // Nothing sets the walking interval back: footsteps keep the running pace.
            f_WalkFootStepsTime = f_RunFootStepsTime;
            break;
        case NPC_AI_AFTER_ATTACK:
        case NPC_AI_DEATH:
            speed = 0;
            break;
        case NPC_AI_GET_DAMAGE:
            speed = fHitWalkSpeed;
            break;
        default:
            return;  // an attacking member stands still because its agent is stopped
    }
    fCurentMoveSpeed = speed;
    if (NavMeshAgent* agent = m_NavMeshAgent.get())
        agent->speed = speed;
}

void Npc_AI::SetFreezeAgentState(bool bCurentFreeze) {
    NavMeshAgent* agent = m_NavMeshAgent.get();
    // A disabled agent is passed over, so enable it before calling this; StepTomb does so ahead of
    // StepDigOut.
    if (agent && agent->enabled())
        agent->SetStopped(bCurentFreeze);
}

void Npc_AI::MoveToward(Vec3 vPosition) {
    SetDestination(vPosition);
}

void Npc_AI::SetDestination(Vec3 p) {
    if (NavMeshAgent* agent = m_NavMeshAgent.get())
        agent->SetDestination(p);
}

void Npc_AI::RotateTowards(const Transform& target) {
    // Scaling by the frame time keeps the turning rate independent of the frame rate: a speed of 5
    // over a 0.02 s frame passes 0.1.
    transform().TurnTowards(target.position() - transform().position(),
                            Time::deltaTime * fCurentRotSpeed);
}

void Npc_AI::UpdateFootSteps() {
    // The stored time is when the next step is due: a sound at 10.0 s with an interval of 0.5
    // allows the next one just after 10.5.
    if (f_CurentFootStepsTime >= Time::time)
        return;
    f_CurentFootStepsTime = Time::time + f_WalkFootStepsTime;
    if (auto* manager = m_EnemyManager.get())
        if (auto* fx = manager->m_EnemyAudioFX.get())
            fx->PlayFootSteps_FX();
}

void Npc_AI::EnableBodyCollider() {
    if (CapsuleCollider* c = m_CurentCollider.get())
        c->SetEnabled(true);
}

void Npc_AI::AnimState(enum_NpcAiState state) {
    if (auto* manager = m_EnemyManager.get())
        manager->SetNpcAiAnimState(state, true);
}

// Without an animation state nothing would ever raise the flag, so this and the three queries
// below answer yes and the member does not wait.
bool Npc_AI::FreeForAttack() const {
    const auto* m = m_EnemyManager.get();
    return !m || m->bFreeForAttack;
}
bool Npc_AI::FreeForFarAttack() const {
    const auto* m = m_EnemyManager.get();
    return !m || m->bFreeForFarAttack;
}
bool Npc_AI::FreeForGetDemage() const {
    const auto* m = m_EnemyManager.get();
    return !m || m->bFreeForGetDemage;
}
bool Npc_AI::DigOutComplete() const {
    const auto* m = m_EnemyManager.get();
    return !m || m->bDigOutComplite;
}

// ---------------------------------------------------------------- the frame

void Npc_AI::Update() {
    switch (en_NpcAiState) {
        case NPC_AI_PATROL:
            StepPatrol();
            break;
        case NPC_AI_TOMB_TRIGGER:
            StepTomb();
            break;
        case NPC_AI_DIG_OUT:
            StepDigOut();
            break;
        case NPC_AI_HUNT_WALK:
            StepHuntWalk();
            break;
        case NPC_AI_HUNT_RUN:
            StepHuntRun();
            break;
        case NPC_AI_ATTACK:
            StepAttack();
            break;
        case NPC_AI_AFTER_ATTACK:
            StepAfterAttack();
            break;
        case NPC_AI_FAR_ATTACK:
            StepFarAttack();
            break;
        case NPC_AI_GET_DAMAGE:
            StepGetDamage();
            break;
        case NPC_AI_DEATH:
            // Moved on before CompliteDeath, so the next Update does not complete the same death
            // again.
            en_NpcAiState = NPC_AI_DISABLE;
            CompliteDeath();
            break;
        case NPC_AI_DISAPPEAR:
            StepDisappear();
            break;
        case NPC_AI_WIN:
            StepWin();
            break;
        default:  // waiting, disabled: nothing to do
            break;
    }
    // Runs after the step, so it judges the state the step has just chosen.
    CheckTaskEnd();
    // Damage is summed only from one Update to the next.
    fGetDamageSum = 0;
}

void Npc_AI::StepPatrol() {
    if (glm::distance(vCurWayPoint, transform().position()) < fWayPointDistCorrect) {
        const int before = iCurWayPoint;
        iCurWayPoint = bLoopWayPoint ? NextWaypointLoop(iCurWayPoint, iTotalWayPoint)
                                     : NextWaypointBackAndForth(iCurWayPoint, iWaypointCountDirect,
                                                                iTotalWayPoint);
        // A path too short to move on keeps the member on its node: no new plan to make.
        if (iCurWayPoint != before) {
            HeadForWaypoint();
            SetNavMeshSpeed(NPC_AI_PATROL);
        }
    }
    if (b_UseFootSteps)
        UpdateFootSteps();
}

void Npc_AI::StepTomb() {
    const TriggerFlag* trigger = m_DigOutTrigger.get();
    if (!trigger || !trigger->TriggerOn())
        return;
    // The agent was disabled while buried; it has to be back on before StepDigOut can release it.
    if (NavMeshAgent* agent = m_NavMeshAgent.get())
        agent->SetEnabled(true);
    en_NpcAiState = NPC_AI_DIG_OUT;
    AnimState(NPC_AI_DIG_OUT);
    if (const Template* fx = m_DigOut_Sfx.get())
        scene().Instantiate(*fx, transform().position(), Identity());
}

void Npc_AI::StepDigOut() {
    if (!DigOutComplete())
        return;
    bFreezeAgent = false;
    EnableBodyCollider();
    // SpawnNpc left the agent stopped, so it is released here before the hunt begins.
    SetFreezeAgentState(false);
    en_NpcAiState = NPC_AI_HUNT_WALK;
    AnimState(NPC_AI_HUNT_WALK);
}

void Npc_AI::StepHuntWalk() {
    fTimeCounter_01 += Time::deltaTime;
    // Here the counter adds up elapsed time, while StepHuntRun stores a due time in the same
    // field. Coming from a run at 20 s it holds about 20.1, so the first walking step refreshes
    // the target at once.
    if (fTimeCounter_01 > 0.1f) {
        fTimeCounter_01 = 0;
        if (const Object* target = m_SecondTarget.get()) {
            SetDestination(target->transform().position());
            GetPlayerDistance();
        }
    }
    if (b_UseFootSteps)
        UpdateFootSteps();
    // The state is tested again because the distance check above may have changed it within this
    // step.
    if (bUseFarAttack && en_NpcAiState == NPC_AI_HUNT_WALK && fNextShootTime < Time::time) {
        en_PreviousNpcAiState = NPC_AI_HUNT_WALK;
        SetFarAttack();
    }
}

void Npc_AI::StepHuntRun() {
    // The scan for defenders runs about ten times a second, not each frame. A value left by
    // StepHuntWalk is at most 0.1, so the first scan comes almost at once.
    if (Time::time > fTimeCounter_01) {
        fTimeCounter_01 = Time::time + 0.1f;
        GetEnemyNearby();
    }
    if (b_UseFootSteps)
        UpdateFootSteps();
}

void Npc_AI::StepGetDamage() {
    if (!FreeForGetDemage())
        return;
    // Whoever starts a hit reaction must have stored the state to return to. Animation and speed
    // are asked for again, since the reaction replaced both.
    en_NpcAiState = en_PreviousNpcAiState;
    AnimState(en_NpcAiState);
    SetNavMeshSpeed(en_NpcAiState);
}

void Npc_AI::StepDisappear() {
    // An agent keeps its member on the navmesh, so a living member would never sink: it lets
    // go as a dead one's does (a member may be sent here by content, not only by SetDisappear).
    if (NavMeshAgent* agent = m_NavMeshAgent.get(); agent && agent->enabled()) {
        agent->SetStopped(true);
        agent->SetEnabled(false);
    }
    vCurentShift = transform().position();
    // Sinks one unit a second down to a fixed world height, not a depth below the ground: from y =
    // 0 it takes about 5 s, from y = 2 about 7 s.
    vCurentShift.y -= Time::deltaTime;
    transform().SetPosition(vCurentShift);
    if (vCurentShift.y < -5)
        TryDestroy();
}

void Npc_AI::StepWin() {
    if (glm::distance(vStartPosition, transform().position()) >= fWayPointDistCorrect)
        return;
    en_NpcAiState = NPC_AI_WAIT;
    AnimState(NPC_AI_WAIT);
    // WAIT is only for the idle animation. The state must end as DISABLE, or CheckTaskEnd, which
    // runs next in this same Update, would send the member home again.
    en_NpcAiState = NPC_AI_DISABLE;
}

void Npc_AI::CheckTaskEnd() {
    // Failure and completion are handled alike; without a GameParameter the task never ends for
    // the member.
    const GameParameter* gp = GameParameter::instace.get();
    if (!gp || !(gp->bTaskFail || gp->bTaskComplite))
        return;
    // The dead stay where they fell, also a member that died during its own step this frame.
    if (bDead || en_NpcAiState == NPC_AI_TOMB_TRIGGER || en_NpcAiState == NPC_AI_DISABLE ||
        en_NpcAiState == NPC_AI_WIN)
        return;
    // The animation is requested as a patrol, then the state becomes WIN. The test for WIN above
    // makes this happen once, not on each frame of the way back.
    en_NpcAiState = NPC_AI_PATROL;
    AnimState(NPC_AI_PATROL);
    en_NpcAiState = NPC_AI_WIN;
    SetNavMeshSpeed(NPC_AI_WIN);
    SetDestination(vStartPosition);
}

}  // namespace horde
