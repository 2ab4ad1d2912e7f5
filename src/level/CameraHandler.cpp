/*
 * Places the camera object once per frame, after the scripts have moved. LateUpdate picks the step
 * for the current mode and does nothing while the camera or the followed anchor is absent. FLY
 * depends on the shift that Start measures, while GLUE keeps its progress in f_Time between
 * frames.
 */
#include "CameraHandler.h"

#include "CameraMath.h"

namespace horde {

namespace {
const bool kReset = ProcessState::RegisterReset([] { CameraHandler::instace.reset(); });
}  // namespace

void CameraHandler::Awake() {
    (void)kReset;
    instace = Ref<CameraHandler>(this);
}

void CameraHandler::Start() {
    // If either anchor is absent the shift keeps its value, zero by default, and FLY then glides
    // to the anchor itself.
    if (const Transform* from = m_TransForm.get())
        if (const Transform* to = m_TransformTo.get())
            v_StartShift = from->position() - to->position();
}

void CameraHandler::LateUpdate() {
    Object* camera = m_CurentCamera.get();
    const Transform* to = m_TransformTo.get();
    if (!camera || !to)
        return;
    switch (en_FlyCameraState) {
        case IDLE:
            StepIdle(camera->transform(), *to);
            break;
        case FLY:
            StepFly(camera->transform(), *to);
            break;
        case GLUE:
            StepGlue(camera->transform(), *to);
            break;
    }
}

void CameraHandler::StepIdle(Transform& camera, const Transform& to) {
    camera.SetRotation(to.rotation());
    camera.SetPosition(to.position());
}

void CameraHandler::StepFly(Transform& camera, const Transform& to) {
    // Only the position glides; rotation is left alone. With a physics step of 0.02 and speed 5,
    // each frame covers a tenth of the remaining distance.
    v_TransformTo = to.position() + v_StartShift;
    camera.SetPosition(
        LerpClamped(camera.position(), v_TransformTo, Time::fixedDeltaTime * f_FlyCameraSpeed));
}

void CameraHandler::StepGlue(Transform& camera, const Transform& to) {
    f_Time += Time::fixedDeltaTime * 0.5f;
    if (f_Time > 1) {
        // f_Time stays at 1 after the blend, so another GLUE needs it set back to 0 first.
        f_Time = 1;
        en_FlyCameraState = IDLE;
    }
    // Without a start pose the blend starts where the camera is.
    const Transform* from = m_TransForm.get();
    const Quat r0 = from ? from->rotation() : camera.rotation();
    const Vec3 p0 = from ? from->position() : camera.position();
    camera.SetRotation(LerpClamped(r0, to.rotation(), f_Time));
    camera.SetPosition(LerpClamped(p0, to.position(), f_Time));
}

}  // namespace horde
