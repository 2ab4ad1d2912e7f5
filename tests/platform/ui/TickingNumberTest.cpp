/*
 * Plays a table of scripted steps against a Label that carries a TickingNumber, each case in a
 * scene of its own. A step changes the label or its object, frames run, and then the drawn text is
 * compared with a range or an exact text. Meanwhile label.text must equal the last number set
 * after every frame of a number step, however far the drawn figure has come. The cases change the
 * shared Time::timeScale, which the fixture restores.
 */
#include <string>

#include "UiTestScene.h"

using namespace horde;
using namespace horde::testing;

namespace {

// One step of a case: set the label (a number, or a text when `text` is given), or show or
// hide its object, then run frames of 0.05 s for `seconds` and look at what is drawn.
struct Step {
    // The kind has no default, the other fields do: {Step::Hide} alone means 0 seconds, so no
    // frame runs while the object is hidden.
    enum Kind { Number, Text, Hide, Show, Wait } kind;
    long long value = 0;
    float seconds = 0;
    long long low = 0, high = 0;  // what is drawn must lie in [low, high] (as a number)
    const char* text = nullptr;   // or be exactly this text
};

struct TickCase {
    const char* name;
    float startDelay;
    bool fromZero;
    bool ignoreTimeScale;
    float timeScale;
    std::vector<Step> steps;
};

// A range that leaves out both figures shows a count under way: going from 100 to 200, the label
// must draw 101 to 199 after 0.2 s, so it has left the old number and not reached the new one.
// Equal limits mean a figure at rest. Times add up over the steps: with a delay of 0.3 s the label
// still draws 100 at 0.2 s, is moving at 0.5 s and rests at 1.1 s.
const TickCase kCases[] = {
    {"the first number is drawn at once",
     0,
     false,
     false,
     1,
     {{Step::Number, 120, 0.05f, 120, 120}}},
    {"a rise counts its way up and settles on the true figure",
     0,
     false,
     false,
     1,
     {{Step::Number, 100, 0.05f, 100, 100},
      {Step::Number, 200, 0.2f, 101, 199},
      {Step::Wait, 0, 0.6f, 200, 200}}},
    {"a purchase counts down",
     0,
     false,
     false,
     1,
     {{Step::Number, 500, 0.05f, 500, 500},
      {Step::Number, 380, 0.2f, 381, 499},
      {Step::Wait, 0, 0.6f, 380, 380}}},
    {"a delay holds the figure from rest, then it moves",
     0.3f,
     false,
     false,
     1,
     {{Step::Number, 100, 0.05f, 100, 100},
      {Step::Number, 200, 0.2f, 100, 100},
      {Step::Wait, 0, 0.3f, 101, 199},
      {Step::Wait, 0, 0.6f, 200, 200}}},
    {"changes while it moves end on the last one",
     0,
     false,
     false,
     1,
     {{Step::Number, 0, 0.05f, 0, 0},
      {Step::Number, 100, 0.2f, 1, 99},
      {Step::Number, 50, 0.1f, 1, 99},
      {Step::Number, 70, 0.7f, 70, 70}}},
    {"from zero at every showing",
     0,
     true,
     false,
     1,
     {{Step::Number, 37, 0.1f, 1, 36},
      {Step::Wait, 0, 0.6f, 37, 37},
      {Step::Hide},
      {Step::Show, 0, 0.1f, 1, 36},
      {Step::Wait, 0, 0.6f, 37, 37}}},
    {"a text that is no number is drawn as it is",
     0,
     false,
     false,
     1,
     {{Step::Number, 5, 0.05f, 5, 5}, {Step::Text, 0, 0.05f, 0, 0, "five"}}},
    {"a paused game holds it",
     0,
     false,
     false,
     0,
     {{Step::Number, 10, 0.05f, 10, 10}, {Step::Number, 90, 1.0f, 10, 10}}},
    {"on real time it moves while paused",
     0,
     false,
     true,
     0,
     {{Step::Number, 10, 0.05f, 10, 10}, {Step::Number, 90, 1.0f, 90, 90}}},
};

class TickingNumberTest : public UiTest {
  protected:
    // Done here and not at the end of the test, because a failed ASSERT_EQ leaves the test body at
    // once and a time scale of 0 would carry over to later tests.
    void TearDown() override { Time::timeScale = 1; }
};

TEST_F(TickingNumberTest, DrawsTheWayToTheTrueFigureWhileTheTextStaysTrue) {
    for (const TickCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Make builds in the scene current_ points to, so this has to come before the label is
        // made.
        current_ = &s;
        auto& label = Make<Label>("Counter", {360, 640}, {200, 60});
        auto& tick = label.gameObject().AddComponent<TickingNumber>();
        tick.startDelay = c.startDelay;
        tick.fromZero = c.fromZero;
        tick.ignoreTimeScale = c.ignoreTimeScale;
        Time::timeScale = c.timeScale;
        long long truth = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::Number:
                    label.SetNumber(step.value);
                    truth = step.value;
                    break;
                case Step::Text:
                    label.SetText(step.text);
                    break;
                case Step::Hide:
                    label.gameObject().SetActive(false);
                    break;
                case Step::Show:
                    label.gameObject().SetActive(true);
                    break;
                case Step::Wait:
                    break;
            }
            // The margin absorbs float rounding in the summed t: 0.2 s gives four frames, at t
            // near 0, 0.05, 0.1 and 0.15, and never a fifth when the sum falls just short of 0.2.
            for (float t = 0; t < step.seconds - 1e-4f; t += 0.05f) {
                s.Frame(0.05f);
                // A text step leaves truth at the last number, so the comparison would not hold
                // there.
                if (step.kind != Step::Text) {
                    ASSERT_EQ(label.text, std::to_string(truth)) << "the text is the truth";
                }
            }
            if (step.kind == Step::Hide)
                continue;
            if (step.text) {
                EXPECT_EQ(label.drawnText(), step.text);
                continue;
            }
            const long long drawn = std::stoll(label.drawnText());
            EXPECT_GE(drawn, step.low) << "at the step setting " << step.value;
            // step refers to an element of the vector, so the pointer difference is its index; a
            // Wait step has value 0 and is told apart by this.
            EXPECT_LE(drawn, step.high) << "step " << (&step - c.steps.data());
        }
    }
}

}  // namespace
