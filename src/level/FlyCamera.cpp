#include "FlyCamera.h"

#include <cmath>

#include "world/MotionProps.h"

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
    StepFloatMotion(
        t,
        {Spin, BobAmp, BobRate, BobOffset, m_SpawnPosition, m_SpawnScale, RespawnScaleUpDuration},
        Time::deltaTime, Time::time);
}

}  // namespace horde
