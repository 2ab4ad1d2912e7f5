#pragma once
// A figure that counts its way to a new value instead of jumping. On the object of a Label
// that a script sets with SetNumber: when the number changes, what the window draws runs from
// the figure last drawn to the new one over `duration` (eased out), after `startDelay` when it
// starts from rest (a change while it waits or runs carries on from where it is, so a stream
// of changes keeps it moving and it settles once they stop). The label's `text` is the true
// figure all along; only what is drawn moves, and it always ends on the true figure.
//
// The first number it sees is drawn at once (a counter shows the balance it opens with);
// `fromZero` instead counts up from 0 every time the object is shown (a results panel).
// It runs on game time, so a paused game holds it, unless `ignoreTimeScale`.
#include "platform/core/Core.h"

namespace horde {

class Label;

class TickingNumber : public Component {
  public:
    // Designer fields.
    float duration = 0.6f;  // seconds from the figure drawn to the new one
    float startDelay = 0;   // seconds a change from rest waits before it moves
    bool fromZero = false;  // each showing of the object counts up from 0
    bool ignoreTimeScale = false;

    // The figure drawn now, and whether it is still on its way to the label's number.
    long long shown() const { return shown_; }
    bool moving() const { return state_ != State::Rest; }
    // Straight to the label's number (nothing left to count).
    void Settle();

    void OnEnable() override;
    // After the scripts' Update, so a number set this frame is taken up before drawing.
    void LateUpdate() override;

  private:
    enum class State { Rest, Waiting, Moving };
    Label* label();
    void Draw();
    Ref<Label> label_;
    State state_ = State::Rest;
    bool seen_ = false;  // a number has been drawn
    long long shown_ = 0;
    long long from_ = 0;
    long long to_ = 0;
    double elapsed_ = 0;
    long long drawn_ = 0;  // the figure last handed to the label
};

}  // namespace horde
