#include "LevelHandler.h"

#include <algorithm>
#include <cmath>

#include "Formation.h"
#include "Score.h"
#include "game/GameEvents.h"
#include "horde/Npc_AI.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Haptics.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "sfx/SoundManager.h"
#include "world/ObstacleHandler.h"

namespace horde {

namespace {
const bool kReset = ProcessState::RegisterReset([] { LevelHandler::instace.reset(); });
// The pieces of a level find it through LevelView: the newest handler is the level.
const bool kCurrent =
    (LevelView::SetCurrentLookup([]() -> const LevelView* { return LevelHandler::instace.get(); }),
     true);
}  // namespace

// ---------------------------------------------------------------- set-up

void LevelHandler::Awake() {
    (void)kReset;
    (void)kCurrent;
    instace = Ref<LevelHandler>(this);
}

void LevelHandler::Start() {
    ProFile::Initialise();  // normally done by the first GameParameter; a no-op then
    // Every attempt starts from nothing: an attempt given up (the pause panel's main menu)
    // banks nothing, and the bags it took are still there.
    if (GameParameter* gp = GameParameter::instace.get()) {
        gp->iCurentCoins = 0;
        gp->iLootTaken.clear();
        gp->bResultsAnswered = false;
    }
    NpcAvailabilityCounter.assign(ProFile::NUM_QUEST_RECORD, 0);
    NpcAvailability.assign(ProFile::NUM_QUEST_RECORD, 0);
    SetNpc();
    Haptics::SetEnabled(ProFile::str_ProFileData.OPTONS_iVibration != 0);
    GameEvents::Of(*this).Post(LevelOpened{ProFile::str_PlayerData.i_TotalLevelCount < 0});
    if (AudioSource* ambient = m_LevelAmbientSource.get()) {
        if (const GameParameter* gp = GameParameter::instace.get())
            ambient->volume = gp->fSoundVolume;
        if (a_LevelAmbient) {
            ambient->clip = a_LevelAmbient;
            ambient->loop = true;
            ambient->Play();
        }
    }
    m_EnemyList.clear();
    for (Object* o : scene().FindGameObjectsWithTag("Player"))
        m_EnemyList.emplace_back(o);
    i_EnemyNum = static_cast<int>(m_EnemyList.size());
    ++listsVersion_;
}

// ---------------------------------------------------------------- the horde spawner

void LevelHandler::SetNpc() {
    GameParameter* gp = GameParameter::instace.get();
    if (gp) {
        gp->iTotalEnemy = 0;
        gp->iDeathEnemyCounter = 0;
    }
    NpcAvailabilityCounter.resize(ProFile::NUM_QUEST_RECORD, 0);
    NpcAvailability.resize(ProFile::NUM_QUEST_RECORD, 0);

    // Only kinds that have a template and a positive count take part: the profile may hold
    // loot flags past the kinds, or damaged counts. The sum cannot overflow in 64 bits.
    int64_t wanted = 0;
    for (int k = 0; k < ProFile::NUM_QUEST_RECORD; ++k) {
        const bool spawnable = k < static_cast<int>(m_NpcPrefabsList.size()) &&
                               m_NpcPrefabsList[k] && ProFile::iQuestState[k] > 0;
        NpcAvailabilityCounter[k] = spawnable ? ProFile::iQuestState[k] : 0;
        if (spawnable)
            wanted += ProFile::iQuestState[k];
    }
    SetNpcAvailability();

    const int half = FormationHalfWidth(wanted);
    const int64_t columns = 2 * half + 1;
    const int64_t capacity = columns * kMaxFormationRows;
    const int64_t n = wanted < capacity ? wanted : capacity;
    m_NpcList.clear();
    m_NpcList.reserve(static_cast<size_t>(n));
    ++listsVersion_;
    stall_.Reset();

    int64_t placed = 0;  // grid places used, spawned or not
    for (int r = 0; r < kMaxFormationRows && placed < n; ++r)
        for (int c = -half; c <= half && placed < n; ++c, ++placed) {
            const int a = Random::Range(0, NpcAvailabilityNum);
            const int k = NpcAvailability[a];
            --NpcAvailabilityCounter[k];
            const int d = Random::Range(0, 360);
            const Vec3 at{f_StepGrid_X * c, 0, f_StartGrid_Z - f_StepGrid_X * r};
            // Our characters are modelled upright: the heading alone turns them.
            Object* member = scene().Instantiate(*m_NpcPrefabsList[k], at,
                                                 FromEuler({0, static_cast<float>(d), 0}));
            Log::Write("Npc");
            Log::Write(std::to_string(a));
            if (member) {
                m_NpcList.emplace_back(member);
                if (Npc_AI* npc = member->GetComponent<Npc_AI>())
                    npc->bSpawnedByLevel = true;
                if (gp)
                    ++gp->iTotalEnemy;
            }
            if (NpcAvailabilityCounter[k] <= 0)
                SetNpcAvailability();
        }
    i_NpcNum = static_cast<int>(m_NpcList.size());
    if (gp)
        gp->iLeftEnemy = gp->iTotalEnemy;
    GameEvents::Of(*this).Post(HordeSpawned{});
}

void LevelHandler::SetNpcAvailability() {
    // Packs the kinds with members left at the front: counts of 0, 3, 0, 2 give the pool 1, 3 and
    // a size of 2. Entries past NpcAvailabilityNum are stale and must not be drawn.
    NpcAvailabilityNum = 0;
    const int n = static_cast<int>(std::min(NpcAvailabilityCounter.size(), NpcAvailability.size()));
    for (int k = 0; k < n; ++k)
        if (NpcAvailabilityCounter[k] > 0)
            NpcAvailability[NpcAvailabilityNum++] = k;
}

void LevelHandler::ResetNps() {
    // Members already gone are skipped. SetNpc then reads the counts from the profile again, so
    // the new horde is a full one, not the survivors.
    for (const Ref<Object>& m : m_NpcList)
        if (Object* o = m.get())
            scene().Destroy(*o);
    m_NpcList.clear();
    i_NpcNum = 0;
    std::fill(NpcAvailabilityCounter.begin(), NpcAvailabilityCounter.end(), 0);
    std::fill(NpcAvailability.begin(), NpcAvailability.end(), 0);
    SetNpc();
}

namespace {
// m: a record this short stands where the horde starts, so no line marks it.
constexpr int kShortestMarkedRecord = 10;
// s from the win to the results; a new record's celebration holds them a little longer.
constexpr float kWinToResults = 1.4f;
constexpr float kNewRecordExtra = 0.3f;
}  // namespace

void LevelHandler::SetRecordLine() {
    const int top = ProFile::str_PlayerData.iTopScores;
    Object* line = m_RecordLine.get();
    if (top <= kShortestMarkedRecord || !line)
        return;
    line->transform().SetPosition({0, 1, static_cast<float>(top) + 1});
    line->SetActive(true);
}

float LevelHandler::GetFirstNps() const {
    // Starting from 0 means the answer is never negative: an empty horde, or one wholly behind z =
    // 0, gives 0.
    float best = 0;
    for (const Ref<Object>& m : m_NpcList)
        if (const Object* o = m.get())
            best = std::max(best, o->transform().position().z);
    return best;
}

int LevelHandler::GetFirstNpsId() const {
    // Index 0 is also the answer when no member is beyond z = 0, even if the list is empty or that
    // entry is gone, so callers must check it. On a tie the lower index wins.
    float best = 0;
    int id = 0;
    for (size_t i = 0; i < m_NpcList.size(); ++i)
        if (const Object* o = m_NpcList[i].get())
            if (const float z = o->transform().position().z; z > best) {
                best = z;
                id = static_cast<int>(i);
            }
    return id;
}

void LevelHandler::BallRelease(bool) {
    Haptics::LightImpact();
}

// ---------------------------------------------------------------- the level state machine

void LevelHandler::Update() {
    switch (en_LevelHandlerState) {
        case LEVEL_START:
            StepStart();
            break;
        case LEVEL_PLAY:
            StepPlay();
            break;
        case LEVEL_WIN:
            StepWin();
            break;
        case LEVEL_FAIL:
            Haptics::Failure();
            break;
        case LEVEL_END:
            en_LevelHandlerState = LEVEL_FINISH;
            break;
        case LEVEL_FINISH:
            StepFinish();
            break;
        // Update never leaves this state by itself; other code has to set LEVEL_START.
        case LEVEL_IDLE:
            break;
    }
    // Runs in every state, so a volume changed before or after play is heard too.
    TrackVolumes();
}

void LevelHandler::StepStart() {
    // Members spawned this very frame have not started yet (their start-up would stop them
    // again right after being sent): the run begins on the frame they all stand ready.
    for (size_t i = 0; i < m_NpcList.size(); ++i)
        if (const Npc_AI* npc = MemberAi(i);
            npc && npc->isActiveAndEnabled() && npc->en_NpcAiState == NPC_AI_DEFAULT)
            return;
    SetRecordLine();
    // Reached only once the loop above finds nobody waiting, so the whole horde is sent in the
    // same frame.
    for (size_t i = 0; i < m_NpcList.size(); ++i)
        if (Npc_AI* npc = MemberAi(i))
            npc->GoToTarget(NPC_AI_HUNT_RUN);
    en_LevelHandlerState = LEVEL_PLAY;
    // Time spent standing before the run must not count towards a stall.
    stall_.Reset();
    if (AudioSource* music = m_LevelMusicSource.get()) {
        if (const GameParameter* gp = GameParameter::instace.get())
            music->volume = gp->fMusicVolume;
        if (a_LevelMusic) {
            music->clip = a_LevelMusic;
            music->loop = true;
            music->Play();
        }
    }
}

void LevelHandler::StepPlay() {
    const GameParameter* gp = GameParameter::instace.get();
    // At least, not only equal: a mission goal sets the count to the total, and a member that
    // dies in the same frame must not carry it past the total and keep the level running.
    if (gp && gp->iDeathEnemyCounter >= gp->iTotalEnemy) {
        Score();
    } else if (HordeStalled()) {
        Warn(fmt::format("no member has moved, struck or been struck for {} s: the level ends",
                         StallWatch::kStallSeconds));
        Score();
    }
}

bool LevelHandler::HordeStalled() {
    // Dead members are left out, so only the living can keep the level going. Each is reported by
    // its index in m_NpcList, which is why a refilled list needs the watch reset.
    return stall_.Still(Time::time, [this](auto&& seen) {
        for (size_t i = 0; i < m_NpcList.size(); ++i)
            if (const Npc_AI* npc = MemberAi(i); npc && !npc->bDead)
                seen(i, m_NpcList[i].get()->transform().position(), npc->fLastBlowTime);
    });
}

void LevelHandler::Score() {
    en_LevelHandlerState = LEVEL_WIN;
    const int j = GetFirstNpsId();
    const Object* first =
        j < static_cast<int>(m_NpcList.size()) ? m_NpcList[static_cast<size_t>(j)].get() : nullptr;
    // An empty horde (or a first member already removed) scores nothing.
    i_Distance = first ? DistanceScore(first->transform().position().z) : 0;
    GameParameter* gp = GameParameter::instace.get();
    if (!gp)
        return;
    gp->iScores = i_Distance;
    gp->iCurentCoins = SaturatingAdd(gp->iCurentCoins, i_Distance);
    if (ProFile::str_PlayerData.iTopScores < gp->iScores) {
        GameEvents::Of(*this).Post(NewRecord{i_Distance});
        gp->iCurentCoins = SaturatingAdd(gp->iCurentCoins, i_Distance);
        b_NewRecord = true;
        if (SoundManager* sound = SoundManager::instance.get())
            sound->PlaySfxSound(NEW_RECORDS);
        if (m_RecordSfx && first)
            scene().Instantiate(*m_RecordSfx, first->transform().position(), Identity());
    }
}

void LevelHandler::StepWin() {
    Haptics::Success();
    f_FinishDelayTime = Time::time + kWinToResults + (b_NewRecord ? kNewRecordExtra : 0.0f);
    en_LevelHandlerState = LEVEL_FINISH;
}

void LevelHandler::NoteOutcome(GameParameter& gp) const {
    const Object* goal = m_Goal.get();
    if (!goal)
        goal = scene().FindByPath("/Obstacles/Gate");
    const ObstacleHandler* obstacle = goal ? goal->GetComponent<ObstacleHandler>() : nullptr;
    gp.bGoalBroken = obstacle && obstacle->bDead;
    gp.iMetresShort =
        goal ? std::max(0, static_cast<int>(goal->transform().position().z) - i_Distance) : -1;
}

void LevelHandler::StepFinish() {
    if (!b_ShowResults && f_FinishDelayTime < Time::time) {
        b_ShowResults = true;
        if (GameParameter* gp = GameParameter::instace.get()) {
            gp->bTaskFail = false;
            NoteOutcome(*gp);
        }
        GameEvents::Of(*this).Post(ResultsDue{});
    }
    if (b_ShowResults)
        en_LevelHandlerState = LEVEL_END;
}

void LevelHandler::TrackVolumes() {
    const GameParameter* gp = GameParameter::instace.get();
    if (!gp)
        return;
    // The last value seen is kept, so a source is written only when the setting changes. It is
    // stored even without a source.
    if (f_MusicVolume != gp->fMusicVolume) {
        f_MusicVolume = gp->fMusicVolume;
        if (AudioSource* s = m_LevelMusicSource.get())
            s->volume = f_MusicVolume;
    }
    if (f_SoundVolume != gp->fSoundVolume) {
        f_SoundVolume = gp->fSoundVolume;
        if (AudioSource* s = m_LevelAmbientSource.get())
            s->volume = f_SoundVolume;
    }
}

bool LevelHandler::PlayBegun() const {
    return en_LevelHandlerState != LEVEL_IDLE;
}

}  // namespace horde
