#pragma once
// The records of the player profile. Plain values: assignment copies every field, the name
// included. The member initialisers are the defaults of a new profile (a slot's name,
// "Player_" and its index, is given by ProFile when it builds the slots).
#include <array>
#include <cstdint>
#include <string>

namespace horde {

// One save slot.
struct structPlayerData {
    std::string sPlayerName;
    int32_t iUseCurentSlot = 0;
    int32_t iGameFail = 0;
    int32_t iDifficult = 1;  // copied into GameParameter::iDifficulty
    int32_t iScoress = 0;
    int32_t iCoins = 0;     // the coin balance
    int32_t iShowHelp = 1;  // tips on (non-zero) or off
    int32_t iUpdateHut = 0;
    int32_t iTopScores = 0;  // best distance reached
    int32_t iCurentLife = 4;
    int32_t i_FerstStart = 0;
    int32_t i_TimeLimit = 1;
    int32_t iGameWiner = 0;
    int32_t i_Car = 0;              // unlocked market units
    int32_t i_TotalLevelCount = 1;  // levels completed plus one; negative opens on the help
    int32_t i_CurentLevel = 0;      // index into the level list (QuestHandler)
    int32_t i_CurentSubLevel = 0;
    int32_t i_SelectCar = 0;
    int32_t iBonus01 = 0, iBonus02 = 0, iBonus03 = 0, iBonus04 = 0, iBonus05 = 0;
    int32_t iBonus06 = 0, iBonus07 = 0, iBonus08 = 0, iBonus09 = 0, iBonus10 = 0;
    // 1 once the tip has been shown.
    int32_t iShowHelpful_01 = 0, iShowHelpful_02 = 0, iShowHelpful_03 = 0, iShowHelpful_04 = 0,
            iShowHelpful_05 = 0, iShowHelpful_06 = 0, iShowHelpful_07 = 0, iShowHelpful_08 = 0,
            iShowHelpful_09 = 0, iShowHelpful_10 = 0;
    int32_t i_BoostLevel = 0;
    int32_t i_AccelerationLevel = 0;
    int32_t i_JumpLevel = 0;
    int32_t iItemCollectParts_04 = 0, iItemCollectParts_05 = 0, iItemCollectParts_06 = 0,
            iItemCollectParts_07 = 0, iItemCollectParts_08 = 0, iItemCollectParts_09 = 0,
            iItemCollectParts_10 = 0;

    friend bool operator==(const structPlayerData&, const structPlayerData&) = default;
};

inline constexpr int32_t kNumSaveBlocks = 1;

// The options, and the save slots.
struct structProFileData {
    int32_t iUseCurentProfile = 0;
    int32_t iCurentPlayer = 0;  // the current slot
    int32_t OPTONS_iAntiAliasing = 0;
    int32_t OPTONS_iFullScren = 0;
    int32_t OPTONS_iVibration = 1;  // haptics on (non-zero) or off
    int32_t OPTONS_iScrHeight = 768;
    double OPTONS_dAspectRatio = 1.333f;  // a float widened: 1.3329999446868896
    double OPTONS_dSoundVol = 1.0;
    double OPTONS_dMusicVol = 1.0;
    double OPTONS_dSFXVol = 1.0;
    double OPTONS_Sensitivity = 18.0;
    double OPTONS_Rezerv_02 = 0.0;
    double OPTONS_Rezerv_03 = 0.0;
    double OPTONS_Rezerv_04 = 0.0;
    std::array<structPlayerData, kNumSaveBlocks> strPlayerData;

    friend bool operator==(const structProFileData&, const structProFileData&) = default;
};

}  // namespace horde

namespace horde {

// A new profile: the defaults above, every slot named "Player_" and its index.
structProFileData DefaultProFileData();

}  // namespace horde
