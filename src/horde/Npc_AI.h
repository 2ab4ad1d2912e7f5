#pragma once
// One member of the player's horde: a per-frame state machine over enum_NpcAiState. It
// patrols or waits until play starts, runs at the level's main target, switches to a defender
// that comes within its scan radius, beats down what it touches (taking the counter-damage of
// obstacles), reacts to hits, dies once, and walks home when the task ends.
//
// The member's root object carries the tag "Enemy", a NavMeshAgent, a kinematic Rigidbody with
// a CapsuleCollider, and this component; below it the animation state (Npc_EnemyManager with
// an Animation) and the sound player (Npc_EnemyAudioFX).
//
// Movement and the dispatch are in Npc_AI.cpp; targeting, attacks, damage and death in
// Npc_AICombat.cpp.
#include <limits>

#include "HordeEnums.h"
#include "platform/core/Core.h"

namespace horde {

class CapsuleCollider;
class NavMeshAgent;
class Npc_EnemyManager;
class TriggerFlag;
class Waypoint_Union;

class Npc_AI : public Component {
  public:
    // ---- state and targets (what every frame reads comes first, next to the component's own
    // fields)
    enum_NpcAiState en_NpcAiState = NPC_AI_DEFAULT;
    bool bDead = false;       // set once
    float fGetDamageSum = 0;  // life points; nothing adds to it, reset at every frame's end
    // s: on foot, the time since the last look at the defender; running, the game time of the
    // next defender scan.
    float fTimeCounter_01 = 0;
    bool b_UseFootSteps = false;
    float f_CurentFootStepsTime = 0;   // game time of the next footstep, s
    float f_WalkFootStepsTime = 0.5f;  // s between footsteps; takes the running pace once run
    float f_RunFootStepsTime = 0.3f;   // s between footsteps while running
    // Where a far attack or a hit reaction returns to.
    enum_NpcAiState en_PreviousNpcAiState = NPC_AI_DEFAULT;
    Ref<Npc_EnemyManager> m_EnemyManager;  // found on the member or below when unset
    Ref<Object> m_SecondTarget;            // the defender chased; the first "Player" when unset
    Ref<Object> m_MainTarget;              // the first "MainTarget" when unset
    Ref<Transform> t_CurrentTarget;        // where GoToTarget sends the member
    enum_CurrentTarget en_CurrentTarget = TARGET_MAIN;
    int i_CurrentTargetID = -1;        // the chosen defender's index in the level's list; -1: none
    Ref<NavMeshAgent> m_NavMeshAgent;  // the member's own when unset
    Ref<CapsuleCollider> m_CurentCollider;  // the member's own when unset
    Ref<Object> m_Obstacle;                 // what the member is hitting
    enum_TargetType en_TargetType = TARGET_TYPE_OBSATCLE;

    // ---- life and damage (and bDead, fGetDamageSum above)
    float fLifePoints = 100;     // life points; the member dies when they fall below 0
    float fDemagePoints = 10;    // life points one hit takes from what it strikes
    float fCoreExplosion = 100;  // life points; halved when the death completes (only that)

    // ---- patrol and digging out
    bool bUseWait = false;  // wait even when a path is set
    Ref<Waypoint_Union> m_Waypoint_Union;
    bool bLoopWayPoint = false;
    int iFirstWaypoint = 0;    // the node walked to first
    TemplateRef m_DeathFx;     // cosmetic: the puff where the member falls
    TemplateRef m_DigOut_Sfx;  // effect cloned where the member lies when it starts digging out
    // When set the member starts buried (NPC_AI_TOMB_TRIGGER, agent off) and digs out once a
    // defender has entered this trigger (an Npc_Enemy_Trigger in the shipped levels).
    Ref<TriggerFlag> m_DigOutTrigger;

    // ---- far attack
    bool bUseFarAttack = false;
    bool bSelectAttackPermission = false;  // a coin toss at spawn may switch the far attack off
    TemplateRef m_Shot;                    // the projectile
    Ref<Transform> t_Shot;                 // the muzzle
    float fShootTimeDelay = 0.2f;          // s from the start of a hit or shot to its effect
    float fNextShootTime = 0;              // game time of the pending hit or shot, s

    // ---- scan and movement
    float fFullDetectionDist = 20;  // radius of the defender scan, m
    float fCurentMoveSpeed = 1;     // the last speed given to the agent, m/s
    // Turn rate of RotateTowards, per s: a frame turns this times its length of the way left.
    float fCurentRotSpeed = 1;
    float fHitWalkSpeed = 0.5f;  // m/s during a hit reaction
    float fWalkSpeed = 5;        // m/s patrolling, hunting on foot and walking home
    float fRunSpeed = 10;        // m/s running
    Vec3 vCurWayPoint{0, 0, 0};  // the node walked to, world position (m)
    int iCurWayPoint = 0;
    int iTotalWayPoint = 0;
    int iWaypointCountDirect = 1;    // +1 or -1: the way along a back-and-forth path
    float fWayPointDistCorrect = 1;  // arrival radius, m: the agent's stopping distance + radius
    Vec3 vStartPosition{0, 0, 0};    // home, once the task ends (m)
    float fCurentDistance = 0;       // last distance to the second target, m
    Vec3 vCurentShift{0, 0, 0};      // where the sinking member is (m)
    bool bUseAttack = false;         // a hit is pending
    Ref<Object> mAfterDeath;         // activated when the death completes

    // Set by the level handler on the members it spawns: only their deaths count toward the
    // level's horde counters, so a member placed in a scene by hand cannot end a level early.
    bool bSpawnedByLevel = false;
    // Game time of the last blow the member dealt or took, s: the level's watch for a horde
    // that has come to a standstill reads it.
    float fLastBlowTime = -std::numeric_limits<float>::infinity();

    // ---- kept for the designer; no behaviour reads them
    bool b_MainTarget = false;
    float fStartLifePoints = 100;  // life points; a copy of fLifePoints taken at spawn
    bool bDemolitionDead = false;
    TemplateRef m_CoreExplosion;
    Ref<Object> m_DemolitionObject;
    float fDigOutDistance = 3;                // m
    float fMinStootDistance = 5;              // m
    float fEnemyDemagerAttacDistance = 1.5f;  // m
    float fEnemyAttacDelayTime = 0.25f;       // s
    bool bArriveNavMeshHeight = true;         // cleared by a hit reaction
    bool drawFullDetection = false;           // an editor view of the scan radius
    float fSilentWalkSpeed = 2;               // m/s
    float fFustRunSpeed = 15;                 // m/s
    float fCalmRotSpeed = 5;                  // per s
    bool bFreezeAgent = false;                // set and cleared with the agent's stop
    float fFreezeAgentTime = 1;               // s
    float fTimeCounter_02 = 0;                // s
    int iCounter_01 = 0;
    float fDistanceSpeedAttack = 0;
    int iChangeStateDelay = 0;
    bool bFirstDemage = false;
    float f_ChangeHeightSpeed = 1;  // m/s, written by SetFlyFalling

    // ---- hooks
    void Start() override;
    void Update() override;

    // ---- movement (Npc_AI.cpp)
    void SpawnNpc();
    void SetPatrol();
    // Enters a moving state and sends the agent to t_CurrentTarget (taken once).
    void GoToTarget(enum_NpcAiState en_MoveType);
    void SetNavMeshSpeed(enum_NpcAiState state);
    void SetFreezeAgentState(bool bCurentFreeze);
    void MoveToward(Vec3 vPosition);
    void RotateTowards(const Transform& target);
    void UpdateFootSteps();

    // ---- targeting, attacks, damage and death (Npc_AICombat.cpp)
    // The defender scan: the first live defender of the level within fFullDetectionDist.
    void GetEnemyNearby();
    void GetPlayerDistance();
    bool CheckPlayerDistance(float fChekDistance) const;
    static float GetDistanceFromTo(Vec3 v_PositionFrom, Vec3 v_PositionTo);
    bool CheckFarAttack() const;
    void SetFarAttack();
    // Starts hitting `m_Go` (an obstacle or a defender): the member stops where it is.
    void SetObstacleAttack(Object& m_Go, enum_TargetType en_CurentTargetType);
    void SetTargetDestroyed();
    // Takes damage, scaled by the game's damage factor; the first fall below 0 kills.
    void GetDamage(float fCurentDamage, bool b_FromAfarDamage);
    void SetDeath();
    void CompliteDeath();
    // Removes the member; a living member that the level counts is counted dead first.
    void TryDestroy();
    void SetDisappear();
    void SetFlyFalling();

  private:
    void StepPatrol();
    void StepTomb();
    void StepDigOut();
    void StepHuntWalk();
    void StepHuntRun();
    void StepAttack();
    void StepAfterAttack();
    void StepFarAttack();
    void StepGetDamage();
    void StepDisappear();
    void StepWin();
    void CheckTaskEnd();
    // Sends the agent to node iCurWayPoint; an empty entry targets where the member stands,
    // so the next frame moves on past it.
    void HeadForWaypoint();
    void SetDestination(Vec3 p);
    void EnableBodyCollider();
    void CountDeath();
    bool TargetDestroyed() const;
    // Whether the animation state lets an action go on; a member without one never waits.
    bool FreeForAttack() const;
    bool FreeForFarAttack() const;
    bool FreeForGetDemage() const;
    bool DigOutComplete() const;
    void AnimState(enum_NpcAiState state);
};

}  // namespace horde
