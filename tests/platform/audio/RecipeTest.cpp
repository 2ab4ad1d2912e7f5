/*
 * Checks how the text of an audio recipe becomes a list of sounds with times, pitches and options,
 * and what is reported when the text is wrong. No samples are rendered here; the tests look at the
 * parsed fields and at the length worked out from them. Good recipes go through a helper that
 * fails the test on a parse error, while broken ones are parsed with the caller's own error list,
 * which is then compared by line and message. Expected times follow from the tempo, so a test that
 * changes a tempo or step must have its numbers worked out again.
 */
#include <gtest/gtest.h>

#include "platform/audio/Recipe.h"

using namespace horde;

namespace {

// The file name is fixed because the error tests below expect it in each report.
Recipe Parse(std::string_view text, ContentErrors& errors) {
    return ParseRecipe(text, "content/audio/t.txt", errors);
}

// The message calls errors.front(), which is fine on an empty list because gtest evaluates it only
// when the check fails. The failure is not fatal, so the recipe is returned either way.
Recipe ParseOk(std::string_view text) {
    ContentErrors errors;
    Recipe r = Parse(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    return r;
}

TEST(NoteFrequency, NamesMapToEqualTemperament) {
    struct Case {
        const char* name;
        float hz;
    };
    // Pitches count in semitones from A4: C4 is nine below, 440 * 2^(-9/12) = 261.626. An
    // accidental may cross the octave number, so B#3 is C4 and Cb4 is the B below it.
    for (Case c : {Case{"A4", 440}, Case{"A5", 880}, Case{"A0", 27.5f}, Case{"C4", 261.626f},
                   Case{"C#4", 277.183f}, Case{"Db4", 277.183f}, Case{"Bb3", 233.082f},
                   Case{"B#3", 261.626f}, Case{"Cb4", 246.942f}, Case{"G9", 12543.85f}}) {
        auto f = NoteFrequency(c.name);
        ASSERT_TRUE(f) << c.name;
        // The tolerance is relative, since a fixed one would be too loose at 27.5 Hz or too tight
        // at 12544 Hz. Neighbouring notes are about 6% apart, far more than 0.01%.
        EXPECT_NEAR(*f, c.hz, c.hz * 1e-4) << c.name;
    }
    // A name is a capital A to G, at most one accidental, and one octave digit; the octave cannot
    // be left out.
    for (const char* bad : {"", "A", "H4", "a4", "C##4", "C10", "4", "A-1", "x", "Ab"})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(Recipe, ToneAndNoiseLinesCarryTheirOptions) {
    Recipe r = ParseOk(R"(# a hit
rate 22050
gain 0.8
tone square 440 -> 220 0.3 volume 0.5 attack 0.01 release 0.1 duty 0.25 at 0.05
tone sine A4->A5 0.2 vibrato 6 0.5 decay 0.1 sustain 0.3   # trailing comment
noise pink 0.4 lowpass 4000 -> 500 highpass 80
)");
    EXPECT_EQ(r.sampleRate, 22050);
    EXPECT_FLOAT_EQ(r.gain, 0.8f);
    ASSERT_EQ(r.sounds.size(), 3u);
    const Sound& a = r.sounds[0];
    EXPECT_EQ(a.wave, Wave::Square);
    EXPECT_FLOAT_EQ(a.freqFrom, 440);
    EXPECT_FLOAT_EQ(a.freqTo, 220);
    EXPECT_FLOAT_EQ(a.duration, 0.3f);
    EXPECT_FLOAT_EQ(a.start, 0.05f);
    EXPECT_FLOAT_EQ(a.volume, 0.5f);
    EXPECT_FLOAT_EQ(a.envelope.attack, 0.01f);
    EXPECT_FLOAT_EQ(a.envelope.release, 0.1f);
    EXPECT_FLOAT_EQ(a.duty, 0.25f);
    EXPECT_EQ(a.line, 4);
    const Sound& b = r.sounds[1];
    EXPECT_FLOAT_EQ(b.freqTo, 880);
    EXPECT_FLOAT_EQ(b.vibratoRate, 6);
    EXPECT_FLOAT_EQ(b.vibratoDepth, 0.5f);
    EXPECT_FLOAT_EQ(b.envelope.sustain, 0.3f);
    const Sound& c = r.sounds[2];
    EXPECT_EQ(c.wave, Wave::PinkNoise);
    EXPECT_FLOAT_EQ(c.lowpass.from, 4000);
    EXPECT_FLOAT_EQ(c.lowpass.to, 500);
    // A filter given one frequency holds it, so both ends of the sweep are 80.
    EXPECT_FLOAT_EQ(c.highpass.from, 80);
    EXPECT_FLOAT_EQ(c.highpass.to, 80);
    // Lines get different seeds without asking for them, which keeps layered noise from being the
    // same noise twice.
    EXPECT_NE(r.sounds[0].seed, r.sounds[2].seed);
    EXPECT_FLOAT_EQ(r.Length(), 0.4f);  // the noise ends last
}

TEST(Recipe, NotesExpandOnTheBeat) {
    // 120 bpm: a beat is 0.5 s; step 0.5 makes each item a quarter of a second.
    Recipe r = ParseOk(R"(
tempo 120
notes triangle C4 E4:2 - G4+C5 step 0.5 gate 0.8 repeat 2 bend 0.5 at 1
)");
    // Per repeat: C4, E4, then the chord's two notes; the rest sounds nothing.
    ASSERT_EQ(r.sounds.size(), 8u);
    const float step = 0.25f;
    // C4 starts at 0, E4 at 1 for two steps, the rest takes step 3 and both chord notes start at
    // 4. One repeat is therefore five steps.
    const float starts[] = {0, 1, 4, 4};  // in steps
    for (int rep = 0; rep < 2; ++rep)
        for (int i = 0; i < 4; ++i) {
            const Sound& s = r.sounds[rep * 4 + i];
            // The leading 1 comes from "at 1". For the chord in the second repeat this gives 1 +
            // (5 + 4) * 0.25 = 3.25 s.
            EXPECT_NEAR(s.start, 1 + (rep * 5 + starts[i]) * step, 1e-5) << rep << " " << i;
        }
    EXPECT_NEAR(r.sounds[1].duration, 2 * step * 0.8f, 1e-6);  // E4:2 at gate 0.8
    EXPECT_NEAR(r.sounds[1].freqFrom, *NoteFrequency("E4"), 1e-3);
    // Bend multiplies the frequency reached at the end, so 0.5 slides down an octave.
    EXPECT_NEAR(r.sounds[1].freqTo, *NoteFrequency("E4") * 0.5f, 1e-3);
    EXPECT_NEAR(r.sounds[3].freqFrom, *NoteFrequency("C5"), 1e-3);
    // The gate shortens the sounds but not the length: the last chord falls silent at 3.45 s, yet
    // the recipe runs the full ten steps to 3.5 s.
    EXPECT_NEAR(r.Length(), 1 + 10 * step, 1e-5);
}

TEST(Recipe, TrailingRestsCountTowardsTheLength) {
    // A bar of four beats with the last two silent still lasts the bar: loops stay in time.
    Recipe r = ParseOk("tempo 60\nnotes white x x - -\n");
    // The two rests add no sounds, but at 60 bpm the four items still fill four seconds.
    ASSERT_EQ(r.sounds.size(), 2u);
    EXPECT_FLOAT_EQ(r.Length(), 4);
    // An explicit length wins.
    EXPECT_FLOAT_EQ(ParseOk("length 0.5\nnotes white x x - -\n").Length(), 0.5f);
    // Tempo changes apply to the notes lines after them.
    Recipe two = ParseOk("tempo 60\nnotes sine A4\ntempo 120\nnotes sine A4 at 1\n");
    ASSERT_EQ(two.sounds.size(), 2u);
    EXPECT_FLOAT_EQ(two.sounds[0].duration, 1);
    EXPECT_FLOAT_EQ(two.sounds[1].duration, 0.5f);
}

TEST(Recipe, SilenceNeedsOnlyALength) {
    // A length line alone makes a valid recipe; without it, a text with no sounds is the "no
    // sound" error listed in the cases below.
    Recipe r = ParseOk("length 0.25\n");
    EXPECT_TRUE(r.sounds.empty());
    EXPECT_FLOAT_EQ(r.Length(), 0.25f);
}

TEST(Recipe, ErrorsNameTheLineAndTheProblem) {
    // The line must match exactly, the message only in part, so wording around the quoted piece
    // can change.
    struct Case {
        const char* text;
        const char* line;
        const char* message;
    };
    // Limits on time are checked on computed values: 100 s starting at 50 ends at 150.0 s, and at
    // tempo 20 a beat is 3 s, so C4:256 alone takes 768 s. That error is reported on the notes
    // line, not on the tempo line.
    const Case cases[] = {
        {"tone sqare 440 0.3", "line 1", "unknown wave \"sqare\""},
        {"# x\n\ntone square 440", "line 3", "duration needs a value"},
        {"tone square 440 0.3 volume", "line 1", "volume needs a value"},
        {"tone square 440 0.3 volume 1.5", "line 1", "volume must be from 0 to 1"},
        {"tone square 440 0.3 volume loud", "line 1", "expected a number, got \"loud\""},
        {"tone square 440 0.3 volume 0.5 volume 0.2", "line 1", "volume is given twice"},
        {"tone square H4 0.3", "line 1", "expected Hz or a note name"},
        {"tone white 440 0.3", "line 1", "expected sine, square, triangle or saw"},
        {"noise square 0.3", "line 1", "expected white, pink or brown"},
        {"tone sine 440 0.3 duty 0.3", "line 1", "duty applies to square waves only"},
        {"noise white 0.3 vibrato 5 1", "line 1", "applies to tones, not to noise"},
        {"tone sine 440 0.3 step 2", "line 1", "step applies to notes lines only"},
        {"tone sine 440 0.3 bogus 1", "line 1", "unknown option \"bogus\""},
        {"tone sine 440 0.3 0.4", "line 1", "unknown option \"0.4\""},
        {"notes sine C4 Q4", "line 1", "unknown option or note \"Q4\""},
        {"notes sine C4 x", "line 1", "\"x\" is a hit of noise"},
        {"notes white C4", "line 1", "noise has no pitch"},
        {"notes sine C4:0", "line 1", "the length after ':'"},
        {"notes sine volume 0.5", "line 1", "needs at least one note"},
        {"notes sine C4 repeat 1.5", "line 1", "repeat takes a whole number"},
        {"sound sine 440 1", "line 1", "unknown line \"sound\""},
        {"rate 100", "line 1", "rate must be from 8000 to 96000"},
        {"rate 22050\nrate 44100\ntone sine 1 1", "line 2", "rate is given twice"},
        {"length 500", "line 1", "length must be from"},
        {"tone sine 440 100 at 50", "line 1", "the sound ends at 150.0 s"},
        {"tempo 20\nnotes sine C4:256 repeat 2", "line 2", "past 120 s"},
        {"# nothing but a comment\n", "line 1", "no sound"},
        {"", "line 1", "no sound"},
        {"tempo 120 130\ntone sine 1 1", "line 1", "unexpected \"130\""},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        Parse(c.text, errors);
        // A fatal check, because errors[0] is read next. Further errors for the same text are not
        // looked at.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].file, "content/audio/t.txt");
        EXPECT_EQ(errors[0].pointer, c.line) << c.text;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
            << c.text << "\n  got: " << errors[0].message;
    }
}

TEST(Recipe, EveryBrokenLineIsReported) {
    ContentErrors errors;
    Parse("tone sine 440 0.1\ntone sine 440\ntone sine 440 0.1\nnoise blue 0.2\n", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].pointer, "line 2");
    EXPECT_EQ(errors[1].pointer, "line 4");
    EXPECT_EQ(errors[1].ToString(),
              "content/audio/t.txt: line 4: unknown wave \"blue\" (expected white, pink or brown)");
}

}  // namespace
