#include "GameParameter.h"

#include "ProFile.h"
#include "ProFileNumbers.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Localization.h"

namespace horde {
namespace {
const bool kReset = ProcessState::RegisterReset([] {
    GameParameter::instace.reset();
    GameParameter::b_Created = false;
    str_LevelStatistic::fStartTime = 0;
    str_LevelStatistic::fSpendTime = 0;
});
}  // namespace

void GameParameter::Awake() {
    if (b_Created) {
        // The instance that came with an earlier scene stays the only one.
        scene().Destroy(gameObject());
        return;
    }
    instace = Ref<GameParameter>(this);
    scene().DontDestroyOnLoad(gameObject());
    b_Created = true;

    i_TotalLevelCount = 0;
    bTaskFail = false;
    bTaskComplite = false;
    Reset();
    // A value outside the table leaves the interface language as it was.
    if (const auto code = LanguageCode(en_Language))
        Localization::SetLanguage(*code);
    resolutions = Screen::resolutions();
    QualitySettings::SetAntiAliasing(ProFile::str_ProFileData.OPTONS_iAntiAliasing);
    iDifficulty = ProFile::str_PlayerData.iDifficult;
}

void GameParameter::Reset() {
    ProFile::LoadCurentPlayer();  // the first call of the process loads the profile
    if (bResetProFile) {
        ProFile::ResetProFile();
        ProFile::SaveProFile();
    }
    SetLevelParametr();
    pause = false;
    isPlaying = false;
}

void GameParameter::SetLevelParametr() {
    ChangeSoundVolume();
    structPlayerData& p = ProFile::str_PlayerData;
    iLifePoint = p.iCurentLife;
    i_TotalLevelCount = p.i_TotalLevelCount;
    i_CurentLevel = p.i_CurentLevel;
    i_CurentSubLevel = p.i_CurentSubLevel;
    isHelpful = p.iShowHelp != 0;

    // Once tips 1 to 9 have all been shown there is nothing left to tip: switch tips off in the
    // working copy (the next save of the player stores it). Tip 10 does not count.
    if (p.iShowHelp != 0) {
        const int shown[] = {p.iShowHelpful_01, p.iShowHelpful_02, p.iShowHelpful_03,
                             p.iShowHelpful_04, p.iShowHelpful_05, p.iShowHelpful_06,
                             p.iShowHelpful_07, p.iShowHelpful_08, p.iShowHelpful_09};
        int count = 0;
        for (int flag : shown)
            count += flag == 1;
        if (count > 8) {
            p.iShowHelp = 0;
            isHelpful = false;
        }
    }

    bTaskFail = false;
    bTaskComplite = false;
    iScores = 0;
    iUpdateHut = 1;
}

void GameParameter::ChangeSoundVolume() {
    fSoundVolume = ToFloat32(ProFile::str_ProFileData.OPTONS_dSoundVol);
    fMusicVolume = ToFloat32(ProFile::str_ProFileData.OPTONS_dMusicVol);
}

void GameParameter::ResetLevelStatistic() {
    str_LevelStatistic::fStartTime = Time::time;
    str_LevelStatistic::fSpendTime = 0;
}

void GameParameter::LoadProgress(int iCurentPlayer) {
    ProFile::Initialise();  // or the first load would overwrite the new slot index
    ProFile::str_ProFileData.iCurentPlayer = iCurentPlayer;
    ProFile::LoadCurentPlayer();
    ProFile::SaveProFile();
}

void GameParameter::SaveProgress() {
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
}

}  // namespace horde
