/*
 * Checks which voices an AudioSource has in the AudioOutput, and at what time and volume, without
 * listening to any sound. Play and PlayOneShot start voices in the output, Scene::Frame moves them
 * on, and the tests read them back through Voices, isPlaying and time. A source has at most one
 * main voice, which Play restarts, and one-shots that sound beside it. The output, the
 * AudioListener values and Time::timeScale are static state outside the fixture's scene, so a
 * change to them reaches further than one source.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

using namespace horde;

namespace {

// A clip of a given length; its samples do not matter to the books.
AudioClipRef Clip(std::string name, float seconds) {
    // At 1000 samples a second the sample count sets the length: 0.25 s gives 250 samples.
    auto c = std::make_shared<AudioClip>(std::move(name), 1000,
                                         std::vector<int16_t>(std::lround(seconds * 1000), 100));
    return c;
}

class Sources : public ::testing::Test {
  protected:
    // The source is added before it has a clip, so nothing sounds until the test sets one and
    // calls Play. The scene owns the component behind the reference.
    AudioSource& Add(const char* name) {
        return scene.CreateObject(name).AddComponent<AudioSource>();
    }
    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void Run(float seconds) {
        // Rounding keeps a product just below a whole number from losing a frame: 0.25 s is 15
        // frames and 0.05 s is 3.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
            scene.Frame(1 / 60.0f);
    }
    AudioOutput& out() { return AudioOutput::Get(); }
    Scene scene;
    AudioClipRef music = Clip("music", 1.0f);
    AudioClipRef hit = Clip("hit", 0.25f);
};

TEST_F(Sources, OneShotsOverlapALoopingClip) {
    AudioSource& src = Add("Music");
    src.clip = music;
    src.loop = true;
    src.Play();
    Run(0.5f);
    src.PlayOneShot(hit, 0.5f);
    src.PlayOneShot(hit);  // a second one over the first: both sound
    // Voices are listed in the order they started, which is why the main clip comes first here.
    auto voices = out().Voices(src);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, music);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_NEAR(voices[0].time, 0.5f, 1e-3);
    EXPECT_TRUE(voices[1].oneShot);
    EXPECT_FALSE(voices[1].loop);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[2].volume, 1.0f);
    EXPECT_EQ(out().oneShotsStarted(), 2u);
    EXPECT_TRUE(src.isPlaying());

    // After 0.2 s the 0.25 s one-shots still sound; the next 0.1 s takes them past their end.
    Run(0.2f);
    EXPECT_EQ(out().Voices(src).size(), 3u) << "the one-shots are not over yet";
    Run(0.1f);
    voices = out().Voices(src);
    ASSERT_EQ(voices.size(), 1u) << "both one-shots ended after their 0.25 s";
    EXPECT_EQ(voices[0].clip, music);
    EXPECT_FALSE(out().IsPlaying("hit"));

    // The loop goes round past its length.
    Run(0.5f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.3f, 1e-3);  // 1.3 s into a 1 s clip
    EXPECT_TRUE(out().IsPlaying("music"));
}

TEST_F(Sources, IsPlayingEndsAfterTheClipsLength) {
    AudioSource& src = Add("Sfx");
    src.clip = hit;
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0);
    Run(0.2f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.2f, 1e-3);
    // This makes 15 frames, exactly the clip's 0.25 s. The voice has to end on that frame and not
    // one later, and time() then falls back to 0.
    Run(0.05f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0);
    EXPECT_TRUE(out().Voices().empty());

    // Play again: from the start.
    src.Play();
    Run(0.1f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.1f, 1e-3);
    // Play while playing restarts the clip rather than adding a voice.
    src.Play();
    EXPECT_FLOAT_EQ(src.time(), 0);
    EXPECT_EQ(out().Voices(src).size(), 1u);
    // A one-shot does not count as the source playing.
    src.Stop();
    src.PlayOneShot(hit);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(out().Voices(src).size(), 1u);
}

TEST_F(Sources, VolumeChangesReachPlayingVoices) {
    AudioSource& src = Add("Pool0");
    src.clip = music;
    src.loop = true;
    src.volume = 0.8f;
    src.Play();
    src.PlayOneShot(hit, 0.5f);
    auto volumes = [&] {
        std::vector<float> v;
        for (auto& info : out().Voices(src))
            v.push_back(info.volume);
        return v;
    };
    // The one-shot's 0.4 is the source's 0.8 times its own scale of 0.5.
    EXPECT_EQ(volumes(), (std::vector<float>{0.8f, 0.4f}));

    src.volume = 0.5f;
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 0.25f}))
        << "a one-shot is heard at the source's volume x its scale";

    // No frame runs between this change and the check, so volumes are worked out when asked for:
    // 0.5 x 0.5 = 0.25, and 0.25 x 0.5 = 0.125.
    AudioListener::volume = 0.5f;
    EXPECT_EQ(volumes(), (std::vector<float>{0.25f, 0.125f}));
    src.mute = true;
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0}));
    EXPECT_TRUE(src.isPlaying()) << "muted is still playing";
    src.mute = false;
    AudioListener::volume = 1;
    src.volume = 7;  // out of range from code: heard at most at full volume
    // The source's volume is limited to 1 before the one-shot's scale is applied. Limiting the
    // product instead, 7 x 0.5, would give 1 and not 0.5.
    EXPECT_EQ(volumes(), (std::vector<float>{1, 0.5f}));
    src.volume = -1;
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0}));
}

TEST_F(Sources, StopEndsEveryVoiceOfTheSourceOnly) {
    AudioSource& a = Add("A");
    AudioSource& b = Add("B");
    a.clip = music;
    a.loop = true;
    a.Play();
    a.PlayOneShot(hit);
    b.PlayOneShot(hit);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(out().Voices(a).empty());
    EXPECT_EQ(out().Voices(b).size(), 1u);

    // Play leaves the one-shots alone; it only restarts the main clip.
    a.PlayOneShot(hit);
    Run(0.1f);
    a.Play();
    // The restarted main clip is now the younger voice, so it moves behind the one-shot that has
    // been running for 0.1 s.
    auto voices = out().Voices(a);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[0].oneShot);
    EXPECT_NEAR(voices[0].time, 0.1f, 1e-3);
    EXPECT_FLOAT_EQ(voices[1].time, 0);
}

TEST_F(Sources, PauseHoldsEveryVoiceWhereItIs) {
    AudioSource& src = Add("A");
    src.clip = music;
    src.Play();
    src.PlayOneShot(hit);
    Run(0.1f);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    // Longer than what is left of either clip, so a voice that kept running would be gone by the
    // check.
    Run(1.0f);
    auto voices = out().Voices(src);
    ASSERT_EQ(voices.size(), 2u) << "paused voices do not run out";
    EXPECT_TRUE(voices[0].paused && voices[1].paused);
    EXPECT_NEAR(src.time(), 0.1f, 1e-3);
    EXPECT_FALSE(out().IsPlaying("music"));
    src.UnPause();
    EXPECT_TRUE(src.isPlaying());
    // Takes both voices to 0.3 s, past the end of the 0.25 s one-shot but well inside the 1 s
    // music.
    Run(0.2f);
    EXPECT_NEAR(src.time(), 0.3f, 1e-3);
    EXPECT_EQ(out().Voices(src).size(), 1u) << "the one-shot resumed and finished";
    // Play on a paused source starts the clip over.
    src.Pause();
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0);
}

TEST_F(Sources, TheListenerPausesEverythingAndGameTimeDoesNot) {
    AudioSource& src = Add("A");
    src.clip = music;
    src.Play();
    Time::timeScale = 0;  // the game's pause menu: the music plays on
    Run(0.25f);
    EXPECT_NEAR(src.time(), 0.25f, 1e-3);
    // Holds the voices from outside the source, so isPlaying stays true, whereas the source's own
    // Pause makes it false.
    AudioListener::pause = true;
    Run(2.0f);
    EXPECT_NEAR(src.time(), 0.25f, 1e-3);
    EXPECT_TRUE(src.isPlaying()) << "held by the listener, not paused by its source";
    AudioListener::pause = false;
    Run(0.25f);
    EXPECT_NEAR(src.time(), 0.5f, 1e-3);
}

TEST_F(Sources, DisabledAndDestroyedSourcesFallSilent) {
    AudioSource& a = Add("A");
    a.clip = music;
    a.loop = true;
    a.Play();
    a.gameObject().SetActive(false);
    EXPECT_TRUE(out().Voices(a).empty());
    a.Play();
    a.PlayOneShot(hit);
    EXPECT_TRUE(out().Voices().empty()) << "an inactive source plays nothing";
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.isPlaying()) << "waking again with playOnAwake replays the clip";
    // Only the main clip comes back. The one-shot asked for while the object was inactive is
    // dropped, not kept for later.
    EXPECT_EQ(out().Voices().size(), 1u);

    Object& o = scene.CreateObject("B");
    AudioSource& b = o.AddComponent<AudioSource>();
    b.clip = music;
    b.Play();
    b.PlayOneShot(hit);
    scene.Destroy(o);
    // One frame is far too short for B's clips to run out, so their silence comes from the
    // destruction.
    scene.Frame(1 / 60.0f);
    const auto voices = out().Voices();
    ASSERT_EQ(voices.size(), 1u) << "only A's clip is left";
    EXPECT_EQ(voices[0].source, &a);
}

TEST_F(Sources, PlayOnAwakeStartsTheClipWhenTheSourceWakes) {
    for (bool onAwake : {true, false}) {
        // Clip and playOnAwake have to be set before Birth wakes the source, because that is when
        // the flag decides whether the clip starts.
        Object& o = scene.CreateUnborn(onAwake ? "On" : "Off", nullptr);
        AudioSource& s = o.AddComponent<AudioSource>();
        s.clip = music;
        s.playOnAwake = onAwake;
        scene.Birth({&o});
        EXPECT_EQ(s.isPlaying(), onAwake);
    }
}

TEST_F(Sources, ARingOfPooledSourcesCutsOffItsOldestSound) {
    // The game's effect pool: each effect stops the next source of the ring and plays on it.
    std::vector<AudioSource*> pool{&Add("S0"), &Add("S1"), &Add("S2")};
    auto bang = Clip("bang", 1.0f);
    // The fourth round has i = 3 and 3 % 3 = 0, so it returns to the first source after 0.3 s,
    // while that source's 1 s sound is still running.
    for (int i = 0; i < 4; ++i) {
        AudioSource& s = *pool[i % 3];
        s.Stop();
        s.clip = bang;
        s.PlayOneShot(bang);
        Run(0.1f);
    }
    EXPECT_EQ(out().oneShotsStarted(), 4u);
    const auto voices = out().Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[2].source, pool[0]);
    EXPECT_NEAR(voices[2].time, 0.1f, 1e-3)
        << "source 0 plays the fourth effect, the first was cut off";
}

TEST_F(Sources, TheOldestOneShotMakesWayAtTheVoiceLimit) {
    // The music, "one" and "two" fill the three places. "three" then pushes out "one", the oldest
    // one-shot, although the music is older still.
    out().SetMaxVoices(3);
    AudioSource& src = Add("A");
    src.clip = music;
    src.Play();
    auto c1 = Clip("one", 1), c2 = Clip("two", 1), c3 = Clip("three", 1);
    src.PlayOneShot(c1);
    src.PlayOneShot(c2);
    src.PlayOneShot(c3);
    EXPECT_TRUE(src.isPlaying()) << "the main clip outlives the one-shots";
    EXPECT_FALSE(out().IsPlaying("one"));
    EXPECT_TRUE(out().IsPlaying("two"));
    EXPECT_TRUE(out().IsPlaying("three"));
    // Counts every start, including the voice that was pushed out.
    EXPECT_EQ(out().voicesStarted(), 4u);
}

TEST_F(Sources, EmptyClipsAndSwitchingTheLoopOff) {
    AudioSource& src = Add("A");
    src.Play();  // no clip
    src.PlayOneShot(nullptr);
    src.PlayOneShot(std::make_shared<AudioClip>());
    EXPECT_TRUE(out().Voices().empty());
    EXPECT_EQ(out().oneShotsStarted(), 0u);

    src.clip = hit;
    src.loop = true;
    src.Play();
    // 0.4 s into a 0.25 s loop is 0.15 s into the second round. With the loop off, 0.05 s more
    // reaches 0.2 s and still sounds, and another 0.1 s goes past the end.
    Run(0.4f);
    EXPECT_TRUE(src.isPlaying());
    src.loop = false;  // plays out the current round, then ends
    Run(0.05f);
    EXPECT_TRUE(src.isPlaying());
    Run(0.1f);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(Sources, AResetProcessStartsWithAQuietNullOutput) {
    AudioSource& src = Add("A");
    src.clip = music;
    src.Play();
    AudioListener::volume = 0.1f;
    // The scene and its source live on; the reset drops the voices and puts the listener's volume
    // back to 1.
    ProcessState::ResetAll();
    EXPECT_STREQ(out().name(), "null");
    EXPECT_TRUE(out().Voices().empty());
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
    EXPECT_FALSE(src.isPlaying());
}

}  // namespace
