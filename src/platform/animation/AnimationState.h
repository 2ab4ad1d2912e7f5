#pragma once
// The playback of one clip by one Animation: where it stands, how fast it runs and how much
// it counts in the pose. Owned by its Animation, so a pointer to it is good as long as the
// component lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AnimationClip.h"

namespace horde {

class Animation;

class AnimationState {
  public:
    float speed = 1;   // 1 is the clip's own pace, 2 twice as fast, 0 holds it where it is
    float time = 0;    // seconds played since it started, counting repeats
    float weight = 0;  // share of the pose; Play and CrossFade drive it
    WrapMode wrapMode = WrapMode::Loop;  // the clip's, unless changed for this character

    const std::string& name() const { return clip_->name; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }

    // time / length, counting repeats: 0.5 halfway through the first pass, 2.3 in the third
    // pass of a loop. A once-clip that has ended reads 1.
    float normalizedTime() const;
    void SetNormalizedTime(float t) { time = t * length(); }

    // Enabled states advance and take part in the pose (a finished once-clip holds its last
    // pose while enabled).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // A once-clip that reached its end.
    bool finished() const { return wrapMode == WrapMode::Once && time >= length(); }

  private:
    friend class Animation;
    AnimationState(Animation& owner, std::shared_ptr<const AnimationClip> clip);
    void Rewind();
    float TimeInPass() const;  // where in one pass to sample

    Animation* owner_;
    std::shared_ptr<const AnimationClip> clip_;
    bool enabled_ = false;
    // A fade moves the weight from fadeFrom_ to fadeTo_ over fadeLength_ seconds.
    bool fading_ = false;
    bool fadedOut_ = false;  // reached weight 0 this frame: sampled once more, then disabled
    float fadeFrom_ = 0, fadeTo_ = 0, fadeElapsed_ = 0, fadeLength_ = 0;
    // The pose slot of each curve of the clip, once bound on the owner's object.
    bool bound_ = false;
    bool distinctSlots_ = false;  // no two curves drive the same slot
    std::vector<int32_t> curveSlots_;
};

}  // namespace horde
