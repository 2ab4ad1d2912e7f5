/*
 * Turns a state's running time into a place within one pass, and hands enabling and disabling to
 * the owning Animation only when the flag would really change.
 */
#include "AnimationState.h"

#include <cmath>

#include "Animation.h"

namespace horde {

AnimationState::AnimationState(Animation& owner, std::shared_ptr<const AnimationClip> clip)
    : wrapMode(clip->wrapMode), owner_(&owner), clip_(std::move(clip)) {}

float AnimationState::normalizedTime() const {
    const float len = length();
    if (len <= 0)
        return 1;  // nothing to play: done as soon as it starts
    return time / len;
}

void AnimationState::SetEnabled(bool on) {
    if (on == enabled_)
        return;
    if (on)
        owner_->Activate(*this);
    else
        owner_->Deactivate(*this);
}

void AnimationState::Rewind() {
    time = 0;
    weight = 0;
    fading_ = false;
    fadedOut_ = false;
}

float AnimationState::TimeInPass() const {
    const float len = length();
    if (len <= 0)
        return 0;
    if (wrapMode == WrapMode::Once)
        return std::fmin(std::fmax(time, 0.0f), len);
    // fmod keeps the sign of time: -0.25 in a 1 second loop stays -0.25, and adding the length
    // gives 0.75.
    float t = std::fmod(time, len);
    if (t < 0)
        t += len;
    return t;
}

}  // namespace horde
