/*
 * Converts between Euler angles, directions and quaternions, and steps values towards a target by
 * a bounded amount. Zero-length directions are caught before a division could give NaN.
 */
#include "Math.h"

#include <algorithm>
#include <cmath>

namespace horde {

Quat FromEuler(Vec3 d) {
    const Vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 ToEuler(Quat q) {
    // Inverse of FromEuler (y * x * z). Pitch comes from the forward vector's height.
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Clamped because rounding can push the value past 1, where asin gives NaN. A positive pitch
    // looks down: x = 90 turns +z into -y.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put the whole turn into yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0)
            deg += 360.0f;
        // A tiny negative angle plus 360 rounds to exactly 360, which belongs at 0.
        return deg >= 360.0f ? 0.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::length2(forward) < 1e-12f)
        return Identity();
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward there is no right vector; a world axis that is not parallel to f
    // stands in.
    if (glm::length2(r) < 1e-12f)
        r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot is dropped; otherwise they would read
    // as 360 degrees apart.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 1e-4f || angle <= maxDegrees)
        return to;
    // With 90 degrees to go and a limit of 30, slerp gets 1/3. A negative limit counts as 0 and
    // stays at from.
    return glm::slerp(from, to, std::max(0.0f, maxDegrees) / angle);
}

float AngleBetween(Vec3 a, Vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f)
        return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f)
        return target;
    return current + d / len * maxDelta;
}

}  // namespace horde
