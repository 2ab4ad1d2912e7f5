/*
 * Picks a random clip from one family and plays it on the given source. Awake must run first,
 * since the counts start at 0 and a count of 0 keeps Play silent.
 */
#include "Npc_EnemyAudioFX.h"

#include "profile/GameParameter.h"

namespace horde {

void Npc_EnemyAudioFX::Awake() {
    iNumHitFx = static_cast<int>(s_Hit_FX.size());
    iNumFooStepsFx = static_cast<int>(s_FootSteps_FX.size());
    iNumIdleFx = static_cast<int>(s_Idle_FX.size());
    iNumDigOut_FX = static_cast<int>(s_DigOut_FX.size());
    iNumAngry_FX = static_cast<int>(s_Angry_FX.size());
    iNumAttack_FX = static_cast<int>(s_Attack_FX.size());
    iNumFarShot_FX = static_cast<int>(s_FarShot_FX.size());
    iNumDeath_FX = static_cast<int>(s_Death_FX.size());
}

void Npc_EnemyAudioFX::Play(const std::vector<AudioClipRef>& family, int count,
                            const Ref<AudioSource>& source) {
    // The count was taken at start-up; a list shortened since cannot be indexed past its end.
    const int n = std::min(count, static_cast<int>(family.size()));
    // An empty family stops here, before an index is drawn from an empty range.
    if (n <= 0)
        return;
    iCurentSound = Random::Range(0, n);
    AudioSource* s = source.get();
    if (!s)
        return;
    // Without a GameParameter the source keeps the volume it already had.
    if (const GameParameter* gp = GameParameter::instace.get())
        s->volume = gp->fSoundVolume;
    s->clip = family[iCurentSound];
    s->PlayOneShot(s->clip, s->volume);
}

}  // namespace horde
