/*
 * Checks the shared random generator by replay and by bounds. Equal seeds must give equal
 * sequences across integer, float and sphere draws, and a saved state must resume the same stream.
 * The generator is static, so each test seeds it first and the order of calls decides the values.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace horde;

TEST(RandomTest, SeededRunsRepeatAndRangesHold) {
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 100; ++i) {
            v.push_back(static_cast<float>(Random::Range(0, 9)));
            v.push_back(Random::Range(-2.0f, 3.0f));
            v.push_back(Random::insideUnitSphere().x);
        }
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));

    Random::InitState(3);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer upper end is excluded, so 0 to 3 yields 0, 1 or 2.
        const int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawMin |= n == 0;
        sawMax |= n == 2;
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or inverted integer range yields its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, ASavedStatePicksTheDrawsUpWhereTheyWereAndNonsenseIsRefused) {
    Random::InitState(11);
    Random::NextBits();
    const std::string saved = Random::SaveState();
    std::vector<uint32_t> after;
    for (int i = 0; i < 5; ++i)
        after.push_back(Random::NextBits());

    Random::InitState(99);  // somewhere else entirely
    ASSERT_TRUE(Random::LoadState(saved));
    std::vector<uint32_t> again;
    for (int i = 0; i < 5; ++i)
        again.push_back(Random::NextBits());
    EXPECT_EQ(again, after);

    // A refused string must leave the state untouched, not half loaded.
    const std::string here = Random::SaveState();
    for (const char* bad : {"", "not a state", "1 2 3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Random::LoadState(bad));
        EXPECT_EQ(Random::SaveState(), here);
    }
}
