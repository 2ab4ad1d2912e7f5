#pragma once
// Which transforms an Animation's clips drive, and how the clips' weighted values become one
// pose. Each (transform, property) pair is one slot, found once per clip by path and then
// reused every frame; the slot remembers the value it had before any clip drove it (its rest
// value), which fills in whatever weight the playing clips leave (a cross-fade from nothing,
// a property that only the clip fading out animates).
#include <cstdint>
#include <vector>

#include "AnimationClip.h"
#include "platform/core/Object.h"

namespace horde {

class PoseBinding {
  public:
    // Slot per curve of the clip (-1 where the path names no transform below `root`).
    std::vector<int32_t> Bind(const AnimationClip& clip, Transform& root);

    // Adds the clip sampled at `time` (seconds within one pass) with `weight`.
    void Accumulate(const AnimationClip& clip, const std::vector<int32_t>& curveSlots, float time,
                    float weight);
    // Writes every slot that received a value since the last Write.
    void Write();
    // Writes the clip sampled at `time` straight to its transforms: the pose Accumulate at
    // full weight and Write would give when this clip is the only one and drives each slot
    // through a single curve, without the sums (a rotation may come out as its negative,
    // which is the same rotation).
    void Apply(const AnimationClip& clip, const std::vector<int32_t>& curveSlots, float time);

    // A driven transform was destroyed since the last Rebind: slot numbers must be renewed.
    bool stale() const { return stale_; }
    // Forgets the slots of destroyed transforms; every clip must be bound again.
    void DropDeadSlots();
    size_t slotCount() const { return targets_.size(); }
    void PrefetchSlots() const { Prefetch(targets_.data()); }
    void PrefetchTargets() const {
        for (const TransformHandle& t : targets_)
            t.Prefetch();
    }

  private:
    // A slot is split in two: the lone clip's fast path (Apply) reads only the targets, a
    // few to a cache line; blending reads the rest.
    struct Blend {
        AnimatedProperty property;
        Vec4 rest;          // the value before any clip drove it
        Vec4 sum{0};        // this frame's weighted values
        float weight = -1;  // this frame's total weight; negative: not driven this frame
    };
    // The curve's value at `time`, a rotation on the rest value's side.
    static Vec4 SampleFor(const Blend& b, const AnimationCurve& c, float time);
    // Writes the value to the slot's transform; false when the transform is gone.
    bool Put(size_t slot, AnimatedProperty property, Vec4 v);

    std::vector<TransformHandle> targets_;  // per slot
    std::vector<Blend> blends_;             // per slot
    bool stale_ = false;
};

}  // namespace horde
