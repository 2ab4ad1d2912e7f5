#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace horde {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Small, fast and the same everywhere: the game's Random must not be disturbed by loading a
// clip, and clips must not depend on the game's seed.
struct NoiseGenerator {
    uint32_t state;
    float White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
    // Pink (-3 dB per octave) from white through a handful of leaky integrators.
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    float Pink() {
        const float w = White();
        b0 = 0.99886f * b0 + w * 0.0555179f;
        b1 = 0.99332f * b1 + w * 0.0750759f;
        b2 = 0.96900f * b2 + w * 0.1538520f;
        b3 = 0.86650f * b3 + w * 0.3104856f;
        b4 = 0.55000f * b4 + w * 0.5329522f;
        b5 = -0.7616f * b5 - w * 0.0168980f;
        const float p = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
        b6 = w * 0.115926f;
        return p * 0.11f;
    }
    // Brown (-6 dB per octave): a leaky integral of white.
    float brown = 0;
    float Brown() {
        brown = (brown + 0.02f * White()) / 1.02f;
        return brown * 3.5f;
    }
};

// sin(2 pi p) for p in [0, 1): folded into a quarter period and a Taylor series to the 11th
// power, within 1e-7 of std::sin (far below a 16-bit step) and several times faster.
inline double SineOfPhase(double p) {
    const double x = p < 0.25 ? p : p < 0.75 ? 0.5 - p : p - 1.0;
    const double y = kTwoPi * x, y2 = y * y;
    return y * (1 + y2 * (-1.0 / 6 +
                          y2 * (1.0 / 120 + y2 * (-1.0 / 5040 +
                                                  y2 * (1.0 / 362880 + y2 * (-1.0 / 39916800))))));
}

// Band-limits the steps of square and saw waves, so high notes do not alias into noise.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Level of the envelope `t` seconds into a sound of `duration` seconds. Decay and release
// fall on a squared curve, which sounds like a struck thing dying away rather than a ramp.
struct EnvelopeShape {
    double attack, decay, sustain, release, duration;
    EnvelopeShape(const Envelope& e, double d) : sustain(e.sustain), duration(d) {
        double a = e.attack, dc = e.decay, r = e.release;
        // A sound too short for its envelope keeps the envelope's proportions.
        if (const double sum = a + dc + r; sum > d && sum > 0) {
            const double k = d / sum;
            a *= k, dc *= k, r *= k;
        }
        attack = a, decay = dc, release = r;
    }
    double Held(double t) const {  // before the release
        if (t < attack)
            return t / attack;
        t -= attack;
        if (t < decay) {
            const double x = 1 - t / decay;
            return sustain + (1 - sustain) * x * x;
        }
        return sustain;
    }
    double At(double t) const {
        const double releaseAt = duration - release;
        if (t < releaseAt)
            return Held(t);
        const double x = release > 0 ? std::max(0.0, (duration - t) / release) : 0;
        return Held(releaseAt) * x * x;
    }
};

// Sweeps and vibrato change slowly: they are worked out every this many samples (a third of
// a millisecond at 44.1 kHz), which no ear can tell from every sample and is much cheaper.
constexpr size_t kControlSamples = 16;

// Two one-pole stages in a row (12 dB per octave, no resonance) whose cutoff moves
// exponentially from `from` to `to` over the sound.
struct TwoPole {
    double y1 = 0, y2 = 0, a = 0, blockRatio = 1, cutoff = 0, rate = 0;
    bool sweeping = false;
    void Init(const Sweep& s, int sampleRate, size_t count) {
        rate = sampleRate;
        cutoff = std::min<double>(s.from, 0.49 * sampleRate);
        const double to = std::min<double>(s.to, 0.49 * sampleRate);
        sweeping = to != cutoff && count > 1;
        blockRatio =
            sweeping ? std::pow(to / cutoff, double(kControlSamples) / double(count - 1)) : 1;
        a = Coefficient();
    }
    double Coefficient() const {
        return 1 - std::exp(-kTwoPi * std::min(cutoff, 0.49 * rate) / rate);
    }
    void NextBlock() {
        if (sweeping)
            cutoff *= blockRatio, a = Coefficient();
    }
    double Low(double x) {
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        return y2;
    }
};

void RenderSound(const Sound& s, int rate, std::vector<float>& mix) {
    const size_t first = static_cast<size_t>(std::lround(s.start * rate));
    if (first >= mix.size())
        return;
    const size_t count =
        std::min(static_cast<size_t>(std::lround(s.duration * rate)), mix.size() - first);
    if (count == 0)
        return;
    const EnvelopeShape env(s.envelope, s.duration);
    const double dtSample = 1.0 / rate;

    double freq = s.freqFrom;
    const double freqRatio = s.freqTo != s.freqFrom && count > 1
                                 ? std::pow(s.freqTo / s.freqFrom, 1.0 / double(count - 1))
                                 : 1;
    const bool vibrato = s.vibratoRate > 0 && s.vibratoDepth > 0;
    double phase = 0;

    NoiseGenerator noise{s.seed};
    TwoPole low, high;
    if (s.lowpass.on())
        low.Init(s.lowpass, rate, count);
    if (s.highpass.on())
        high.Init(s.highpass, rate, count);

    float* out = mix.data() + first;
    double vibratoFactor = 1;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * dtSample;
        if (i % kControlSamples == 0 && i > 0) {
            low.NextBlock();
            high.NextBlock();
        }
        if (vibrato && i % kControlSamples == 0)
            vibratoFactor = std::exp2(s.vibratoDepth / 12.0 * std::sin(kTwoPi * s.vibratoRate * t));
        double v = 0;
        if (IsNoise(s.wave)) {
            v = s.wave == Wave::WhiteNoise  ? noise.White()
                : s.wave == Wave::PinkNoise ? noise.Pink()
                                            : noise.Brown();
        } else {
            const double dt = std::min(freq * vibratoFactor * dtSample, 0.5);
            switch (s.wave) {
                case Wave::Sine:
                    v = SineOfPhase(phase);
                    break;
                case Wave::Square: {
                    v = phase < s.duty ? 1 : -1;
                    v += PolyBlep(phase, dt);
                    double p2 = phase + 1 - s.duty;
                    if (p2 >= 1)
                        p2 -= 1;
                    v -= PolyBlep(p2, dt);
                    break;
                }
                case Wave::Triangle:
                    v = 4 * std::abs(phase - 0.5) - 1;
                    break;
                case Wave::Saw:
                    v = 2 * phase - 1 - PolyBlep(phase, dt);
                    break;
                default:
                    break;
            }
            phase += dt;
            if (phase >= 1)
                phase -= 1;
            freq *= freqRatio;
        }
        if (s.lowpass.on())
            v = low.Low(v);
        if (s.highpass.on())
            v -= high.Low(v);
        out[i] += static_cast<float>(v * env.At(t) * s.volume);
    }
}

}  // namespace

size_t SampleCount(const Recipe& recipe) {
    return static_cast<size_t>(std::ceil(recipe.Length() * recipe.sampleRate - 1e-3));
}

std::vector<int16_t> RenderSamples(const Recipe& recipe) {
    const int rate = recipe.sampleRate;
    const size_t total = SampleCount(recipe);
    std::vector<float> mix(total, 0.0f);
    for (const Sound& s : recipe.sounds)
        RenderSound(s, rate, mix);

    std::vector<int16_t> samples(total);
    for (size_t i = 0; i < total; ++i) {
        const float v = std::clamp(mix[i] * recipe.gain, -1.0f, 1.0f) * 32767.0f;
        samples[i] = static_cast<int16_t>(v < 0 ? v - 0.5f : v + 0.5f);  // to the nearest
    }
    return samples;
}

AudioClipRef SynthesizeClip(std::string name, std::string_view recipeText, const std::string& file,
                            ContentErrors& errors) {
    const size_t before = errors.size();
    Recipe recipe = ParseRecipe(recipeText, file, errors);
    if (errors.size() != before)
        return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), std::move(recipe));
}

}  // namespace horde
