#pragma once
// The sound player of one character: eight designer-filled families of clips, played at random
// as one-shots over two sources (hits and footsteps on one, voice and actions on the other),
// at the game's sound-effect volume. One-shots overlap, so no sound cuts another off.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace horde {

class Npc_EnemyAudioFX : public Component {
  public:
    Ref<AudioSource> Enemy_Hit_FX;       // hits and footsteps
    Ref<AudioSource> Enemy_Activity_FX;  // voice and actions
    std::vector<AudioClipRef> s_Hit_FX, s_FootSteps_FX, s_Idle_FX, s_DigOut_FX, s_Angry_FX,
        s_Attack_FX, s_FarShot_FX, s_Death_FX;
    // Family sizes, taken when the character wakes: clips added to a list later are not seen.
    int iNumHitFx = 0, iNumFooStepsFx = 0, iNumIdleFx = 0, iNumDigOut_FX = 0, iNumAngry_FX = 0,
        iNumAttack_FX = 0, iNumFarShot_FX = 0, iNumDeath_FX = 0;
    int iCurentSound = 0;  // the clip picked last

    void Awake() override;

    void PlayHit_FX() { Play(s_Hit_FX, iNumHitFx, Enemy_Hit_FX); }
    void PlayFootSteps_FX() { Play(s_FootSteps_FX, iNumFooStepsFx, Enemy_Hit_FX); }
    void PlayIdleSound_FX() { Play(s_Idle_FX, iNumIdleFx, Enemy_Activity_FX); }
    void PlayDigOut_FX() { Play(s_DigOut_FX, iNumDigOut_FX, Enemy_Activity_FX); }
    void PlayAngry_FX() { Play(s_Angry_FX, iNumAngry_FX, Enemy_Activity_FX); }
    void PlayAtack_FX() { Play(s_Attack_FX, iNumAttack_FX, Enemy_Activity_FX); }
    void PlayFarShot_FX() { Play(s_FarShot_FX, iNumFarShot_FX, Enemy_Activity_FX); }
    void PlayDeat_FX() { Play(s_Death_FX, iNumDeath_FX, Enemy_Activity_FX); }

  private:
    void Play(const std::vector<AudioClipRef>& family, int count, const Ref<AudioSource>& source);
};

}  // namespace horde
