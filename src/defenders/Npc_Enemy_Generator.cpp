#include "Npc_Enemy_Generator.h"

#include "game/LevelView.h"
#include "horde/Npc_AI.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "profile/GameParameter.h"

namespace horde {

namespace {
// The designer's marker of a volume or an area is not part of the level's look.
void HideMarker(Object& o) {
    if (MeshRenderer* mesh = o.GetComponent<MeshRenderer>())
        mesh->SetEnabled(false);
}
}  // namespace

// ---------------------------------------------------------------- the spawn area

void Npc_GeneratingPlace::Start() {
    HideMarker(gameObject());
    f_RandomRadius = transform().localScale.x * 0.5f;
}

Vec3 Npc_GeneratingPlace::GetPosition() {
    const Vec2 c = Random::insideUnitCircle();
    v_RandomDelta = {c.x * f_RandomRadius, 0, c.y * f_RandomRadius};
    v_CurentRandomPos = transform().position() + v_RandomDelta;
    return v_CurentRandomPos;
}

// ---------------------------------------------------------------- the generator

void Npc_Enemy_Generator::Start() {
    HideMarker(gameObject());
    if (!m_AudioSource)
        m_AudioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    i_NumGate = static_cast<int>(m_GateList.size());
    i_NumEnemyWave = static_cast<int>(m_EnemyWave.size());
    // In a level it starts with play: its waves and its generation time count from there.
    if (b_AutoStart && LevelPlayBegun())
        StartTheTasks();
}

void Npc_Enemy_Generator::OnTriggerEnter(Collider&) {
    if (!b_TriggerOn)
        StartTheTasks();
}

void Npc_Enemy_Generator::StartTheTasks() {
    b_TriggerOn = true;
    b_Generating = true;
    if (i_NumGate > 0)
        b_OpenGate = true;
    f_GateTime = Time::time + f_OpenGateDelay;
    if (AudioSource* source = m_AudioSource.get()) {
        if (const GameParameter* gp = GameParameter::instace.get())
            source->volume = gp->fSoundVolume;
        source->Play();
    }
    for (EnemyWave& wave : m_EnemyWave) {
        if (wave.iNpc_StartLaunch >= 1)
            wave.bUseStartLaunch = true;
        if (wave.iNpc_Number >= 1) {
            wave.bUseWaveLaunch = true;
            wave.fDeltaTime = fTotalGeneratioinTime / static_cast<float>(wave.iNpc_Number);
            wave.fTimeNpcLaunch = Time::time + wave.fDeltaTime;
            // Later waves divide what is left: with 60 s and two waves of 10 the first spawns
            // every 6 s, the second every 5.4 s, and generation runs 48.6 s.
            fTotalGeneratioinTime -= wave.fDeltaTime;
        }
    }
}

void Npc_Enemy_Generator::Update() {
    if (b_AutoStart && !b_TriggerOn && LevelPlayBegun())
        StartTheTasks();
    if (b_Generating)
        StepWaves();
    if (b_OpenGate && f_GateTime < Time::time)
        StepGates();
}

void Npc_Enemy_Generator::StepWaves() {
    fTotalGeneratioinTime -= Time::deltaTime;
    for (EnemyWave& wave : m_EnemyWave) {
        if (wave.bUseStartLaunch) {
            for (int i = 0; i < wave.iNpc_StartLaunch; ++i)
                SpawnOne(wave);
            wave.bUseStartLaunch = false;
        }
        // At most one timed spawn per wave and frame.
        if (wave.bUseWaveLaunch && wave.fTimeNpcLaunch < Time::time) {
            wave.fTimeNpcLaunch = Time::time + wave.fDeltaTime;
            SpawnOne(wave);
        }
    }
    if (fTotalGeneratioinTime < 0) {
        b_Generating = false;
        if (Object* next = m_NextObjecyActivate.get())
            next->SetActive(true);
    }
}

void Npc_Enemy_Generator::StepGates() {
    // A step only counts: what a gate does when its turn comes is the gate's own business.
    ++i_GateCounter;
    f_GateTime = Time::time + f_OpenGateDelay;
    if (i_GateCounter >= i_NumGate)
        b_OpenGate = false;
}

void Npc_Enemy_Generator::SpawnOne(EnemyWave& wave) {
    Npc_GeneratingPlace* place = wave.m_NpcGeneratingPlace.get();
    const Template* prefab = wave.m_EnemyPrefab.get();
    if (!place || !prefab)
        return;
    vNpcPosition = place->GetPosition();
    Object* clone = scene().Instantiate(*prefab, vNpcPosition, Identity());
    if (!clone)
        return;
    if (NavMeshAgent* agent = clone->GetComponent<NavMeshAgent>())
        agent->Warp(vNpcPosition);
    if (Npc_AI* npc = clone->GetComponent<Npc_AI>())
        npc->fFullDetectionDist = kSpawnDetectionDist;
}

}  // namespace horde
