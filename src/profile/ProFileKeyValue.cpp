// The profile in the key-value store: one entry per field of the options and of slot 0 (only
// slot 0, whatever the current slot), one per horde counter ("QR_0" ... "QR_19"), and the
// version key, whose presence marks a stored profile. Reals are stored as 32-bit floats.
#include <string>

#include "ProFile.h"
#include "ProFileFields.h"
#include "ProFileNumbers.h"
#include "platform/storage/KeyValueStore.h"

namespace horde {
namespace {
constexpr const char* kVersionKey = "Kestrelwood_2_Ver";

std::string QuestKey(int32_t k) {
    return "QR_" + std::to_string(k);
}
}  // namespace

void ProFile::PleyrPref_SaveProFile() {
    Initialise();
    KeyValueStore& kv = KeyValueStore::Default();
    const structProFileData& o = str_ProFileData;
    const structPlayerData& slot = o.strPlayerData[0];
    for (const OptionInt& f : OptionInts())
        kv.SetInt(f.key, o.*f.member);
    for (const OptionReal& f : OptionReals())
        kv.SetFloat(f.key, ToFloat32(o.*f.member));
    kv.SetString(kPlayerNameKey, slot.sPlayerName);
    for (const PlayerInt& f : PlayerIntsStored())
        kv.SetInt(f.key, slot.*f.member);
    for (int32_t k = 0; k < NUM_QUEST_RECORD; ++k)
        kv.SetInt(QuestKey(k), iQuestState[k]);
    if (!kv.Save())
        NoteSaveFailure(kv.error());
}

void ProFile::PleyrPref_LoadProFile() {
    Initialise();
    KeyValueStore& kv = KeyValueStore::Default();
    if (kv.HasKey(kVersionKey)) {
        // A stored profile: a missing entry reads as 0, 0.0 or "", not as its default.
        structProFileData& o = str_ProFileData;
        structPlayerData& slot = o.strPlayerData[0];
        for (const OptionInt& f : OptionInts())
            o.*f.member = kv.GetInt(f.key);
        for (const OptionReal& f : OptionReals())
            o.*f.member = kv.GetFloat(f.key);
        slot.sPlayerName = kv.GetString(kPlayerNameKey);
        for (const PlayerInt& f : PlayerIntsStored())
            slot.*f.member = kv.GetInt(f.key);
        for (int32_t k = 0; k < NUM_QUEST_RECORD; ++k)
            iQuestState[k] = kv.GetInt(QuestKey(k));
    } else {
        // First start: the version key goes out in the same commit as the defaults.
        kv.SetInt(kVersionKey, 1);
        SaveProFile();
    }
    LoadCurentPlayer();
}

}  // namespace horde
