/*
 * Draws its values from one Mersenne Twister engine, so each draw moves the same sequence on and
 * the order of calls decides the results. A process reset seeds it back to 1.
 */
#include "Random.h"

#include <random>
#include <sstream>

#include "ProcessState.h"

namespace horde {
namespace {
constexpr uint32_t kDefaultSeed = 1;
std::mt19937& Engine() {
    static std::mt19937 engine(kDefaultSeed);
    return engine;
}
const bool kReset = ProcessState::RegisterReset([] { Engine().seed(kDefaultSeed); });
}  // namespace

void Random::InitState(uint32_t seed) {
    Engine().seed(seed);
}
std::string Random::SaveState() {
    std::ostringstream out;
    out << Engine();
    return out.str();
}
bool Random::LoadState(const std::string& state) {
    std::istringstream in(state);
    std::mt19937 read;
    in >> read;
    if (in.fail())
        return false;
    Engine() = read;
    return true;
}
uint32_t Random::NextBits() {
    return static_cast<uint32_t>(Engine()());
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales 32 bits onto the span without a modulo: for Range(0, 10), bits of 2^31 give (2^31 *
    // 10) >> 32 = 5, and the highest bits give 9.
    return static_cast<int>(min + static_cast<int64_t>((NextBits() * span) >> 32));
}

float Random::value() {
    // Divided by 2^32 - 1, so the highest draw gives exactly 1.
    return static_cast<float>(NextBits() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Points of the cube outside the sphere are drawn again, which keeps the spread even; a
        // call uses three draws or a multiple of that.
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::length2(p) <= 1.0f)
            return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::length2(p) <= 1.0f)
            return p;
    }
}

}  // namespace horde
