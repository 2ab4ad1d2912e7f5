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
class Waypoint_Union;

class Npc_AI : public Component {
  public:
    // ---- state and targets (what every frame reads comes first, next to the component's own
    // fields)
    enum_NpcAiState en_NpcAiState = NPC_AI_DEFAULT;
    bool bDead = false;         // set once
    float fGetDamageSum = 0;    // damage summed within the current frame
    float fTimeCounter_01 = 0;  // throttle of the hunt states
    bool b_UseFootSteps = false;
    float f_CurentFootStepsTime = 0;
    float f_WalkFootStepsTime = 0.5f;
    float f_RunFootStepsTime = 0.3f;
    bool b_MainTarget = false;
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
    float fLifePoints = 100;
    float fStartLifePoints = 100;
    float fDemagePoints = 10;  // one hit
    bool bDemolitionDead = false;
    TemplateRef m_CoreExplosion;
    Ref<Object> m_DemolitionObject;
    float fCoreExplosion = 100;  // halved when the death completes

    // ---- patrol and digging out
    bool bUseWait = false;  // wait even when a path is set
    Ref<Waypoint_Union> m_Waypoint_Union;
    bool bLoopWayPoint = false;
    int iFirstWaypoint = 0;
    float fDigOutDistance = 3;
    TemplateRef m_DigOut_Sfx;  // effect cloned when digging out starts

    // ---- far attack
    bool bUseFarAttack = false;
    bool bSelectAttackPermission = false;  // a coin toss at spawn may switch the far attack off
    TemplateRef m_Shot;                    // the projectile
    Ref<Transform> t_Shot;                 // the muzzle
    float fShootTimeDelay = 0.2f;          // from the start of a hit or shot to its effect
    float fMinStootDistance = 5;
    float fNextShootTime = 0;
    float fEnemyDemagerAttacDistance = 1.5f;
    float fEnemyAttacDelayTime = 0.25f;
    bool bArriveNavMeshHeight = true;

    // ---- scan and movement
    bool drawFullDetection = false;
    float fFullDetectionDist = 20;  // radius of the defender scan
    float fCurentMoveSpeed = 1;     // last speed given to the agent
    float fCurentRotSpeed = 1;      // turn rate factor of RotateTowards
    float fHitWalkSpeed = 0.5f;
    float fSilentWalkSpeed = 2;
    float fWalkSpeed = 5;
    float fRunSpeed = 10;
    float fFustRunSpeed = 15;
    float fCalmRotSpeed = 5;
    bool bFreezeAgent = false;
    float fFreezeAgentTime = 1;
    Vec3 vCurWayPoint{0, 0, 0};
    int iCurWayPoint = 0;
    int iTotalWayPoint = 0;
    int iWaypointCountDirect = 1;
    float fWayPointDistCorrect = 1;  // arrival radius: the agent's stopping distance + radius
    Vec3 vStartPosition{0, 0, 0};    // home, once the task ends
    float fTimeCounter_02 = 0;
    int iCounter_01 = 0;
    float fCurentDistance = 0;  // last distance to the second target
    float fDistanceSpeedAttack = 0;
    int iChangeStateDelay = 0;
    Vec3 vCurentShift{0, 0, 0};  // where the sinking member is
    bool bFirstDemage = false;
    bool bUseAttack = false;  // a hit is pending
    float f_ChangeHeightSpeed = 1;
    Ref<Object> mAfterDeath;  // activated when the death completes

    // Set by the level handler on the members it spawns: only their deaths count toward the
    // level's horde counters, so a member placed in a scene by hand cannot end a level early.
    bool bSpawnedByLevel = false;
    // Game time of the last blow the member dealt or took: the level's watch for a horde
    // that has come to a standstill reads it.
    float fLastBlowTime = -std::numeric_limits<float>::infinity();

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
