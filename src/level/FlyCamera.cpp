#include "FlyCamera.h"

#include <cmath>

#include "CameraMath.h"

namespace horde {

void FlyCamera::Start() {
    m_SpawnPosition = transform().position();
    m_SpawnScale = transform().localScale;
    transform().localScale = Vec3(0);
}

void FlyCamera::Update() {
    if (b_Animate)
        UpdateMotion();
}

// The shake is about the position in the parent's space: an anchor that rides on a moving
// parent (the point that follows the horde) keeps riding while it shakes and ends where the
// parent has taken it, not where the shake began. Without a parent that is the world.
void FlyCamera::SetCameraShake() {
    m_PreShakePosition = transform().localPosition;
    bShake = true;
    fShakeTime = 1;
}

void FlyCamera::UpdateMotion() {
    Transform& t = transform();
    if (bShake) {
        t.localPosition = m_PreShakePosition + Random::insideUnitSphere() * fShakeAmount;
        fShakeTime -= Time::deltaTime * fShakeDecrease;
        if (fShakeTime < 0) {
            t.localPosition = m_PreShakePosition;
            bShake = false;
        }
        return;
    }
    t.Rotate(Spin * Time::deltaTime);
    if (BobRate != 0 && BobAmp != 0)
        t.SetPosition(m_SpawnPosition +
                      kUp * (std::cos((Time::time + BobOffset) * BobRate * 10) * BobAmp));
    if (t.localScale != m_SpawnScale)
        t.localScale =
            LerpClamped(t.localScale, m_SpawnScale, Time::deltaTime / RespawnScaleUpDuration);
}

}  // namespace horde
