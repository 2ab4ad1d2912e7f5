#pragma once
// The controller of one level. It spawns the player's horde in a grid from the profile's
// per-kind counts, runs the level from the main menu through play to the results, decides when
// the level is won (every member the level spawned is dead, or a mission goal broke), turns the
// distance of the furthest member into the score and the coins, celebrates a new record, plays
// the level's music and ambience, and answers the two proximity queries with which defenders
// look for members and members look for defenders.
//
// Every level scene holds one, at /LevelHandler; the newest created is `instace`.
#include <cstdint>
#include <vector>

#include "ProximityGrid.h"
#include "StallWatch.h"
#include "game/LevelView.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

#include "platform/core/EnumTable.h"

namespace horde {

class AudioSource;
class GameParameter;
class GunTurret_AI;
class Npc_AI;

enum enumLevelHandlerState : int32_t {
    LEVEL_IDLE = 0,    // the menu is shown; the horde waits
    LEVEL_START = 1,   // set by the play button: the next frame sends the horde running
    LEVEL_PLAY = 2,    // running until every member is accounted for
    LEVEL_WIN = 3,     // scored; the results follow after a pause
    LEVEL_FAIL = 4,    // never entered by the game
    LEVEL_END = 5,     // results requested (alternates with LEVEL_FINISH)
    LEVEL_FINISH = 6,  // waits for the results' moment
};
inline constexpr EnumMember<enumLevelHandlerState> kLevelHandlerStateMembers[] = {
    {"LEVEL_IDLE", LEVEL_IDLE},     {"LEVEL_START", LEVEL_START}, {"LEVEL_PLAY", LEVEL_PLAY},
    {"LEVEL_WIN", LEVEL_WIN},       {"LEVEL_FAIL", LEVEL_FAIL},   {"LEVEL_END", LEVEL_END},
    {"LEVEL_FINISH", LEVEL_FINISH},
};
static_assert(InValueOrder(kLevelHandlerStateMembers));

class LevelHandler : public LevelView {
  public:
    static inline Ref<LevelHandler> instace;

    enumLevelHandlerState en_LevelHandlerState = LEVEL_IDLE;

    // ---- the horde spawner
    std::vector<TemplateRef> m_NpcPrefabsList;  // member template per kind (Npc_Type order)
    float f_StepGrid_X = 1.1f;                  // spacing of columns and of rows, m
    float f_StartGrid_Z = 0;                    // z of row 0, m
    int NpcAvailabilityNum = 0;                 // valid entries of NpcAvailability
    std::vector<int> NpcAvailability;           // kinds with members left, increasing
    std::vector<int> NpcAvailabilityCounter;    // members of each kind left to spawn
    std::vector<Ref<Object>> m_NpcList;         // the spawned members, in spawn order
    std::vector<Ref<Object>> m_EnemyList;       // the defenders: "Player" objects at start

    // ---- the end of the level
    bool b_ShowResults = false;   // the results have been asked for
    float f_FinishDelayTime = 0;  // game time at which the results open, s
    int i_Distance = 0;           // the score: the furthest member's z, in whole m
    Ref<Object> m_RecordLine;     // optional marker at the record distance
    Ref<Object> m_Goal;  // what the results say was broken or not; /Obstacles/Gate when unset
    bool b_NewRecord = false;
    TemplateRef m_RecordSfx;  // optional effect where the furthest member stands on a record

    // ---- music and ambience
    AudioClipRef a_LevelMusic;
    AudioClipRef a_LevelAmbient;
    Ref<AudioSource> m_LevelMusicSource;
    Ref<AudioSource> m_LevelAmbientSource;
    // Volumes last applied, 0..1; 0 at first, so frame one applies them.
    float f_MusicVolume = 0;
    float f_SoundVolume = 0;

    // ---- kept for the designer; no behaviour reads them
    int i_NpcNum = 0;    // the size of m_NpcList, kept with it
    int i_EnemyNum = 0;  // the size of m_EnemyList, kept with it
    int i_CoinStart = 75;
    int i_CoinIncrement = 95;
    float f_HapticTime = 0;  // s

    void Awake() override;
    void Start() override;
    void Update() override;

    // Spawns the whole horde: only kinds with a template and a positive count, row by row
    // (at most kMaxFormationRows), each member on a random heading.
    void SetNpc();
    void SetNpcAvailability();
    // Destroys the horde and spawns it again from the current counts (after a card is bought).
    void ResetNps();
    void SetRecordLine();
    // The largest z of the members, or 0 when none is ahead of z = 0.
    float GetFirstNps() const;
    // The index of the member with the largest z (the earliest on a tie); 0 when none is
    // ahead of z = 0.
    int GetFirstNpsId() const;

    // The first defender in list order (not the nearest) whose distance from v_CurrentPos is
    // below f_Distance and that is a living GunTurret_AI; -1 when there is none, and always -1
    // while the level is idle.
    int GetEnemyNearby(Vec3 v_CurrentPos, float f_Distance) const override;
    // The first living member in list order (not the nearest) nearer than f_Distance to
    // v_CurrentPos; -1 when there is none, and always -1 while the level is idle.
    int GetPlayerNearby(Vec3 v_CurrentPos, float f_Distance) const override;

    // What the pieces of the level ask through LevelView.
    bool PlayBegun() const override;  // the play button was pressed: the state left LEVEL_IDLE
    Ref<Object> Defender(int i) const override;  // entry i of m_EnemyList
    Ref<Object> Member(int i) const override;    // entry i of m_NpcList

    void SetNewCar(int) {}  // a market unit was chosen: nothing changes in the level
    void SetTap() {}        // the acceleration control: nothing changes in the level
    void BallRelease(bool b_Sound);

  private:
    void StepStart();
    void StepPlay();
    void StepWin();
    void StepFinish();
    // Notes for the results whether the goal was broken, or how far short the horde fell.
    void NoteOutcome(GameParameter& gp) const;
    void TrackVolumes();
    void Score();
    // Whether the horde has stood still too long to ever end the level (StallWatch.h).
    bool HordeStalled();

    // ---- the proximity caches (LevelHandlerNearby.cpp)
    // The proximity queries read positions once per frame, at the first query of the frame:
    // every answer of a frame sees the same snapshot. Members and defenders that are dead when
    // it is taken are left out (nobody comes back to life); the rest are tested live.
    struct Nearby {
        ProximityGrid grid;
        std::vector<Vec3> points;
        std::vector<int> indices;
        int frame = -1;
        uint64_t version = 0;            // of the lists, when the snapshot was taken
        const void* listData = nullptr;  // the list the snapshot was taken of
        size_t listSize = 0;
        bool Fresh(const std::vector<Ref<Object>>& list, uint64_t v) const;
        void Taken(const std::vector<Ref<Object>>& list, uint64_t v);
    };
    void RefreshMembers() const;
    void RefreshDefenders() const;
    Npc_AI* MemberAi(size_t i) const;
    GunTurret_AI* DefenderAi(size_t i) const;

    // The behaviour of each list entry, looked up once and checked against its object.
    mutable std::vector<Ref<Npc_AI>> npcAi_;
    mutable std::vector<Ref<GunTurret_AI>> turretAi_;
    mutable Nearby members_, defenders_;
    uint64_t listsVersion_ = 1;  // raised whenever the handler rebuilds a list
    StallWatch stall_;
};

}  // namespace horde
