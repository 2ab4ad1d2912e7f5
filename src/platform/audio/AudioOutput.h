#pragma once
// The process's sound output: every voice that plays (a source's clip or one of its one-shots)
// with its place in the clip, kept on real time (the frames' unscaled time), so a paused game
// (time scale 0) keeps its music going while the listener's pause freezes everything.
//
// The program picks the backend once (AudioOutput::Use); until then a NullAudioBackend
// keeps the books without a device. The book-keeping is shared by every backend: what plays,
// for how long and how loud is the same headless and in the window, and tests read it here.
// Backends only mirror the voices onto a device (the Device* hooks).
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "AudioClip.h"
#include "platform/core/Ref.h"

namespace horde {

class AudioSource;
using VoiceId = uint64_t;  // 0 is never a voice

// A voice as the queries report it.
struct VoiceInfo {
    VoiceId id = 0;
    const AudioSource* source = nullptr;
    AudioClipRef clip;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;  // by its source; AudioListener::pause is separate
    float time = 0;       // seconds into the clip
    float volume = 0;     // what is heard: source volume x one-shot scale x listener, 0 when muted
};

class AudioOutput {
  public:
    AudioOutput();
    virtual ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The process's output: a NullAudioBackend unless the program chose another.
    static AudioOutput& Get();
    // Replaces the output; the voices of the old one end with it.
    static void Use(std::unique_ptr<AudioOutput> output);

    virtual const char* name() const = 0;
    // The backend puts samples on a device, so clips are rendered as they load rather than
    // when they first play. A backend that keeps the books only needs their lengths.
    virtual bool playsSamples() const = 0;

    // ---- for AudioSource
    // Starts a voice of `source` at the clip's beginning; the main clip loops while the
    // source's `loop` is set, a one-shot never does. 0 when there is nothing to play.
    VoiceId Start(AudioSource& source, AudioClipRef clip, bool oneShot, float volumeScale);
    void Stop(VoiceId id);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    // A voice that has neither ended nor been stopped (paused or not).
    bool IsActive(VoiceId id);
    bool IsPaused(VoiceId id);
    float TimeOf(VoiceId id);  // 0 for a voice that is gone

    // Brings every voice up to the present: ends the finished ones and applies the volume,
    // mute and loop of their sources and the listener. Run once a frame by the scene's audio
    // system, and before every query.
    void Update();

    // ---- what plays (tests, debugging)
    std::vector<VoiceInfo> Voices();  // oldest first
    std::vector<VoiceInfo> Voices(const AudioSource& source);
    // Some voice of this clip is sounding (active, not paused by its source).
    bool IsPlaying(std::string_view clipName);
    uint64_t oneShotsStarted() const { return oneShotsStarted_; }
    uint64_t voicesStarted() const { return voicesStarted_; }

    // At most this many voices sound at once; a new one replaces the oldest one-shot (or, with
    // none, the oldest voice), as a device with a fixed number of channels would.
    size_t maxVoices() const { return maxVoices_; }
    void SetMaxVoices(size_t n) { maxVoices_ = n > 0 ? n : 1; }

  protected:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        AudioClipRef clip;
        float scale = 1;
        bool oneShot = false;
        bool paused = false;
        double position = 0;  // seconds into the clip
        // What the device was last told.
        float volume = 0;
        bool loop = false;
        bool silenced = false;  // paused by the source or the listener
        int slot = -1;          // the backend's channel
    };
    // The voice has just been added; volume, loop and silenced hold its first state.
    virtual void DeviceStart(Voice&) {}
    // The voice ends: stopped, stolen or its source is gone (`finished` false), or it played
    // to its end (`finished` true: the device is ending it on its own).
    virtual void DeviceStop(Voice&, bool /*finished*/) {}
    // The voice's volume, loop or silenced state changed.
    virtual void DeviceApply(Voice&) {}
    // After each Update, for the backend's own housekeeping.
    virtual void DeviceUpdate() {}
    // Ends every voice; a backend's destructor calls it while its device is still open.
    void StopEverything();

    std::deque<Voice>& voices() { return voices_; }

  private:
    void Advance();
    std::deque<Voice>::iterator Position(VoiceId id);  // end() when there is no such voice
    Voice* Find(VoiceId id);
    VoiceInfo Info(const Voice& v) const;
    bool Refresh(Voice& v);  // false: the voice's source is gone

    // In start order. A deque: with every channel busy each new voice ends the oldest one-shot,
    // near the front, and a crowd's footsteps do that hundreds of times a frame.
    std::deque<Voice> voices_;
    VoiceId nextId_ = 1;
    double lastTime_ = 0;
    int lastFrame_ = 0;
    uint64_t oneShotsStarted_ = 0;
    uint64_t voicesStarted_ = 0;
    size_t maxVoices_ = 256;
};

// Plays nothing; everything else is AudioOutput's book-keeping, so a headless run or a test
// can ask what plays, for how long and how loud.
class NullAudioBackend final : public AudioOutput {
  public:
    ~NullAudioBackend() override { StopEverything(); }
    const char* name() const override { return "null"; }
    bool playsSamples() const override { return false; }
};

}  // namespace horde
