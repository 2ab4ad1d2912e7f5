#include "Defenders.h"
#include "horde/Npc_EnemyManager.h"
#include "horde/Waypoint.h"
#include "platform/content/Registry.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace horde {

void RegisterDefendersTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("enum_GunTurretState", kGunTurretStateMembers);

    using G = GunTurret_AI;
    r.Register<G>("GunTurret_AI")
        .Field("en_GunTurretState", &G::en_GunTurretState)
        .Field("m_EnemyManager", &G::m_EnemyManager)
        .Field("m_NavMeshAgent", &G::m_NavMeshAgent)
        .Field("fLifePoints", &G::fLifePoints)
        .Field("fDemagePoints", &G::fDemagePoints)
        .Field("fStartLifePoints", &G::fStartLifePoints)
        .Field("bDemolitionDead", &G::bDemolitionDead)
        .Field("m_CoreExplosion", &G::m_CoreExplosion)
        .Field("m_DemolitionObject", &G::m_DemolitionObject)
        .Field("fGetDamageSum", &G::fGetDamageSum)
        .Field("fCoreExplosion", &G::fCoreExplosion)
        .Field("bDead", &G::bDead)
        .Field("b_ColliderEnter", &G::b_ColliderEnter)
        .Field("c_BoundCollider", &G::c_BoundCollider)
        .Field("c_TriggerCollider", &G::c_TriggerCollider)
        .Field("b_UseWait", &G::b_UseWait)
        .Field("f_PatrolSpeed", &G::f_PatrolSpeed)
        .Field("m_Waypoint_Union", &G::m_Waypoint_Union)
        .Field("bLoopWayPoint", &G::bLoopWayPoint)
        .Field("fWayPointDistBreak", &G::fWayPointDistBreak)
        .Field("vCurWayPoint", &G::vCurWayPoint)
        .Field("iFirstWaypoint", &G::iFirstWaypoint)
        .Field("iCurWayPoint", &G::iCurWayPoint)
        .Field("iTotalWayPoint", &G::iTotalWayPoint)
        .Field("iWaypointCountDirect", &G::iWaypointCountDirect)
        .Field("f_TimeEvent", &G::f_TimeEvent)
        .Field("f_DeltaTimeEvent", &G::f_DeltaTimeEvent)
        .Field("vStartPosition", &G::vStartPosition)
        .Field("m_CurrentTarget", &G::m_CurrentTarget)
        .Field("f_AimRotSpeed", &G::f_AimRotSpeed)
        .Field("i_CurrentTargetId", &G::i_CurrentTargetId)
        .Field("f_AimPrecision", &G::f_AimPrecision)
        .Field("f_ShootDelay", &G::f_ShootDelay)
        .Field("b_AutomaticFire", &G::b_AutomaticFire)
        .Field("i_AutomaticFireNum", &G::i_AutomaticFireNum)
        .Field("f_AutomaticFireDelay", &G::f_AutomaticFireDelay)
        .Field("i_AutomaticShootCount", &G::i_AutomaticShootCount)
        .Field("b_UseAutomaticFireMode", &G::b_UseAutomaticFireMode)
        .Field("b_UseFootSteps", &G::b_UseFootSteps)
        .Field("f_CurentFootStepsTime", &G::f_CurentFootStepsTime)
        .Field("f_WalkFootStepsTime", &G::f_WalkFootStepsTime)
        .Field("drawFullDetection", &G::drawFullDetection)
        .Field("fFullDetectionDist", &G::fFullDetectionDist);
}

}  // namespace horde
