#pragma once
// The game's non-positional sound effects (crashes, landings, coins, the record fanfare),
// played by identifier on a small pool of sources handed out in a ring: effect m plays on
// source m modulo the pool size, so a new effect cuts off the oldest one, never the newest.
//
// One manager lives for the whole run: the first one created keeps itself across scene loads;
// one that arrives with a later scene removes its own object at creation, so the pool and its
// ring position carry over. Scripts reach it through `instance`.
#include <vector>

#include "SoundTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

namespace horde {

class AudioSource;

class SoundManager : public Component {
  public:
    static inline bool b_SoundManager = false;  // an instance exists; never cleared
    static inline Ref<SoundManager> instance;

    // ---- designer values
    std::vector<AudioClipRef> SoundClip;       // one clip per enumSoundType value
    std::vector<Ref<AudioSource>> a_SfxSound;  // the pool

    // ---- kept for the designer; no behaviour reads it
    enumSoundType en_SoundType = SOUND_MENU_TOGLE;

    // ---- runtime
    float fVolume = 0;       // the volume last given to the pool, 0..1
    int iCurentSound = 0;    // the effect played last
    int i_SfxSoundNum = 0;   // pool size, taken before the first frame
    int i_LastSfxSound = 0;  // the pool source that plays the next effect

    void Awake() override;
    void Start() override;

    // Plays one effect on the next source of the ring, cutting off what that source played.
    // With no pool yet, or an identifier that has no slot in the clip table, nothing plays.
    void PlaySfxSound(enumSoundType en_CurentSound);
    // Gives every source of the pool this volume, also those that are playing.
    void ChangeSoundVolume(float fCurentVolume);
};

}  // namespace horde
