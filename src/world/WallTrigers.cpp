#include "WallTrigers.h"

#include "game/GameEvents.h"
#include "game/LevelView.h"
#include "platform/physics/Physics.h"
#include "platform/render/Effects.h"
#include "platform/services/Haptics.h"

namespace horde {

void WallTrigers::Update() {
    // From the start of play (a level left on its menu stays as it loaded), before and after
    // the collapse alike: the wall's root carries on, whatever fell off it.
    if (b_Movable && LevelPlayBegun())
        transform().Translate(v_MovableDirect * Time::deltaTime);
}

void WallTrigers::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger)
        return;
    const Object& other = col.gameObject();
    if (!other.CompareTag("Enemy") && !other.CompareTag("RagDol"))
        return;
    Collapse();
}

void WallTrigers::Collapse() {
    if (b_ComplexObject) {
        // The intact model stays: the parts are the wall.
        for (const Ref<Object>& ref : m_ComplexObject)
            if (Object* part = ref.get())
                ReleaseComplexPart(*part);
    } else {
        ReleasePieces(m_Rigidbody);
        if (Object* o = m_DeleteObject.get())
            scene().Destroy(*o);
    }
    Haptics::MediumImpact();
    if (en_CoinsReward != COINS_0)
        CoinsReward();
    b_EnterTriger = true;
    PlayCrashSound(en_CrashSound);
    SpawnEffect(scene(), m_BreakFx, transform().position() + Vec3(0, 1, 0));
    GameEvents::Of(*this).Post(TipReached{HELPFUL_03});
    // A fallen wall ignores every later touch: its volume goes too, so a horde streaming
    // through the gap costs the physics nothing.
    std::vector<Collider*> colliders;
    gameObject().GetComponents(colliders);
    for (Collider* c : colliders)
        if (c->isTrigger)
            c->SetEnabled(false);
}

void WallTrigers::CoinsReward() {
    ShowPopUpNumber(scene(), PayCoinsReward(scene(), CoinTable::Wall, en_CoinsReward));
}

}  // namespace horde
