#pragma once
// Tweens: components that move one value of the widget on their object from `from` to `to`
// over `duration`, after a `startDelay`, along a `curve`.
//
// A tween plays while it is enabled (and its object active): enabling it starts it, or
// carries on where it was; enabling a finished one plays it again from its beginning. Once: at the
// end it holds `to`, disables itself and calls its `onFinished` bindings. Loop: starts over from
// `from`. PingPong: goes back and forth; Loop and PingPong never finish. Rewind() puts it back at
// its beginning (the value at `from`, the delay to wait again) without enabling it: "restart" is
// Rewind() then SetEnabled(true).
//
// Time: game time (Time::deltaTime), so a paused game (time scale 0) holds its tweens;
// `ignoreTimeScale` runs one on real time (Time::unscaledDeltaTime): pause and options panels.
// The start delay counts on the same clock as the tween.
#include <vector>

#include "Widget.h"
#include "platform/content/Binding.h"
#include "platform/core/EnumTable.h"

namespace horde {

enum class TweenStyle : int32_t { Once = 0, Loop = 1, PingPong = 2 };
inline constexpr EnumMember<TweenStyle> kTweenStyleMembers[] = {
    {"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"PingPong", TweenStyle::PingPong}};
static_assert(InValueOrder(kTweenStyleMembers));

enum class TweenCurve : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, Keys = 4 };
inline constexpr EnumMember<TweenCurve> kTweenCurveMembers[] = {
    {"Linear", TweenCurve::Linear},
    {"EaseIn", TweenCurve::EaseIn},
    {"EaseOut", TweenCurve::EaseOut},
    {"EaseInOut", TweenCurve::EaseInOut},
    {"Keys", TweenCurve::Keys}};
static_assert(InValueOrder(kTweenCurveMembers));

// The eased share of the way (may leave 0..1 for designer keys that overshoot) at time
// share `t` (0..1). Keys are [time 0..1, value] pairs in time order, joined by straight
// lines and held flat before the first and after the last; no keys read as linear.
float EvaluateCurve(TweenCurve curve, const std::vector<Vec2>& keys, float t);

class Tween : public Component {
  public:
    // Designer fields.
    float duration = 1;    // seconds, above 0 (0 jumps to the end at once)
    float startDelay = 0;  // seconds before it moves, counted from its start
    TweenCurve curve = TweenCurve::Linear;
    std::vector<Vec2> curveKeys;  // [time 0..1, value] pairs for TweenCurve::Keys
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;     // runs on real time: moves while the game is paused
    std::vector<Binding> onFinished;  // called when a Once tween reaches its end

    // Back to the beginning: the value at `from` and the delay to wait again. Leaves the
    // enabled flag alone.
    void Rewind();
    // Seconds played since the start (the delay included; for Loop and PingPong it keeps
    // growing).
    float elapsed() const { return static_cast<float>(elapsed_); }
    // Share of the way, 0..1, before the curve (PingPong: back down on the way back).
    float factor() const { return factor_; }
    // A Once tween played to its end (until the next Rewind).
    bool finished() const { return finished_; }

    // Moves the tween on by `seconds` of its own clock (Update does it with the frame's).
    void Advance(float seconds);

    void OnEnable() override;
    void Update() override;

  protected:
    // Writes the value at eased share `s` (0 = from, 1 = to) to the widget.
    virtual void Apply(Widget& w, float s) = 0;

  private:
    void Sample();
    Ref<Widget> widget_;  // the object's widget, found on first use
    double elapsed_ = 0;  // a sum of many frames: kept in double so 60 x 1/60 s reach 1 s
    float factor_ = 0;
    bool finished_ = false;
};

class TweenAlpha : public Tween {
  public:
    float from = 1;  // 0..1, the widget's alpha
    float to = 1;    // 0..1

  protected:
    void Apply(Widget& w, float s) override;
};

class TweenColor : public Tween {
  public:
    Color from;  // the widget's colour, alpha included
    Color to;

  protected:
    void Apply(Widget& w, float s) override;
};

class TweenScale : public Tween {
  public:
    Vec2 from{1, 1};  // the widget's scale
    Vec2 to{1, 1};

  protected:
    void Apply(Widget& w, float s) override;
};

class TweenPosition : public Tween {
  public:
    Vec2 from{0, 0};  // the widget's offset, canvas units
    Vec2 to{0, 0};

  protected:
    void Apply(Widget& w, float s) override;
};

}  // namespace horde
