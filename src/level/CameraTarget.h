#pragma once
// What the level's camera follows: it glides along z to the furthest member of the horde,
// forwards and back (when the leader falls it drifts back to the new one), from the moment
// play leaves LEVEL_IDLE. Its x and y stay where they started.
#include "platform/core/Core.h"

namespace horde {

class CameraTarget : public Component {
  public:
    Ref<Transform> m_TransFormTo;  // kept for the designer; no behaviour reads it
    float f_Speed = 1;             // glide rate, per second of physics steps
    Vec3 v_CurrentPos{0, 0, 0};    // the glide's target
    float f_CurrentMaxZ = 0;       // the furthest z last followed
    float f_NewMaxZ = 0;           // the furthest z seen this frame

    void Start() override;
    void Update() override;
};

}  // namespace horde
