/*
 * Plays short effects through a ring of audio sources held by one surviving manager. Awake decides
 * which manager survives, Start counts the pool, and PlaySfxSound then moves i_LastSfxSound on by
 * one for each request it accepts.
 */
#include "SoundManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "profile/GameParameter.h"

namespace horde {
namespace {
// Clears both statics together: a flag left true would make the next Awake destroy the only
// manager.
const bool kReset = ProcessState::RegisterReset([] {
    SoundManager::b_SoundManager = false;
    SoundManager::instance.reset();
});
}  // namespace

void SoundManager::Awake() {
    (void)kReset;
    if (b_SoundManager) {
        // The manager that came with an earlier scene keeps its pool and ring position.
        scene().Destroy(gameObject());
        return;
    }
    instance = Ref<SoundManager>(this);
    scene().DontDestroyOnLoad(gameObject());
    b_SoundManager = true;
}

void SoundManager::Start() {
    // Counted before the volume is applied, because ChangeSoundVolume loops only up to this
    // number.
    i_SfxSoundNum = static_cast<int>(a_SfxSound.size());
    if (const GameParameter* gp = GameParameter::instace.get())
        ChangeSoundVolume(gp->fSoundVolume);
}

void SoundManager::PlaySfxSound(enumSoundType en_CurentSound) {
    const int id = static_cast<int>(en_CurentSound);
    // A rejected request leaves the ring position alone.
    if (i_SfxSoundNum <= 0 || id < 0 || id >= static_cast<int>(SoundClip.size()))
        return;
    iCurentSound = id;
    if (i_LastSfxSound < 0 || i_LastSfxSound >= i_SfxSoundNum ||
        i_LastSfxSound >= static_cast<int>(a_SfxSound.size()))
        i_LastSfxSound = 0;
    // A source that is gone skips its turn rather than shifting the ring for the others.
    if (AudioSource* s = a_SfxSound[i_LastSfxSound].get()) {
        s->Stop();
        s->clip = SoundClip[id];
        s->PlayOneShot(s->clip, 1);
    }
    // With 4 sources the position runs 0, 1, 2, 3, 0.
    i_LastSfxSound = i_LastSfxSound + 1 == i_SfxSoundNum ? 0 : i_LastSfxSound + 1;
}

void SoundManager::ChangeSoundVolume(float fCurentVolume) {
    fVolume = fCurentVolume;
    // The smaller count keeps the loop inside the vector if the pool shrinks after Start.
    const int n = std::min(i_SfxSoundNum, static_cast<int>(a_SfxSound.size()));
    for (int i = 0; i < n; ++i)
        if (AudioSource* s = a_SfxSound[i].get())
            s->volume = fCurentVolume;
}

}  // namespace horde
