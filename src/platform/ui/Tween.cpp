/*
 * Plays one value of a widget along a curve. Update picks the clock and hands the frame's seconds
 * to Advance, which turns the time played into a share of the way; Sample bends that share with
 * EvaluateCurve and gives it to the subclass's Apply, which writes the widget's field. Rewind also
 * ends in Sample, so the start value shows at once.
 */
#include "Tween.h"

#include <algorithm>
#include <cmath>

namespace horde {

float EvaluateCurve(TweenCurve curve, const std::vector<Vec2>& keys, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case TweenCurve::Linear:
            return t;
        case TweenCurve::EaseIn:
            return t * t;
        case TweenCurve::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case TweenCurve::EaseInOut:
            return t * t * (3 - 2 * t);
        case TweenCurve::Keys:
            break;
    }
    if (keys.empty())
        return t;
    if (t <= keys.front().x)
        return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            const Vec2 a = keys[i - 1], b = keys[i];
            const float span = b.x - a.x;
            // With keys (0, 0), (0.5, 1), (1, 0.8), t = 0.75 gives 1 + (0.8 - 1) * 0.25 / 0.5 =
            // 0.9.
            return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    return keys.back().y;
}

void Tween::Rewind() {
    elapsed_ = 0;
    factor_ = 0;
    finished_ = false;
    Sample();
}

void Tween::OnEnable() {
    if (finished_)
        Rewind();
}

void Tween::Update() {
    Advance(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Tween::Advance(float seconds) {
    if (finished_ || seconds < 0)
        return;
    elapsed_ += seconds;
    const double t = elapsed_ - startDelay;
    if (t < 0)
        return;  // still waiting: the value is left as it is
    // A frame time is a rounded float; within a millionth of the end counts as the end.
    constexpr double kEnd = 1 - 1e-6;
    if (duration <= 0) {
        factor_ = 1;
    } else {
        const double cycles = t / duration;
        switch (style) {
            case TweenStyle::Once:
                factor_ = cycles >= kEnd ? 1.0f : static_cast<float>(cycles);
                break;
            case TweenStyle::Loop:
                // 1.25 cycles give 0.25.
                factor_ = static_cast<float>(cycles - std::floor(cycles));
                break;
            case TweenStyle::PingPong: {
                // One period is two cycles, there and back: 1.25 cycles give 0.75 on the way down.
                const double phase = std::fmod(cycles, 2.0);
                factor_ = static_cast<float>(phase <= 1 ? phase : 2 - phase);
                break;
            }
        }
    }
    Sample();
    // Finished and disabled before the bindings run, so a binding that rewinds and enables this
    // tween again is not undone afterwards.
    if (style == TweenStyle::Once && factor_ >= 1) {
        finished_ = true;
        SetEnabled(false);
        InvokeAll(onFinished);
    }
}

void Tween::Sample() {
    if (!owner())
        return;
    Widget* w = widget_.get();
    // Looked up again whenever the reference is empty, so a widget added later is still found.
    if (!w) {
        w = GetComponent<Widget>();
        widget_ = Ref<Widget>(w);
    }
    if (w)
        Apply(*w, EvaluateCurve(curve, curveKeys, factor_));
}

void TweenAlpha::Apply(Widget& w, float s) {
    w.alpha = from + (to - from) * s;
}

void TweenColor::Apply(Widget& w, float s) {
    w.color = Color{from.r + (to.r - from.r) * s, from.g + (to.g - from.g) * s,
                    from.b + (to.b - from.b) * s, from.a + (to.a - from.a) * s};
}

void TweenScale::Apply(Widget& w, float s) {
    w.scale = from + (to - from) * s;
}

void TweenPosition::Apply(Widget& w, float s) {
    w.offset = from + (to - from) * s;
}

}  // namespace horde
