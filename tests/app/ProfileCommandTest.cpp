/*
 * Runs the profile command's show and reset on temporary folders and checks the printed JSON, the
 * exit code and what is left on disk. Profile is the shared step: it resets the process state,
 * runs the command and parses its output. One run can therefore hand data to the next only through
 * the folder, as separate processes would. Both back ends are covered, the key-value store and the
 * binary file.
 */
#include "app/ProfileCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

struct Outcome {
    int code;
    // Keeps the fields in the order they were printed, which the tests check; the plain json type
    // would sort them by name.
    nlohmann::ordered_json json;
    std::string err;
};

Outcome Profile(const std::string& action, const std::string& backend, const std::string& dir) {
    ProcessState::ResetAll();  // each run is a new process
    std::ostringstream out, err;
    const int code = RunProfileCommand({action, backend, dir}, out, err);
    // Parsing throws on anything but JSON, so even a run that exits with 1 has to print a whole
    // document.
    return {code, nlohmann::ordered_json::parse(out.str()), err.str()};
}

TEST(ProfileCommand, ShowOnAnEmptyFolderStoresAndPrintsTheDefaults) {
    test::TempDir dir;
    const Outcome r = Profile("show", "kv", dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    const auto& options = r.json.at("str_ProFileData");
    EXPECT_EQ(options.begin().key(), "iUseCurentProfile") << "fields in declared order";
    EXPECT_EQ(options.at("OPTONS_iVibration"), 1);
    // The float 1.333 widened to a double, compared exactly: printing must not round it.
    EXPECT_EQ(options.at("OPTONS_dAspectRatio").get<double>(), 1.3329999446868896);
    ASSERT_EQ(r.json.at("strPlayerData").size(), 1u);
    const auto& slot = r.json.at("strPlayerData")[0];
    EXPECT_EQ(slot.size(), 48u);
    EXPECT_EQ(slot.at("sPlayerName"), "Player_0");
    EXPECT_EQ(slot.at("iCurentLife"), 4);
    EXPECT_EQ(std::next(slot.begin(), 4).key(), "iScoress");
    EXPECT_EQ(r.json.at("iQuestState")[0], 5);
    EXPECT_EQ(r.json.at("iQuestState").size(), 20u);
    // Looks into the store itself: show has written to the folder, not only printed.
    EXPECT_TRUE(KeyValueStore(dir / "prefs.sqlite3").HasKey("Kestrelwood_2_Ver"));
}

TEST(ProfileCommand, ResetStoresTheDefaultsOfTheCurrentPlayer) {
    test::TempDir dir;
    {
        // Lives in a block of its own, so the store is closed before the command opens the same
        // file.
        KeyValueStore kv(dir / "prefs.sqlite3");
        kv.SetInt("Kestrelwood_2_Ver", 1);
        kv.SetString("Ad_sPlayerName", "Hero");
        kv.SetInt("Ad_iCoins", 300);
        kv.SetInt("Ad_iScrWidth", 0);  // haptics off: an option, which a reset keeps
        kv.SetInt("QR_2", 4);
        ASSERT_TRUE(kv.Save());
    }
    // Shows that the stored coins are really read, without which the 0 after the reset would prove
    // nothing.
    EXPECT_EQ(Profile("show", "kv", dir.path()).json["strPlayerData"][0]["iCoins"], 300);
    const Outcome reset = Profile("reset", "kv", dir.path());
    EXPECT_EQ(reset.json["strPlayerData"][0]["sPlayerName"], "Player_0");
    const Outcome after = Profile("show", "kv", dir.path());
    // What reset printed must equal what a fresh run reads back, so the defaults were saved and
    // not just shown.
    EXPECT_EQ(after.json, reset.json);
    EXPECT_EQ(after.json["strPlayerData"][0]["iCoins"], 0);
    EXPECT_EQ(after.json["strPlayerData"][0]["iDifficult"], 1);
    EXPECT_EQ(after.json["iQuestState"][0], 5);
    EXPECT_EQ(after.json["iQuestState"][2], 0);
    EXPECT_EQ(after.json["str_ProFileData"]["OPTONS_iVibration"], 0);
}

TEST(ProfileCommand, TheBinaryBackEndAndItsProblemsShowToo) {
    test::TempDir dir;
    EXPECT_EQ(Profile("show", "binary", dir.path()).code, 0);
    const std::string file = dir / "Fennoway_01/ProFile.dat";
    EXPECT_EQ(std::filesystem::file_size(file), 285u);
    // Cuts the 285 bytes to 100. The next run must report the damage and exit with 1, yet still
    // print a profile with the default name.
    std::filesystem::resize_file(file, 100);
    const Outcome damaged = Profile("show", "binary", dir.path());
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.err.find("is damaged"), std::string::npos) << damaged.err;
    EXPECT_EQ(damaged.json["strPlayerData"][0]["sPlayerName"], "Player_0");
}

}  // namespace
