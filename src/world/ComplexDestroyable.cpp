/*
 * Answers the first "Ufo" touch by freeing the listed parts, paying the reward and playing the
 * crash, with b_EnterTriger barring a second run.
 */
#include "ComplexDestroyable.h"

#include "WallTrigers.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "sfx/SoundManager.h"

namespace horde {

void ComplexDestroyable::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("Ufo"))
        return;
    // Empty references are skipped, so a missing part does not keep the others from falling.
    for (const Ref<Object>& ref : m_ComplexObject)
        if (Object* part = ref.get())
            ReleaseComplexPart(*part);
    Haptics::MediumImpact();
    if (en_CoinsReward != COINS_0)
        CoinsReward();
    b_EnterTriger = true;
    // No draw here: a structure has one sound, not three.
    if (const auto s = ComplexCrashSound(en_CrashSound))
        if (SoundManager* m = SoundManager::instance.get())
            m->PlaySfxSound(*s);
}

void ComplexDestroyable::CoinsReward() {
    ShowPopUpNumber(scene(), PayCoinsReward(scene(), CoinTable::ComplexBreakable, en_CoinsReward));
}

}  // namespace horde
