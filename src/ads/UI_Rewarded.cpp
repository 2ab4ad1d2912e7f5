#include "UI_Rewarded.h"

#include <algorithm>
#include <limits>

#include "AdsHandler.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "profile/QuestHandler.h"
#include "ui/GameBarManager.h"
#include "ui/LevelSettings.h"

namespace horde {

void UI_Rewarded::Awake() {
    Ads::AddListener(*this);
}

void UI_Rewarded::OnDestroy() {
    Ads::RemoveListener(*this);
}

void UI_Rewarded::StartRewarded() {
    // A second click while the video plays asks for nothing more.
    if (!b_Requested)
        b_Requested = Ads::Show(AdsHandler::RewardedPlacement());
    Log::Write("StartRewarded()");
}

void UI_Rewarded::OnAdsReady(const std::string& placement) {
    Log::Write("UI_Rewarded: OnAdsReady");
    if (placement == AdsHandler::RewardedPlacement())
        Log::Write("UI_Rewarded: the rewarded video is ready");
}

void UI_Rewarded::OnAdsFinished(const std::string& placement, AdsResult result) {
    if (!b_Requested || placement != AdsHandler::RewardedPlacement())
        return;
    b_Requested = false;
    if (result != AdsResult::Finished) {
        SetNextGameStep();
        return;
    }
    GameParameter* gp = GameParameter::instace.get();
    if (b_CoinsReward && gp) {
        int32_t& coins = ProFile::str_PlayerData.iCoins;
        coins =
            static_cast<int32_t>(std::clamp<int64_t>(int64_t{coins} + int64_t{gp->iCurentCoins} * 3,
                                                     0, std::numeric_limits<int32_t>::max()));
        SetNextGameStep();
    }
    if (b_RecoveryReward) {
        ShowPanel(ClosePanel_1, false);
        ShowPanel(HidePanel_1, false);
        if (GameBarManager* bar = GameBarManager::instance.get()) {
            bar->b_UseRecovery = true;
            bar->SetGameStartPanel();
        }
    }
    if (gp)
        gp->iVideoRewardsCounter = gp->iVideoRewardsStart;
}

void UI_Rewarded::SetNextGameStep() {
    GameParameter* gp = GameParameter::instace.get();
    if (!gp)
        return;
    structPlayerData& p = ProFile::str_PlayerData;
    if (gp->bTaskFail) {
        gp->iScores = 0;
        gp->iCurentCoins = 0;
    } else {
        p.i_TotalLevelCount += 1;
        p.i_CurentSubLevel += 1;
        if (p.i_CurentSubLevel > 0) {
            p.i_CurentSubLevel = 0;
            p.i_CurentLevel += 1;
            const QuestHandler* quests = QuestHandler::instance.get();
            const int count = quests ? static_cast<int>(quests->m_QuestList.size()) : 0;
            if (p.i_CurentLevel > count - 1)
                p.i_CurentLevel = 0;
        }
        p.iCoins = static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.iCoins} + gp->iCurentCoins, 0,
                                                            std::numeric_limits<int32_t>::max()));
        gp->iCurentCoins = 0;
        gp->i_TotalLevelCount = p.i_TotalLevelCount;
        gp->i_CurentLevel = p.i_CurentLevel;
        gp->i_CurentSubLevel = p.i_CurentSubLevel;
        ProFile::SaveCurentPlayer();
        ProFile::SaveProFile();
    }
    ShowPanel(ClosePanel_1, false);
    gp->en_MainMenuState = b_ExitToMainMenu ? GAME_START_MENU : GAME_PLAY_MENU;
    LoadCurrentLevel();
}

}  // namespace horde
