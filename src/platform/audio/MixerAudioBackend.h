#pragma once
// Plays the voices on the sound device through SDL2_mixer: one mixer channel per voice, one
// chunk per clip (converted to the device's format once, on the first play). The program
// opens it for the window (headless runs keep the NullAudioBackend) and closes it with
// AudioOutput::Use(nullptr) before it shuts SDL down.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AudioOutput.h"

struct Mix_Chunk;

namespace horde {

class MixerAudioBackend final : public AudioOutput {
  public:
    struct Settings {
        int frequency = 44100;
        int bufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz
        int channels = 64;        // voices at once
    };
    // Opens the default sound device; null with the reason in `error` when there is none
    // (SDL_AUDIODRIVER=dummy gives a silent device that still mixes). One at a time.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    static std::unique_ptr<MixerAudioBackend> Open(const Settings& settings, std::string& error);
    ~MixerAudioBackend() override;

    const char* name() const override { return "sdl2-mixer"; }
    bool playsSamples() const override { return true; }
    int deviceFrequency() const { return frequency_; }
    // Mixer channels that are sounding now (paused ones included), as the device sees them.
    int channelsPlaying() const;
    // Chunks made so far for the clips still alive.
    size_t chunkCount() const { return chunks_.size(); }

  private:
    MixerAudioBackend(int frequency, int channels);
    void DeviceStart(Voice& v) override;
    void DeviceStop(Voice& v, bool finished) override;
    void DeviceApply(Voice& v) override;
    void DeviceUpdate() override;

    Mix_Chunk* ChunkFor(const AudioClipRef& clip);
    int FreeChannel();
    void Play(Voice& v);
    void ReleaseUnusedChunks();

    struct Chunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        bool owned = false;        // a live voice plays on it
        bool deviceLoops = false;  // started to loop on the device
    };
    int frequency_;
    std::vector<Channel> channels_;
    std::map<const AudioClip*, Chunk> chunks_;
    int updates_ = 0;
};

}  // namespace horde
