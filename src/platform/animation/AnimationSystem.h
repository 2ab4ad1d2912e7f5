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

  private:
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animation>> withEvents_;  // advanced past a clip event this frame
};

}  // namespace horde
