/*
 * Keeps the list of playing voices and tells a backend what changed through the Device hooks.
 * Advance moves positions on by real time and ends finished voices; Refresh works out a voice's
 * volume, loop and silence from its source and the listener. Update runs both over the whole list,
 * and the calls that start, stop, pause or look up a voice run Advance first, so they act on the
 * present frame. The list stays in id order, which both the lookup by id and the choice of a voice
 * to replace depend on.
 */
#include "AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "AudioListener.h"
#include "AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"

namespace horde {
namespace {

std::unique_ptr<AudioOutput>& Current() {
    static std::unique_ptr<AudioOutput> output;
    return output;
}

// With the output set to null, the next Get builds a fresh NullAudioBackend with no voices and its
// counters at zero.
const bool kReset = ProcessState::RegisterReset([] {
    AudioListener::Reset();
    AudioOutput::Use(nullptr);
});

}  // namespace

void AudioListener::Reset() {
    volume = 1;
    pause = false;
}

// Starting from the current clock and frame keeps time that passed before this output existed from
// being added to its first voices.
AudioOutput::AudioOutput() : lastTime_(Time::unscaledTime), lastFrame_(Time::frameCount) {}

AudioOutput::~AudioOutput() = default;

AudioOutput& AudioOutput::Get() {
    auto& out = Current();
    if (!out)
        out = std::make_unique<NullAudioBackend>();
    return *out;
}

void AudioOutput::Use(std::unique_ptr<AudioOutput> output) {
    // The old output goes first: a device backend must close before another may open.
    Current().reset();
    Current() = std::move(output);
}

// Has to be called from the backend's own destructor: once the base destructor runs, DeviceStop
// resolves to the empty version here.
void AudioOutput::StopEverything() {
    for (Voice& v : voices_)
        DeviceStop(v, false);
    voices_.clear();
}

// ---- time

void AudioOutput::Advance() {
    // Each frame advances the voices once, by that frame's real time. Counting frames rather
    // than reading the clock alone keeps the books right when a new scene starts its clock
    // again from 0.
    const int frame = Time::frameCount;
    // Makes repeated calls within a frame free, so each public method can call Advance without
    // moving the voices twice.
    if (frame == lastFrame_)
        return;
    const double now = Time::unscaledTime;
    double dt = Time::unscaledDeltaTime;
    // For example, from frame 10 at 5.0 s to frame 13 at 5.1 s the step is 0.1 s. If the clock now
    // reads 0.2 s, less than before, it has restarted and the step is 0.2 s.
    if (frame != lastFrame_ + 1)  // frames went by unseen: go by the clock
        dt = now >= lastTime_ ? now - lastTime_ : now;
    // Recorded before the pause check, so time spent under the listener's pause is not added in
    // one jump when it ends.
    lastFrame_ = frame;
    lastTime_ = now;
    if (dt == 0 || AudioListener::pause)
        return;
    std::erase_if(voices_, [&](Voice& v) {
        if (v.paused)
            return false;
        v.position += dt;
        const double length = v.clip->length;
        if (v.position < length)
            return false;
        const AudioSource* s = v.source.get();
        // Reads the source's loop directly, so a change made this frame counts before Refresh has
        // copied it. In a 2 s clip, 1.9 s plus a 0.3 s step wraps to 0.2 s, keeping the overshoot.
        if (!v.oneShot && s && s->loop && length > 0) {
            v.position = std::fmod(v.position, length);
            return false;
        }
        DeviceStop(v, true);
        return true;
    });
}

bool AudioOutput::Refresh(Voice& v) {
    const AudioSource* s = v.source.get();
    if (!s)
        return false;
    // The one-shot scale has no upper limit of its own, hence the outer clamp: volume 0.5 with
    // scale 3 and listener 1 gives 1.5, heard as 1.
    const float volume = s->mute ? 0.0f
                                 : std::clamp(std::clamp(s->volume, 0.0f, 1.0f) * v.scale *
                                                  std::clamp(AudioListener::volume, 0.0f, 1.0f),
                                              0.0f, 1.0f);
    const bool loop = !v.oneShot && s->loop;
    const bool silenced = v.paused || AudioListener::pause;
    // The stored values are what the device was last told, so a voice with nothing changed costs
    // no device call.
    if (volume != v.volume || loop != v.loop || silenced != v.silenced) {
        v.volume = volume;
        v.loop = loop;
        v.silenced = silenced;
        DeviceApply(v);
    }
    return true;
}

void AudioOutput::Update() {
    Advance();
    std::erase_if(voices_, [&](Voice& v) {
        if (Refresh(v))
            return false;
        DeviceStop(v, false);
        return true;
    });
    DeviceUpdate();
}

// ---- voices

VoiceId AudioOutput::Start(AudioSource& source, AudioClipRef clip, bool oneShot,
                           float volumeScale) {
    if (!clip || clip->sampleCount() == 0)
        return 0;
    // Ends finished voices before the limit is checked, and uses up this frame's step so the new
    // voice stays at position 0 until the next frame.
    Advance();
    if (voices_.size() >= maxVoices_) {
        // The list is in start order, so the first one-shot found is the oldest.
        auto victim =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
        if (victim == voices_.end())
            victim = voices_.begin();
        DeviceStop(*victim, false);
        voices_.erase(victim);
    }
    Voice v;
    // Ids only grow and voices are only appended, which keeps the list sorted for Position.
    v.id = nextId_++;
    v.source = Ref<AudioSource>(&source);
    v.clip = std::move(clip);
    v.scale = std::max(0.0f, volumeScale);
    v.oneShot = oneShot;
    v.volume = -1;  // so Refresh settles every value before the device hears of the voice
    Refresh(v);
    ++voicesStarted_;
    if (oneShot)
        ++oneShotsStarted_;
    voices_.push_back(std::move(v));
    DeviceStart(voices_.back());
    return voices_.back().id;
}

std::deque<AudioOutput::Voice>::iterator AudioOutput::Position(VoiceId id) {
    if (id == 0)
        return voices_.end();
    // Ids grow with time and the list is in start order: a binary search finds one.
    auto it = std::lower_bound(voices_.begin(), voices_.end(), id,
                               [](const Voice& v, VoiceId i) { return v.id < i; });
    // lower_bound gives the first id not below the one sought: with 3, 5 and 9 in the list, asking
    // for 6 lands on 9, which must be rejected.
    return it != voices_.end() && it->id == id ? it : voices_.end();
}

AudioOutput::Voice* AudioOutput::Find(VoiceId id) {
    auto it = Position(id);
    return it != voices_.end() ? &*it : nullptr;
}

void AudioOutput::Stop(VoiceId id) {
    Advance();
    if (auto it = Position(id); it != voices_.end()) {
        DeviceStop(*it, false);
        voices_.erase(it);
    }
}

void AudioOutput::StopAll(const AudioSource& source) {
    Advance();
    std::erase_if(voices_, [&](Voice& v) {
        if (v.source.get() != &source)
            return false;
        DeviceStop(v, false);
        return true;
    });
}

// Affects only voices that exist now; one started later by the same source begins unpaused.
void AudioOutput::SetPaused(const AudioSource& source, bool paused) {
    Advance();
    for (Voice& v : voices_)
        if (v.source.get() == &source && v.paused != paused) {
            v.paused = paused;
            Refresh(v);
        }
}

bool AudioOutput::IsActive(VoiceId id) {
    Advance();
    return Find(id) != nullptr;
}

bool AudioOutput::IsPaused(VoiceId id) {
    Advance();
    const Voice* v = Find(id);
    return v && v->paused;
}

float AudioOutput::TimeOf(VoiceId id) {
    Advance();
    const Voice* v = Find(id);
    return v ? static_cast<float>(v->position) : 0.0f;
}

// ---- queries

VoiceInfo AudioOutput::Info(const Voice& v) const {
    return VoiceInfo{v.id,
                     v.source.get(),
                     v.clip,
                     v.oneShot,
                     v.loop,
                     v.paused,
                     static_cast<float>(v.position),
                     v.volume};
}

std::vector<VoiceInfo> AudioOutput::Voices() {
    // Updating first makes the report include volume changes made since the last frame and drops
    // voices whose source is gone.
    Update();
    std::vector<VoiceInfo> out;
    out.reserve(voices_.size());
    for (const Voice& v : voices_)
        out.push_back(Info(v));
    return out;
}

std::vector<VoiceInfo> AudioOutput::Voices(const AudioSource& source) {
    Update();
    std::vector<VoiceInfo> out;
    for (const Voice& v : voices_)
        if (v.source.get() == &source)
            out.push_back(Info(v));
    return out;
}

// A muted voice still counts, and so does one frozen by the listener's pause, since only the pause
// set through the source is checked.
bool AudioOutput::IsPlaying(std::string_view clipName) {
    Update();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return !v.paused && v.clip->name == clipName; });
}

}  // namespace horde
