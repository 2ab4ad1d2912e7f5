#pragma once
// std::remainder(x, one turn) without the library call where the answer is plain. The heading
// of every agent takes two of these each update, on differences of angles a turn or so from
// zero: up to half a turn the answer is x itself, and up to a turn and a half it is x less one
// turn, a subtraction that is exact (the two lie within a factor of two of each other), so the
// answers are the library's to the bit. Ties between two turns, and anything further out, go
// to the library.
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace horde {

inline float RemainderOfTurn(float x) {
    constexpr float kTurn = 2 * glm::pi<float>();
    constexpr float kHalf = kTurn / 2;  // exact: halving
    const float ax = std::abs(x);
    if (ax <= kHalf)  // a tie at half a turn goes to the even count, none
        return x;
    const float d = ax - kTurn;  // exact for ax up to two turns
    if (d < kHalf)
        return x > 0 ? d : -d;
    return std::remainder(x, kTurn);
}

}  // namespace horde
