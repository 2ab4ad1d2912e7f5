#pragma once
// Turning where the furthest member stands into a score, and adding scores to coins, without
// leaving the range of an int: a member flung out of the world by physics, or placed far off
// by a designer's --set, must not make the results undefined.
#include <climits>
#include <cmath>
#include <cstdint>

namespace horde {

// z truncated towards zero; beyond the range of an int it stops at the nearest end, and a z
// that is not a number scores nothing.
inline int DistanceScore(float z) {
    if (std::isnan(z))
        return 0;
    const double t = std::trunc(static_cast<double>(z));
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(t);
}

// a + b, stopping at the ends of the range of an int.
inline int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace horde
