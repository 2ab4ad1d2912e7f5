#include "LevelProgress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "GameBarManager.h"
#include "LevelSettings.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "profile/QuestHandler.h"

namespace horde {
namespace {
// The counters come from storage, where anything may be written: one more stays a count.
int32_t OneMore(int32_t n) {
    return n < std::numeric_limits<int32_t>::max() ? n + 1 : n;
}
}  // namespace

void GoOnFromResults(GameParameter& gp, int times, int wrapTo, const Ref<Object>& panel,
                     bool toMainMenu) {
    // Two ways on tapped in one frame (a failed video answers at once) move the game on once.
    if (gp.bResultsAnswered)
        return;
    gp.bResultsAnswered = true;
    structPlayerData& p = ProFile::str_PlayerData;
    const GameBarManager* bar = GameBarManager::instance.get();
    const Ref<Object> completePanel = bar ? bar->m_CampaignComplete : Ref<Object>();
    bool campaignComplete = false;
    if (gp.bTaskFail) {
        gp.iScores = 0;
        gp.iCurentCoins = 0;
        gp.iLootTaken.clear();
    } else {
        p.i_TotalLevelCount = OneMore(p.i_TotalLevelCount);
        p.i_CurentSubLevel = OneMore(p.i_CurentSubLevel);
        if (p.i_CurentSubLevel > 0) {
            p.i_CurentSubLevel = 0;
            // A stored index below the list starts it again; past it, the list wraps below.
            p.i_CurentLevel = std::max(0, OneMore(p.i_CurentLevel));
            const QuestHandler* quests = QuestHandler::instance.get();
            const int count = quests ? static_cast<int>(quests->m_QuestList.size()) : 0;
            if (p.i_CurentLevel > count - 1) {
                campaignComplete = count > 0 && p.iGameWiner == 0;
                p.i_CurentLevel = wrapTo;
            }
        }
        const int64_t banked = int64_t{gp.iCurentCoins} * times;
        p.iCoins = static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.iCoins} + banked, 0,
                                                            std::numeric_limits<int32_t>::max()));
        gp.iCurentCoins = 0;
        // The bags that paid those coins are gone for good, stored with them.
        for (const int32_t index : gp.iLootTaken)
            if (index >= 0 && index < ProFile::NUM_QUEST_RECORD)
                ProFile::iQuestState[static_cast<size_t>(index)] = 1;
        gp.iLootTaken.clear();
        // Marked before the save, so the panel shows once even if the game ends on it.
        campaignComplete = campaignComplete && completePanel.get();
        if (campaignComplete)
            p.iGameWiner = 1;
        gp.i_TotalLevelCount = p.i_TotalLevelCount;
        gp.i_CurentLevel = p.i_CurentLevel;
        gp.i_CurentSubLevel = p.i_CurentSubLevel;
        ProFile::SaveCurentPlayer();
        ProFile::SaveProFile();
    }
    ShowPanel(panel, false);
    gp.en_MainMenuState = toMainMenu ? GAME_START_MENU : GAME_PLAY_MENU;
    if (campaignComplete)
        ShowPanel(completePanel, true);  // its button loads the level
    else
        LoadCurrentLevel();
}

}  // namespace horde
