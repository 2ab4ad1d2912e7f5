// The browser build reads numbers with strtof where the desktop uses from_chars: both must take
// and refuse the same texts, with the same values.
#include <gtest/gtest.h>

#include "platform/core/FloatText.h"

namespace horde {
namespace {

// In a refused row, value is only a filler: the loop compares it when ok is true.
struct Case {
    const char* text;
    bool ok;
    float value;
};

TEST(FloatText, StrtofReadsWhatFromCharsReads) {
    // strtof by itself would skip the blank in " 1", take "+1", "0x10" and "inf", and stop after
    // the 1 in "1e", so these rows hold the strtof reader to the stricter grammar.
    const Case cases[] = {
        {"1", true, 1},      {"-2.5", true, -2.5f},    {".5", true, 0.5f},  {"5.", true, 5},
        {"1e3", true, 1000}, {"2.5E-2", true, 0.025f}, {"0", true, 0},      {"-0", true, -0.0f},
        {"", false, 0},      {" 1", false, 0},         {"1 ", false, 0},    {"+1", false, 0},
        {"0x10", false, 0},  {"1e", false, 0},         {"1.2.3", false, 0}, {"abc", false, 0},
        {"inf", false, 0},   {"-infinity", false, 0},  {"nan", false, 0},   {"1e50", false, 0},
        {"-1e50", false, 0}, {"1e-60", false, 0},      {"3,5", false, 0},   {"-", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 99, so an output still at 99 after a refusal shows that it was left
        // alone.
        float fromChars = 99, byStrtof = 99;
        EXPECT_EQ(ParseWholeFloat(c.text, fromChars), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(ParseWholeFloatByStrtof(c.text, byStrtof), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(fromChars, c.value) << c.text;
            EXPECT_EQ(byStrtof, c.value) << c.text;
            // -0.0f == 0.0f is true, so EXPECT_EQ alone would let "-0" lose its sign.
            EXPECT_EQ(std::signbit(byStrtof), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(fromChars, 99) << "a refused text changed the value: " << c.text;
            EXPECT_EQ(byStrtof, 99) << "a refused text changed the value: " << c.text;
        }
    }
}

}  // namespace
}  // namespace horde
