#pragma once
// The process-wide seeded generator. The mapping from raw bits to values is our own, so a seed
// gives the same run with any standard library.
#include <cstdint>
#include <string>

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
    // The generator's whole state as text, and back: a run can be picked up where another
    // left it. A text that is not such a state leaves the generator as it was (false).
    static std::string SaveState();
    static bool LoadState(const std::string& state);
};

}  // namespace horde
