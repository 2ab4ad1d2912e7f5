#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "platform/audio/Synth.h"

using namespace horde;

namespace {

AudioClipRef Build(std::string_view text) {
    ContentErrors errors;
    AudioClipRef clip = SynthesizeClip("t", text, "t.txt", errors);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    return clip ? clip : std::make_shared<const AudioClip>();
}

// Root mean square of the samples in [from, to) seconds, 0..1.
double Rms(const AudioClipRef& c, double from, double to) {
    const std::vector<int16_t>& s = c->samples();
    const size_t a = static_cast<size_t>(from * c->sampleRate),
                 b = std::min(s.size(), size_t(to * c->sampleRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) / 32767.0 : 0;
}

// Rising zero crossings per second in [from, to): the fundamental of a plain wave.
double Pitch(const AudioClipRef& c, double from, double to) {
    const size_t a = static_cast<size_t>(from * c->sampleRate), b = size_t(to * c->sampleRate);
    const std::vector<int16_t>& s = c->samples();
    int rising = 0;
    for (size_t i = a + 1; i < b; ++i)
        rising += s[i - 1] < 0 && s[i] >= 0;
    return rising / (to - from);
}

TEST(Synth, LengthFollowsTheRecipe) {
    const AudioClipRef tone = Build("tone sine 440 0.25");
    EXPECT_EQ(tone->name, "t");
    EXPECT_EQ(tone->sampleRate, 44100);
    EXPECT_EQ(tone->samples().size(), 11025u);
    EXPECT_FLOAT_EQ(tone->length, 0.25f);
    const AudioClipRef low = Build("rate 22050\nlength 1\ntone sine 440 0.25");
    EXPECT_EQ(low->sampleRate, 22050);
    EXPECT_EQ(low->samples().size(), 22050u);
    EXPECT_LT(Rms(low, 0.3, 1), 1e-9) << "silence after the tone";
    const AudioClipRef cut = Build("length 0.1\ntone sine 440 0.25");
    EXPECT_EQ(cut->samples().size(), 4410u);
}

TEST(Synth, EveryWaveSoundsAtItsPitch) {
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        for (float hz : {110.0f, 440.0f, 1760.0f}) {
            const AudioClipRef c = Build(fmt::format("tone {} {} 1", wave, hz));
            EXPECT_NEAR(Pitch(c, 0.1, 0.9), hz, hz * 0.01 + 2) << wave << " " << hz;
            EXPECT_GT(Rms(c, 0.1, 0.9), 0.5) << wave;
        }
    }
}

TEST(Synth, SlidesMoveThePitchAndNoteNamesAreInTune) {
    const AudioClipRef c = Build("tone square 880 -> 220 1");
    EXPECT_GT(Pitch(c, 0.0, 0.1), 780);
    EXPECT_NEAR(Pitch(c, 0.45, 0.55), 440, 25);  // exponential: halfway is the geometric mean
    EXPECT_LT(Pitch(c, 0.9, 1.0), 250);
    EXPECT_NEAR(Pitch(Build("tone sine C5 1"), 0, 1), 523.25, 2);
}

TEST(Synth, EnvelopeShapesTheLevel) {
    // A percussive tone: fast attack, decay to silence, nothing held.
    const AudioClipRef hit = Build("tone sine 440 1 attack 0.1 decay 0.3 sustain 0 release 0");
    EXPECT_LT(Rms(hit, 0, 0.02), Rms(hit, 0.08, 0.12)) << "rises during the attack";
    EXPECT_GT(Rms(hit, 0.1, 0.15), Rms(hit, 0.3, 0.35)) << "falls during the decay";
    EXPECT_LT(Rms(hit, 0.45, 1), 1e-9) << "silent after decaying to a sustain of 0";
    // A held tone at sustain 0.5 sits at half the level of a full one.
    const AudioClipRef held = Build("tone sine 440 1 decay 0.1 sustain 0.5");
    EXPECT_NEAR(Rms(held, 0.3, 0.8), 0.5 * std::sqrt(0.5), 0.01);
    // The release brings every sound down to silence at its end: no click.
    const AudioClipRef rel = Build("tone square 440 0.5 release 0.2");
    EXPECT_LT(std::abs(rel->samples().back()), 200);
    EXPECT_GT(Rms(rel, 0.1, 0.25), 0.9);
    // An envelope longer than its sound is scaled to fit rather than cut off.
    const AudioClipRef squeezed = Build("tone sine 440 0.1 attack 1 release 1");
    EXPECT_GT(Rms(squeezed, 0.04, 0.06), 0.3);
}

TEST(Synth, VolumesAddAndClipWithoutWrapping) {
    const AudioClipRef half = Build("tone square 440 0.5 volume 0.5");
    EXPECT_NEAR(Rms(half, 0.1, 0.4), 0.5, 0.02);
    const AudioClipRef two =
        Build("tone square 440 0.5 volume 0.5\ntone square 440 0.5 volume 0.5");
    EXPECT_NEAR(Rms(two, 0.1, 0.4), 1.0, 0.04);
    const AudioClipRef loud = Build("gain 4\ntone sine 440 0.5");
    int16_t lo = 0, hi = 0;
    for (int16_t s : loud->samples())
        lo = std::min(lo, s), hi = std::max(hi, s);
    EXPECT_EQ(hi, 32767);
    EXPECT_EQ(lo, -32767);
    EXPECT_GT(Rms(loud, 0.1, 0.4), 0.9) << "clipped to a near square, not wrapped around";
}

TEST(Synth, NoiseIsRepeatableAndFiltersShapeIt) {
    const AudioClipRef a = Build("noise white 0.5");
    EXPECT_EQ(a->samples(), Build("noise white 0.5")->samples());
    EXPECT_NE(a->samples(), Build("seed 2\nnoise white 0.5")->samples());
    EXPECT_GT(Rms(a, 0.1, 0.4), 0.4);
    // Two noise lines differ from each other, so layering them is not just louder.
    const AudioClipRef two = Build("noise white 0.5 volume 0.5\nnoise white 0.5 volume 0.5");
    EXPECT_LT(Rms(two, 0.1, 0.4), 0.8 * Rms(a, 0.1, 0.4));

    // High-frequency content: the mean square of sample-to-sample steps.
    auto roughness = [](const AudioClipRef& c) {
        const std::vector<int16_t>& x = c->samples();
        double s = 0;
        for (size_t i = 1; i < x.size(); ++i) {
            const double d = (double(x[i]) - x[i - 1]) / 32767.0;
            s += d * d;
        }
        return s / double(x.size());
    };
    const double white = roughness(a);
    EXPECT_LT(roughness(Build("noise white 0.5 lowpass 500")), white * 0.05);
    EXPECT_LT(roughness(Build("noise brown 0.5")), roughness(Build("noise pink 0.5")));
    // A high-pass keeps the steps and removes the slow drift of brown noise.
    const AudioClipRef brown = Build("noise brown 0.5");
    const AudioClipRef brownHigh = Build("noise brown 0.5 highpass 2000");
    EXPECT_LT(Rms(brownHigh, 0.1, 0.4), 0.5 * Rms(brown, 0.1, 0.4));
    // A sweeping low-pass lets more through at the start than at the end.
    const AudioClipRef sweep = Build("noise white 1 lowpass 8000 -> 200");
    EXPECT_GT(Rms(sweep, 0.05, 0.2), 2 * Rms(sweep, 0.8, 0.95));
}

TEST(Synth, NotesPlayInTimeAndInTune) {
    const AudioClipRef c = Build("tempo 120\nnotes square A4 - A5 step 0.5 gate 1 release 0.005");
    EXPECT_FLOAT_EQ(c->length, 0.75f);
    EXPECT_NEAR(Pitch(c, 0.02, 0.23), 440, 12);
    EXPECT_LT(Rms(c, 0.26, 0.49), 1e-9) << "the rest is silent";
    EXPECT_NEAR(Pitch(c, 0.52, 0.73), 880, 12);
}

}  // namespace
