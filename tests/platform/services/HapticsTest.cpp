/*
 * Checks how haptic patterns are recorded, switched off, shaped and handed to a device. A call
 * such as Haptics::Success adds an event to a record the tests read back, and also reaches the
 * callback set with SetDevice. The enabled switch, the record and the play count are static state
 * shared by the tests, so the counts expected here rely on a fresh start.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/services/Haptics.h"

using namespace horde;

namespace {

// Reduces the record to its patterns, so that tests can compare order without caring about the
// time stored in each event.
std::vector<HapticPattern> Played() {
    std::vector<HapticPattern> out;
    for (const HapticEvent& e : Haptics::played())
        out.push_back(e.pattern);
    return out;
}

TEST(Haptics, RecordsEveryPatternInOrder) {
    EXPECT_TRUE(Haptics::enabled()) << "on in a fresh process";
    // Set before the first call, because an event carries the unscaled time at which it was
    // played.
    Time::unscaledTime = 2.5f;
    Haptics::Selection();
    Haptics::Success();
    Haptics::Failure();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::MediumImpact();
    using P = HapticPattern;
    EXPECT_EQ(Played(), (std::vector<P>{P::Selection, P::Success, P::Failure, P::LightImpact,
                                        P::MediumImpact, P::MediumImpact}));
    EXPECT_FLOAT_EQ(Haptics::played().front().time, 2.5f);
    EXPECT_EQ(ToString(P::LightImpact), "LightImpact");
}

TEST(Haptics, NothingPlaysWhileSwitchedOff) {
    std::vector<HapticPattern> rumbled;
    Haptics::SetDevice([&](HapticPattern p, HapticShape) { rumbled.push_back(p); });
    // Switching off stops the record and the count as well as the device, and calls made meanwhile
    // are not replayed later: after switching on, just the new Selection shows up.
    Haptics::SetEnabled(false);
    Haptics::Selection();
    Haptics::MediumImpact();
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(rumbled.empty());
    EXPECT_EQ(Haptics::playCount(), 0u);
    Haptics::SetEnabled(true);
    Haptics::Selection();  // the options toggle plays one when switched on
    EXPECT_EQ(Played(), std::vector<HapticPattern>{HapticPattern::Selection});
    EXPECT_EQ(rumbled, std::vector<HapticPattern>{HapticPattern::Selection});
}

TEST(Haptics, DeviceGetsAShapeThatMatchesThePatternWeight) {
    std::vector<HapticShape> shapes;
    Haptics::SetDevice([&](HapticPattern, HapticShape s) { shapes.push_back(s); });
    Haptics::LightImpact();
    Haptics::MediumImpact();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_LT(shapes[0].lowFrequency, shapes[1].lowFrequency)
        << "a medium impact is heavier than a light one";
    for (HapticPattern p :
         {HapticPattern::Selection, HapticPattern::Success, HapticPattern::Failure,
          HapticPattern::LightImpact, HapticPattern::MediumImpact}) {
        const HapticShape s = Haptics::Shape(p);
        EXPECT_GT(s.milliseconds, 0) << ToString(p);
        EXPECT_TRUE(s.lowFrequency >= 0 && s.lowFrequency <= 1 && s.highFrequency >= 0 &&
                    s.highFrequency <= 1);
    }
}

TEST(Haptics, LongRunsKeepTheLatestAndCountThemAll) {
    // Enough to overflow the record three times, with 7 extra so that the run does not end on a
    // multiple of the limit.
    const size_t total = Haptics::kRecordLimit * 3 + 7;
    for (size_t i = 0; i < total; ++i)
        i % 2 ? Haptics::Success() : Haptics::Failure();
    EXPECT_EQ(Haptics::playCount(), total);
    EXPECT_LE(Haptics::played().size(), Haptics::kRecordLimit);
    // The record may drop old events in blocks, so its size is held between half the limit and the
    // limit, while playCount still counts the dropped ones.
    EXPECT_GE(Haptics::played().size(), Haptics::kRecordLimit / 2);
    // Odd turns play Success and even ones Failure; working out the last turn from total keeps
    // this right whether kRecordLimit is odd or even.
    EXPECT_EQ(Haptics::played().back().pattern,
              (total - 1) % 2 ? HapticPattern::Success : HapticPattern::Failure);
    Haptics::ClearRecord();
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Haptics::playCount(), 0u);
}

}  // namespace
