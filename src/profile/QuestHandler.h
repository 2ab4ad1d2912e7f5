#pragma once
// The level list: an ordered table whose entry `str_PlayerData.i_CurentLevel` names the scene
// of the next level. It lives with its scene; `instance` is the handler started last.
//
// Readers take the entry through Quest(): the stored level index may be anything (a damaged
// store, a counter that ran past the end), so it is wrapped into the list.
#include <string>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/core/Core.h"

namespace horde {

// One entry of the level list. Only s_Level is read.
struct Quest {
    int ID_InQuestList = 0;
    SceneName s_Level;
    std::string sKey_In;
    std::string sKey_Out;
    float f_TimeLimit = 0;  // s
    int iQuestState = 0;    // not the profile's horde counters
    friend bool operator==(const Quest&, const Quest&) = default;
};

class QuestHandler : public Component {
  public:
    static inline Ref<QuestHandler> instance;

    std::vector<Quest> m_QuestList;  // designer: index 0 first
    int iUnfinishedQuest = -1;       // copy of the level count, taken before the first frame
    int iLastSelectQuest = -1;       // copy of the sub-level counter, likewise

    void Start() override;
    void SetQuestData();

    // The entry for a level index, wrapped into the list (negative indices count from the
    // end); null when the list is empty.
    const Quest* GetQuest(int levelIndex) const;
    // The level index wrapped into [0, size), or 0 for an empty list.
    static int WrapLevelIndex(int levelIndex, size_t size);
};

}  // namespace horde
