/*
 * Solves the arc of a lobbed shot: BallisticVelocity takes its angle from LaunchAngle and its
 * height correction from HeightFactor, finds the speed, then spreads it along the direction to the
 * target.
 */
#include "Ballistic.h"

#include <algorithm>
#include <cmath>

namespace horde {

float LaunchAngle(float baseAngle, float tipZ) {
    const float a = baseAngle + tipZ / -10.0f;
    // A NaN angle (a tip at an infinite z) is not clamped by std::clamp: it is caught by the
    // speed's test below.
    return std::clamp(a, kMinLaunchAngle, kMaxLaunchAngle);
}

float HeightFactor(float y) {
    // The first match wins, so the bounds must run downwards here, and the test for 1 must come
    // before the one for 2. A height of 2 or 3 exactly falls through to 1.00.
    if (y > 12)
        return 0.62f;
    if (y > 11)
        return 0.67f;
    if (y > 10)
        return 0.68f;
    if (y > 9)
        return 0.69f;
    if (y > 8)
        return 0.73f;
    if (y > 7)
        return 0.76f;
    if (y > 6)
        return 0.80f;
    if (y > 5)
        return 0.85f;
    if (y > 4)
        return 0.91f;
    if (y > 3)
        return 0.96f;
    if (y < 1)
        return 1.08f;
    if (y < 2)
        return 1.04f;
    return 1.00f;
}

std::optional<Vec3> BallisticVelocity(Vec3 tip, Vec3 target, float baseAngle, float g) {
    const float a = LaunchAngle(baseAngle, tip.z) * 0.017453292f;
    const Vec3 d = target - tip;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    const float k = HeightFactor(tip.y);
    const float t = std::tan(a);
    // On level ground the height term vanishes: with g = 10, flat = 20 and an angle of 20 degrees,
    // v2 is 200 / 0.643, about 311, a speed near 17.6 m/s.
    const float v2 = g * (flat + k * d.y / t) / std::sin(2 * a);
    // The negated comparisons also reject NaN, which fails every ordered comparison.
    if (!(v2 > 0) || !std::isfinite(v2) || !(flat > 0))
        return std::nullopt;
    const Vec3 dir{d.x, flat * t, d.z};
    const Vec3 v = std::sqrt(v2) * (dir / std::sqrt(glm::dot(dir, dir)));
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return std::nullopt;
    return v;
}

}  // namespace horde
