/*
 * Publishes the scene's level list and finds entries in it. Start makes this handler the current
 * one and copies two progress counters, which do not follow later changes to the profile.
 */
#include "QuestHandler.h"

#include "ProFile.h"

namespace horde {
namespace {
const bool kReset = ProcessState::RegisterReset([] { QuestHandler::instance.reset(); });
}  // namespace

void QuestHandler::Start() {
    instance = Ref<QuestHandler>(this);
    SetQuestData();
}

void QuestHandler::SetQuestData() {
    ProFile::Initialise();
    iUnfinishedQuest = ProFile::str_PlayerData.i_TotalLevelCount;
    iLastSelectQuest = ProFile::str_PlayerData.i_CurentSubLevel;
}

int QuestHandler::WrapLevelIndex(int levelIndex, size_t size) {
    if (size == 0)
        return 0;
    // Signed arithmetic keeps negative indices meaningful: with 5 levels, -1 gives -1, then 4, and
    // 4 % 5 is 4.
    const long long n = static_cast<long long>(size);
    return static_cast<int>(((levelIndex % n) + n) % n);
}

const Quest* QuestHandler::GetQuest(int levelIndex) const {
    if (m_QuestList.empty())
        return nullptr;
    return &m_QuestList[WrapLevelIndex(levelIndex, m_QuestList.size())];
}

}  // namespace horde
