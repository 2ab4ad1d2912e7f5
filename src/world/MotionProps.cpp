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

void FlyBonus::UpdateMotion() {
    const float dt = Time::deltaTime;
    Transform& t = transform();
    t.SetLocalEulerAngles(t.localEulerAngles() + Spin * dt);
    if (BobRate != 0 && BobAmp != 0) {
        // About the start height; x and z stay where they started.
        const float phase = (Time::time + BobOffset) * BobRate * 10;
        t.SetPosition(m_SpawnPosition + kUp * (std::cos(phase) * BobAmp));
    }
    if (glm::length(t.localScale - m_SpawnScale) > kScaleDone) {
        // The same fraction of what is left each frame: an exponential grow-in. Content keeps
        // the duration above 0; a bonus built in code without one is shown at once.
        const float f = RespawnScaleUpDuration > 0 ? dt / RespawnScaleUpDuration : 1;
        t.localScale = glm::mix(t.localScale, m_SpawnScale, std::min(f, 1.0f));
    }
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
