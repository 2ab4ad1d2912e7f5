/*
 * Makes the horde's components known to the content system by name. RegisterHordeTypes is the way
 * in: it passes one shared registry through a helper for each group, enums first, and then binds
 * the methods that clips and level events may call. Each Field pairs a content key with a pointer
 * to the member that receives the value, so a member can be renamed in C++ as long as its string
 * stays. The two Codec specialisations give the format of values that need their own, and must
 * stand ahead of the registrations, since C++ wants a specialisation declared before its first
 * use.
 */
#include "Horde.h"
#include "game/TriggerFlag.h"
#include "platform/content/Binding.h"
#include "platform/content/RecordCodec.h"
#include "platform/content/Registry.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace horde {

// An animation set is written in content as one object:
//   "run": {"s_AnimationName": "zombie_run", "speedAnimation": 1.2, "bUseCurentAnimation": true}
template <>
struct Codec<Npc_EnemyManager::AnimationSet> : RecordCodec<Npc_EnemyManager::AnimationSet> {
    using Set = Npc_EnemyManager::AnimationSet;
    static constexpr const char* kExpected = "an animation set object";
    static constexpr bool kPlainValues = true;
    // Built once, on the first call, and handed out by reference after that. The strings are the
    // keys of the content object: a new member of AnimationSet needs a line here before content
    // can set it.
    static const RecordFields<Set>& Fields() {
        static const RecordFields<Set> f{
            RecordField("s_AnimationName", &Set::s_AnimationName),
            RecordField("speedAnimation", &Set::speedAnimation),
            RecordField("bUseCurentAnimation", &Set::bUseCurentAnimation)};
        return f;
    }
};

// The animator's watcher is designer data too: a figure can start with one installed (its
// entrance, say), written by name ("ShowUp") or null for none.
template <>
struct Codec<Npc_EnemyAnimator::AnimationHandle> {
    using H = Npc_EnemyAnimator::AnimationHandle;
    using A = Npc_EnemyAnimator;
    // Reading and writing share this table, so a written name loads back as the same watcher. A
    // watcher left out cannot be named in content, and Write turns it into null, which loads as
    // none. The names are those of the functions, not of the clips: ShowUp is the watcher, show_up
    // the animation set.
    static constexpr std::pair<const char*, H> kWatchers[] = {
        {"Default", &A::Default},
        {"Idle_01", &A::Idle_01},
        {"Idle_02", &A::Idle_02},
        {"Ability_special_01", &A::Ability_special_01},
        {"Look_around", &A::Look_around},
        {"Eat_01", &A::Eat_01},
        {"Walk_silent", &A::Walk_silent},
        {"Walk", &A::Walk},
        {"Walk_maimed", &A::Walk_maimed},
        {"Run", &A::Run},
        {"Run_fast", &A::Run_fast},
        {"Jump", &A::Jump},
        {"ShowUp", &A::ShowUp},
        {"Attack_01", &A::Attack_01},
        {"Attack_02", &A::Attack_02},
        {"Far_attack_01", &A::Far_attack_01},
        {"Far_attack_02", &A::Far_attack_02},
        {"Hit_01", &A::Hit_01},
        {"Hit_02", &A::Hit_02},
        {"Death_walk_01", &A::Death_walk_01},
        {"Death_walk_02", &A::Death_walk_02},
    };
    // The name is resolved here, and the setter returned carries the finished handle. Matching is
    // exact, case included: "Run" finds a watcher, while "run" falls through to the error.
    static Setter<H> Compile(const Json& j, const CompileContext& ctx) {
        // null is a valid value and not a failure: it yields a working setter that stores a null
        // handle, whereas the error path below returns no setter at all.
        if (j.is_null())
            return AssignSetter(H{nullptr});
        if (j.is_string())
            for (const auto& [name, h] : kWatchers)
                if (j.get<std::string>() == name)
                    return AssignSetter(H{h});
        // Reached by an unknown name and by a value that is neither a string nor null, such as a
        // number. Building the list from the table keeps the message complete as watchers are
        // added. It begins "Default, Idle_01, Idle_02": the separator is left out while names is
        // still empty.
        std::string names;
        for (const auto& [name, h] : kWatchers)
            names += (names.empty() ? "" : ", ") + std::string(name);
        // The comma operator reports the error first and then returns the empty setter.
        return ctx.Error("expected a watcher name (" + names + ") or null"), nullptr;
    }
    // The reverse of Compile: looks for the entry with an equal handle and gives its name. If two
    // names ever shared one function, the earlier entry would be the one written.
    static Json Write(const H& v) {
        for (const auto& [name, h] : kWatchers)
            if (h == v)
                return name;
        // Reached by a null handle, which equals no entry, and by a watcher the table does not
        // list.
        return nullptr;
    }
};

namespace {

// Each enum goes in under the name on the left together with its table of members. A value added
// to one of these enums has to be added to its table as well to be known by name.
void RegisterEnums(ComponentRegistry& r) {
    r.RegisterEnum("enum_NpcAiState", kNpcAiStateMembers);
    r.RegisterEnum("enum_CurrentTarget", kCurrentTargetMembers);
    r.RegisterEnum("enum_TargetType", kTargetTypeMembers);
    r.RegisterEnum("Npc_Type", kNpcTypeMembers);
    r.RegisterEnum("enum_WayPointType", kWayPointTypeMembers);
    r.RegisterEnum("enum_EnemyHitBoxesType", kEnemyHitBoxesTypeMembers);
}

// Every string here is part of the content format: changing one cuts off content that still uses
// the old key, while changing only the member behind it does not.
void RegisterNpcAI(ComponentRegistry& r) {
    using T = Npc_AI;
    r.Register<T>("Npc_AI")
        .Field("b_MainTarget", &T::b_MainTarget)
        .Field("en_NpcAiState", &T::en_NpcAiState)
        .Field("en_PreviousNpcAiState", &T::en_PreviousNpcAiState)
        .Field("m_EnemyManager", &T::m_EnemyManager)
        .Field("m_SecondTarget", &T::m_SecondTarget)
        .Field("m_MainTarget", &T::m_MainTarget)
        .Field("t_CurrentTarget", &T::t_CurrentTarget)
        .Field("en_CurrentTarget", &T::en_CurrentTarget)
        .Field("i_CurrentTargetID", &T::i_CurrentTargetID)
        .Field("m_NavMeshAgent", &T::m_NavMeshAgent)
        .Field("m_CurentCollider", &T::m_CurentCollider)
        .Field("m_Obstacle", &T::m_Obstacle)
        .Field("en_TargetType", &T::en_TargetType)
        .Field("bDead", &T::bDead)
        .Field("fLifePoints", &T::fLifePoints)
        .Field("fStartLifePoints", &T::fStartLifePoints)
        .Field("fDemagePoints", &T::fDemagePoints)
        .Field("bDemolitionDead", &T::bDemolitionDead)
        .Field("m_CoreExplosion", &T::m_CoreExplosion)
        .Field("m_DemolitionObject", &T::m_DemolitionObject)
        .Field("fGetDamageSum", &T::fGetDamageSum)
        .Field("fCoreExplosion", &T::fCoreExplosion)
        .Field("bUseWait", &T::bUseWait)
        .Field("m_Waypoint_Union", &T::m_Waypoint_Union)
        .Field("bLoopWayPoint", &T::bLoopWayPoint)
        .Field("iFirstWaypoint", &T::iFirstWaypoint)
        .Field("fDigOutDistance", &T::fDigOutDistance)
        .Field("m_DigOut_Sfx", &T::m_DigOut_Sfx)
        .Field("m_DeathFx", &T::m_DeathFx)
        .Field("m_DigOutTrigger", &T::m_DigOutTrigger)
        .Field("bUseFarAttack", &T::bUseFarAttack)
        .Field("bSelectAttackPermission", &T::bSelectAttackPermission)
        .Field("m_Shot", &T::m_Shot)
        .Field("t_Shot", &T::t_Shot)
        .Field("fShootTimeDelay", &T::fShootTimeDelay)
        .Field("fMinStootDistance", &T::fMinStootDistance)
        .Field("fNextShootTime", &T::fNextShootTime)
        .Field("fEnemyDemagerAttacDistance", &T::fEnemyDemagerAttacDistance)
        .Field("fEnemyAttacDelayTime", &T::fEnemyAttacDelayTime)
        .Field("bArriveNavMeshHeight", &T::bArriveNavMeshHeight)
        .Field("drawFullDetection", &T::drawFullDetection)
        .Field("fFullDetectionDist", &T::fFullDetectionDist)
        .Field("fCurentMoveSpeed", &T::fCurentMoveSpeed)
        .Field("fCurentRotSpeed", &T::fCurentRotSpeed)
        .Field("fHitWalkSpeed", &T::fHitWalkSpeed)
        .Field("fSilentWalkSpeed", &T::fSilentWalkSpeed)
        .Field("fWalkSpeed", &T::fWalkSpeed)
        .Field("fRunSpeed", &T::fRunSpeed)
        .Field("fFustRunSpeed", &T::fFustRunSpeed)
        .Field("fCalmRotSpeed", &T::fCalmRotSpeed)
        .Field("bFreezeAgent", &T::bFreezeAgent)
        .Field("fFreezeAgentTime", &T::fFreezeAgentTime)
        .Field("vCurWayPoint", &T::vCurWayPoint)
        .Field("iCurWayPoint", &T::iCurWayPoint)
        .Field("iTotalWayPoint", &T::iTotalWayPoint)
        .Field("iWaypointCountDirect", &T::iWaypointCountDirect)
        .Field("fWayPointDistCorrect", &T::fWayPointDistCorrect)
        .Field("vStartPosition", &T::vStartPosition)
        .Field("fTimeCounter_01", &T::fTimeCounter_01)
        .Field("fTimeCounter_02", &T::fTimeCounter_02)
        .Field("iCounter_01", &T::iCounter_01)
        .Field("fCurentDistance", &T::fCurentDistance)
        .Field("fDistanceSpeedAttack", &T::fDistanceSpeedAttack)
        .Field("iChangeStateDelay", &T::iChangeStateDelay)
        .Field("vCurentShift", &T::vCurentShift)
        .Field("bFirstDemage", &T::bFirstDemage)
        .Field("bUseAttack", &T::bUseAttack)
        .Field("f_ChangeHeightSpeed", &T::f_ChangeHeightSpeed)
        .Field("b_UseFootSteps", &T::b_UseFootSteps)
        .Field("f_CurentFootStepsTime", &T::f_CurentFootStepsTime)
        .Field("f_WalkFootStepsTime", &T::f_WalkFootStepsTime)
        .Field("f_RunFootStepsTime", &T::f_RunFootStepsTime)
        .Field("mAfterDeath", &T::mAfterDeath)
        .Validate([](const T& c, const CompileContext& ctx) {
            // One message covers the three speeds, so -1 in fRunSpeed alone is enough to raise it,
            // and 0 passes. The remaining speeds, fSilentWalkSpeed among them, are not tested
            // here.
            if (c.fWalkSpeed < 0 || c.fRunSpeed < 0 || c.fHitWalkSpeed < 0)
                ctx.Error("Npc_AI: speeds must not be negative");
            // A separate test and not an else, so a negative delay is looked for even when a speed
            // has already failed. A delay of 0 is accepted.
            if (c.fShootTimeDelay < 0)
                ctx.Error("Npc_AI: fShootTimeDelay must not be negative");
        });
}

// The clips go through the animation set codec above. The free flags are bound too, so content can
// start a character with one down: with bFreeForAttack false, NPC_AI_ATTACK does nothing until a
// watcher that carries the flag, such as Far_attack_01, ends or is replaced.
void RegisterEnemyManager(ComponentRegistry& r) {
    using T = Npc_EnemyManager;
    // Awake keeps m_EnemyAudioFX and m_Npc_AI when content has set them, but looks m_Animation up
    // again and overwrites it. animationState has no key here, unlike in the figure animator, so a
    // manager starts with no watcher and Update idles until the first state arrives.
    r.Register<T>("Npc_EnemyManager")
        .Field("m_EnemyAudioFX", &T::m_EnemyAudioFX)
        .Field("m_Npc_AI", &T::m_Npc_AI)
        .Field("f_CrossFadeTime", &T::f_CrossFadeTime)
        .Field("idle_01", &T::idle_01)
        .Field("idle_02", &T::idle_02)
        .Field("walk", &T::walk)
        .Field("run", &T::run)
        .Field("attack_01", &T::attack_01)
        .Field("attack_02", &T::attack_02)
        .Field("far_attack_01", &T::far_attack_01)
        .Field("get_demage_01", &T::get_demage_01)
        .Field("get_demage_02", &T::get_demage_02)
        .Field("die_01", &T::die_01)
        .Field("die_02", &T::die_02)
        .Field("dig_out", &T::dig_out)
        .Field("reset_dig_out", &T::reset_dig_out)
        .Field("m_Animation", &T::m_Animation)
        .Field("fMainIdleLenghtTime_01", &T::fMainIdleLenghtTime_01)
        .Field("bFreeForGetDemage", &T::bFreeForGetDemage)
        .Field("bFreeForAttack", &T::bFreeForAttack)
        .Field("bFreeForFarAttack", &T::bFreeForFarAttack)
        .Field("bFreeForDeath", &T::bFreeForDeath)
        .Field("bDigOutComplite", &T::bDigOutComplite)
        .Field("bUseEmptyAttack", &T::bUseEmptyAttack)
        .Field("bEmptyAttackCount", &T::bEmptyAttackCount);
}

// No Validate follows, so this registration adds no range check of its own to the numbers it
// binds.
void RegisterAudioFX(ComponentRegistry& r) {
    using T = Npc_EnemyAudioFX;
    r.Register<T>("Npc_EnemyAudioFX")
        .Field("Enemy_Hit_FX", &T::Enemy_Hit_FX)
        .Field("Enemy_Activity_FX", &T::Enemy_Activity_FX)
        .Field("s_Hit_FX", &T::s_Hit_FX)
        .Field("s_FootSteps_FX", &T::s_FootSteps_FX)
        .Field("s_Idle_FX", &T::s_Idle_FX)
        .Field("s_DigOut_FX", &T::s_DigOut_FX)
        .Field("s_Angry_FX", &T::s_Angry_FX)
        .Field("s_Attack_FX", &T::s_Attack_FX)
        .Field("s_FarShot_FX", &T::s_FarShot_FX)
        .Field("s_Death_FX", &T::s_Death_FX)
        .Field("iNumHitFx", &T::iNumHitFx)
        .Field("iNumFooStepsFx", &T::iNumFooStepsFx)
        .Field("iNumIdleFx", &T::iNumIdleFx)
        .Field("iNumDigOut_FX", &T::iNumDigOut_FX)
        .Field("iNumAngry_FX", &T::iNumAngry_FX)
        .Field("iNumAttack_FX", &T::iNumAttack_FX)
        .Field("iNumFarShot_FX", &T::iNumFarShot_FX)
        .Field("iNumDeath_FX", &T::iNumDeath_FX)
        .Field("iCurentSound", &T::iCurentSound);
}

// An empty WayPointsList raises no error here, so code that walks the list has to allow for it.
void RegisterWaypoints(ComponentRegistry& r) {
    r.Register<Waypoint_Node>("Waypoint_Node")
        .Field("en_WayPointType", &Waypoint_Node::en_WayPointType)
        .Field("t_Waypoint_Node", &Waypoint_Node::t_Waypoint_Node);
    r.Register<Waypoint_Union>("Waypoint_Union")
        .Field("drawWaypoints", &Waypoint_Union::drawWaypoints)
        .Field("t_CurentTransform", &Waypoint_Union::t_CurentTransform)
        .Field("WayPointsList", &Waypoint_Union::WayPointsList);
}

// animationState goes through the watcher codec above, so its value is a function name or null. A
// figure that starts with its entrance has "ShowUp" there and its clip under show_up; the two keys
// are set separately, and nothing here checks that they agree.
void RegisterAnimator(ComponentRegistry& r) {
    using T = Npc_EnemyAnimator;
    r.Register<T>("Npc_EnemyAnimator")
        .Field("idle_01", &T::idle_01)
        .Field("idle_02", &T::idle_02)
        .Field("ability_special_01", &T::ability_special_01)
        .Field("look_around", &T::look_around)
        .Field("eat_01", &T::eat_01)
        .Field("walk_silent", &T::walk_silent)
        .Field("walk", &T::walk)
        .Field("walk_maimed", &T::walk_maimed)
        .Field("run", &T::run)
        .Field("run_fast", &T::run_fast)
        .Field("jump", &T::jump)
        .Field("attack_01", &T::attack_01)
        .Field("attack_02", &T::attack_02)
        .Field("far_attack_01", &T::far_attack_01)
        .Field("far_attack_02", &T::far_attack_02)
        .Field("hit_01", &T::hit_01)
        .Field("hit_02", &T::hit_02)
        .Field("death_walk_01", &T::death_walk_01)
        .Field("death_walk_02", &T::death_walk_02)
        .Field("show_up", &T::show_up)
        .Field("reset_show_up", &T::reset_show_up)
        .Field("animationState", &T::animationState)
        .Field("m_Animation", &T::m_Animation)
        .Field("fMainIdleLenghtTime_01", &T::fMainIdleLenghtTime_01)
        .Field("bFreeForGetDemage", &T::bFreeForGetDemage)
        .Field("bFreeForAttack", &T::bFreeForAttack)
        .Field("bFreeForFarAttack", &T::bFreeForFarAttack)
        .Field("bFreeForDeath", &T::bFreeForDeath)
        .Field("bFreeForShowUp", &T::bFreeForShowUp)
        .Field("bEat_01", &T::bEat_01);
}

// Each alias names the type of the block that follows it. A block copied for a new component needs
// its own alias, since the member pointers have to belong to the type being registered.
void RegisterBodyParts(ComponentRegistry& r) {
    using H = Npc_EnemyHitBoxes;
    r.Register<H>("Npc_EnemyHitBoxes")
        .Field("en_EnemyHitBoxesType", &H::en_EnemyHitBoxesType)
        .Field("fBoodyFactor", &H::fBoodyFactor)
        .Field("fHeadFactor", &H::fHeadFactor)
        .Field("fLegFactor", &H::fLegFactor)
        .Field("m_Npc_AI", &H::m_Npc_AI)
        .Field("fCoreExplosion", &H::fCoreExplosion)
        .Field("bMainBody", &H::bMainBody)
        .Field("fScaleFactor", &H::fScaleFactor);
    using C = Npc_HarmCollider;
    // f_CurentTime, b_EnterTriger and b_Active change as the volume opens and closes, so content
    // gives just their starting values; f_ActionTime is the setting that decides how long an
    // opening lasts.
    r.Register<C>("Npc_HarmCollider")
        .Field("f_ActionTime", &C::f_ActionTime)
        .Field("f_CurentTime", &C::f_CurentTime)
        .Field("m_CyrentCollider", &C::m_CyrentCollider)
        .Field("b_EnterTriger", &C::b_EnterTriger)
        .Field("b_Active", &C::b_Active)
        .Field("fDemage", &C::fDemage)
        .Validate([](const C& c, const CompileContext& ctx) {
            // Written as "not at least 0" so that NaN fails as well: a comparison with NaN is
            // false, and a plain "below 0" would let it through. 0 passes and -0.5 fails. At ties
            // the error to the field, so the message need not name it.
            if (!(c.f_ActionTime >= 0))
                ctx.At("f_ActionTime").Error("must not be negative");
        });
    using O = Npc_ToObstacle;
    // b_ColliderEnter starts out false and contact with an obstacle clears it, so a contact shows
    // only where the flag has been set to true beforehand.
    r.Register<O>("Npc_ToObstacle")
        .Field("m_Npc_AI", &O::m_Npc_AI)
        .Field("b_ColliderEnter", &O::b_ColliderEnter);
    using D = RagdollHandler;
    // Start empties rigColliders and rigRigidbodies and gathers them anew, so lists written in
    // content do not outlast it, while the pelvis and the sound trigger stay as set. With
    // b_Landing true from content, the landing sound is held back until the trigger has left the
    // ground once.
    r.Register<D>("RagdollHandler")
        .Field("rigColliders", &D::rigColliders)
        .Field("rigRigidbodies", &D::rigRigidbodies)
        .Field("PelvisRigidbodies", &D::PelvisRigidbodies)
        .Field("m_SoundEventCollider", &D::m_SoundEventCollider)
        .Field("b_Landing", &D::b_Landing);
}

}  // namespace

// Has to run before content that names these types is read. A new horde component needs a
// registration in one of the helpers, or in a new helper called from here.
void RegisterHordeTypes() {
    // Taken by reference so that the registrations land in the shared registry and not in a copy.
    auto& r = ComponentRegistry::Get();
    // Enums go first, so their names are known by the time components with enum fields are
    // registered.
    RegisterEnums(r);
    RegisterNpcAI(r);
    RegisterEnemyManager(r);
    RegisterAudioFX(r);
    RegisterWaypoints(r);
    RegisterAnimator(r);
    RegisterBodyParts(r);
    // Opened and fed by the members' clips and the level's events, never by a script.
    BindableMethods<Npc_HarmCollider>().Method("SetActive", &Npc_HarmCollider::SetActive);
    // The string given to Method is as much a part of the content format as a field key: an event
    // bound to the old name no longer finds the method once the string changes.
    BindableMethods<Npc_EnemyHitBoxes>().Method("GetDamage", &Npc_EnemyHitBoxes::GetDamage);
    // No script drives the figure animator: its clips' events and the level's events do.
    using A = Npc_EnemyAnimator;
    // A method added to the animator can be bound by name only once it is listed here.
    // Npc_EnemyManager has methods of the same names, such as SetRandomIdle, but this function
    // binds none of them: its states come in through SetNpcAiAnimState.
    BindableMethods<A>()
        .Method("SetRandomIdle", &A::SetRandomIdle)
        .Method("SetRandomHit", &A::SetRandomHit)
        .Method("SetRandomAttack", &A::SetRandomAttack)
        .Method("SetRandomFarAttack", &A::SetRandomFarAttack)
        .Method("SetRandomDeathWalk", &A::SetRandomDeathWalk)
        .Method("SetAnimation", &A::SetAnimation)
        .Method("SetAnimatioHandle", &A::SetAnimatioHandle)
        .Method("ResetShowUp", &A::ResetShowUp);
}

}  // namespace horde
