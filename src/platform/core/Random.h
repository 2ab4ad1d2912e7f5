#pragma once
// The process-wide seeded generator. The mapping from raw bits to values is our own, so a seed
// gives the same run with any standard library.
#include <cstdint>

#include "Math.h"

namespace horde {

class Random {
  public:
    static void InitState(uint32_t seed);
    // Integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // Real in [min, max], both ends included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static uint32_t NextBits();
};

}  // namespace horde
