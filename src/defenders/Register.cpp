/*
 * Makes the defenders' components known to the component registry: each gets a string name and a
 * list of field strings tied to its members, and two of them also get a check on their values.
 * RegisterDefendersTypes does this in one pass and leaves the generator types to
 * RegisterGeneratorTypes. The strings stand apart from the members, so renaming a member in the
 * code does not change the name it is registered under. Values worked out at run time are listed
 * beside the designer's, and a component's Awake or Start may write over them.
 */
#include "Defenders.h"
#include "horde/Npc_EnemyManager.h"
#include "horde/Waypoint.h"
#include "platform/content/Binding.h"
#include "platform/content/Registry.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace horde {

void RegisterDefendersTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("enum_GunTurretState", kGunTurretStateMembers);
    RegisterGeneratorTypes();

    using G = GunTurret_AI;
    // Nothing is picked up from the class by itself: a member added to GunTurret_AI needs its own
    // Field line here before the registry knows it.
    r.Register<G>("GunTurret_AI")
        .Field("m_HitFx", &G::m_HitFx)
        .Field("en_GunTurretState", &G::en_GunTurretState)
        .Field("m_EnemyManager", &G::m_EnemyManager)
        .Field("m_NavMeshAgent", &G::m_NavMeshAgent)
        .Field("m_EffectMuzzleFlash", &G::m_EffectMuzzleFlash)
        .Field("m_RagdollHandler", &G::m_RagdollHandler)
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

    using B = Npc_EnemyBullet;
    r.Register<B>("Npc_EnemyBullet")
        .Field("bExplosive", &B::bExplosive)
        .Field("t_GunTip", &B::t_GunTip)
        .Field("t_GunTarget", &B::t_GunTarget)
        .Field("m_CyrentCollider", &B::m_CyrentCollider)
        .Field("m_Explosion", &B::m_Explosion)
        .Field("waitTime", &B::waitTime)
        .Field("m_Rigidbody", &B::m_Rigidbody)
        .Field("fExplosionRadius", &B::fExplosionRadius)
        .Field("fExplosionPower", &B::fExplosionPower)
        .Field("fExplosionDemage", &B::fExplosionDemage)
        .Validate([](const B& b, const CompileContext& ctx) {
            // Written as a negated comparison so that NaN is refused too: each comparison with NaN
            // is false, so a plain waitTime < 0 would let it through. 0 passes, while -0.1 and NaN
            // are reported.
            if (!(b.waitTime >= 0))
                ctx.At("waitTime").Error("must not be negative");
            if (!(b.fExplosionRadius >= 0))
                ctx.At("fExplosionRadius").Error("must not be negative");
        });

    using F = ef_MuzzleFlash;
    // m_Material has no Field because Awake takes it from the renderer. Awake also replaces
    // m_Transform and, where the object has a light or a renderer, m_Light, m_LightIntensity,
    // m_Renderer and m_Color; m_FadeSpeed stays as loaded. The check on it refuses 0, negative
    // values and NaN, since Update ends a flash only once the opacity has dropped below 0.01.
    r.Register<F>("ef_MuzzleFlash")
        .Field("m_FadeSpeed", &F::m_FadeSpeed)
        .Field("m_Color", &F::m_Color)
        .Field("b_Flash", &F::b_Flash)
        .Field("m_Transform", &F::m_Transform)
        .Field("m_Light", &F::m_Light)
        .Field("m_LightIntensity", &F::m_LightIntensity)
        .Field("m_Renderer", &F::m_Renderer)
        .Validate([](const F& f, const CompileContext& ctx) {
            // A flash that never fades would stay lit for ever.
            if (!(f.m_FadeSpeed > 0))
                ctx.At("m_FadeSpeed").Error("must be above 0: the flash would never fade");
        });
    // A gunner's far-attack clip flashes its gun.
    BindableMethods<F>().Method("Shoot", &F::Shoot);

    // A state added to the enum also needs its entry in kPlayerStateMembers, in the order of the
    // values, which a static_assert beside the table checks.
    r.RegisterEnum("enum_PlayerState", kPlayerStateMembers);
    using P = PlayerHandler;
    // When a path is found, Start replaces iTotalWayPoint with its count and t_PatrolTarget with
    // the node at iCurWayPoint, so iCurWayPoint is the value that chooses the first waypoint: 2
    // starts at the third entry. en_PlayerState matters as well: loaded as PLAYER_PATROL it skips
    // the idle step that sends the first destination, and the figure is sent on only if it already
    // stands within fWayPointDistCorrect of its target. The static instace is no field; Awake sets
    // it.
    r.Register<P>("PlayerHandler")
        .Field("m_NavMeshAgent", &P::m_NavMeshAgent)
        .Field("m_Rigidbody", &P::m_Rigidbody)
        .Field("en_PlayerState", &P::en_PlayerState)
        .Field("t_PatrolTarget", &P::t_PatrolTarget)
        .Field("v_MoveDirect", &P::v_MoveDirect)
        .Field("f_MoveSpeed", &P::f_MoveSpeed)
        .Field("v_TurnDirect", &P::v_TurnDirect)
        .Field("f_MovingTurnSpeed", &P::f_MovingTurnSpeed)
        .Field("f_StationaryTurnSpeed", &P::f_StationaryTurnSpeed)
        .Field("m_Waypoint_Union", &P::m_Waypoint_Union)
        .Field("iTotalWayPoint", &P::iTotalWayPoint)
        .Field("iCurWayPoint", &P::iCurWayPoint)
        .Field("fWayPointDistCorrect", &P::fWayPointDistCorrect)
        .Field("b_UseFootSteps", &P::b_UseFootSteps)
        .Field("f_CurentFootStepsTime", &P::f_CurentFootStepsTime)
        .Field("f_WalkFootStepsTime", &P::f_WalkFootStepsTime)
        .Field("f_RunFootStepsTime", &P::f_RunFootStepsTime);
}

}  // namespace horde
