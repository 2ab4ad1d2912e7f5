#pragma once
// The blends the cameras move by: t is clamped to 0..1, and t = 1 gives the end exactly (a
// blend that has run its course sits on its anchor, not a rounding error away).
#include <algorithm>

#include "platform/core/Math.h"

namespace horde {

inline Vec3 LerpClamped(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a * (1 - t) + b * t;
}

// Normalised linear blend of unit quaternions, along the shorter way round.
inline Quat LerpClamped(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1)
        return b;
    if (glm::dot(a, b) < 0)
        b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

}  // namespace horde
