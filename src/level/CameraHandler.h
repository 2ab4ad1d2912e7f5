#pragma once
// Moves the level's camera onto an anchor (typically one the camera target carries): IDLE
// snaps to it every frame, FLY glides towards it with the offset the two anchors had at the
// start, GLUE blends from the second anchor to the first over about two seconds of physics
// steps and then snaps (IDLE). Nothing else changes the mode.
//
// The glide and the blend step by the physics step (Time::fixedDeltaTime) once per rendered
// frame, so their pace follows the frame rate, as designers tuned it. The newest handler
// created is `instace`.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

enum enum_FlyCameraState : int32_t {
    IDLE = 0,  // snap to the anchor
    FLY = 1,   // glide towards the anchor plus the start offset
    GLUE = 2,  // blend from the second anchor to the first, then IDLE
};
inline constexpr EnumMember<enum_FlyCameraState> kFlyCameraStateMembers[] = {
    {"IDLE", IDLE},
    {"FLY", FLY},
    {"GLUE", GLUE},
};
static_assert(InValueOrder(kFlyCameraStateMembers));

class CameraHandler : public Component {
  public:
    static inline Ref<CameraHandler> instace;

    Ref<Transform> m_TransformTo;  // the anchor followed
    Ref<Transform> m_TransForm;    // the blend's start pose and the follow offset's reference
    Ref<Object> m_CurentCamera;    // the object moved
    enum_FlyCameraState en_FlyCameraState = IDLE;
    float f_FlyCameraSpeed = 5;   // glide rate of FLY, per second of physics steps
    float f_Time = 0;             // GLUE's blend, 0 to 1
    Vec3 v_TransformTo{0, 0, 0};  // FLY's glide target, each frame
    Vec3 v_StartShift{0, 0, 0};   // m_TransForm's offset from m_TransformTo at the start

    void Awake() override;
    void Start() override;
    // After every script and the navigation moved this frame, so the camera shows the frame
    // as it ends.
    void LateUpdate() override;

  private:
    void StepIdle(Transform& camera, const Transform& to);
    void StepFly(Transform& camera, const Transform& to);
    void StepGlue(Transform& camera, const Transform& to);
};

}  // namespace horde
