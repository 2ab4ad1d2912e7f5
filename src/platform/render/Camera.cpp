#include "Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "RenderWorld.h"
#include "Screen.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace horde {

Camera* Camera::main() {
    Scene* s = Scene::Current();
    if (!s)
        return nullptr;
    const RenderWorld* w = s->FindSystem<RenderWorld>();
    return w ? w->mainCamera() : nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    // The picture is drawn Screen::viewShift() of the height higher than centred: a point of
    // the screen sees what lies that much lower in the picture.
    const Vec2 ndc = viewport * 2.0f - 1.0f - Vec2(0, 2 * Screen::viewShift());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point on the plane one unit ahead, in the camera's own axes (+x right, +y up).
    const Vec3 ahead{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
    const Quat rot = transform().rotation();
    Ray r;
    r.origin = transform().position() + rot * (ahead * nearClipPlane);
    r.direction = glm::normalize(rot * ahead);
    return r;
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    const Vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return ViewportPointToRay(pixel / size);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
    const Vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // w is the depth along forward; a point on the camera plane has no screen position.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const Vec2 ndc = Vec2(clip.x, clip.y) / w;
    const Vec2 pixel = (ndc * 0.5f + 0.5f) * size;
    return {pixel.x, pixel.y, clip.w};
}

Mat4 Camera::viewMatrix() const {
    const Vec3 p = transform().position();
    const Quat r = transform().rotation();
    // Left-handed like the world: +x right, +y up, +z forward.
    return glm::lookAtLH(p, p + r * kForward, r * kUp);
}

Mat4 Camera::projectionMatrix() const {
    return ShiftOnScreen(
        glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane));
}

Mat4 ShiftOnScreen(const Mat4& projection) {
    const float shift = Screen::viewShift();
    if (shift == 0)
        return projection;
    return glm::translate(Mat4(1), Vec3(0, 2 * shift, 0)) * projection;
}

void Camera::OnEnable() {
    scene().GetSystem<RenderWorld>().Add(*this);
}

void Camera::OnDisable() {
    if (auto* w = scene().FindSystem<RenderWorld>())
        w->Remove(*this);
}

}  // namespace horde
