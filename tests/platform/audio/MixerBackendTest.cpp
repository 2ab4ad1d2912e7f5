// The device backend. Tests run with SDL_AUDIODRIVER=dummy (a silent device that still mixes);
// where even that cannot open, they skip and say why.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

using namespace horde;

namespace {

// Opens a mixer device for each test and hands it to AudioOutput, which owns it from then on; the
// tests keep a plain pointer for the calls that AudioOutput lacks or that need the concrete type.
class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto backend = MixerAudioBackend::Open(error);
        // Skipping in SetUp leaves out the test body, but TearDown still runs, with mixer still
        // null.
        if (!backend)
            GTEST_SKIP() << "no sound device, not even SDL's dummy driver: " << error;
        // The pointer has to be taken before the move, which leaves backend empty.
        mixer = backend.get();
        AudioOutput::Use(std::move(backend));
    }
    // Dropping the backend closes its device. Without this the next SetUp would be refused, since
    // a second device cannot be opened beside the first.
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
        // Mix_AllocateChannels(-1) asks for the number of channels without changing it.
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
    // A volume of -1 queries without setting. MIX_MAX_VOLUME is 128, so 0.5 gives 64 here and 0.25
    // gives 32 below.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);

    src.volume = 0.25f;
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4)
        << "a volume change reaches the playing channel";

    src.PlayOneShot(src.clip, 0.5f);
    EXPECT_EQ(mixer->channelsPlaying(), 2);
    EXPECT_EQ(mixer->chunkCount(), 1u) << "one chunk per clip, however often it plays";

    src.Pause();
    // With -1 Mix_Paused returns how many channels are paused: the loop and the one-shot.
    EXPECT_EQ(Mix_Paused(-1), 2);
    src.UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    // This flag is static and outlives the test, so it must be set back to false or later tests
    // would start paused.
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
    // This destroys the backend that mixer points to, hence the reset on the next line. The
    // reopened device belongs to a local pointer and closes when the test ends.
    AudioOutput::Use(nullptr);
    mixer = nullptr;
    auto again = MixerAudioBackend::Open(error);
    EXPECT_TRUE(again) << error;
}

TEST_F(Mixer, TheVoiceLimitIsTheChannelCount) {
    EXPECT_EQ(mixer->maxVoices(), 64u);
    AudioSource& src = scene.CreateObject("A").AddComponent<AudioSource>();
    AudioClipRef c = Tone("tone", 5);
    // Six of the 70 one-shots find no voice: 64 are kept.
    for (int i = 0; i < 70; ++i)
        src.PlayOneShot(c);
    EXPECT_EQ(AudioOutput::Get().Voices().size(), 64u);
    EXPECT_EQ(mixer->channelsPlaying(), 64);
    // Allowing more voices makes the device grow channels for them.
    mixer->SetMaxVoices(80);
    // The 64 voices still playing and these ten make 74, which fits under the new limit of 80.
    for (int i = 0; i < 10; ++i)
        src.PlayOneShot(c);
    EXPECT_EQ(AudioOutput::Get().Voices().size(), 74u);
    EXPECT_EQ(mixer->channelsPlaying(), 74);
}

}  // namespace

// SDL's disk driver writes what the device would play to a file: the one way to hear, in a
// test, that a clip reaches the device in tune and at its volume. It writes a buffer of about
// 23 ms every 5 ms, so the file grows by under 1 MB a second while the test waits.
TEST(MixerOutput, TheDeviceHearsTheClipInTuneAndAtItsVolume) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              fmt::format("horde-disk-audio-{}.raw", ::getpid()))
                                 .string();
    const char* set = getenv("SDL_AUDIODRIVER");
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> previous =
        set ? std::optional<std::string>(set) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    std::string error;
    auto backend = MixerAudioBackend::Open(error);
    // The environment is put back before the check for a failed open, so a skipped test does not
    // leave later ones on the disk driver.
    previous ? setenv("SDL_AUDIODRIVER", previous->c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    if (!backend)
        GTEST_SKIP() << "SDL's disk audio driver does not open here: " << error;
    const int rate = backend->deviceFrequency();
    AudioOutput::Use(std::move(backend));

    Scene scene;
    AudioSource& src = scene.CreateObject("A").AddComponent<AudioSource>();
    ContentErrors errors;
    // With no attack or release the square wave is at full level from its first sample to its
    // last, which gives the measurement below sharp edges.
    src.clip = SynthesizeClip("tone", "rate 22050\ntone square 440 0.5 attack 0 release 0", "t.txt",
                              errors);
    ASSERT_TRUE(src.clip);
    src.volume = 0.5f;
    src.Play();

    // Stereo 16-bit frames. Wait (at most three seconds) until the whole clip has been mixed.
    std::vector<int16_t> left;
    size_t first = 0, last = 0;
    for (int tries = 0; tries < 300; ++tries) {
        SDL_Delay(10);
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        left.clear();
        // A frame is four bytes, left sample first; the right one is passed over. The file is read
        // while it grows, and the bound i + 3 drops a frame that is only partly written.
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            int16_t s;
            std::memcpy(&s, &bytes[i], 2);
            left.push_back(s);
        }
        // Trims the silence on both sides: for 0 0 5 7 0, first is 2 and last is 4, one past the
        // last sound.
        first = 0;
        while (first < left.size() && left[first] == 0)
            ++first;
        last = left.size();
        while (last > first && left[last - 1] == 0)
            --last;
        // The clip lasts 0.5 s, so 0.6 s written since its first sound means its end is in the
        // file; at 44100 Hz that is 26460 frames.
        if (first < left.size() && left.size() - first > size_t(0.6 * rate))
            break;
    }
    // The device is closed before its file is removed, and both happen before the measurements can
    // fail the test.
    AudioOutput::Use(nullptr);
    std::filesystem::remove(file);
    ASSERT_LT(first, left.size()) << "the device never played a sound";
    const double seconds = double(last - first) / rate;
    EXPECT_NEAR(seconds, 0.5, 0.02) << "the clip plays once, for its length";
    int peak = 0, rising = 0;
    for (size_t i = first; i < last; ++i) {
        peak = std::max(peak, std::abs(int(left[i])));
        // Counts steps from negative to non-negative, one per cycle: about 220 in half a second of
        // 440 Hz. The first frame has no predecessor within the sound.
        if (i > first)
            rising += left[i - 1] < 0 && left[i] >= 0;
    }
    EXPECT_NEAR(peak, 32767 / 2, 2500) << "heard at the source's volume of 0.5";
    EXPECT_NEAR(rising / seconds, 440, 10)
        << "converted from 22.05 kHz to the device's rate in tune";
}
