// The music director: fade times at full volume and at silence, the fade-out of the main-menu
// button, the 120 s / 50 s alternation of two tracks, the one-shot start sound.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/core/Core.h"
#include "platform/ui/UiSound.h"
#include "profile/ProFile.h"
#include "sfx/LevelMusic.h"

using namespace horde;

namespace {

// One second of silence, 44100 zero samples. The tests tell clips apart by name alone, so the
// samples need no content.
AudioClipRef Clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>(name, 44100, std::vector<int16_t>(44100, 0));
    return c;
}

class LevelMusicTest : public testing::Test {
  protected:
    // The scene is an optional so that it can be built here, after the reset; a plain member would
    // already exist when ResetAll() runs.
    void SetUp() override {
        ProcessState::ResetAll();
        scene.emplace();
    }
    // Sets the option before the component exists and the clips before the first frame, so the
    // director has both when that frame runs.
    LevelMusic& Music(double option, bool startSound = false) {
        ProFile::str_ProFileData.OPTONS_dMusicVol = option;
        LevelMusic& m = scene->CreateObject("Music").AddComponent<LevelMusic>();
        // Slot 0 holds the start sound and stays empty unless a test asks for it; "ambient" and
        // "theme" are reached through LEVEL_MUSIK_AMBIENT and LEVEL_MUSIK_THEME_01.
        m.MusicClip = {startSound ? Clip("start") : AudioClipRef(), Clip("ambient"), Clip("theme")};
        scene->Frame(1 / 60.0f);
        return m;
    }
    // Game seconds until `done`, on 1/60 s frames; -1 past `limit`.
    float SecondsUntil(const std::function<bool()>& done, float limit = 400) {
        float t = 0;
        // `done` is asked before the first frame, so a condition that already holds gives 0. A
        // timeout gives -1, which no EXPECT_NEAR here accepts.
        while (!done()) {
            if (t > limit)
                return -1;
            scene->Frame(1 / 60.0f);
            t += 1 / 60.0f;
        }
        return t;
    }
    static LevelMusic::enumMusikState State(const LevelMusic& m) {
        return m.str_MusikState.en_MusikState;
    }
    std::optional<Scene> scene;
};

TEST_F(LevelMusicTest, AtFullVolumeATrackFadesInOver1point95sAndTheMenuFadeOutTakes1point9s) {
    LevelMusic& m = Music(1.0);
    EXPECT_EQ(LevelMusic::instance.get(), &m);
    EXPECT_EQ(State(m), LevelMusic::MUSIK_UPDATE_STATE_IDLE);
    m.PlayMusic(LEVEL_MUSIK_THEME_01, LEVEL_MUSIK_NULL);
    EXPECT_EQ(m.MusicSource.get()->clip->name, "theme");
    EXPECT_NEAR(SecondsUntil([&] { return State(m) == LevelMusic::MUSIK_UPDATE_STATE_PLAY; }),
                1.95f, 1 / 30.0f);
    EXPECT_FLOAT_EQ(m.MusicSource.get()->volume, 1);
    // Two NULL tracks ask for silence: the current track fades to volume 0, its source stops and
    // the state returns to IDLE.
    m.PlayMusic(LEVEL_MUSIK_NULL, LEVEL_MUSIK_NULL);
    EXPECT_NEAR(SecondsUntil([&] { return State(m) == LevelMusic::MUSIK_UPDATE_STATE_IDLE; }), 1.9f,
                1 / 30.0f);
    EXPECT_FALSE(m.MusicSource.get()->isPlaying());
    EXPECT_FLOAT_EQ(m.MusicSource.get()->volume, 0);
}

TEST_F(LevelMusicTest, AtVolumeZeroEveryFadeEndsAtOnce) {
    LevelMusic& m = Music(0.0);
    m.PlayMusic(LEVEL_MUSIK_AMBIENT, LEVEL_MUSIK_NULL);
    EXPECT_EQ(m.str_MusikState.fMusFadeParam, 0);
    scene->Frame(1 / 60.0f);
    EXPECT_EQ(State(m), LevelMusic::MUSIK_UPDATE_STATE_PLAY) << "its target, 0, reached at once";
    m.PlayMusic(LEVEL_MUSIK_THEME_01, LEVEL_MUSIK_NULL);
    // The call itself only starts the change; the current type becomes THEME_01 in the next frame,
    // as at volume 0 the fade-out has nothing to lower.
    EXPECT_EQ(State(m), LevelMusic::MUSIK_UPDATE_STATE_FADE_TO_CHANGE);
    scene->Frame(1 / 60.0f);
    EXPECT_EQ(m.str_MusikState.en_CurentMusikType, LEVEL_MUSIK_THEME_01) << "changed in a frame";
    m.PlayMusic(LEVEL_MUSIK_NULL, LEVEL_MUSIK_NULL);
    scene->Frame(1 / 60.0f);
    EXPECT_EQ(State(m), LevelMusic::MUSIK_UPDATE_STATE_IDLE);
}

// A change of the music option reaches the music on the next frame, whatever the director is
// doing; a fade in progress keeps its shape (its share of the option) and its end.
TEST_F(LevelMusicTest, TheMusicOptionReachesThePlayingMusicAtOnce) {
    enum Phase { Playing, FadingIn, FadingOut };
    struct Case {
        const char* what;
        double atLoad;
        Phase phase;
        double changedTo;
        float expected;  // the source's volume on the next frame
    } cases[] = {
        {"switched off while playing", 1.0, Playing, 0.0, 0},
        {"slider down while playing", 1.0, Playing, 0.25, 0.25f},
        {"off at the load, then on", 0.0, Playing, 1.0, 1},
        {"halved half-way into the fade-in", 1.0, FadingIn, 0.5, 0.25f},
        {"halved half-way into the fade-out", 1.0, FadingOut, 0.5, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        LevelMusic& m = Music(c.atLoad);
        const AudioSource& source = *m.MusicSource.get();
        m.PlayMusic(LEVEL_MUSIK_THEME_01, LEVEL_MUSIK_NULL);
        float left = 0;  // game seconds of the fade still to run at the change
        if (c.phase == Playing) {
            SecondsUntil([&] { return State(m) == LevelMusic::MUSIK_UPDATE_STATE_PLAY; });
        } else if (c.phase == FadingIn) {
            SecondsUntil([] { return false; }, 1.95f / 2 - 1 / 120.0f);
            left = 1.95f / 2;
        } else {
            SecondsUntil([&] { return State(m) == LevelMusic::MUSIK_UPDATE_STATE_PLAY; });
            m.PlayMusic(LEVEL_MUSIK_NULL, LEVEL_MUSIK_NULL);
            SecondsUntil([] { return false; }, 1.9f / 2 - 1 / 120.0f);
            left = 1.9f / 2;
        }
        ProFile::str_ProFileData.OPTONS_dMusicVol = c.changedTo;
        scene->Frame(0);  // a frame of no game time: a paused game hears it as well
        EXPECT_NEAR(source.volume, c.expected, 0.02f);
        if (c.phase == Playing)
            continue;
        // The fade ends when it would have: at the new option, or silent and stopped.
        const auto ended = [&] {
            return State(m) == LevelMusic::MUSIK_UPDATE_STATE_PLAY ||
                   State(m) == LevelMusic::MUSIK_UPDATE_STATE_IDLE;
        };
        EXPECT_NEAR(SecondsUntil(ended), left, 1 / 30.0f);
        EXPECT_NEAR(source.volume, c.phase == FadingIn ? c.changedTo : 0, 1e-5);
    }
}

TEST_F(LevelMusicTest, TwoTracksAlternate120And50SecondsOfPlay) {
    LevelMusic& m = Music(1.0);
    m.PlayMusic(LEVEL_MUSIK_THEME_01, LEVEL_MUSIK_AMBIENT);
    // Needs the PLAY state as well as the clip name: a track that is fading out still has its clip
    // on the source, and that time must not count as play.
    const auto playing = [&](const char* clip) {
        return State(m) == LevelMusic::MUSIK_UPDATE_STATE_PLAY &&
               m.MusicSource.get()->clip->name == clip;
    };
    const float fade = 3.95f;  // the last fade time set, for every fade of the alternation
    EXPECT_NEAR(SecondsUntil([&] { return playing("theme"); }), fade, 0.05f);
    // Each wait starts at the frame where the one before it ended, so these measurements depend on
    // their order.
    const float theme = SecondsUntil([&] { return !playing("theme"); });
    EXPECT_NEAR(theme, 120, 0.05f);
    // 2 * 3.95 = 7.9 s: the theme fades out, the clip is swapped, and the ambient track fades in
    // before it counts as playing.
    EXPECT_NEAR(SecondsUntil([&] { return playing("ambient"); }), 2 * fade, 0.05f)
        << "out, swap, in";
    EXPECT_NEAR(SecondsUntil([&] { return !playing("ambient"); }), 50, 0.05f);
    EXPECT_NEAR(SecondsUntil([&] { return playing("theme"); }), 2 * fade, 0.05f);
    EXPECT_NEAR(SecondsUntil([&] { return !playing("theme"); }), 120, 0.05f);
}

TEST_F(LevelMusicTest, TheStartSoundPlaysOnceOnItsOwnSource) {
    LevelMusic& m = Music(1.0, true);
    AudioSource* start = m.StartAmbientSource.get();
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start, m.MusicSource.get());
    EXPECT_EQ(start->clip->name, "start");
    EXPECT_FALSE(start->loop);
    EXPECT_TRUE(m.MusicSource.get()->loop);
    EXPECT_EQ(State(m), LevelMusic::MUSIK_UPDATE_STATE_IDLE) << "no music until asked for";
}

TEST_F(LevelMusicTest, TheMenuSoundVolumeFollowsTheOption) {
    ProFile::str_ProFileData.OPTONS_dSoundVol = 0.3;
    scene->CreateObject("Menu").AddComponent<SetMenuSoundVolume>();
    scene->Frame(1 / 60.0f);
    EXPECT_FLOAT_EQ(UiSound::volume(), 0.3f);
}

}  // namespace

namespace {

// The two themes the levels' music alternates: both render, and they differ.
TEST(MusicThemes, BothRecipesRenderToLoopsOfTheirOwn) {
    AudioClipRef clips[2];
    const char* names[] = {"music_loop", "music_theme_02"};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(std::string(HORDE_SOURCE_DIR "/content/audio/") + names[i] + ".txt");
        ASSERT_TRUE(in) << names[i];
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ContentErrors errors;
        clips[i] = SynthesizeClip(names[i], text, names[i], errors);
        // A failed ASSERT leaves the test, so both clips exist for the comparison after the loop.
        // The error list may be empty, hence the check before front().
        ASSERT_TRUE(clips[i]) << (errors.empty() ? "" : errors.front().ToString());
        EXPECT_GT(clips[i]->length, 5);
    }
    // Length is what tells the two recipes apart here: themes of equal length would fail even if
    // they sounded different.
    EXPECT_NE(clips[0]->length, clips[1]->length);
}

}  // namespace
