#pragma once
// The toolkit's own sound (process-wide): its volume and the clicks of buttons. The sound
// plays as a one-shot of a source that the toolkit keeps on an object of the scene it plays
// in ("UiSound", kept across scene loads), so it goes through the process's AudioOutput like
// every other sound.
#include "platform/audio/AudioClip.h"

namespace horde {

class Scene;

class UiSound {
  public:
    // 0..1; 1 in a fresh process. The options' sound slider writes it.
    static float volume();
    static void SetVolume(float v);  // clamped to 0..1

    // Plays `clip` once at the toolkit's volume in `scene`; false when there is no clip or
    // the volume is 0.
    static bool Play(Scene& scene, const AudioClipRef& clip);
};

}  // namespace horde
