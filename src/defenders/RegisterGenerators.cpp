/*
 * Gives the generator and cut-scene types their written form. EnemyWave and AnimationCutScenes are
 * plain structs, not components, so each gets a Codec specialisation listing its keys;
 * RegisterGeneratorTypes can then bind m_EnemyWave and the three cut_scene fields like simple
 * values. The specialisations have to stay above that function, because a template must be
 * specialised before a use that would instantiate it.
 */
#include "Defenders.h"
#include "Npc_EnemyCutScenes.h"
#include "Npc_Enemy_Generator.h"
#include "Npc_Enemy_Trigger.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/RecordCodec.h"

namespace horde {

// A wave is written as one object:
//   {"m_EnemyPrefab": {"prefab": "zombie_drinker"},
//    "m_NpcGeneratingPlace": {"ref": "../SpawnA", "component": "Npc_GeneratingPlace"},
//    "iNpc_Number": 4, "iNpc_StartLaunch": 2}
template <>
struct Codec<EnemyWave> : RecordCodec<EnemyWave> {
    // For a wave with iNpc_Number of 1 or more, StartTheTasks computes fDeltaTime and
    // fTimeNpcLaunch afresh, so written values for those two do not last.
    static const RecordFields<EnemyWave>& Fields() {
        using W = EnemyWave;
        // Built on the first call and kept for the rest of the program, which is what makes
        // returning a reference valid.
        static const RecordFields<W> fields{
            RecordField("m_EnemyPrefab", &W::m_EnemyPrefab),
            RecordField("m_NpcGeneratingPlace", &W::m_NpcGeneratingPlace),
            RecordField("iNpc_Number", &W::iNpc_Number),
            RecordField("fDeltaTime", &W::fDeltaTime),
            RecordField("fTimeNpcLaunch", &W::fTimeNpcLaunch),
            RecordField("iNpc_StartLaunch", &W::iNpc_StartLaunch),
            RecordField("bUseStartLaunch", &W::bUseStartLaunch),
            RecordField("bUseWaveLaunch", &W::bUseWaveLaunch),
        };
        return fields;
    }
};

// A cut-scene step: {"s_AnimationName": "bow", "speedAnimation": 1, "bUseCurentAnimation":
// true, "a_Clip": {"clip": "fanfare"}, "m_Sfx": {"prefab": "fx_sparks"}}.
template <>
struct Codec<Npc_EnemyCutScenes::AnimationCutScenes>
    : RecordCodec<Npc_EnemyCutScenes::AnimationCutScenes> {
    // Shared by all three step fields, so a key added here becomes available in each of them.
    static const RecordFields<Npc_EnemyCutScenes::AnimationCutScenes>& Fields() {
        using S = Npc_EnemyCutScenes::AnimationCutScenes;
        static const RecordFields<S> fields{
            RecordField("s_AnimationName", &S::s_AnimationName),
            RecordField("speedAnimation", &S::speedAnimation),
            RecordField("bUseCurentAnimation", &S::bUseCurentAnimation),
            RecordField("a_Clip", &S::a_Clip),
            RecordField("m_Sfx", &S::m_Sfx),
        };
        return fields;
    }
};

void RegisterGeneratorTypes() {
    auto& r = ComponentRegistry::Get();

    // Start recomputes f_RandomRadius from the object's scale: an x scale of 6 gives 3, whatever
    // was written.
    r.Register<Npc_GeneratingPlace>("Npc_GeneratingPlace")
        .Field("f_RandomRadius", &Npc_GeneratingPlace::f_RandomRadius)
        .Field("v_RandomDelta", &Npc_GeneratingPlace::v_RandomDelta)
        .Field("v_CurentRandomPos", &Npc_GeneratingPlace::v_CurentRandomPos);

    using G = Npc_Enemy_Generator;
    // Start overwrites i_NumGate and i_NumEnemyWave with the list sizes, but i_GateCounter counts
    // on from its written value: 2 with five gates leaves three steps.
    r.Register<G>("Npc_Enemy_Generator")
        .Field("fTotalGeneratioinTime", &G::fTotalGeneratioinTime)
        .Field("m_EnemyWave", &G::m_EnemyWave)
        .Field("m_GateList", &G::m_GateList)
        .Field("f_OpenGateDelay", &G::f_OpenGateDelay)
        .Field("f_GateTime", &G::f_GateTime)
        .Field("b_OpenGate", &G::b_OpenGate)
        .Field("i_NumGate", &G::i_NumGate)
        .Field("i_GateCounter", &G::i_GateCounter)
        .Field("i_NumEnemyWave", &G::i_NumEnemyWave)
        .Field("b_TriggerOn", &G::b_TriggerOn)
        .Field("b_Generating", &G::b_Generating)
        .Field("m_AudioSource", &G::m_AudioSource)
        .Field("b_AutoStart", &G::b_AutoStart)
        .Field("vNpcPosition", &G::vNpcPosition)
        .Field("m_NextObjecyActivate", &G::m_NextObjecyActivate)
        .Validate([](const G& g, const CompileContext& ctx) {
            // Zero is allowed and gives one gate step per frame, since Update calls StepGates at
            // most once.
            NotNegative(g.f_OpenGateDelay, "f_OpenGateDelay", ctx);
        });

    // Writing b_TriggerOn as true makes the trigger spent from the start: entries are logged, but
    // the object is not activated.
    r.Register<Npc_Enemy_Trigger>("Npc_Enemy_Trigger")
        .Field("b_TriggerOn", &Npc_Enemy_Trigger::b_TriggerOn)
        .Field("m_ObjectInfluence", &Npc_Enemy_Trigger::m_ObjectInfluence);

    using C = Npc_EnemyCutScenes;
    // animationState is left out because Start sets it to a member function. Awake assigns
    // m_Animation and CutScenes_FX from the object's own components, replacing written references.
    r.Register<C>("Npc_EnemyCutScenes")
        .Field("f_CrossFadeTime", &C::f_CrossFadeTime)
        .Field("cut_scene_01", &C::cut_scene_01)
        .Field("cut_scene_02", &C::cut_scene_02)
        .Field("cut_scene_03", &C::cut_scene_03)
        .Field("m_Animation", &C::m_Animation)
        .Field("fMainIdleLenghtTime_01", &C::fMainIdleLenghtTime_01)
        .Field("CutScenes_FX", &C::CutScenes_FX);
}

}  // namespace horde
