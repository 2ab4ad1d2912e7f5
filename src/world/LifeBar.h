#pragma once
// A bar over a big obstacle showing the life it has left, so a horde pushing at a gate is
// seen to wear it down: hidden until the first strike, then a fill that shrinks towards its
// left end and turns from green to red, gone when the obstacle breaks. It only reads the
// obstacle; nothing in play reads it.
#include "platform/core/Core.h"

namespace horde {

class MeshRenderer;
class ObstacleHandler;

class LifeBar : public Component {
  public:
    Ref<ObstacleHandler> m_Obstacle;  // unset: the one on a parent
    Ref<MeshRenderer> m_Back;         // the empty bar
    Ref<MeshRenderer> m_Fill;         // the life left; its x scale is the full bar's width

    void Start() override;
    void Update() override;

    // The share of its life the obstacle has left, 0 to 1.
    float fraction() const { return fraction_; }

  private:
    void Show(bool on);

    float width_ = 1;
    float fraction_ = 1;
    bool shown_ = true;
};

}  // namespace horde
