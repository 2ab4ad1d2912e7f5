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

void FlyCamera::SetCameraShake() {
    m_PreShakePosition = transform().position();
    bShake = true;
    fShakeTime = 1;
}

void FlyCamera::UpdateMotion() {
    Transform& t = transform();
    if (bShake) {
        t.SetPosition(m_PreShakePosition + Random::insideUnitSphere() * fShakeAmount);
        fShakeTime -= Time::deltaTime * fShakeDecrease;
        if (fShakeTime < 0) {
            t.SetPosition(m_PreShakePosition);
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
