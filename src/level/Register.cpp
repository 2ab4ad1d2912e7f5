/*
 * Describes the level's components to the content registry, so that content can name a type, set
 * its fields and have the values checked. RegisterLevelTypes is the way in: it fetches the
 * registry, hands it to three file-local helpers for ground, cameras and events, then registers
 * LevelHandler itself. Each registration pairs a string, which is the name content uses, with a
 * member pointer, so renaming a member leaves content readable while changing a string does not.
 * Validators receive the filled component and a context, and report against the path of the
 * offending field.
 */
#include "Level.h"
#include "horde/MemberTemplateCheck.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Binding.h"
#include "platform/content/Registry.h"

namespace horde {

namespace {

// NextLevel's only field is its fired flag, which is state rather than a setting. LandScapeHandler
// is the type here whose values depend on each other, hence its validator.
void RegisterGround(ComponentRegistry& r) {
    r.Register<NextLevel>("NextLevel").Field("b_EnterTriger", &NextLevel::b_EnterTriger);
    using S = LandScapeHandler;
    r.Register<S>("LandScapeHandler")
        .Field("m_LandPatchList", &S::m_LandPatchList)
        .Field("m_CurentUfoPoint", &S::m_CurentUfoPoint)
        .Field("i_From", &S::i_From)
        .Field("i_To", &S::i_To)
        .Field("f_BackLineShift", &S::f_BackLineShift)
        .Field("f_FrontLineShift", &S::f_FrontLineShift)
        .Field("f_BackLine", &S::f_BackLine)
        .Field("f_FrontLine", &S::f_FrontLine)
        .Field("f_InfinityStep", &S::f_InfinityStep)
        .Field("f_UpdateTime", &S::f_UpdateTime)
        .Field("f_NextUpdateTime", &S::f_NextUpdateTime)
        .Validate([](const S& s, const CompileContext& ctx) {
            // Each pass rebuilds the navmesh when the ground changed: passes every frame
            // would rebuild it every frame.
            if (!(s.f_UpdateTime > 0))
                ctx.At("f_UpdateTime").Error("must be above 0");
            // The comparison is strict and negated, so equal shifts are refused as well: -20 and
            // 60 pass, 10 and 10 do not. A NaN in either field makes the comparison false and is
            // reported too.
            if (!(s.f_BackLineShift < s.f_FrontLineShift))
                ctx.At("f_BackLineShift")
                    .Error("must lie behind f_FrontLineShift: no patch could ever be shown");
        });
}

// The enum's member table is registered ahead of CameraHandler, whose en_FlyCameraState field uses
// it. Keep the two together when adding a state.
void RegisterCameras(ComponentRegistry& r) {
    r.RegisterEnum("enum_FlyCameraState", kFlyCameraStateMembers);
    using H = CameraHandler;
    r.Register<H>("CameraHandler")
        .Field("m_TransformTo", &H::m_TransformTo)
        .Field("m_TransForm", &H::m_TransForm)
        .Field("m_CurentCamera", &H::m_CurentCamera)
        .Field("en_FlyCameraState", &H::en_FlyCameraState)
        .Field("f_FlyCameraSpeed", &H::f_FlyCameraSpeed)
        .Field("f_Time", &H::f_Time)
        .Field("v_TransformTo", &H::v_TransformTo)
        .Field("v_StartShift", &H::v_StartShift);
    using T = CameraTarget;
    r.Register<T>("CameraTarget")
        .Field("m_TransFormTo", &T::m_TransFormTo)
        .Field("f_Speed", &T::f_Speed)
        .Field("v_CurrentPos", &T::v_CurrentPos)
        .Field("f_CurrentMaxZ", &T::f_CurrentMaxZ)
        .Field("f_NewMaxZ", &T::f_NewMaxZ);
    r.Register<SetToPoint>("SetToPoint").Field("m_Transform", &SetToPoint::m_Transform);
    using F = FlyCamera;
    r.Register<F>("FlyCamera")
        .Field("b_Animate", &F::b_Animate)
        .Field("m_SpawnPosition", &F::m_SpawnPosition)
        .Field("Spin", &F::Spin)
        .Field("BobAmp", &F::BobAmp)
        .Field("BobRate", &F::BobRate)
        .Field("BobOffset", &F::BobOffset)
        .Field("m_SpawnScale", &F::m_SpawnScale)
        .Field("RespawnScaleUpDuration", &F::RespawnScaleUpDuration)
        .Field("m_PreShakePosition", &F::m_PreShakePosition)
        .Field("bShake", &F::bShake)
        .Field("fShakeTime", &F::fShakeTime)
        .Field("fShakeAmount", &F::fShakeAmount)
        .Field("fShakeDecrease", &F::fShakeDecrease)
        .Validate([](const F& f, const CompileContext& ctx) {
            // Negated rather than written as <= 0 because every ordered comparison with NaN is
            // false: this form refuses 0, negatives and NaN, while <= 0 would let NaN through.
            if (!(f.RespawnScaleUpDuration > 0))
                ctx.At("RespawnScaleUpDuration").Error("must be above 0");
        });
    // Methods are registered apart from fields: this entry is what lets content call
    // SetCameraShake by name, so the string must stay in step with the content that uses it.
    BindableMethods<F>().Method("SetCameraShake", &F::SetCameraShake);
    // MouseTarget::Update multiplies the hit normal by surfaceOffset: on flat ground 1.5 puts the
    // object 1.5 m above the point hit, and 0 puts it on the surface.
    r.Register<MouseTarget>("MouseTarget")
        .Field("surfaceOffset", &MouseTarget::surfaceOffset)
        .Field("setTargetOn", &MouseTarget::setTargetOn);
}

// Both types expose their call lists, m_OnEnter and m_OnTime, next to the settings that decide
// when they run. i_Fired and b_Fired are running state, registered in the same way as the
// settings.
void RegisterEvents(ComponentRegistry& r) {
    r.Register<EventTrigger>("EventTrigger")
        .Field("s_Tag", &EventTrigger::s_Tag)
        .Field("b_Once", &EventTrigger::b_Once)
        .Field("m_OnEnter", &EventTrigger::m_OnEnter)
        .Field("i_Fired", &EventTrigger::i_Fired);
    r.Register<EventTimer>("EventTimer")
        .Field("f_Delay", &EventTimer::f_Delay)
        .Field("b_FromPlay", &EventTimer::b_FromPlay)
        .Field("m_OnTime", &EventTimer::m_OnTime)
        .Field("f_StartTime", &EventTimer::f_StartTime)
        .Field("b_Fired", &EventTimer::b_Fired)
        .Validate([](const EventTimer& t, const CompileContext& ctx) {
            // The field name is passed along with the value so that the helper can report against
            // f_Delay.
            NotNegative(t.f_Delay, "f_Delay", ctx);
        });
}

}  // namespace

// The helpers have internal linkage, so their types become known only through this call. A new
// group of level components needs its own call here.
void RegisterLevelTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("enumLevelHandlerState", kLevelHandlerStateMembers);
    RegisterGround(r);
    RegisterCameras(r);
    RegisterEvents(r);

    using L = LevelHandler;
    // Settings and running state are registered side by side. The second validator skips empty
    // slots of m_NpcPrefabsList before dereferencing, and adds the index to the path, so a problem
    // in the third template is reported under entry 2.
    r.Register<L>("LevelHandler")
        .Field("en_LevelHandlerState", &L::en_LevelHandlerState)
        .Field("m_NpcPrefabsList", &L::m_NpcPrefabsList)
        .Field("f_StepGrid_X", &L::f_StepGrid_X)
        .Field("f_StartGrid_Z", &L::f_StartGrid_Z)
        .Field("NpcAvailabilityNum", &L::NpcAvailabilityNum)
        .Field("NpcAvailability", &L::NpcAvailability)
        .Field("NpcAvailabilityCounter", &L::NpcAvailabilityCounter)
        .Field("m_NpcList", &L::m_NpcList)
        .Field("m_EnemyList", &L::m_EnemyList)
        .Field("i_NpcNum", &L::i_NpcNum)
        .Field("i_EnemyNum", &L::i_EnemyNum)
        .Field("b_ShowResults", &L::b_ShowResults)
        .Field("f_FinishDelayTime", &L::f_FinishDelayTime)
        .Field("i_Distance", &L::i_Distance)
        .Field("m_RecordLine", &L::m_RecordLine)
        .Field("m_Goal", &L::m_Goal)
        .Field("b_NewRecord", &L::b_NewRecord)
        .Field("a_LevelMusic", &L::a_LevelMusic)
        .Field("a_LevelAmbient", &L::a_LevelAmbient)
        .Field("m_LevelMusicSource", &L::m_LevelMusicSource)
        .Field("m_LevelAmbientSource", &L::m_LevelAmbientSource)
        .Field("f_MusicVolume", &L::f_MusicVolume)
        .Field("f_SoundVolume", &L::f_SoundVolume)
        .Field("m_RecordSfx", &L::m_RecordSfx)
        .Field("i_CoinStart", &L::i_CoinStart)
        .Field("i_CoinIncrement", &L::i_CoinIncrement)
        .Field("f_HapticTime", &L::f_HapticTime)
        .Validate([](const L& l, const CompileContext& ctx) {
            // Steps of 0, -2 and NaN are refused; any positive step passes, however small.
            if (!(l.f_StepGrid_X > 0))
                ctx.At("f_StepGrid_X").Error("must be above 0: the horde would stand in one spot");
        })
        .Validate([](const L& l, const CompileContext& ctx) {
            // A member that cannot die, or an action of it that cannot end, holds the level
            // open for ever: such templates never reach play.
            for (size_t k = 0; k < l.m_NpcPrefabsList.size(); ++k)
                if (const TemplateRef& t = l.m_NpcPrefabsList[k])
                    CheckMemberTemplate(*t, ctx.At("m_NpcPrefabsList").At(k));
        });
}

}  // namespace horde
