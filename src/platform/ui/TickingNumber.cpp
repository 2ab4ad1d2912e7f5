#include "TickingNumber.h"

#include <cmath>
#include <string>

#include "Label.h"
#include "Tween.h"

namespace horde {

Label* TickingNumber::label() {
    if (!label_.get())
        if (Label* l = gameObject().GetComponent<Label>())
            label_ = Ref<Label>(l);
    return label_.get();
}

void TickingNumber::Draw() {
    Label* l = label();
    if (l && !(l->hasDrawnText() && drawn_ == shown_)) {
        l->SetDrawnText(std::to_string(shown_));
        drawn_ = shown_;
    }
}

void TickingNumber::Settle() {
    Label* l = label();
    if (!l || !l->number())
        return;
    shown_ = to_ = *l->number();
    seen_ = true;
    state_ = State::Rest;
    Draw();
}

void TickingNumber::OnEnable() {
    if (!fromZero)
        return;
    shown_ = to_ = 0;
    seen_ = true;
    state_ = State::Rest;
    Draw();
}

void TickingNumber::LateUpdate() {
    Label* l = label();
    if (!l)
        return;
    if (!l->number()) {
        // Not a number (a key, a text): drawn as it is, and the next number starts afresh.
        l->ClearDrawnText();
        seen_ = false;
        state_ = State::Rest;
        return;
    }
    const long long target = *l->number();
    if (!seen_) {
        if (!fromZero) {
            Settle();
            return;
        }
        shown_ = to_ = 0;
        seen_ = true;
    }
    if (target != to_) {
        switch (state_) {
            case State::Rest:
                from_ = shown_;
                elapsed_ = 0;
                state_ = startDelay > 0 ? State::Waiting : State::Moving;
                break;
            case State::Waiting:
                break;  // still from where it rests
            case State::Moving:
                from_ = shown_;
                elapsed_ = startDelay;  // carries on at once, with the whole way still to go
                break;
        }
        to_ = target;
    }
    if (state_ == State::Rest) {
        Draw();  // a label set to its own figure again keeps what it draws
        return;
    }
    elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    const double t = elapsed_ - startDelay;
    if (t < 0) {
        Draw();
        return;
    }
    state_ = State::Moving;
    if (duration <= 0 || t >= duration * (1 - 1e-6)) {
        shown_ = to_;
        state_ = State::Rest;
    } else {
        const float s = EvaluateCurve(TweenCurve::EaseOut, {}, static_cast<float>(t / duration));
        shown_ = from_ + std::llround(static_cast<double>(to_ - from_) * s);
    }
    Draw();
}

}  // namespace horde
