/*
 * Forwards a component's play, stop and pause calls to the process's AudioOutput, which holds the
 * actual voices. The source keeps only the id of its main voice, with 0 meaning none. Playback
 * needs an owner and an active, enabled source.
 */
#include "AudioSource.h"

#include "AudioSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace horde {

void AudioSource::Awake() {
    // The system pushes volume changes to the device each frame and ends finished voices.
    scene().GetSystem<AudioSystem>();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Play() {
    if (!owner() || !isActiveAndEnabled())
        return;
    AudioOutput& out = AudioOutput::Get();
    out.Stop(main_);
    main_ = out.Start(*this, clip, false, 1);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!owner() || !isActiveAndEnabled())
        return;
    // The id is not kept, so a one-shot can afterwards be reached only through the source-wide
    // Stop, Pause and UnPause.
    AudioOutput::Get().Start(*this, oneShot, true, volumeScale);
}

void AudioSource::Stop() {
    AudioOutput::Get().StopAll(*this);
    main_ = 0;
}

void AudioSource::Pause() {
    AudioOutput::Get().SetPaused(*this, true);
}

void AudioSource::UnPause() {
    AudioOutput::Get().SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    AudioOutput& out = AudioOutput::Get();
    // The listener's pause is not consulted, so this stays true while the whole game's sound is
    // frozen.
    return out.IsActive(main_) && !out.IsPaused(main_);
}

float AudioSource::time() const {
    return AudioOutput::Get().TimeOf(main_);
}

}  // namespace horde
