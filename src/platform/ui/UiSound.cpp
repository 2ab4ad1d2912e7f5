#include "UiSound.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {

float gVolume = 1;
const bool registered = ProcessState::RegisterReset([] { gVolume = 1; });

// The scene's toolkit source; made on first use and found again by name afterwards, so a
// scene keeps one.
AudioSource* SourceIn(Scene& scene) {
    Object* o = scene.FindByPath("/UiSound");
    if (!o || o->destroyRequested()) {
        o = &scene.CreateObject("UiSound");
        scene.DontDestroyOnLoad(*o);
    }
    if (auto* s = o->GetComponent<AudioSource>())
        return s;
    auto& s = o->AddComponent<AudioSource>();
    s.playOnAwake = false;
    return &s;
}

}  // namespace

float UiSound::volume() {
    (void)registered;
    return gVolume;
}

void UiSound::SetVolume(float v) {
    gVolume = std::clamp(v, 0.0f, 1.0f);
}

bool UiSound::Play(Scene& scene, const AudioClipRef& clip) {
    if (!clip || gVolume <= 0)
        return false;
    AudioSource* s = SourceIn(scene);
    s->volume = 1;
    s->PlayOneShot(clip, gVolume);
    return true;
}

}  // namespace horde
