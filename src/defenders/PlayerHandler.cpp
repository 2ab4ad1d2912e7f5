/*
 * Walks a figure round a looped waypoint path through its navigation agent. Start fills in the
 * references left unset and picks the first target; the first Update in the idle state sends the
 * agent there and switches to patrol. From then on StepPatrol sends a new destination only when
 * the figure comes within reach of t_PatrolTarget, which other components may overwrite through
 * instace. In the combat, win and dead states Update does nothing.
 */
#include "PlayerHandler.h"

#include <algorithm>

#include "horde/Waypoint.h"
#include "horde/WaypointPath.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "profile/ProFile.h"

namespace horde {

namespace {
// Clears the static reference when the process state is reset, so that it does not outlast the run
// that set it.
const bool kReset = ProcessState::RegisterReset([] { PlayerHandler::instace.reset(); });

// The transform of node i of the path; null off the path or for an entry without a node.
Transform* NodeTransform(const Waypoint_Union& path, int i) {
    if (i < 0 || i >= path.count())
        return nullptr;
    const Waypoint_Node* node = path.WayPointsList[static_cast<size_t>(i)].get();
    return node ? node->t_Waypoint_Node.get() : nullptr;
}
}  // namespace

void PlayerHandler::Awake() {
    (void)kReset;
    instace = Ref<PlayerHandler>(this);
}

void PlayerHandler::Start() {
    Haptics::SetEnabled(ProFile::str_ProFileData.OPTONS_iVibration != 0);
    if (!m_NavMeshAgent)
        m_NavMeshAgent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    if (!m_Rigidbody)
        m_Rigidbody = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (NavMeshAgent* agent = m_NavMeshAgent.get()) {
        agent->updateRotation = false;
        agent->updatePosition = true;
    }
    if (!m_Waypoint_Union)
        if (const Object* named = scene().Find("WayPointUnion"))
            m_Waypoint_Union = Ref<Waypoint_Union>(named->GetComponent<Waypoint_Union>());
    if (const Waypoint_Union* path = m_Waypoint_Union.get()) {
        iTotalWayPoint = path->count();
        // The designer's first waypoint; one that names no node leaves nothing to walk to.
        t_PatrolTarget = Ref<Transform>(NodeTransform(*path, iCurWayPoint));
    }
}

void PlayerHandler::Update() {
    switch (en_PlayerState) {
        case PLAYER_IDLE:
            SetPatrol();
            en_PlayerState = PLAYER_PATROL;
            break;
        case PLAYER_PATROL:
            StepPatrol();
            break;
        case PLAYER_COMBAT:
        case PLAYER_WIN:
        case PLAYER_DEAD:
            break;
    }
}

void PlayerHandler::StepPatrol() {
    const Transform* target = t_PatrolTarget.get();
    const Waypoint_Union* path = m_Waypoint_Union.get();
    if (target && path && iTotalWayPoint > 0 &&
        glm::distance(target->position(), transform().position()) < fWayPointDistCorrect) {
        // The step is counted from iCurWayPoint even when the target just reached was set from
        // outside: with index 2, reaching that point leads to the waypoint after 2. An entry
        // without a node makes the target null, and the path then goes no further until a new
        // target is set.
        iCurWayPoint = NextWaypointLoop(iCurWayPoint, iTotalWayPoint);
        t_PatrolTarget = Ref<Transform>(NodeTransform(*path, iCurWayPoint));
        SetPatrol();
    }
    if (b_UseFootSteps)
        UpdateFootSteps();
}

void PlayerHandler::SetPatrol() {
    if (const Transform* target = t_PatrolTarget.get())
        MoveToward(target->position());
}

void PlayerHandler::MoveToward(Vec3 vPosition) {
    if (NavMeshAgent* agent = m_NavMeshAgent.get(); agent && agent->isActiveAndEnabled())
        agent->SetDestination(vPosition);
}

void PlayerHandler::RotateTowards(const Transform& target) {
    Vec3 d = target.position() - transform().position();
    d.y = 0;  // the guard turns about the vertical only
    transform().TurnTowards(d, Time::deltaTime * f_StationaryTurnSpeed);
}

void PlayerHandler::UpdateFootSteps() {
    // Counted from now, not from the time that was due: a check at 10.02 s sets the next step to
    // 10.52 s with the default 0.5, so a long frame brings no burst of steps.
    if (f_CurentFootStepsTime < Time::time)
        f_CurentFootStepsTime = Time::time + f_WalkFootStepsTime;
}

}  // namespace horde
