/*
 * Describes the profile's fields as tables, so that code can walk over them instead of naming each
 * one. A row ties a field's name to its storage key and to a pointer to the member, which is
 * applied to whichever record is at hand. Options are split by value type into integers and reals,
 * while the player's integers come in two orders. The stored order is the full table; the declared
 * order is a list of names from which a second table is built on first use. The four functions at
 * the end give read-only views of these tables.
 */
#include "ProFileFields.h"

#include <string_view>
#include <vector>

namespace horde {
namespace {
// Some keys do not say what they hold ("Ad_iScrWidth" is the vibration switch, "Ad_SpeedLimit"
// the record, "Ad_CurLevel" the level count): they are the names stored profiles already use.
constexpr OptionInt kOptionInts[] = {
    {"iUseCurentProfile", "Ad_iUse", &structProFileData::iUseCurentProfile},
    {"iCurentPlayer", "Ad_iCurentPlayer", &structProFileData::iCurentPlayer},
    {"OPTONS_iAntiAliasing", "Ad_iVideoMode", &structProFileData::OPTONS_iAntiAliasing},
    {"OPTONS_iFullScren", "Ad_iFullScren", &structProFileData::OPTONS_iFullScren},
    {"OPTONS_iVibration", "Ad_iScrWidth", &structProFileData::OPTONS_iVibration},
    {"OPTONS_iScrHeight", "Ad_iScrHeight", &structProFileData::OPTONS_iScrHeight},
};
// Reals need a table of their own because a pointer to member carries the member's type.
// OPTONS_Sensitivity sits under "Ad_Rezerv_01", so the reserve fields that follow start at 02.
// Changing a key here would cut the field off from values already stored under the old one.
constexpr OptionReal kOptionReals[] = {
    {"OPTONS_dAspectRatio", "Ad_dAspectRatio", &structProFileData::OPTONS_dAspectRatio},
    {"OPTONS_dSoundVol", "Ad_dSoundVol", &structProFileData::OPTONS_dSoundVol},
    {"OPTONS_dMusicVol", "Ad_dMusicVol", &structProFileData::OPTONS_dMusicVol},
    {"OPTONS_dSFXVol", "Ad_dSFXVol", &structProFileData::OPTONS_dSFXVol},
    {"OPTONS_Sensitivity", "Ad_Rezerv_01", &structProFileData::OPTONS_Sensitivity},
    {"OPTONS_Rezerv_02", "Ad_Rezerv_02", &structProFileData::OPTONS_Rezerv_02},
    {"OPTONS_Rezerv_03", "Ad_Rezerv_03", &structProFileData::OPTONS_Rezerv_03},
    {"OPTONS_Rezerv_04", "Ad_Rezerv_04", &structProFileData::OPTONS_Rezerv_04},
};
// Names and keys do not run in step, so a key can't be derived from its field: "Ad_iUseCurSl"
// belongs to iGameFail, while iUseCurentSlot is under "Ad_Reserv_05". A new player field needs a
// row here and its name in kPlayerDeclaredOrder; with the row alone, PlayerIntsDeclared would
// leave it out.
constexpr PlayerInt kPlayerStoredOrder[] = {
    {"iUseCurentSlot", "Ad_Reserv_05", &structPlayerData::iUseCurentSlot},
    {"iGameFail", "Ad_iUseCurSl", &structPlayerData::iGameFail},
    {"iDifficult", "Ad_iDiff", &structPlayerData::iDifficult},
    {"iTopScores", "Ad_SpeedLimit", &structPlayerData::iTopScores},
    {"i_TotalLevelCount", "Ad_CurLevel", &structPlayerData::i_TotalLevelCount},
    {"iScoress", "Ad_iScoress", &structPlayerData::iScoress},
    {"i_CurentLevel", "Ad_i_CurentLevel", &structPlayerData::i_CurentLevel},
    {"iCoins", "Ad_iCoins", &structPlayerData::iCoins},
    {"iShowHelp", "Ad_iShowHelp", &structPlayerData::iShowHelp},
    {"iUpdateHut", "Ad_UpdateHut", &structPlayerData::iUpdateHut},
    {"iCurentLife", "Ad_Reserv_03", &structPlayerData::iCurentLife},
    {"i_FerstStart", "Ad_Reserv_04", &structPlayerData::i_FerstStart},
    {"i_TimeLimit", "Ad_Reserv_06", &structPlayerData::i_TimeLimit},
    {"iGameWiner", "Ad_Reserv_07", &structPlayerData::iGameWiner},
    {"i_CurentSubLevel", "Ad_i_CurentSubLevel", &structPlayerData::i_CurentSubLevel},
    {"i_Car", "Ad_i_Car", &structPlayerData::i_Car},
    {"i_SelectCar", "Ad_Bo01", &structPlayerData::i_SelectCar},
    {"iBonus01", "Ad_Bo011", &structPlayerData::iBonus01},
    {"iBonus02", "Ad_Bo02", &structPlayerData::iBonus02},
    {"iBonus03", "Ad_Bo03", &structPlayerData::iBonus03},
    {"iBonus04", "Ad_Bo04", &structPlayerData::iBonus04},
    {"iBonus05", "Ad_Bo05", &structPlayerData::iBonus05},
    {"iBonus06", "Ad_Bo06", &structPlayerData::iBonus06},
    {"iBonus07", "Ad_Bo07", &structPlayerData::iBonus07},
    {"iBonus08", "Ad_Bo08", &structPlayerData::iBonus08},
    {"iBonus09", "Ad_Bo09", &structPlayerData::iBonus09},
    {"iBonus10", "Ad_Bo10", &structPlayerData::iBonus10},
    {"iShowHelpful_01", "Ad_UnloLe_01", &structPlayerData::iShowHelpful_01},
    {"iShowHelpful_02", "Ad_UnloLe_02", &structPlayerData::iShowHelpful_02},
    {"iShowHelpful_03", "Ad_UnloLe_03", &structPlayerData::iShowHelpful_03},
    {"iShowHelpful_04", "Ad_UnloLe_04", &structPlayerData::iShowHelpful_04},
    {"iShowHelpful_05", "Ad_UnloLe_05", &structPlayerData::iShowHelpful_05},
    {"iShowHelpful_06", "Ad_UnloLe_06", &structPlayerData::iShowHelpful_06},
    {"iShowHelpful_07", "Ad_UnloLe_07", &structPlayerData::iShowHelpful_07},
    {"iShowHelpful_08", "Ad_UnloLe_08", &structPlayerData::iShowHelpful_08},
    {"iShowHelpful_09", "Ad_UnloLe_09", &structPlayerData::iShowHelpful_09},
    {"iShowHelpful_10", "Ad_UnloLe_10", &structPlayerData::iShowHelpful_10},
    {"i_BoostLevel", "Ad_ItCoPa_01", &structPlayerData::i_BoostLevel},
    {"i_AccelerationLevel", "Ad_ItCoPa_02", &structPlayerData::i_AccelerationLevel},
    {"i_JumpLevel", "Ad_ItCoPa_03", &structPlayerData::i_JumpLevel},
    {"iItemCollectParts_04", "Ad_ItCoPa_04", &structPlayerData::iItemCollectParts_04},
    {"iItemCollectParts_05", "Ad_ItCoPa_05", &structPlayerData::iItemCollectParts_05},
    {"iItemCollectParts_06", "Ad_ItCoPa_06", &structPlayerData::iItemCollectParts_06},
    {"iItemCollectParts_07", "Ad_ItCoPa_07", &structPlayerData::iItemCollectParts_07},
    {"iItemCollectParts_08", "Ad_ItCoPa_08", &structPlayerData::iItemCollectParts_08},
    {"iItemCollectParts_09", "Ad_ItCoPa_09", &structPlayerData::iItemCollectParts_09},
    {"iItemCollectParts_10", "Ad_ItCoPa_10", &structPlayerData::iItemCollectParts_10},
};
// The same fields in the order the record declares them (how `horde profile show` lists them);
// each name is looked up in the stored table, so a key or member is written down only once.
constexpr const char* kPlayerDeclaredOrder[] = {
    "iUseCurentSlot",
    "iGameFail",
    "iDifficult",
    "iScoress",
    "iCoins",
    "iShowHelp",
    "iUpdateHut",
    "iTopScores",
    "iCurentLife",
    "i_FerstStart",
    "i_TimeLimit",
    "iGameWiner",
    "i_Car",
    "i_TotalLevelCount",
    "i_CurentLevel",
    "i_CurentSubLevel",
    "i_SelectCar",
    "iBonus01",
    "iBonus02",
    "iBonus03",
    "iBonus04",
    "iBonus05",
    "iBonus06",
    "iBonus07",
    "iBonus08",
    "iBonus09",
    "iBonus10",
    "iShowHelpful_01",
    "iShowHelpful_02",
    "iShowHelpful_03",
    "iShowHelpful_04",
    "iShowHelpful_05",
    "iShowHelpful_06",
    "iShowHelpful_07",
    "iShowHelpful_08",
    "iShowHelpful_09",
    "iShowHelpful_10",
    "i_BoostLevel",
    "i_AccelerationLevel",
    "i_JumpLevel",
    "iItemCollectParts_04",
    "iItemCollectParts_05",
    "iItemCollectParts_06",
    "iItemCollectParts_07",
    "iItemCollectParts_08",
    "iItemCollectParts_09",
    "iItemCollectParts_10",
};
}  // namespace

// The table has static storage, so the returned span stays valid after the call; the same holds
// for the next two functions.
std::span<const OptionInt> OptionInts() {
    return kOptionInts;
}
std::span<const OptionReal> OptionReals() {
    return kOptionReals;
}
std::span<const PlayerInt> PlayerIntsStored() {
    return kPlayerStoredOrder;
}
// Holds the same 47 rows as PlayerIntsStored in another order: iTopScores is fourth there and
// eighth here, iScoress sixth there and fourth here. An index into one list must not be used with
// the other.
std::span<const PlayerInt> PlayerIntsDeclared() {
    // Built by the lambda on the first call and kept, since a span owns nothing and would dangle
    // over a local vector. Initialisation of a function-local static is thread-safe, so
    // simultaneous first calls build it once.
    static const std::vector<PlayerInt> declared = [] {
        std::vector<PlayerInt> out;
        // The names drive the outer loop, which is what gives the result their order; with the
        // loops swapped it would come out in stored order. The string_view compares characters,
        // not pointers. A name without a matching row is skipped silently, so a misspelling
        // shortens the list instead of failing the build.
        for (const char* name : kPlayerDeclaredOrder)
            for (const PlayerInt& f : kPlayerStoredOrder)
                if (std::string_view(f.name) == name)
                    out.push_back(f);
        return out;
    }();
    return declared;
}

}  // namespace horde
