#pragma once
// A defender of the level: a gun emplacement or an armed guard that stands still or walks a
// waypoint path, spots a zombie of the horde within its detection radius, turns to it and
// shoots it, in single shots or short bursts, until it dies. A shot hits at once (no bullet
// in flight) and flashes the muzzle. Zombies that reach its trigger volume beat it down; when
// it dies its rag doll (when it has one) falls over backwards. It takes no part in the
// level's outcome.
//
// It drives the same animation and sound state as the zombies (Npc_EnemyManager), asking for
// zombie states as animations: NPC_AI_PATROL walks, NPC_AI_ATTACK fires a single shot,
// NPC_AI_FAR_ATTACK a burst, NPC_AI_AFTER_ATTACK idles. A volley lasts until that state
// raises bFreeForAttack again.
//
// Defender objects carry the tag "Player": the level lists them when play starts and the
// horde looks for them there.
#include <cstdint>

#include "game/DamageTarget.h"
#include "horde/HordeEnums.h"
#include "platform/core/Core.h"
#include "platform/render/Effects.h"

#include "platform/core/EnumTable.h"

namespace horde {

class Collider;
class ef_MuzzleFlash;
class NavMeshAgent;
class Npc_AI;
class Npc_EnemyManager;
class Waypoint_Union;

enum enum_GunTurretState : int32_t {
    GUN_TURRET_DEFAULT = 0,  // before spawning
    GUN_TURRET_PATROL = 1,   // walks its path and looks for targets
    GUN_TURRET_WAIT = 2,     // stands and looks for targets
    GUN_TURRET_AIM = 3,      // turns until the target is in its aim cone
    GUN_TURRET_ATTACK = 4,   // waits the shot delay, then starts a volley
    GUN_TURRET_SHOOT = 5,    // fires the volley until the attack animation ends
    GUN_TURRET_DAMAGE = 6,   // never entered
    GUN_TURRET_DEATH = 7,    // life fell below zero; dies at its next frame
    GUN_TURRET_DISABLE = 8,  // dead
    GUN_TURRET_WIN = 9,      // never entered
};
inline constexpr EnumMember<enum_GunTurretState> kGunTurretStateMembers[] = {
    {"GUN_TURRET_DEFAULT", GUN_TURRET_DEFAULT}, {"GUN_TURRET_PATROL", GUN_TURRET_PATROL},
    {"GUN_TURRET_WAIT", GUN_TURRET_WAIT},       {"GUN_TURRET_AIM", GUN_TURRET_AIM},
    {"GUN_TURRET_ATTACK", GUN_TURRET_ATTACK},   {"GUN_TURRET_SHOOT", GUN_TURRET_SHOOT},
    {"GUN_TURRET_DAMAGE", GUN_TURRET_DAMAGE},   {"GUN_TURRET_DEATH", GUN_TURRET_DEATH},
    {"GUN_TURRET_DISABLE", GUN_TURRET_DISABLE}, {"GUN_TURRET_WIN", GUN_TURRET_WIN},
};
static_assert(InValueOrder(kGunTurretStateMembers));

class GunTurret_AI : public DamageTarget {
  public:
    enum_GunTurretState en_GunTurretState = GUN_TURRET_DEFAULT;
    Ref<Npc_EnemyManager> m_EnemyManager;     // on the object or below when unset
    Ref<NavMeshAgent> m_NavMeshAgent;         // the object's own when unset; none for a fixed gun
    Ref<ef_MuzzleFlash> m_EffectMuzzleFlash;  // flashed at each shot
    Ref<Object> m_RagdollHandler;             // carries the RagdollHandler released at death

    // ---- life
    float fLifePoints = 100;          // life points; the turret dies when they fall below 0
    float fDemagePoints = 10;         // life points one shot takes
    bool bDead = false;               // read by the zombies attacking it
    Ref<Collider> c_BoundCollider;    // disabled at death
    Ref<Collider> c_TriggerCollider;  // catches zombies; disabled at death

    // ---- patrol
    bool b_UseWait = true;    // cleared at start when a path with nodes is set
    float f_PatrolSpeed = 1;  // m/s
    Ref<Waypoint_Union> m_Waypoint_Union;
    bool bLoopWayPoint = false;
    float fWayPointDistBreak = 1;  // arrival radius, m: the agent's stopping distance + radius
    Vec3 vCurWayPoint{0, 0, 0};    // the node walked to, world position (m)
    int iFirstWaypoint = 0;
    int iCurWayPoint = 0;
    int iTotalWayPoint = 0;
    int iWaypointCountDirect = 1;  // +1 or -1: the way along a back-and-forth path
    bool b_BeatHeld = false;       // the patrol waits for play (runtime)

    // ---- targeting and fire
    float f_TimeEvent = 1;          // game time of the next search, or of the next shot, s
    float f_DeltaTimeEvent = 0.1f;  // s between searches
    Ref<Object> m_CurrentTarget;
    // Turn rate while aiming, per s: a frame turns this times its length of the way left.
    float f_AimRotSpeed = 1;
    int i_CurrentTargetId = -1;
    // Cosine of the aim cone's half angle: 0.1 locks within about 84 degrees either side.
    float f_AimPrecision = 0.1f;
    float f_ShootDelay = 0.2f;          // s from aim lock to the first shot, and after each volley
    bool b_AutomaticFire = false;       // may fire bursts: each volley is drawn anew, even chance
    int i_AutomaticFireNum = 1;         // shots in a burst
    float f_AutomaticFireDelay = 0.1f;  // s between the shots of a volley
    int i_AutomaticShootCount = 0;      // shots left in this volley
    bool b_UseAutomaticFireMode = false;  // this volley is a burst

    // ---- footsteps and the scan
    bool b_UseFootSteps = false;
    float f_CurentFootStepsTime = 0;   // game time of the next footstep, s
    float f_WalkFootStepsTime = 0.5f;  // s between footsteps
    float fFullDetectionDist = 20;     // detection radius, m

    // ---- kept for the designer; no behaviour reads them
    float fStartLifePoints = 100;  // life points; a copy of fLifePoints taken at spawn
    TemplateRef m_HitFx;           // cosmetic: the sparks of a strike
    bool bDemolitionDead = false;
    Ref<Object> m_CoreExplosion;
    Ref<Object> m_DemolitionObject;
    float fGetDamageSum = 0;     // life points
    float fCoreExplosion = 100;  // life points
    bool b_ColliderEnter = false;
    Vec3 vStartPosition{0, 0, 0};    // where it stood at spawn (m)
    bool drawFullDetection = false;  // an editor view of the detection radius

    void Start() override;
    void Update() override;
    // Invites a living zombie that touches the trigger volume to beat the turret down.
    void OnTriggerEnter(Collider& col) override;

    void SpawnGunTurret();
    void SetPatrol();
    void MoveToward(Vec3 vPosition);
    void RotateTowards(const Transform& target);
    // The aim cone test: the direction to the target against the turret's forward axis.
    // The "С" of the name is the Cyrillic letter on purpose: the name is kept as it was given.
    bool AimСheck(float fFieldOfView, const Transform& target) const;
    void SetFreezeAgentState(bool bCurentFreeze);
    // Holds a patrolling guard where it stands (and idle) until play begins, then lets it go.
    void HoldBeat(bool hold);
    // One strike of a zombie; a turret deals no damage back, so this returns 0. The zombies
    // strike it as the target of kind TARGET_TYPE_AI.
    float GetDemage(float fDemage) override;
    bool IsDead() const override { return bDead; }
    void CompliteDeath();
    void UpdateFootSteps();

  private:
    void StepPatrol();
    void StepAim();
    void StepAttack();
    void StepShoot();
    // A shot that hits a living member also strikes one of its hit boxes.
    void StrikeBodyPart(Npc_AI& npc);
    // The periodic search for the first living zombie in range; true on a find.
    bool SearchTarget();
    Npc_AI* TargetNpc() const;
    // Whether the running volley's animation is over; without an animation state the volley
    // ends after its first shot.
    bool VolleyOver() const;
    void HeadForWaypoint();
    void AnimState(enum_NpcAiState state, bool playSound);

  private:
    EffectPacer hitFxPacer_;
};

}  // namespace horde
