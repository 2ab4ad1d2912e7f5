// The heading's remainder of a turn: the library's answer to the bit, near every place where
// the shortcut hands over and far beyond them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "platform/navigation/Turn.h"

namespace horde::test {
namespace {

TEST(RemainderOfTurn, IsTheLibrarysRemainderToTheBit) {
    const float turn = 2 * glm::pi<float>();
    std::vector<float> xs = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1e-40f, -1e-40f, 3e38f};
    // Every float within a thousand steps of half a turn, a turn, a turn and a half and two.
    for (float edge : {turn / 2, turn, 1.5f * turn, 2 * turn, 2.5f * turn})
        for (float sign : {1.0f, -1.0f}) {
            float up = sign * edge, down = sign * edge;
            for (int i = 0; i < 1000; ++i) {
                xs.push_back(up);
                xs.push_back(down);
                up = std::nextafter(up, INFINITY);
                down = std::nextafter(down, -INFINITY);
            }
        }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> near(-5 * turn, 5 * turn), far(-1e6f, 1e6f);
    for (int i = 0; i < 200000; ++i) {
        xs.push_back(near(rng));
        xs.push_back(far(rng));
    }
    for (float x : xs) {
        const float want = std::remainder(x, turn), got = RemainderOfTurn(x);
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << x;
        else
            ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                << x << ": " << got << " against " << want;
    }
}

}  // namespace
}  // namespace horde::test
