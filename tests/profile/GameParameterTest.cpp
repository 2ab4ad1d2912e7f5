/*
 * Checks how GameParameter takes over the stored profile when it wakes, stays the single instance
 * across scenes, and writes progress back. Tests store a profile, start a simulated new process
 * and create the component, then compare its fields with ProFile's static data or with the store
 * itself. ProFile keeps a working copy of the current player beside the slots of the whole
 * profile, and several tests depend on the two being different. Instance, profile, quality
 * settings and level statistics are static, so NewProcess() and separate scenes are what keep one
 * run from leaking into the next.
 */
#include "profile/GameParameter.h"

#include <gtest/gtest.h>

#include <limits>

#include "SceneFixture.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/KeyValueStore.h"
#include "profile/ProFile.h"

using namespace horde;
using horde::test::kKeyValue;

namespace {

class GameParameterTest : public test::SceneTest {
  protected:
    // Stores a profile changed by `change`, as an earlier run of the game would have.
    template <class F>
    void StoreProfile(F&& change) {
        // Loads a profile first, so that `change` starts from complete data and touches only what
        // the test cares about.
        ProFile::Initialise();
        change(ProFile::str_PlayerData, ProFile::str_ProFileData);
        // The player edits are in the working copy and the options in the profile, so both are
        // saved before the new process begins.
        ProFile::SaveCurentPlayer();
        ProFile::SaveProFile();
        NewProcess(kKeyValue);
    }
    // Adding the component to a living object wakes it at once, so the instance and its loaded
    // values are ready on return, without a frame.
    GameParameter& Create() {
        return scene.CreateObject("GameParameter").AddComponent<GameParameter>();
    }
};

TEST_F(GameParameterTest, TheFirstInstanceLoadsTheProfileIntoTheLevelValues) {
    StoreProfile([](structPlayerData& p, structProFileData& o) {
        p.i_TotalLevelCount = 3;
        p.i_CurentLevel = 2;
        p.i_CurentSubLevel = 1;
        p.iDifficult = 2;
        p.iCurentLife = 6;
        o.OPTONS_dSoundVol = 0.3;
        o.OPTONS_dMusicVol = 0.7;
    });
    GameParameter& gp = Create();
    EXPECT_EQ(GameParameter::instace.get(), &gp);
    EXPECT_TRUE(GameParameter::b_Created);
    EXPECT_EQ(gp.i_TotalLevelCount, 3);
    EXPECT_EQ(gp.i_CurentLevel, 2);
    EXPECT_EQ(gp.i_CurentSubLevel, 1);
    EXPECT_EQ(gp.iDifficulty, 2);
    EXPECT_EQ(gp.iLifePoint, 6);
    // The profile holds doubles; the expected value is the nearest float, compared exactly.
    EXPECT_EQ(gp.fSoundVolume, 0.3f);
    EXPECT_EQ(gp.fMusicVolume, 0.7f);
    // Nothing above stored these, so they show the starting values.
    EXPECT_TRUE(gp.isHelpful);
    EXPECT_EQ(gp.iUpdateHut, 1);
    EXPECT_FALSE(gp.pause || gp.isPlaying || gp.bTaskFail || gp.bTaskComplite);
}

TEST_F(GameParameterTest, CreationAppliesTheProcessWideOptionsOnce) {
    StoreProfile([](structPlayerData&, structProFileData& o) { o.OPTONS_iAntiAliasing = 4; });
    const std::vector<Resolution> display = {{800, 600}, {1920, 1080}};
    // Has to come before Create(), because the component takes its list of resolutions when it
    // wakes.
    Screen::SetSupportedResolutions(display);
    GameParameter& gp = Create();
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);
    EXPECT_EQ(gp.resolutions, display);

    // Both settings are changed behind the first instance's back. If the second component applied
    // the options again, anti-aliasing would return to 4; if it replaced the first, the list would
    // hold 640 x 480.
    QualitySettings::SetAntiAliasing(0);
    Screen::SetSupportedResolutions({{640, 480}});
    Scene later;
    later.CreateObject("GameParameter").AddComponent<GameParameter>();
    EXPECT_EQ(QualitySettings::antiAliasing(), 0) << "a removed copy applies nothing";
    EXPECT_EQ(GameParameter::instace.get(), &gp);
    EXPECT_EQ(gp.resolutions, display);
}

TEST_F(GameParameterTest, ALaterSceneKeepsTheFirstInstanceAndRemovesItsOwn) {
    WriteScene("First", R"({"objects": [
        {"name": "GameParameter", "components": [{"type": "GameParameter", "fAdjustment_Damage": 1.5}]},
        {"name": "Level"}]})");
    // The copy differs from the first in damage, language and reset flag, so anything taken over
    // from it would show in the checks below.
    WriteScene("Second", R"({"objects": [
        {"name": "Copy", "components": [{"type": "GameParameter", "fAdjustment_Damage": 9,
          "bResetProFile": true, "en_Language": "LANGUAGE_DE"}]},
        {"name": "Level"}]})");
    ASSERT_TRUE(Load("First"));
    Frame();
    GameParameter* first = GameParameter::instace.get();
    ASSERT_NE(first, nullptr);
    first->iCurentCoins = 77;
    // Coins other than zero are needed here: a reset by the copy would wipe them.
    ProFile::str_PlayerData.iCoins = 12;
    ProFile::SaveCurentPlayer();

    ASSERT_TRUE(Load("Second"));
    Frame();
    EXPECT_EQ(GameParameter::instace.get(), first);
    // The first instance outlives the scene it was loaded with and is the only one found; the
    // copy's whole object is gone, not just its component.
    EXPECT_EQ(scene.FindObjectsOfType<GameParameter>(), std::vector<GameParameter*>{first});
    EXPECT_EQ(scene.FindByPath("/Copy"), nullptr);
    EXPECT_EQ(first->fAdjustment_Damage, 1.5f);
    EXPECT_EQ(first->iCurentCoins, 77);
    EXPECT_EQ(first->en_Language, LANGUAGE_EN);
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 12) << "the copy's reset flag had no effect";
}

TEST_F(GameParameterTest, TipsSwitchOffOnlyOnceTipsOneToNineWereAllShown) {
    struct Case {
        const char* what;
        int showHelp;
        std::array<int, 10> flags;
        bool tipsOn;
    };
    // The first flag is tip one and the last is tip ten, which does not count: the first row
    // leaves it at 0 and tips still go off, while the fifth sets it alone and they stay on. A flag
    // counts only when it is exactly 1, so the 2 in the fourth row keeps tips on.
    const Case cases[] = {
        {"all nine shown", 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, false},
        {"all ten shown", 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"one of nine missing", 1, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}, true},
        {"one flag not exactly 1", 1, {1, 1, 1, 1, 1, 1, 1, 2, 1, 0}, true},
        {"only tip ten shown", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true},
        {"tips switched off already", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreProfile([&](structPlayerData& p, structProFileData&) {
            // The ten flags are separate fields, so an array of pointers lets the loop fill them
            // from the table.
            p.iShowHelp = c.showHelp;
            int* flags[] = {&p.iShowHelpful_01, &p.iShowHelpful_02, &p.iShowHelpful_03,
                            &p.iShowHelpful_04, &p.iShowHelpful_05, &p.iShowHelpful_06,
                            &p.iShowHelpful_07, &p.iShowHelpful_08, &p.iShowHelpful_09,
                            &p.iShowHelpful_10};
            for (int i = 0; i < 10; ++i)
                *flags[i] = c.flags[i];
        });
        // Each case has its own scene, so its component goes away with it and the next case again
        // creates a first instance.
        Scene fresh;
        GameParameter& gp = fresh.CreateObject("GameParameter").AddComponent<GameParameter>();
        EXPECT_EQ(gp.isHelpful, c.tipsOn);
        EXPECT_EQ(ProFile::str_PlayerData.iShowHelp != 0, c.tipsOn);
        // The slot still holds the stored number, so switching tips off has not been written into
        // the profile.
        EXPECT_EQ(ProFile::str_ProFileData.strPlayerData[0].iShowHelp, c.showHelp)
            << "only the working copy changes";
        NewProcess(kKeyValue);
    }
}

TEST_F(GameParameterTest, TheResetFlagResetsAndStoresThePlayerAtEveryStart) {
    StoreProfile([](structPlayerData& p, structProFileData&) {
        p.sPlayerName = "Hero";
        p.iCoins = 900;
        p.iTopScores = 45;
        p.i_TotalLevelCount = 8;
        p.i_CurentLevel = 7;
    });
    // Loads the profile just stored, so that saving the changed quest state does not overwrite it
    // with other data.
    ProFile::Initialise();
    ProFile::iQuestState[4] = 3;
    ProFile::SaveProFile();
    // The second start finds the 50 coins saved at the end of the first, which shows that the
    // reset is not a one-time step.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        NewProcess(kKeyValue);
        Scene fresh;
        // An unborn object does not wake when the component is added. On a living one the
        // component would have loaded the profile before the flag below could be set.
        GameParameter& gp =
            fresh.CreateUnborn("GameParameter", nullptr).AddComponent<GameParameter>();
        gp.bResetProFile = true;  // a designer value: set before the object wakes
        fresh.Birth({&gp.gameObject()});
        EXPECT_EQ(ProFile::str_PlayerData, DefaultProFileData().strPlayerData[0]);
        EXPECT_EQ(gp.i_TotalLevelCount, 1);
        EXPECT_EQ(gp.i_CurentLevel, 0);
        // Reads the file through a store of its own, so the checks show that the reset was written
        // and did not stay in memory. Quest 0 starts at 5 and quest 4 goes back from 3 to 0.
        KeyValueStore stored(StoreFile());
        EXPECT_EQ(stored.GetInt("Ad_iCoins"), 0);
        EXPECT_EQ(stored.GetString("Ad_sPlayerName"), "Player_0");
        EXPECT_EQ(stored.GetInt("QR_0"), 5);
        EXPECT_EQ(stored.GetInt("QR_4"), 0);
        // Play changes the profile again; the next start resets it again.
        ProFile::str_PlayerData.iCoins = 50;
        gp.SaveProgress();
    }
}

TEST_F(GameParameterTest, ProgressIsSavedAndSlotsSwitchedThroughTheProfile) {
    GameParameter& gp = Create();
    ProFile::str_PlayerData.iCoins = 5;
    gp.SaveProgress();
    ProFile::str_PlayerData.iCoins = 6;  // not saved: switching slots reloads the slot
    // Reloading the slot drops the unsaved 6 and brings back the saved 5; the new process below
    // shows that 5 also reached the file.
    gp.LoadProgress(0);
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 5);
    NewProcess(kKeyValue);
    ProFile::Initialise();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 5);
}

TEST_F(GameParameterTest, VolumesAreNarrowedToFloatsWhateverTheProfileHolds) {
    GameParameter& gp = Create();
    ProFile::str_ProFileData.OPTONS_dSoundVol = 0.1;
    // Far beyond the float range of about 3.4e38, so narrowing gives minus infinity; the value is
    // not clamped to a volume range.
    ProFile::str_ProFileData.OPTONS_dMusicVol = -1e300;
    // One call refreshes both volumes, music included.
    gp.ChangeSoundVolume();
    EXPECT_EQ(gp.fSoundVolume, 0.1f);
    EXPECT_EQ(gp.fMusicVolume, -std::numeric_limits<float>::infinity());
}

TEST_F(GameParameterTest, PauseResumeAndTheLevelClock) {
    GameParameter& gp = Create();
    gp.Pause(true);
    EXPECT_TRUE(gp.pause);
    gp.Resume();
    EXPECT_FALSE(gp.pause);
    // Moves the clock away from zero, so that a start time taken from it can be told from a field
    // that was merely cleared.
    for (int i = 0; i < 30; ++i)
        Frame();
    str_LevelStatistic::fSpendTime = 4;
    gp.ResetLevelStatistic();
    EXPECT_EQ(str_LevelStatistic::fStartTime, Time::time);
    EXPECT_GT(str_LevelStatistic::fStartTime, 0.4f);
    EXPECT_EQ(str_LevelStatistic::fSpendTime, 0);
}

TEST_F(GameParameterTest, LanguageCodesAndContentChecks) {
    EXPECT_EQ(LanguageCode(LANGUAGE_EN), "EN");
    EXPECT_EQ(LanguageCode(LANGUAGE_NL), "NL");
    EXPECT_EQ(LanguageCode(LANGUAGE_PT), "PT");
    // Numbers past either end of the enum give no code instead of reading outside the known
    // languages.
    EXPECT_EQ(LanguageCode(static_cast<enum_Language>(7)), std::nullopt);
    EXPECT_EQ(LanguageCode(static_cast<enum_Language>(-1)), std::nullopt);

    // Enum fields are written in scene files by member name.
    WriteScene("Menu", R"({"objects": [{"name": "GameParameter", "components": [
        {"type": "GameParameter", "fAdjustment_Damage": 1, "en_Language": "LANGUAGE_FR",
         "en_MainMenuState": "GAME_PLAY_MENU"}]}]})");
    ASSERT_TRUE(Load("Menu"));
    auto* gp = GameParameter::instace.get();
    ASSERT_NE(gp, nullptr);
    EXPECT_EQ(gp->en_Language, LANGUAGE_FR);
    EXPECT_EQ(gp->en_MainMenuState, GAME_PLAY_MENU);

    // A parameter object without a damage factor would leave the horde unharmed.
    WriteScene("Harmless", R"({"objects": [{"name": "GameParameter", "components": [
        {"type": "GameParameter"}]}]})");
    // A number is accepted in place of a name but must match a member; 9 does not, and the message
    // quotes it.
    WriteScene("NoSuchLanguage", R"({"objects": [{"name": "GameParameter", "components": [
        {"type": "GameParameter", "fAdjustment_Damage": 1, "en_Language": 9}]}]})");
    ContentLibrary lib(dir / "content");
    for (auto [name, message] : {std::pair{"Harmless", "fAdjustment_Damage: must be above 0"},
                                 std::pair{"NoSuchLanguage", "en_Language: unknown member 9"}}) {
        ContentErrors errors;
        // A scene with a bad value is refused as a whole: the result is null and the reason is in
        // `errors`.
        EXPECT_EQ(lib.SceneByName(name, errors), nullptr);
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].ToString().find(message), std::string::npos) << errors[0].ToString();
    }
}

}  // namespace
