// The device backend. Tests run with SDL_AUDIODRIVER=dummy (a silent device that still mixes);
// where even that cannot open, they skip and say why.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

using namespace horde;

namespace {

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto backend = MixerAudioBackend::Open(error);
        if (!backend)
            GTEST_SKIP() << "no sound device, not even SDL's dummy driver: " << error;
        mixer = backend.get();
        AudioOutput::Use(std::move(backend));
    }
    void TearDown() override { AudioOutput::Use(nullptr); }

    AudioClipRef Tone(const char* name, float seconds) {
        ContentErrors errors;
        auto c = SynthesizeClip(name, fmt::format("rate 22050\ntone square 440 {}", seconds),
                                "t.txt", errors);
        EXPECT_TRUE(c);
        return c;
    }
    // The first mixer channel that plays something.
    static int PlayingChannel() {
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch))
                return ch;
        return -1;
    }
    MixerAudioBackend* mixer = nullptr;
    Scene scene;
};

TEST_F(Mixer, VoicesPlayOnChannelsAndFollowTheirSource) {
    EXPECT_STREQ(AudioOutput::Get().name(), "sdl2-mixer");
    EXPECT_GT(mixer->deviceFrequency(), 0);
    AudioSource& src = scene.CreateObject("A").AddComponent<AudioSource>();
    src.clip = Tone("tone", 5);
    src.loop = true;
    src.volume = 0.5f;
    src.Play();
    EXPECT_EQ(mixer->channelsPlaying(), 1);
    EXPECT_EQ(mixer->chunkCount(), 1u);
    const int ch = PlayingChannel();
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);

    src.volume = 0.25f;
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4)
        << "a volume change reaches the playing channel";

    src.PlayOneShot(src.clip, 0.5f);
    EXPECT_EQ(mixer->channelsPlaying(), 2);
    EXPECT_EQ(mixer->chunkCount(), 1u) << "one chunk per clip, however often it plays";

    src.Pause();
    EXPECT_EQ(Mix_Paused(-1), 2);
    src.UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    AudioListener::pause = true;
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(Mix_Paused(-1), 2) << "the listener's pause holds the device too";
    AudioListener::pause = false;
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(Mix_Paused(-1), 0);

    src.Stop();
    EXPECT_EQ(mixer->channelsPlaying(), 0);
}

TEST_F(Mixer, ASecondDeviceIsRefusedAndClosingFreesIt) {
    std::string error;
    EXPECT_FALSE(MixerAudioBackend::Open(error));
    EXPECT_NE(error.find("already open"), std::string::npos);
    AudioOutput::Use(nullptr);
    mixer = nullptr;
    auto again = MixerAudioBackend::Open(error);
    EXPECT_TRUE(again) << error;
}

TEST_F(Mixer, TheVoiceLimitIsTheChannelCount) {
    EXPECT_EQ(mixer->maxVoices(), 64u);
    AudioSource& src = scene.CreateObject("A").AddComponent<AudioSource>();
    AudioClipRef c = Tone("tone", 5);
    for (int i = 0; i < 70; ++i)
        src.PlayOneShot(c);
    EXPECT_EQ(AudioOutput::Get().Voices().size(), 64u);
    EXPECT_EQ(mixer->channelsPlaying(), 64);
}

}  // namespace
