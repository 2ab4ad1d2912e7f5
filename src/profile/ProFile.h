#pragma once
// The player profile of the whole process: static members only, never an instance, not a scene
// object. The rest of the game reads and writes its records directly by field name:
//   ProFile::str_PlayerData     working copy of the current slot (what play changes)
//   ProFile::str_ProFileData    options and the slot array (what storage holds)
//   ProFile::iQuestState        horde size per zombie kind (entries 0..8), bonus-loot flags
//
// To make a change of the working copy last: SaveCurentPlayer(), then SaveProFile(). A change
// of an option or of iQuestState needs SaveProFile() alone. SaveProFile writes the slot array,
// never the working copy.
//
// Initialise() builds the defaults, then loads the stored profile (a first start stores the
// defaults at once). It runs once per process, at the first call of any operation below; the
// program and the first GameParameter call one before anything reads a field.
#include <array>
#include <cstdint>
#include <string>

#include "ProFileRecords.h"

namespace horde {

class ProFile {
  public:
    ProFile() = delete;

    static constexpr int32_t NUM_SAVE_BLOOKS = kNumSaveBlocks;
    static constexpr int32_t NUM_QUEST_RECORD = 20;
    // Storage back-end: 0 = binary file, 1 = key-value store; any other value stores and loads
    // nothing. Set at initialisation from SelectBackend (1 unless asked otherwise).
    static inline int32_t iCurenSaveSistem = 1;

    static inline structPlayerData str_PlayerData;
    static inline structProFileData str_ProFileData;
    static inline structPlayerData str_ResetPlayerData;  // the defaults, for ResetProFile
    static inline std::array<int32_t, NUM_QUEST_RECORD> iQuestState{};

    // The binary back-end's folder name, folder and file; empty with the key-value store.
    static inline std::string sGameName;
    static inline std::string sCurentDirectory;
    static inline std::string sCurentPat;

    static void SetResetPlayerData();  // template := slot 0
    static void LoadCurentPlayer();    // working copy := current slot
    static void SaveCurentPlayer();    // current slot := working copy
    // Current slot and working copy := the defaults; a horde of five drinkers. Writes nothing.
    static void ResetProFile();
    static void LoadProFile();  // from the selected back-end
    static void SaveProFile();  // to the selected back-end
    // Why the first save that failed since the process state was last reset failed ("cannot
    // open .../prefs.sqlite3: ..."), or empty: a folder the player cannot write keeps nothing
    // the run earns, and the commands say so once.
    static const std::string& SaveFailure();

    // The two back-ends; LoadProFile and SaveProFile pick one.
    static void PleyrPref_LoadProFile();
    static void PleyrPref_SaveProFile();
    static void Ios_LoadProFile();
    static void Ios_SaveProFile();
    static void NoteSaveFailure(const std::string& why);  // keeps the first

    // ---- process setup
    static void Initialise();  // once; later calls do nothing
    static bool initialised();
    // The back-end the next initialisation selects (the program's --backend, tests).
    static void SelectBackend(int32_t selector);

    // ---- guarded readers: stored values are kept as they are, however odd; these make
    // their use safe.
    // The slot that iCurentPlayer names, or slot 0 when it names none.
    static int32_t CurentSlot();
    // The horde size: the sum of every iQuestState entry, negative entries counted as 0.
    static int64_t TotalHordeCount();
};

}  // namespace horde
