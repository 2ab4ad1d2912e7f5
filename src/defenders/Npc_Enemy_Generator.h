#pragma once
// Level furniture that sets characters going: a generator that spawns timed waves of
// characters from spawn areas for a fixed generation time, once something has entered its
// volume (or at once, when it starts by itself), and then may switch on what comes next; and
// the spawn area, a horizontal disc from which each spawn point is drawn.
//
// The characters it spawns carry the horde member's behaviour (Npc_AI) but are not members of
// the level's horde: they are in neither its list nor its totals, their deaths are not counted
// and the level ends when the horde it spawned is gone, whatever the generators still hold.
#include <vector>

#include "platform/core/Core.h"

namespace horde {

class AudioSource;
class Collider;

// A spawn area: the designer scales a unit disc (or cylinder) to its size; the marker is hidden
// at start and every spawn point lies inside the disc, at the centre's height.
class Npc_GeneratingPlace : public Component {
  public:
    float f_RandomRadius = 0;         // m, half the object's local x scale (set at start)
    Vec3 v_RandomDelta{0, 0, 0};      // m, the last offset drawn from the centre
    Vec3 v_CurentRandomPos{0, 0, 0};  // the last spawn point

    void Start() override;
    // A point drawn uniformly from the disc.
    Vec3 GetPosition();
};

// One wave of a generator, as the designer fills it.
struct EnemyWave {
    TemplateRef m_EnemyPrefab;                      // the character cloned (NavMeshAgent, Npc_AI)
    Ref<Npc_GeneratingPlace> m_NpcGeneratingPlace;  // where the wave spawns
    int iNpc_Number = 10;          // spawned one at a time over the generation time
    float fDeltaTime = 0;          // s between two timed spawns (set at the start)
    float fTimeNpcLaunch = 0;      // game time of the next timed spawn
    int iNpc_StartLaunch = 0;      // spawned all at once on the first generating frame
    bool bUseStartLaunch = false;  // the start batch is still to come
    bool bUseWaveLaunch = false;   // timed spawning is on
};

class Npc_Enemy_Generator : public Component {
  public:
    // Detection radius given to every character spawned (m): they see their targets from
    // across the level.
    static constexpr float kSpawnDetectionDist = 400;

    // ---- designer values
    float fTotalGeneratioinTime = 60;  // s; shortened by each wave's interval at the start,
                                       // then counted down while generating
    std::vector<EnemyWave> m_EnemyWave;
    std::vector<Ref<Object>> m_GateList;  // gates stepped through after the start
    float f_OpenGateDelay = 0.5f;         // s between two gate steps
    Ref<AudioSource> m_AudioSource;       // played at the start; the object's own when unset
    bool b_AutoStart = false;             // start at play (before the first frame), not on contact
    Ref<Object> m_NextObjecyActivate;     // switched on when generation ends

    // ---- runtime
    float f_GateTime = 0;  // game time of the next gate step
    bool b_OpenGate = false;
    int i_NumGate = 0;
    int i_GateCounter = 0;
    int i_NumEnemyWave = 0;
    bool b_TriggerOn = false;    // started; it never starts again
    bool b_Generating = false;   // waves running
    Vec3 vNpcPosition{0, 0, 0};  // where the last character was spawned

    void Start() override;
    void Update() override;
    // Anything entering the volume starts it, whatever its tag.
    void OnTriggerEnter(Collider& col) override;
    // Starts the waves and the gate steps and plays the start sound; each wave's interval is
    // the time left divided by its count, and takes that interval off the time left.
    void StartTheTasks();

  private:
    void StepWaves();
    void StepGates();
    // Spawns one character of `wave`; nothing when its template or spawn area is missing.
    void SpawnOne(EnemyWave& wave);
};

}  // namespace horde
