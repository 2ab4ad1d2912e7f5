// The splash and the level settings: the two scripts at the edges of the scene flow.
#include <fstream>

#include "InterfaceFixture.h"
#include "platform/audio/Audio.h"
#include "platform/content/Library.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace horde;
using namespace horde::test;

namespace {

// The tests let scripts start in a frame and then check where the scene flow goes. The splash
// moves from one state to the next through tween callbacks and a timed hold, while the level
// settings choose between help, menu and level loading from their state and the profile, and look
// after sound and the start delay. Profile values, states and audio sources have to be set before
// the first frame, since that is when they are acted on. The last test takes the longer way, from
// content files on disk to a loaded scene.
class SplashTest : public InterfaceTest {
  protected:
    SplashScreen& Splash() {
        // Asking for the input system here makes sure the scene has one, so that a fed button
        // press can reach the splash.
        scene->GetSystem<InputSystem>();
        Object& o = scene->CreateObject("Splash");
        SplashScreen& s = o.AddComponent<SplashScreen>();
        for (const char* n : {"FadeOut", "FadeIn"}) {
            // Both overlays begin inactive; showing the right one at the right time is the
            // splash's work.
            Object& overlay = Make(n, &o, false);
            TweenAlpha& t = Tween<TweenAlpha>(overlay, 0.5f);
            const bool out = std::string(n) == "FadeOut";
            // FadeOut goes from opaque to clear and reveals the picture; FadeIn goes from clear to
            // opaque and covers it.
            t.from = out ? 1.0f : 0.0f;
            t.to = out ? 0.0f : 1.0f;
            // These callbacks move the splash on: the end of the reveal starts the hold, and the
            // end of the cover loads the menu.
            t.onFinished.push_back(Binding::To(s, out ? "FadeOutFinished" : "FadeInFinished"));
            (out ? s.m_FadeOut : s.m_FadeIn) = Ref<Object>(&overlay);
        }
        return s;
    }
};

TEST_F(SplashTest, RevealHoldCoverThenTheMenuScene) {
    SplashScreen& s = Splash();
    Frame();
    EXPECT_TRUE(Shown(s.m_FadeOut));
    EXPECT_EQ(s.iFaderState, 0);
    Run(0.55f);
    EXPECT_EQ(s.iFaderState, 1) << "revealed: holding";
    EXPECT_FALSE(Shown(s.m_FadeOut));
    // The reveal ends after 0.5 s and the hold lasts 2 s, so the cover begins at about 2.5 s. This
    // run stops at 2.45 s, still holding, and the next at 2.65 s, already covering.
    Run(1.9f);
    EXPECT_EQ(s.iFaderState, 1);
    Run(0.2f);
    EXPECT_EQ(s.iFaderState, 2) << "held 2 s: covering";
    EXPECT_TRUE(Shown(s.m_FadeIn));
    EXPECT_EQ(scene->activeSceneName(), "");
    Run(0.55f);
    EXPECT_EQ(scene->activeSceneName(), "GameMenu");
}

TEST_F(SplashTest, APressOfFire1DuringTheRevealLoadsTheMenuAtOnce) {
    Splash();
    // Five frames are less than 0.1 s, well inside the half-second reveal, so the load can only
    // come from the button.
    Frame(5);
    Input::FeedButton("Fire1", true);
    Frame();
    EXPECT_EQ(scene->activeSceneName(), "GameMenu");
}

class LevelSettingsTest : public InterfaceTest {
  protected:
    // The state decides what the settings do in their first frame: GAME_START_MENU shows help or
    // menu, GAME_START loads a level.
    LevelSettings& Settings(enumMainMenuState state = GAME_START_MENU) {
        LevelSettings& l = scene->CreateObject("LevelSettings").AddComponent<LevelSettings>();
        l.en_MainMenuState = state;
        return l;
    }
};

// A new profile (level count 1) opens the help; from the second completed level on, the menu.
TEST_F(LevelSettingsTest, HelpForANewPlayerTheMainMenuLater) {
    // 1 and 2 lie on either side of the limit; 5 stands for a profile well past it.
    for (const int count : {1, 2, 5}) {
        SCOPED_TRACE(count);
        FreshProcess();
        Params().en_MainMenuState = GAME_START_MENU;
        GameBarManager& b = Bar();
        // The count is written before the settings exist, as their first frame picks the panel
        // from it.
        ProFile::str_PlayerData.i_TotalLevelCount = count;
        Settings();
        Frame();
        EXPECT_EQ(Shown(b.m_HudHelp), count < 2);
        EXPECT_EQ(Shown(b.m_MainMenuBoard), count >= 2);
    }
}

TEST_F(LevelSettingsTest, ALoaderSceneLoadsTheProfilesLevel) {
    Params();
    Bar();
    Levels({"L0", "L1", "L2", "L3", "L4"});
    ProFile::str_PlayerData.i_CurentLevel = 3;
    // The profile's level is a position in the list counted from 0, so 3 loads the fourth entry,
    // L3.
    Settings(GAME_START);
    Frame();
    EXPECT_EQ(scene->activeSceneName(), "L3");
    EXPECT_EQ(gp->s_NextLevel, "L3");
}

TEST_F(LevelSettingsTest, MusicAndAmbienceAtTheRunsVolumesFollowingChanges) {
    Params();
    // The volumes differ, so a source that followed the wrong one would be noticed.
    gp->fMusicVolume = 0.6f;
    gp->fSoundVolume = 0.3f;
    LevelSettings& l = Settings();
    auto source = [&](const char* n) {
        AudioSource& s = scene->CreateObject(n).AddComponent<AudioSource>();
        // With play on awake off, a playing source was started by the level settings.
        s.playOnAwake = false;
        return Ref<AudioSource>(&s);
    };
    l.m_LevelMusicSource = source("Music");
    l.m_LevelAmbientSource = source("Ambient");
    l.m_LevelSoundFxSource = source("Fx");
    // One second of silence is enough of a clip to be played; only the music gets one.
    auto clip = std::make_shared<AudioClip>("", 44100, std::vector<int16_t>(44100, 0));
    l.a_LevelMusic = clip;
    Frame();
    EXPECT_FLOAT_EQ(l.m_LevelMusicSource.get()->volume, 0.6f);
    EXPECT_TRUE(l.m_LevelMusicSource.get()->loop);
    EXPECT_TRUE(l.m_LevelMusicSource.get()->isPlaying());
    EXPECT_FALSE(l.m_LevelAmbientSource.get()->isPlaying()) << "no clip, no ambience";
    EXPECT_FLOAT_EQ(l.m_LevelAmbientSource.get()->volume, 0.3f);
    // The change is made in the parameters alone, so the sources have to pick it up in the next
    // frame.
    gp->fSoundVolume = 0.9f;
    Frame();
    EXPECT_FLOAT_EQ(l.m_LevelAmbientSource.get()->volume, 0.9f);
    EXPECT_FLOAT_EQ(l.m_LevelSoundFxSource.get()->volume, 0.9f);
    EXPECT_FALSE(l.b_UseLevelSoundSfx) << "an empty pool plays no one-shots";
    // The first wait is drawn from 4 to 8 s, even for an empty pool. The 1/30 s allows for what
    // the first frame has already counted down.
    EXPECT_GE(l.f_NextSoundSfxTime, 4 - 1 / 30.0f);
    EXPECT_LE(l.f_NextSoundSfxTime, 8);
}

// One-shots come every 3 to 7 s; a missing clip in the pool skips its turn and re-arms.
TEST_F(LevelSettingsTest, OneShotsComeEveryFewSecondsAndAMissingClipSkipsItsTurn) {
    Params();
    LevelSettings& l = Settings();
    // Missing clips still count as entries, so the pool has a length of 2 and is in use.
    l.SoundClip = {nullptr, nullptr};
    Frame();
    EXPECT_TRUE(l.b_UseLevelSoundSfx);
    EXPECT_EQ(l.i_Leinght, 2);
    // 8.1 s is longer than the longest first wait of 8 s, so at least one turn has come and a new
    // wait of at most 7 s is running.
    Run(8.1f);
    EXPECT_GE(l.f_NextSoundSfxTime, 0) << "re-armed after the draw";
    EXPECT_LE(l.f_NextSoundSfxTime, 7);

    // The draws are its own: the game's seeded generator is not touched.
    Random::InitState(7);
    // This is the first draw after the seed. Seeding again and playing for 20 s, enough for more
    // than one turn, must leave the same draw next in line.
    const uint32_t expected = Random::NextBits();
    Random::InitState(7);
    Run(20);
    EXPECT_EQ(Random::NextBits(), expected);
}

TEST_F(LevelSettingsTest, TheStartDelayReleasesTheGame) {
    Params();
    // Only the flag is set and the time scale is left alone, so the delay can run out.
    gp->pause = true;
    LevelSettings& l = Settings();
    l.b_UseStartDelay = true;
    // The two runs bracket the release: still paused at 0.4 s, playing by 0.6 s.
    Run(0.4f);
    EXPECT_TRUE(gp->pause);
    Run(0.2f);
    EXPECT_FALSE(gp->pause);
    EXPECT_TRUE(gp->isPlaying);
    // The delay clears its own switch, so it releases the game once.
    EXPECT_FALSE(l.b_UseStartDelay);
}

// The run's parameters set the interface language once, at their creation, from the designer
// value (content refuses a value outside the table). A language without a file reads English.
TEST(GameParameterLanguage, TheFirstParametersSetTheLanguageOfTheTexts) {
    struct Case {
        const char* language;
        const char* code;
        const char* shown;
    };
    // FR has a file and gives "Jouer". DE has none: the language code stays DE, while the text is
    // the English "Play".
    const Case cases[] = {{"LANGUAGE_FR", "FR", "Jouer"}, {"LANGUAGE_DE", "DE", "Play"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The folder is declared first and so destroyed last, after the library and the scene that
        // read from it.
        TempDir dir;
        ProcessState::ResetAll();
        // The scene file names its components by type, so the types are registered again after the
        // reset and before the load.
        RegisterAllTypes();
        AppData::SetFolder(dir.path());
        std::filesystem::create_directories(dir / "content/scenes");
        std::filesystem::create_directories(dir / "content/locale");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete when the library opens them.
        std::ofstream(dir / "content/locale/EN.json") << R"({"play": "Play"})";
        std::ofstream(dir / "content/locale/FR.json") << R"({"play": "Jouer"})";
        std::ofstream(dir / "content/scenes/Menu.json")
            << R"({"objects": [{"name": "GameParameter", "components": [{"type": "GameParameter",
                   "fAdjustment_Damage": 1, "en_Language": )"
            << "\"" << c.language << "\""
            << R"(}]}, {"name": "Play", "components": [{"type": "Label", "key": "play"}]}]})";
        ContentLibrary lib(dir / "content");
        ContentErrors errors;
        // The texts are loaded before the scene, since the label there has only a key to look up.
        ASSERT_TRUE(Localization::Load(lib, errors));
        Scene scene;
        scene.SetSceneSource(lib.SceneSource());
        std::vector<std::string> loadErrors;
        ASSERT_TRUE(scene.LoadNow("Menu", &loadErrors))
            << (loadErrors.empty() ? "" : loadErrors[0]);
        // One frame starts both objects: the parameters set the language and the label shows the
        // text for its key.
        scene.Frame(1 / 60.0f);
        EXPECT_EQ(Localization::language(), c.code);
        EXPECT_EQ(scene.FindByPath("/Play")->GetComponent<Label>()->text, c.shown);
    }
}

}  // namespace
