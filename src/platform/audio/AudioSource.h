#pragma once
// A sound emitter on an object: one main clip (Play, loop) and any number of overlapping
// one-shots (PlayOneShot). The voices play on the process's AudioOutput; volume, mute and
// loop changes reach the ones already playing within the frame.
//
// Pause and UnPause hold and resume every voice of the source; Stop ends them all, as do
// disabling or destroying the source. isPlaying() and time() are about the main clip only.
#include "AudioClip.h"
#include "AudioOutput.h"
#include "platform/core/Component.h"

namespace horde {

class AudioSource : public Component {
  public:
    // Designer fields.
    AudioClipRef clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = true;  // play `clip` each time the source becomes enabled
    float pitch = 1;          // kept as data: clips play at their own pitch
    bool mute = false;        // silent but still playing, so unmuting picks up where it is
    float spatialBlend = 0;   // kept as data: every sound is heard as 2D

    // Plays `clip` from its beginning, cutting off the main clip if it was playing (one-shots
    // go on). Does nothing without a clip or while the source is not active and enabled.
    void Play();
    // Plays `oneShot` once over whatever the source plays, at `volume` x `volumeScale`.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    // The main clip is playing and not paused.
    bool isPlaying() const;
    // Seconds into the main clip (it keeps its place while paused); 0 when it does not play.
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    VoiceId main_ = 0;
};

}  // namespace horde
