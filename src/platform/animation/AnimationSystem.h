#pragma once
// Samples every enabled Animation of a scene once a frame, after the scripts' Update (so a
// clip they start this frame is posed this frame) and before LateUpdate (so cameras and
// attachments see the final pose), on game time.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

namespace horde {

class Animation;

class AnimationSystem : public SceneSystem {
  public:
    // After the systems that move whole objects (navigation), which run at the default order.
    int order() const override { return 100; }
    void Update(float dt) override;

    void Add(Animation& a);
    void Remove(Animation& a);
    size_t count() const { return animations_.size(); }

    // Characters are sampled on several threads (0: every core of the machine, 1: this one
    // alone) from this many on, each on one thread: a character's clips write only its own
    // transforms. While an animated object lies under another (or carries two), whose clips
    // might drive the same transform, every character is sampled on this thread, in order.
    int threads = 0;
    int minToThread = 1000;

  private:
    // The list in order: samples each character (when `sample`), drops those gone, and notes
    // those that passed an event.
    void Walk(float dt, bool sample);
    void SampleWide(float dt);
    // Asks for the data of the characters a few places after i (below end) ahead of its use.
    void PrefetchAhead(size_t i, size_t end) const;
    static bool Entangled(const Animation& a);

    std::vector<Ref<Animation>> animations_;
    bool nested_ = false;          // one was added under (or over) another; kept till empty
    std::vector<uint8_t> passed_;  // scratch of SampleWide, by place: 1 events, 2 gone
    std::vector<Ref<Animation>> withEvents_;  // advanced past a clip event this frame
};

}  // namespace horde
