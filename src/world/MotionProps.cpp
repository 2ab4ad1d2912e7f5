#include "MotionProps.h"

#include <cmath>

namespace horde {

namespace {
// Closer than this the bonus has grown in: it stops easing.
constexpr float kScaleDone = 0.00001f;
}  // namespace

void FlyBonus::Start() {
    m_SpawnPosition = transform().position();
    m_SpawnScale = transform().localScale;
    transform().localScale = {0, 0, 0};
}

void FlyBonus::Update() {
    if (b_Animate)
        UpdateMotion();
}

void StepFloatMotion(Transform& t, const FloatMotion& m, float dt, float time) {
    t.SetLocalEulerAngles(t.localEulerAngles() + m.spin * dt);
    if (m.bobRate != 0 && m.bobAmp != 0) {
        const float phase = (time + m.bobOffset) * m.bobRate * 10;
        t.SetPosition(m.spawnPosition + kUp * (std::cos(phase) * m.bobAmp));
    }
    if (glm::length(t.localScale - m.spawnScale) > kScaleDone) {
        // The same fraction of what is left each frame: an exponential grow-in. Content keeps
        // the duration above 0; one built in code without it is shown at once.
        const float f = m.growInDuration > 0 ? dt / m.growInDuration : 1;
        t.localScale = glm::mix(t.localScale, m.spawnScale, std::min(f, 1.0f));
    }
}

void FlyBonus::UpdateMotion() {
    StepFloatMotion(
        transform(),
        {Spin, BobAmp, BobRate, BobOffset, m_SpawnPosition, m_SpawnScale, RespawnScaleUpDuration},
        Time::deltaTime, Time::time);
}

void bobbingUFO::Start() {
    originalY = transform().position().y;
}

void bobbingUFO::Update() {
    Vec3 p = transform().position();
    p.y = originalY + static_cast<float>(floatStrength * std::sin(static_cast<double>(Time::time)));
    transform().SetPosition(p);
}

}  // namespace horde
