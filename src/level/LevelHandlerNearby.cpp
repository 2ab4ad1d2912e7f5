// The proximity queries of the level: the once-a-frame snapshots of the horde and of the
// defenders, the grids built on them, and the behaviour of each list entry, cached.
#include "LevelHandler.h"

#include "defenders/GunTurret_AI.h"
#include "horde/Npc_AI.h"
#include "platform/core/Prefetch.h"

namespace horde {

namespace {
// Cells of the proximity grids: about half the usual scan radius (20), so a query reads a few
// cells across the corridor and a handful along it.
constexpr float kNearbyCell = 8;

// The behaviour T of entry i of `list`, looked up once and checked against the entry's object
// at every call, since the handler may rebuild the list under the cache; null when the object
// is gone or has no T. The cache follows the list's length.
template <typename T>
T* CachedBehaviour(const std::vector<Ref<Object>>& list, std::vector<Ref<T>>& cache, size_t i) {
    if (cache.size() != list.size())
        cache.resize(list.size());
    Object* o = list[i].get();
    if (!o)
        return nullptr;
    T* ai = cache[i].get();
    if (!ai || &ai->gameObject() != o) {
        ai = o->GetComponent<T>();
        cache[i] = Ref<T>(ai);
    }
    return ai;
}
}  // namespace

bool LevelHandler::Nearby::Fresh(const std::vector<Ref<Object>>& list, uint64_t v) const {
    return frame == Time::frameCount && version == v && listData == list.data() &&
           listSize == list.size();
}

void LevelHandler::Nearby::Taken(const std::vector<Ref<Object>>& list, uint64_t v) {
    frame = Time::frameCount;
    version = v;
    listData = list.data();
    listSize = list.size();
}

Npc_AI* LevelHandler::MemberAi(size_t i) const {
    return CachedBehaviour(m_NpcList, npcAi_, i);
}

GunTurret_AI* LevelHandler::DefenderAi(size_t i) const {
    return CachedBehaviour(m_EnemyList, turretAi_, i);
}

void LevelHandler::RefreshMembers() const {
    if (members_.Fresh(m_NpcList, listsVersion_))
        return;
    members_.points.clear();
    members_.indices.clear();
    if (npcAi_.size() != m_NpcList.size())
        npcAi_.resize(m_NpcList.size());
    // Once a frame over the whole horde, which a big one keeps out of the caches: ask for each
    // member's life records, then its object and behaviour, then its transform, a few ahead.
    const size_t n = m_NpcList.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) {
            Prefetch(m_NpcList[i + 8].life().get());
            Prefetch(npcAi_[i + 8].life().get());
        }
        if (i + 4 < n)
            if (const Object* o = m_NpcList[i + 4].get()) {
                Prefetch(o);
                Prefetch(npcAi_[i + 4].get());
            }
        if (i + 2 < n)
            if (const Object* o = m_NpcList[i + 2].get())
                Prefetch(&o->transform());
        if (const Npc_AI* ai = MemberAi(i); ai && !ai->bDead) {
            members_.points.push_back(m_NpcList[i].get()->transform().position());
            members_.indices.push_back(static_cast<int>(i));
        }
    }
    members_.grid.Build(members_.points, members_.indices, kNearbyCell);
    members_.Taken(m_NpcList, listsVersion_);
}

void LevelHandler::RefreshDefenders() const {
    if (defenders_.Fresh(m_EnemyList, listsVersion_))
        return;
    defenders_.points.clear();
    defenders_.indices.clear();
    // A "Player" object that is not a turret (a guard, a prop) is never a target.
    for (size_t i = 0; i < m_EnemyList.size(); ++i)
        if (const GunTurret_AI* ai = DefenderAi(i); ai && !ai->bDead) {
            defenders_.points.push_back(m_EnemyList[i].get()->transform().position());
            defenders_.indices.push_back(static_cast<int>(i));
        }
    defenders_.grid.Build(defenders_.points, defenders_.indices, kNearbyCell);
    defenders_.Taken(m_EnemyList, listsVersion_);
}

namespace {
Ref<Object> Entry(const std::vector<Ref<Object>>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)]
                                                          : Ref<Object>();
}
}  // namespace

Ref<Object> LevelHandler::Defender(int i) const {
    return Entry(m_EnemyList, i);
}

Ref<Object> LevelHandler::Member(int i) const {
    return Entry(m_NpcList, i);
}

int LevelHandler::GetEnemyNearby(Vec3 v_CurrentPos, float f_Distance) const {
    if (en_LevelHandlerState == LEVEL_IDLE)
        return -1;
    RefreshDefenders();
    return defenders_.grid.FirstWithin(v_CurrentPos, f_Distance, [this](int i) {
        const GunTurret_AI* ai = turretAi_[static_cast<size_t>(i)].get();
        return ai && !ai->bDead;
    });
}

int LevelHandler::GetPlayerNearby(Vec3 v_CurrentPos, float f_Distance) const {
    if (en_LevelHandlerState == LEVEL_IDLE)
        return -1;
    RefreshMembers();
    return members_.grid.FirstWithin(v_CurrentPos, f_Distance, [this](int i) {
        const Npc_AI* ai = npcAi_[static_cast<size_t>(i)].get();
        return ai && !ai->bDead;
    });
}

}  // namespace horde
