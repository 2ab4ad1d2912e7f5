#pragma once
// The walking figure of a level (the one that stands for the player, or a guard): it walks a
// looped waypoint path with its navigation agent and never fights. Other components retarget
// it through `instace` (MouseTarget writes t_PatrolTarget); the figure then finishes the walk
// to its old destination and only goes on with its path if it passes within
// fWayPointDistCorrect of the new target.
//
// It also applies the player's vibration option to the haptics service when the level
// starts. The agent moves the figure but does not turn it.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

class NavMeshAgent;
class Rigidbody;
class Waypoint_Union;

enum enum_PlayerState : int32_t {
    PLAYER_IDLE = 0,    // the next frame starts the patrol
    PLAYER_PATROL = 1,  // walks from waypoint to waypoint
    PLAYER_COMBAT = 2,  // never entered
    PLAYER_WIN = 3,     // never entered
    PLAYER_DEAD = 4,    // never entered
};
inline constexpr EnumMember<enum_PlayerState> kPlayerStateMembers[] = {
    {"PLAYER_IDLE", PLAYER_IDLE},     {"PLAYER_PATROL", PLAYER_PATROL},
    {"PLAYER_COMBAT", PLAYER_COMBAT}, {"PLAYER_WIN", PLAYER_WIN},
    {"PLAYER_DEAD", PLAYER_DEAD},
};
static_assert(InValueOrder(kPlayerStateMembers));

class PlayerHandler : public Component {
  public:
    static inline Ref<PlayerHandler> instace;  // the last one created

    Ref<NavMeshAgent> m_NavMeshAgent;  // the own agent when unset
    Ref<Rigidbody> m_Rigidbody;        // the own body when unset; kept, not used
    enum_PlayerState en_PlayerState = PLAYER_IDLE;
    Ref<Transform> t_PatrolTarget;         // the point walked to; the first waypoint at start
    Vec3 v_MoveDirect{0, 0, 0};            // kept for the designer; no behaviour reads it
    float f_MoveSpeed = 1;                 // kept for the designer; no behaviour reads it
    Vec3 v_TurnDirect{0, 0, 0};            // kept for the designer; no behaviour reads it
    float f_MovingTurnSpeed = 360;         // kept for the designer; no behaviour reads it
    float f_StationaryTurnSpeed = 180;     // turn rate factor of RotateTowards, per second
    Ref<Waypoint_Union> m_Waypoint_Union;  // the object named "WayPointUnion" when unset
    int iTotalWayPoint = 0;
    int iCurWayPoint = 0;  // the waypoint walked to; its designer value is the first one
    float fWayPointDistCorrect = 0.5f;  // metres: a waypoint this close counts as reached
    bool b_UseFootSteps = false;
    float f_CurentFootStepsTime = 0;   // game time of the next footstep
    float f_WalkFootStepsTime = 0.5f;  // seconds between footsteps
    float f_RunFootStepsTime = 0.3f;   // kept for the designer; no behaviour reads it

    void Awake() override;
    void Start() override;
    void Update() override;

    // Sends the agent to t_PatrolTarget; nothing without an agent or a target.
    void SetPatrol();
    // Sends the agent to a point; nothing without an agent.
    void MoveToward(Vec3 vPosition);
    // Turns towards the target on the horizontal plane, at f_StationaryTurnSpeed.
    void RotateTowards(const Transform& target);
    // The footstep timer (no sound is attached to it).
    void UpdateFootSteps();

  private:
    void StepPatrol();
};

}  // namespace horde
