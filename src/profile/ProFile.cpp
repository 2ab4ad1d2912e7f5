/*
 * Keeps the player's progress in static records and moves it between the working copy, the slot
 * array and the selected back-end. Most operations call Initialise first, so whichever runs first
 * builds the defaults and loads the stored profile. Loading or saving a player only copies between
 * working copy and slot; storage is reached through LoadProFile and SaveProFile.
 */
#include "ProFile.h"

#include <algorithm>

#include "platform/core/ProcessState.h"
#include "platform/storage/AppData.h"

namespace horde {
namespace {
struct Setup {
    bool initialised = false;
    int32_t selector = 1;
    std::string saveFailure;
};
Setup& S() {
    static Setup s;
    return s;
}

// With the flag cleared, the next operation loads from storage again. The selector falls back to
// 1, so any other back-end has to be selected anew before that.
const bool kReset = ProcessState::RegisterReset([] {
    S() = Setup{};
    ProFile::iCurenSaveSistem = 1;
    ProFile::str_PlayerData = {};
    ProFile::str_ProFileData = {};
    ProFile::str_ResetPlayerData = {};
    ProFile::iQuestState = {};
    ProFile::sGameName.clear();
    ProFile::sCurentDirectory.clear();
    ProFile::sCurentPat.clear();
});

void ResetHorde() {
    ProFile::iQuestState.fill(0);
    ProFile::iQuestState[0] = 5;  // five drinkers
}
}  // namespace

bool ProFile::initialised() {
    return S().initialised;
}

void ProFile::SelectBackend(int32_t selector) {
    S().selector = selector;
}

void ProFile::Initialise() {
    if (S().initialised)
        return;
    S().initialised = true;  // first: the load below calls back into the operations

    iCurenSaveSistem = S().selector;
    if (iCurenSaveSistem == 0) {
        sGameName = "/Fennoway_01";
        sCurentDirectory = AppData::Folder() + sGameName;
        sCurentPat = AppData::Folder() + sGameName + "/ProFile.dat";
    }
    str_ProFileData = DefaultProFileData();
    ResetHorde();
    // Must come before LoadProFile: slot 0 still holds the defaults here, while afterwards the
    // template would be the stored player.
    SetResetPlayerData();
    LoadCurentPlayer();
    LoadProFile();
}

int32_t ProFile::CurentSlot() {
    // With one slot, a stored 3 or -1 gives slot 0; the field itself keeps its value.
    const int32_t i = str_ProFileData.iCurentPlayer;
    return i >= 0 && i < NUM_SAVE_BLOOKS ? i : 0;
}

int64_t ProFile::TotalHordeCount() {
    Initialise();
    // 64 bits wide, so twenty large entries cannot overflow it. Entries 5, -2 and 3 add up to 8.
    int64_t total = 0;
    for (int32_t n : iQuestState)
        total += std::max(n, 0);
    return total;
}

void ProFile::SetResetPlayerData() {
    Initialise();
    str_ResetPlayerData = str_ProFileData.strPlayerData[0];
}

void ProFile::LoadCurentPlayer() {
    Initialise();
    str_PlayerData = str_ProFileData.strPlayerData[CurentSlot()];
}

void ProFile::SaveCurentPlayer() {
    Initialise();
    str_ProFileData.strPlayerData[CurentSlot()] = str_PlayerData;
}

void ProFile::ResetProFile() {
    Initialise();
    str_ProFileData.strPlayerData[CurentSlot()] = str_ResetPlayerData;
    str_PlayerData = str_ProFileData.strPlayerData[CurentSlot()];
    ResetHorde();
}

void ProFile::LoadProFile() {
    Initialise();
    if (iCurenSaveSistem == 0)
        Ios_LoadProFile();
    else if (iCurenSaveSistem == 1)
        PleyrPref_LoadProFile();
}

const std::string& ProFile::SaveFailure() {
    return S().saveFailure;
}

void ProFile::NoteSaveFailure(const std::string& why) {
    // A later save that succeeds does not clear the reason; a process reset does.
    if (S().saveFailure.empty())
        S().saveFailure = why;
}

void ProFile::SaveProFile() {
    Initialise();
    if (iCurenSaveSistem == 0)
        Ios_SaveProFile();
    else if (iCurenSaveSistem == 1)
        PleyrPref_SaveProFile();
}

}  // namespace horde
