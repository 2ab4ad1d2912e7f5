/*
 * Checks what a profile keeps through saves, loads and resets, on the binary file and on the
 * key-value store. The state under test is static in ProFile: str_PlayerData is the working copy
 * of the player, str_ProFileData the whole record with its player slot, and iQuestState the horde
 * counts. SaveCurentPlayer copies the working copy into the slot and SaveProFile writes the record
 * out, so the tests call them in that order. NewProcess in between drops the memory, so what the
 * next load finds can only come from storage.
 */
#include "profile/ProFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "ProfileFixture.h"
#include "platform/storage/KeyValueStore.h"
#include "profile/ProFileFields.h"

using namespace horde;
using horde::test::kBinary;
using horde::test::kKeyValue;

namespace {

// Several of these defaults are not zero (level count, help, time limit, difficulty, 4 lives), so
// a record that was merely zeroed fails here.
void ExpectDefaultPlayer(const structPlayerData& p) {
    EXPECT_EQ(p.sPlayerName, "Player_0");
    EXPECT_EQ(p.iCoins, 0);
    EXPECT_EQ(p.iTopScores, 0);
    EXPECT_EQ(p.i_TotalLevelCount, 1);
    EXPECT_EQ(p.i_CurentLevel, 0);
    EXPECT_EQ(p.i_CurentSubLevel, 0);
    EXPECT_EQ(p.iShowHelp, 1);
    EXPECT_EQ(p.i_TimeLimit, 1);
    EXPECT_EQ(p.iDifficult, 1);
    EXPECT_EQ(p.iCurentLife, 4);
    EXPECT_EQ(p.iShowHelpful_01, 0);
    EXPECT_EQ(p.iItemCollectParts_10, 0);
}

std::array<int32_t, 20> FiveDrinkers() {
    std::array<int32_t, 20> q{};
    q[0] = 5;
    return q;
}

// Every field a value of its own, so that a field stored under the wrong key shows.
void FillDistinct(structProFileData& o, structPlayerData& p) {
    int32_t v = 100;
    for (const OptionInt& f : OptionInts())
        o.*f.member = v++;
    // Each step adds a third, starting at 0.1 + 1/3 = 0.4333..., to get doubles that a float
    // rounds; a store that keeps single precision then shows in the comparison.
    double r = 0.1;
    for (const OptionReal& f : OptionReals())
        o.*f.member = (r += 1.0 / 3.0);
    p.sPlayerName = "Zombie \xE2\x98\xA0 name";
    for (const PlayerInt& f : PlayerIntsDeclared())
        p.*f.member = v++;
    // These two come after the loop, which would overwrite them. They are the limits of int32_t;
    // the lower one is a subtraction because 2147483648 does not fit an int.
    p.iCoins = 2147483647;
    p.iScoress = -2147483647 - 1;
}

// The parameter is the back end handed to NewProcess. SetUp has selected the key-value store by
// then, so each test here calls NewProcess(GetParam()) before it touches ProFile.
class ProFileBackends : public test::ProfileTest, public testing::WithParamInterface<int> {};

TEST_P(ProFileBackends, AFirstStartStoresTheDefaultsAtOnceForTheNextProcess) {
    NewProcess(GetParam());
    ProFile::Initialise();
    ExpectDefaultPlayer(ProFile::str_PlayerData);
    EXPECT_EQ(ProFile::str_PlayerData, ProFile::str_ProFileData.strPlayerData[0]);
    EXPECT_EQ(ProFile::str_ResetPlayerData, ProFile::str_PlayerData);
    EXPECT_EQ(ProFile::iQuestState, FiveDrinkers());
    const structProFileData& o = ProFile::str_ProFileData;
    EXPECT_EQ(o.OPTONS_iVibration, 1);
    EXPECT_EQ(o.OPTONS_iScrHeight, 768);
    EXPECT_EQ(o.OPTONS_dSoundVol, 1.0);
    EXPECT_EQ(o.OPTONS_dMusicVol, 1.0);
    // This is 1.333 rounded to float and widened back to double. Like 1.0 and 18.0 it is unchanged
    // by a trip through a float, so the reload below can be compared exactly on both back ends.
    EXPECT_EQ(o.OPTONS_dAspectRatio, 1.3329999446868896);
    EXPECT_EQ(o.OPTONS_Sensitivity, 18.0);

    if (GetParam() == kKeyValue) {
        EXPECT_TRUE(ProFile::sCurentPat.empty() && ProFile::sCurentDirectory.empty() &&
                    ProFile::sGameName.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "Fennoway_01")) << "no file operation";
        // A second store opened on the same file sees what was written to it, not what ProFile
        // holds in memory, which shows that Initialise saved the defaults without a call of
        // SaveProFile.
        KeyValueStore stored(StoreFile());  // what a new process finds
        EXPECT_EQ(stored.GetInt("Kestrelwood_2_Ver"), 1);
        EXPECT_EQ(stored.GetString("Ad_sPlayerName"), "Player_0");
        EXPECT_EQ(stored.GetInt("QR_0"), 5);
        EXPECT_EQ(stored.GetFloat("Ad_dMusicVol"), 1.0f);
    } else {
        EXPECT_EQ(ProFile::sCurentPat, ProfileFile());
        EXPECT_EQ(ProFile::sCurentDirectory, dir / "Fennoway_01");
        EXPECT_EQ(std::filesystem::file_size(ProfileFile()), 285u);
        EXPECT_FALSE(std::filesystem::exists(StoreFile()));
    }

    const structProFileData first = ProFile::str_ProFileData;
    NewProcess(GetParam());
    ProFile::Initialise();
    EXPECT_EQ(ProFile::str_ProFileData, first);
    EXPECT_EQ(ProFile::str_PlayerData, first.strPlayerData[0]);
}

TEST_P(ProFileBackends, SaveProFileWritesTheSlotAsOfTheLastSaveCurentPlayer) {
    NewProcess(GetParam());
    ProFile::str_PlayerData.iCoins = 10;  // the first operation loads over this
    ProFile::LoadCurentPlayer();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 0);
    // From here the profile is loaded, so the 10 stays. SaveCurentPlayer puts it in the slot; the
    // 20 and the new name reach only the working copy, so SaveProFile writes 10 and Player_0.
    ProFile::str_PlayerData.iCoins = 10;
    ProFile::SaveCurentPlayer();
    ProFile::str_PlayerData.iCoins = 20;
    ProFile::str_PlayerData.sPlayerName = "not saved";
    ProFile::SaveProFile();
    NewProcess(GetParam());
    ProFile::LoadCurentPlayer();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 10);
    EXPECT_EQ(ProFile::str_PlayerData.sPlayerName, "Player_0");
}

TEST_P(ProFileBackends, ResetProFileRestoresTheNewProfileDefaultsNotTheStoredOnes) {
    NewProcess(GetParam());
    ProFile::Initialise();
    structPlayerData& p = ProFile::str_PlayerData;
    p.sPlayerName = "Hero";
    p.iCoins = 900;
    p.iTopScores = 312;
    p.i_TotalLevelCount = 7;
    p.i_CurentLevel = 6;
    p.i_CurentSubLevel = 2;
    p.iShowHelp = 0;
    ProFile::iQuestState = {3, 2, 1, 0, 0, 0, 0, 0, 4};
    ProFile::str_ProFileData.OPTONS_iVibration = 0;
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();

    // The reset must run on a profile loaded with these values: defaults wrongly taken from the
    // store, such as 900 coins, would then differ from those of a new profile.
    NewProcess(GetParam());
    ProFile::Initialise();
    ASSERT_EQ(ProFile::str_PlayerData.iCoins, 900);
    ProFile::ResetProFile();
    ExpectDefaultPlayer(ProFile::str_PlayerData);
    EXPECT_EQ(ProFile::str_PlayerData, structPlayerData(DefaultProFileData().strPlayerData[0]));
    EXPECT_EQ(ProFile::str_ProFileData.strPlayerData[0], ProFile::str_PlayerData);
    EXPECT_EQ(ProFile::iQuestState, FiveDrinkers());
    EXPECT_EQ(ProFile::str_ProFileData.OPTONS_iVibration, 0) << "options are not reset";

    // ResetProFile has already put the defaults in the slot, so SaveProFile alone stores them,
    // with no SaveCurentPlayer before it.
    ProFile::SaveProFile();
    NewProcess(GetParam());
    ProFile::Initialise();
    ExpectDefaultPlayer(ProFile::str_PlayerData);
}

INSTANTIATE_TEST_SUITE_P(Each, ProFileBackends, testing::Values(kBinary, kKeyValue),
                         test::BackendName);

using ProFileKeyValue = test::ProfileTest;

TEST_F(ProFileKeyValue, EveryFieldIsStoredUnderItsKeyAndRealsKeepSinglePrecision) {
    ProFile::Initialise();
    FillDistinct(ProFile::str_ProFileData, ProFile::str_PlayerData);
    for (int k = 0; k < 20; ++k)
        ProFile::iQuestState[k] = 1000 + k;
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
    // Taken after both saves, so the slot in it holds the filled player, while the reals are still
    // the full doubles: saving does not round the record in memory.
    const structProFileData saved = ProFile::str_ProFileData;
    const auto quests = ProFile::iQuestState;

    // The stored names, as profiles already on players' devices have them.
    const std::pair<const char*, int32_t structProFileData::*> optionInts[] = {
        {"Ad_iUse", &structProFileData::iUseCurentProfile},
        {"Ad_iCurentPlayer", &structProFileData::iCurentPlayer},
        {"Ad_iVideoMode", &structProFileData::OPTONS_iAntiAliasing},
        {"Ad_iFullScren", &structProFileData::OPTONS_iFullScren},
        {"Ad_iScrWidth", &structProFileData::OPTONS_iVibration},
        {"Ad_iScrHeight", &structProFileData::OPTONS_iScrHeight},
    };
    const std::pair<const char*, double structProFileData::*> optionReals[] = {
        {"Ad_dAspectRatio", &structProFileData::OPTONS_dAspectRatio},
        {"Ad_dSoundVol", &structProFileData::OPTONS_dSoundVol},
        {"Ad_dMusicVol", &structProFileData::OPTONS_dMusicVol},
        {"Ad_dSFXVol", &structProFileData::OPTONS_dSFXVol},
        {"Ad_Rezerv_01", &structProFileData::OPTONS_Sensitivity},
        {"Ad_Rezerv_02", &structProFileData::OPTONS_Rezerv_02},
        {"Ad_Rezerv_03", &structProFileData::OPTONS_Rezerv_03},
        {"Ad_Rezerv_04", &structProFileData::OPTONS_Rezerv_04},
    };
    using P = structPlayerData;
    // Some keys do not match their fields: Ad_SpeedLimit keeps iTopScores and Ad_Reserv_03 keeps
    // iCurentLife. Renaming one would lose the value in stored profiles, as a missing key loads as
    // 0. The pairs are written out here because a wrong name in the field tables would otherwise
    // be checked against itself.
    const std::pair<const char*, int32_t P::*> playerInts[] = {
        {"Ad_Reserv_05", &P::iUseCurentSlot},
        {"Ad_iUseCurSl", &P::iGameFail},
        {"Ad_iDiff", &P::iDifficult},
        {"Ad_SpeedLimit", &P::iTopScores},
        {"Ad_CurLevel", &P::i_TotalLevelCount},
        {"Ad_iScoress", &P::iScoress},
        {"Ad_i_CurentLevel", &P::i_CurentLevel},
        {"Ad_iCoins", &P::iCoins},
        {"Ad_iShowHelp", &P::iShowHelp},
        {"Ad_UpdateHut", &P::iUpdateHut},
        {"Ad_Reserv_03", &P::iCurentLife},
        {"Ad_Reserv_04", &P::i_FerstStart},
        {"Ad_Reserv_06", &P::i_TimeLimit},
        {"Ad_Reserv_07", &P::iGameWiner},
        {"Ad_i_CurentSubLevel", &P::i_CurentSubLevel},
        {"Ad_i_Car", &P::i_Car},
        {"Ad_Bo01", &P::i_SelectCar},
        {"Ad_Bo011", &P::iBonus01},
        {"Ad_Bo02", &P::iBonus02},
        {"Ad_Bo03", &P::iBonus03},
        {"Ad_Bo04", &P::iBonus04},
        {"Ad_Bo05", &P::iBonus05},
        {"Ad_Bo06", &P::iBonus06},
        {"Ad_Bo07", &P::iBonus07},
        {"Ad_Bo08", &P::iBonus08},
        {"Ad_Bo09", &P::iBonus09},
        {"Ad_Bo10", &P::iBonus10},
        {"Ad_UnloLe_01", &P::iShowHelpful_01},
        {"Ad_UnloLe_02", &P::iShowHelpful_02},
        {"Ad_UnloLe_03", &P::iShowHelpful_03},
        {"Ad_UnloLe_04", &P::iShowHelpful_04},
        {"Ad_UnloLe_05", &P::iShowHelpful_05},
        {"Ad_UnloLe_06", &P::iShowHelpful_06},
        {"Ad_UnloLe_07", &P::iShowHelpful_07},
        {"Ad_UnloLe_08", &P::iShowHelpful_08},
        {"Ad_UnloLe_09", &P::iShowHelpful_09},
        {"Ad_UnloLe_10", &P::iShowHelpful_10},
        {"Ad_ItCoPa_01", &P::i_BoostLevel},
        {"Ad_ItCoPa_02", &P::i_AccelerationLevel},
        {"Ad_ItCoPa_03", &P::i_JumpLevel},
        {"Ad_ItCoPa_04", &P::iItemCollectParts_04},
        {"Ad_ItCoPa_05", &P::iItemCollectParts_05},
        {"Ad_ItCoPa_06", &P::iItemCollectParts_06},
        {"Ad_ItCoPa_07", &P::iItemCollectParts_07},
        {"Ad_ItCoPa_08", &P::iItemCollectParts_08},
        {"Ad_ItCoPa_09", &P::iItemCollectParts_09},
        {"Ad_ItCoPa_10", &P::iItemCollectParts_10},
    };
    KeyValueStore stored(StoreFile());
    for (auto [key, m] : optionInts)
        EXPECT_EQ(stored.GetInt(key), saved.*m) << key;
    for (auto [key, m] : optionReals)
        EXPECT_EQ(stored.GetFloat(key), static_cast<float>(saved.*m)) << key;
    EXPECT_EQ(stored.GetString("Ad_sPlayerName"), saved.strPlayerData[0].sPlayerName);
    for (auto [key, m] : playerInts)
        EXPECT_EQ(stored.GetInt(key), saved.strPlayerData[0].*m) << key;
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(stored.GetInt("QR_" + std::to_string(k)), quests[k]);

    test::ProfileTest::NewProcess(kKeyValue);
    ProFile::Initialise();
    // Only the reals may change on the way: each comes back as the double of its float, while the
    // integers and the name must return exactly.
    structProFileData expected = saved;
    for (auto [key, m] : optionReals)
        expected.*m = static_cast<float>(saved.*m);
    EXPECT_EQ(ProFile::str_ProFileData, expected);
    EXPECT_NE(ProFile::str_ProFileData.OPTONS_dSoundVol, saved.OPTONS_dSoundVol)
        << "the test's reals must not all be floats already";
    EXPECT_EQ(ProFile::iQuestState, quests);
}

TEST_F(ProFileKeyValue, AStoredProfileWithoutHordeEntriesLoadsNoDrinkersAndNoDefaults) {
    {
        // The block ends this store's life before ProFile opens the same file. A store with a
        // version and coins counts as a profile, so the keys it lacks load as 0 or an empty
        // string.
        KeyValueStore kv(StoreFile());
        kv.SetInt("Kestrelwood_2_Ver", 1);
        kv.SetInt("Ad_iCoins", 40);
        ASSERT_TRUE(kv.Save());
    }
    ProFile::Initialise();
    EXPECT_EQ(ProFile::iQuestState, (std::array<int32_t, 20>{}));
    EXPECT_EQ(ProFile::TotalHordeCount(), 0);
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 40);
    EXPECT_EQ(ProFile::str_PlayerData.sPlayerName, "");
    EXPECT_EQ(ProFile::str_PlayerData.iDifficult, 0);
    EXPECT_EQ(ProFile::str_ProFileData.OPTONS_dSoundVol, 0.0);
    EXPECT_FALSE(KeyValueStore(StoreFile()).HasKey("QR_0")) << "a load writes nothing";
}

TEST_F(ProFileKeyValue, TheCurrentSlotIndexNeverChangesWhichRecordIsStored) {
    ProFile::Initialise();
    // With 3 set before the load and the save, a slot picked by this index would miss record 0,
    // and the 42 coins would not come back.
    ProFile::str_ProFileData.iCurentPlayer = 3;  // names no slot: there is only one
    ProFile::LoadCurentPlayer();
    ProFile::str_PlayerData.iCoins = 42;
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
    {
        KeyValueStore stored(StoreFile());
        EXPECT_EQ(stored.GetInt("Ad_iCurentPlayer"), 3);
        EXPECT_EQ(stored.GetInt("Ad_iCoins"), 42);
    }
    NewProcess(kKeyValue);
    ProFile::Initialise();
    EXPECT_EQ(ProFile::str_ProFileData.iCurentPlayer, 3) << "the stored value is kept as it is";
    EXPECT_EQ(ProFile::CurentSlot(), 0);
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 42);
}

TEST_F(ProFileKeyValue, OddStoredHordeCountsAreKeptAndCountedSafely) {
    {
        KeyValueStore kv(StoreFile());
        kv.SetInt("Kestrelwood_2_Ver", 1);
        kv.SetInt("QR_0", 2147483647);
        kv.SetInt("QR_1", -7);
        kv.SetInt("QR_19", 5);
        ASSERT_TRUE(kv.Save());
    }
    ProFile::Initialise();
    EXPECT_EQ(ProFile::iQuestState[0], 2147483647);
    EXPECT_EQ(ProFile::iQuestState[1], -7);
    // The negative count adds nothing, and the sum goes beyond int32_t: 2147483647 + 5 =
    // 2147483652, where adding the -7 as well would give 2147483645.
    EXPECT_EQ(ProFile::TotalHordeCount(), 2147483647LL + 5);
}

TEST_F(ProFileKeyValue, AnUnknownBackEndStoresAndLoadsNothing) {
    // 2 is neither kBinary nor kKeyValue. SetUp has selected the key-value store before, but
    // nothing was loaded then, so it has left no file in the folder.
    NewProcess(2);
    ProFile::Initialise();
    ProFile::str_PlayerData.iCoins = 5;
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    ExpectDefaultPlayer(ProFile::str_ResetPlayerData);
}

}  // namespace

namespace horde {
namespace {
// The declared list names every stored field once, in the order the record declares them.
TEST(ProFileFieldTables, DeclaredOrderIsTheRecordsOwnAndCoversEveryStoredField) {
    const auto declared = PlayerIntsDeclared();
    const auto stored = PlayerIntsStored();
    ASSERT_EQ(declared.size(), stored.size());
    structPlayerData record;
    // Measures where a field lies in a real record, as the distance in bytes from the start of the
    // record, since member pointers themselves can't be ordered with <.
    const auto offset = [&](const PlayerInt& f) {
        return reinterpret_cast<const char*>(&(record.*f.member)) -
               reinterpret_cast<const char*>(&record);
    };
    // Each field must lie after the one before it; strictly growing offsets also rule out naming
    // one field twice in the declared list.
    for (size_t i = 1; i < declared.size(); ++i)
        EXPECT_LT(offset(declared[i - 1]), offset(declared[i])) << declared[i].name;
    // Compares by member, not by name or position, so the stored list may keep an order of its
    // own.
    for (const PlayerInt& s : stored)
        EXPECT_EQ(std::count_if(declared.begin(), declared.end(),
                                [&](const PlayerInt& d) { return d.member == s.member; }),
                  1)
            << s.name;
}
}  // namespace
}  // namespace horde
