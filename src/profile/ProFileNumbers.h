#pragma once
// Conversions of the profile's reals.
#include <cmath>
#include <limits>

namespace horde {

// A 64-bit real as the nearest 32-bit float. A value beyond the float range (which a damaged
// file can hold) becomes an infinity of its sign rather than undefined behaviour.
inline float ToFloat32(double d) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    if (d > kMax)
        return kInf;
    if (d < -kMax)
        return -kInf;
    return static_cast<float>(d);
}

}  // namespace horde
