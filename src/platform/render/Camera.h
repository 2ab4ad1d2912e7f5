#pragma once
// A perspective view of the scene. The window draws through Camera::main(); scripts turn a
// pointer position into a ray with ScreenPointToRay.
//
// Screen points are pixels with (0, 0) at the bottom-left corner of the screen and y up, the
// same convention as Input::mousePosition; the screen size is Screen's, and the picture sits
// Screen::viewShift() higher than centred.
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace horde {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The first camera (in creation order) tagged "MainCamera" that is active and enabled in
    // the running scene; null when there is none.
    static Camera* main();

    float aspect() const;  // screen width / height

    // A ray from the near plane through the pixel, in world space.
    Ray ScreenPointToRay(Vec2 pixel) const;
    // The same with a point in [0, 1]^2 of the view.
    Ray ViewportPointToRay(Vec2 viewport) const;
    // x and y in pixels, z the distance in front of the camera along its forward (negative
    // behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // For drawing: world to view (the camera looks along +z of its view space) and view to
    // clip space (OpenGL depth range -1 to 1).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    size_t slot_ = static_cast<size_t>(-1);
};

// A projection moved up the screen by Screen::viewShift(), as every camera's is: for views the
// window makes without a Camera.
Mat4 ShiftOnScreen(const Mat4& projection);

}  // namespace horde
